#pragma once
// ThumbnailPreviewBox: the course creator's small cover preview, 152 by 86, rounded.
//
//   box->setPath(state.thumbnail);   // as typed: a local file, "assets/…", a server path or address
//
// The picture comes from the source creatorbasics::previewSource chooses: a local file (decoded
// off the UI thread under the image loader's limits, once per path and modification time), a picture
// packaged with the app, or the server (creatorbasics::resolveThumbnailPreviewUrl); it is drawn
// cropped to cover the box. Without a path, and for a picture that cannot be loaded, the
// placeholder shows: an image icon over "16:9 • 1280×720".

#include "presentation/views/studio/course_creator_basics.h"

#include <QImage>
#include <QString>
#include <QWidget>

class ThumbnailPreviewBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 152;
    static constexpr int boxHeight = 86;

    explicit ThumbnailPreviewBox(QWidget *parent = nullptr);

    void setPath(const QString &path);
    const QString &path() const { return m_path; }
    creatorbasics::PreviewSource source() const { return m_source; }
    // The picture shown; null while the placeholder shows.
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _show(const QString &key, const QImage &picture);

    QString m_path;
    QString m_requestKey; // what was last asked for; answers for anything else are dropped
    creatorbasics::PreviewSource m_source = creatorbasics::PreviewSource::placeholder;
    QImage m_picture;
};
