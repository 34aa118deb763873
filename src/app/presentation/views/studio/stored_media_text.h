#pragma once
// StoredMediaText: the server's address that a media text of the course creator was filled with
// when it opened a stored course (the cover, the promotional video, a lesson's video, a resource's
// file). The text counts as the server's for as long as it still reads that address; once the
// instructor changes it (types, picks, clears, imports) it is theirs again. The publication never
// takes a text that is the server's for a local file to upload, whatever lies on the local disk
// under that name.
//
//   lesson.storedVideo = StoredMediaText(lesson.videoSource);
//   if (!lesson.storedVideo.holds(lesson.videoSource)) ... // may be a local file

#include <QString>

class StoredMediaText {
public:
    StoredMediaText() = default;
    explicit StoredMediaText(QString address) : m_address(std::move(address).trimmed()) { }

    // Whether `text` still reads the server's address (an empty address is nobody's).
    bool holds(const QString &text) const { return !m_address.isEmpty() && text.trimmed() == m_address; }
    const QString &address() const { return m_address; }

private:
    QString m_address;
};
