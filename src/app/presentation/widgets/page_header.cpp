/*
 * Lays out a title over a subtitle in one column and a badge next to it, with object names derived
 * from the given prefix. The texts stay with the owner, which fills them in through the accessors.
 */
#include "presentation/widgets/page_header.h"

#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>

PageHeader::PageHeader(const QString &keyPrefix, QWidget *parent) : QWidget(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    m_title = new TextLabel(TextRole::DisplayMedium, this);
    m_title->setObjectName(keyPrefix + QStringLiteral("_title"));
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_subtitle = new TextLabel(TextRole::BodyMedium, this);
    m_subtitle->setObjectName(keyPrefix + QStringLiteral("_subtitle"));
    m_subtitle->setWordWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    m_badge = new TagLabel(this);
    m_badge->setObjectName(keyPrefix + QStringLiteral("_badge"));
    m_layout->addLayout(titles, 1);
    m_layout->addWidget(m_badge, 0, Qt::AlignTop | Qt::AlignLeading);
}

void PageHeader::setBadgeBeside(bool beside)
{
    // Turning the one outer layout keeps the widgets and their order. Qt mirrors LeftToRight in a
    // right-to-left interface, so the badge then stands on the left.
    m_layout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
