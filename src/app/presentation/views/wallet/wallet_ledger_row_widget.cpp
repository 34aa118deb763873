/*
 * Draws one ledger transaction in a long list. The constructor makes the labels and the layout
 * once, without any data; bind() then fills them from the record behind a model index. Binding
 * again is cheap because the arrow and the style sheets are redone only when the direction of the
 * money changes, while texts and keys are set on each call.
 */
#include "presentation/views/wallet/wallet_ledger_row_widget.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/money_text.h"
#include "presentation/views/wallet/wallet_ledger.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/record_list_model.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The circle uses both tones, the amount only the green one: an outflow's amount is drawn in
// white.
constexpr QColor ledgerInflowGreen = AppColors::argb(0xFF10B981);
constexpr QColor ledgerOutflowRed = AppColors::argb(0xFFFF2A4B);

} // namespace

WalletLedgerRowWidget::WalletLedgerRowWidget(QWidget *parent) : LongListRow(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The divider belongs to the row and sits at its top, so bind() can hide it for the first row.
    m_divider = hairlineDivider(this);
    column->addWidget(m_divider);
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(12);
    m_circle = new QLabel(this);
    m_circle->setTextFormat(Qt::PlainText);
    m_circle->setFont(MaterialIcons::font(18));
    m_circle->setFixedSize(34, 34);
    m_circle->setAlignment(Qt::AlignCenter);
    // The arrow is a character of an icon font, which a screen reader could not read out sensibly;
    // the sign before the amount tells the direction.
    accessibility::hideFromScreenReaders(m_circle);
    layout->addWidget(m_circle);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ElidingLabel(this);
    m_title->setStyleSheet(u"color: %1; font-weight: 600;"_s.arg(AppColors::css(AppColors::textPrimary)));
    m_meta = new ElidingLabel(this);
    m_meta->setFont(AppTheme::current().label(11).font);
    m_meta->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    texts->addWidget(m_title);
    texts->addWidget(m_meta);
    // The texts take the spare width, which keeps the amount at the far edge.
    layout->addLayout(texts, 1);

    m_amount = new QLabel(this);
    m_amount->setTextFormat(Qt::PlainText);
    m_amount->setFont(AppTheme::current().label(14, 700, 0).font);
    layout->addWidget(m_amount);
    column->addLayout(layout);
}

void WalletLedgerRowWidget::bind(const QModelIndex &index)
{
    const WalletLedgerRow &row = recordAt<WalletLedgerRow>(index);
    const bool ar = lang::isArabic();
    // The keys follow the row's present place, so they are set anew on each bind: place 2 gives
    // "wallet_ledger_row_2_title" for the title.
    const QString key = u"wallet_ledger_row_%1"_s.arg(index.row());
    setKey(this, key);
    setKey(m_title, key + u"_title"_s);
    setKey(m_meta, key + u"_meta"_s);
    setKey(m_amount, key + u"_amount"_s);
    m_divider->setVisible(index.row() > 0); // thin dividers between rows
    // The member starts at -1, which equals neither 0 nor 1, so the first bind sets the arrow and
    // the colours in either case.
    if (m_shownInflow != int(row.isInflow)) {
        m_shownInflow = int(row.isInflow);
        const QColor tone = row.isInflow ? ledgerInflowGreen : ledgerOutflowRed;
        m_circle->setText(MaterialIcons::glyph(row.isInflow ? u"south" : u"north"));
        // The radius of 17 is half the fixed size of 34, which makes the square label a circle.
        m_circle->setStyleSheet(u"background: %1; border-radius: 17px; color: %2;"_s.arg(
            AppColors::css(AppColors::withOpacity(tone, 0.14)), AppColors::css(tone)));
        m_amount->setStyleSheet(
            u"color: %1;"_s.arg(AppColors::css(row.isInflow ? ledgerInflowGreen : AppColors::white)));
    }
    m_title->setText(
        row.hasDescription || !ar ? row.title : (row.isInflow ? u"إيداع في المحفظة"_s : u"خصم من المحفظة"_s));
    m_meta->setText(row.id + u" • "_s + row.date);
    // The sign comes from the direction and the digits from the absolute value, so an outflow
    // stored as -25 does not get two minus signs. An infinite amount gets the unavailable text
    // without a sign.
    m_amount->setText(std::isfinite(row.amount) ? (row.isInflow ? u"+"_s : u"-"_s) + moneyText(std::fabs(row.amount))
                                                : lang::pick(ar, u"Unavailable"_s, u"غير متاح"_s));
}
