/*
 * Fills a column with identical placeholder rows, each made by makeRow as a panel holding a
 * leading box, two stacked text boxes and a trailing box. The rows are built once in the
 * constructor and are owned by the list through Qt's parent chain.
 */
#include "presentation/widgets/ledger_skeleton_list.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/skeleton_box.h"
#include "presentation/widgets/skeleton_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *makeRow(QWidget *parent)
{
    auto *row = new SkeletonPanel(10, AppColors::surface, AppColors::withOpacity(AppColors::white, 0.12), parent);
    row->setObjectName(QStringLiteral("ledgerSkeletonRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 14, 14, 14);
    line->setSpacing(0);
    line->addWidget(new SkeletonBox(36, 36, 18, row), 0, Qt::AlignVCenter);
    line->addSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    // Leading-aligned, so the column takes the free width and its boxes stay at its start.
    texts->addWidget(new SkeletonBox(180, 13, 8, row), 0, Qt::AlignLeft);
    texts->addSpacing(6);
    texts->addWidget(new SkeletonBox(110, 10, 8, row), 0, Qt::AlignLeft);
    // The only stretch in the line, so the texts take the spare width and push the last box to the
    // end edge.
    line->addLayout(texts, 1);
    line->setAlignment(texts, Qt::AlignVCenter);
    line->addSpacing(12);
    line->addWidget(new SkeletonBox(64, 18, 8, row), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// A negative count becomes 0 before it is stored, so count() matches the rows really built.
LedgerSkeletonList::LedgerSkeletonList(int count, QWidget *parent) : QWidget(parent), _count(qMax(0, count))
{
    setObjectName(QStringLiteral("ledgerSkeletonList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap); // only between rows: none below the last
    for (int i = 0; i < _count; ++i)
        column->addWidget(makeRow(this));
    // The fixed vertical policy holds the list at its layout's height, so a taller container does
    // not stretch the rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
