#pragma once
// The head of a workspace page: a title (a heading), a subtitle under it and a badge (a tag) that
// stands beside the titles on a wide page and under them on a narrow one. Keys: the prefix
// followed by "_title", "_subtitle" and "_badge".
//
//   m_header = new PageHeader(u"mentor"_s, this);
//   m_header->title()->setText(texts.translate(u"mentor_title"));   // from _applyState
//   m_header->setBadgeBeside(width() >= 780);                        // from the width rule

#include <QWidget>

class QBoxLayout;
class TagLabel;
class TextLabel;

class PageHeader : public QWidget {
    Q_OBJECT
public:
    explicit PageHeader(const QString &keyPrefix, QWidget *parent = nullptr);

    TextLabel *title() const { return m_title; }
    TextLabel *subtitle() const { return m_subtitle; }
    TagLabel *badge() const { return m_badge; }
    void setBadgeBeside(bool beside);

private:
    QBoxLayout *m_layout = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    TagLabel *m_badge = nullptr;
};
