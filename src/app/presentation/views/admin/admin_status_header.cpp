/*
 * Builds the top part of a status card and hands back pointers to its pieces. The widgets are
 * created as children of the card, which therefore owns them, while the returned struct only
 * refers to them. Texts and colours are left for the card to fill in.
 */
#include "presentation/views/admin/admin_status_header.h"

#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AdminStatusHeader AdminStatusHeader::build(QWidget *card, const QString &keyPrefix, const QString &lineKey)
{
    AdminStatusHeader head;
    // Created without a parent, so the card must add this layout to its own; until then the
    // widgets have no placement and the layout has no owner.
    head.layout = new QHBoxLayout;
    head.layout->setSpacing(14);
    head.iconTile = new QLabel(card);
    head.iconTile->setFixedSize(44, 44);
    head.iconTile->setAlignment(Qt::AlignCenter);
    accessibility::hideFromScreenReaders(head.iconTile);
    head.layout->addWidget(head.iconTile, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    head.title = new TextLabel(card);
    head.title->setObjectName(keyPrefix + QStringLiteral("_title"));
    head.title->setWordWrap(true);
    accessibility::markAsHeading(head.title);
    head.pill = new TagLabel(card);
    head.pill->setObjectName(keyPrefix + QStringLiteral("_status_pill"));
    titleRow->addWidget(head.title, 0);
    titleRow->addWidget(head.pill, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    head.line = new TextLabel(card);
    head.line->setObjectName(lineKey);
    head.line->setWordWrap(true);
    texts->addLayout(titleRow);
    texts->addWidget(head.line);
    head.layout->addLayout(texts, 1);
    return head;
}
