#pragma once
// SearchController: the global search text, owned by the navigation gate and shared by every
// search field the scaffold shows (the desktop command bar's and the narrow app bar's), so the
// text survives a change of frame. Fields follow it through `textChanged`; edits are written back
// with setText (a no-op when the text is the same, so no signal loops).

#include <QObject>
#include <QString>

class SearchController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QString &text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        emit textChanged(m_text);
    }
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};
