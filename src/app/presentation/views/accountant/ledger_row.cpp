/*
 * Shows one sale in a widget whose labels are built once and refilled by bind, so the same row can
 * be reused for another entry. The wording comes from accountanttexts, and the row keeps no copy
 * of the entry. The arrangement depends on the width alone: resizeEvent hands it to _applyWidth,
 * which puts the amounts beside or below the texts. Binding and resizing touch different
 * properties, so they may come in any order.
 */
#include "presentation/views/accountant/ledger_row.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "data/models/ledger_entry.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QResizeEvent>

LedgerRow::LedgerRow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accountant_ledger_row"));
    // A QWidget subclass paints no style sheet background without this attribute; the class
    // selector below keeps the border off the labels.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LedgerRow { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::hairline)));
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(14, 12, 14, 12);
    m_layout->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(this);
    m_title->setObjectName(QStringLiteral("accountant_ledger_title"));
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().bodyFont(14, 700))));
    m_reference = new TextLabel(this);
    m_reference->setObjectName(QStringLiteral("accountant_ledger_reference"));
    m_reference->setWordWrap(true);
    m_reference->setStyleSheet(QStringLiteral("color: %1; %2")
                                   .arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().labelFont(11, 500))));
    texts->addWidget(m_title);
    texts->addWidget(m_reference);
    m_layout->addLayout(texts, 1);
    m_amounts = new TextLabel(this);
    m_amounts->setObjectName(QStringLiteral("accountant_ledger_amounts"));
    // Has to match the starting LeftToRight direction, since _applyWidth sets the wrap only when
    // the direction changes.
    m_amounts->setWordWrap(false);
    m_amounts->setStyleSheet(QStringLiteral("color: %1; %2")
                                 .arg(AppColors::css(accountanttexts::green), cssFont(AppTheme::current().labelFont(12, 700))));
    m_layout->addWidget(m_amounts, 0, Qt::AlignVCenter);
    for (TextLabel *label : {m_title, m_reference, m_amounts}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
}

// AlignAbsolute stops Qt from mirroring the flags: without it, AlignRight in a right-to-left
// layout would put the Arabic lines at the left.
void LedgerRow::bind(const LedgerEntry &entry, bool isAr)
{
    // Server texts take their own direction; the lines start at the screen's leading edge.
    for (TextLabel *label : {m_title, m_reference, m_amounts})
        label->setAlignment((isAr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_title->setText(accountanttexts::ledgerTitle(entry, isAr));
    m_reference->setText(accountanttexts::ledgerReferenceLine(entry));
    m_amounts->setText(accountanttexts::ledgerAmountsLine(entry, isAr));
}

void LedgerRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth(event->size().width());
}

// A width of 559 stacks the row and 560 sets it side by side; a resize that stays on one side of
// the limit leaves the layout untouched.
void LedgerRow::_applyWidth(int width)
{
    const QBoxLayout::Direction direction = width < narrowBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_layout->direction() != direction) {
        m_layout->setDirection(direction);
        m_amounts->setWordWrap(direction == QBoxLayout::TopToBottom); // whole at the row's end
    }
}
