/*
 * Shows one user's wallet with its balance and a button that asks for an adjustment. The widgets
 * are built once and bind refills them, so a row can be reused for another wallet. A click is only
 * passed on as adjustRequested; opening the dialog is left to the receiver. The width decides
 * whether the balance and button stand beside the texts or below them.
 */
#include "presentation/views/accountant/wallet_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/utils/money_text.h"
#include "data/models/user_wallet.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

WalletRow::WalletRow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accountant_wallet_row"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WalletRow { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(14, 10, 14, 10);
    m_layout->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new TextLabel(this);
    m_title->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().bodyFont(14, 700))));
    m_email = new TextLabel(this);
    m_email->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().bodyFont(12))));
    texts->addWidget(m_title);
    texts->addWidget(m_email);
    m_layout->addLayout(texts, 1);
    // Balance and button share an inner layout, so a change of the outer direction moves them as a
    // pair and they stay side by side on a narrow row.
    auto *end = new QHBoxLayout;
    end->setSpacing(12);
    m_balance = new TextLabel(this);
    m_balance->setStyleSheet(QStringLiteral("color: %1; %2")
                                 .arg(AppColors::css(accountanttexts::green), cssFont(AppTheme::current().labelFont(14, 700))));
    m_adjust = new QPushButton(this);
    m_adjust->setAutoDefault(false);
    m_adjust->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_adjust, QStringLiteral("outlined"));
    // The click is forwarded signal to signal, and bind stores no wallet in the row, so the
    // receiver has to know which wallet this row is showing.
    connect(m_adjust, &QPushButton::clicked, this, &WalletRow::adjustRequested);
    end->addWidget(m_balance);
    end->addWidget(m_adjust);
    m_layout->addLayout(end);
    // Plain text keeps markup in a name or e-mail visible as typed instead of rendering it.
    for (TextLabel *label : {m_title, m_email, m_balance})
        label->setTextFormat(Qt::PlainText);
}

void WalletRow::bind(const UserWallet &wallet, bool isAr)
{
    const QString id = QString::number(wallet.userId());
    m_title->setObjectName(QStringLiteral("accountant_wallet_title_") + id);
    m_title->setText(accountanttexts::walletTitle(wallet, isAr));
    m_email->setText(wallet.email());
    m_balance->setObjectName(QStringLiteral("accountant_wallet_balance_") + id);
    m_balance->setText(moneyText(wallet.balance()));
    m_adjust->setObjectName(QStringLiteral("accountant_wallet_adjust_") + id);
    m_adjust->setText(buttonText(lang::pick(isAr, QStringLiteral("Adjust"), QStringLiteral("تعديل"))));
    // The same limit as in WalletAdjustDialog::ask, which opens nothing for an id of 0 or below;
    // the button is disabled rather than doing nothing on a click.
    m_adjust->setEnabled(wallet.userId() > 0);
    // The balance is left out: it has no stretch and sits next to the button, while these two fill
    // the wide side and need an explicit edge.
    for (TextLabel *label : {m_title, m_email})
        label->setAlignment((isAr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void WalletRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Uses the event's new width, and touches the layout only when the limit is crossed, so other
    // resizes don't invalidate it.
    const QBoxLayout::Direction direction =
        event->size().width() < narrowBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
}
