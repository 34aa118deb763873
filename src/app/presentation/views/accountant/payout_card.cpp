/*
 * Shows one payout request and reports which new status the accountant asks for; it changes
 * nothing itself. The widgets are built once, and bind fills them from a request, with
 * payoutActions deciding which buttons appear. A click emits statusRequested with the id stored by
 * the last bind, so bind has to come before any click can mean something. The width only decides
 * where the state label stands.
 */
#include "presentation/views/accountant/payout_card.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "data/models/payout_request.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

using namespace accountanttexts;

PayoutCard::PayoutCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accountant_payout_card"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("PayoutCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    m_head = new QBoxLayout(QBoxLayout::LeftToRight);
    m_head->setSpacing(8);
    m_title = new TextLabel(this);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("color: %1; %2")
                               .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().bodyFont(15, 700))));
    m_status = new TagLabel(this);
    m_head->addWidget(m_title, 1);
    m_head->addWidget(m_status, 0, Qt::AlignTop | Qt::AlignLeading);
    column->addLayout(m_head);

    m_details = new TextLabel(this);
    m_details->setWordWrap(true);
    m_details->setStyleSheet(QStringLiteral("color: %1; %2")
                                 .arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().bodyFont(12))));
    column->addWidget(m_details);
    m_processed = new TextLabel(this);
    m_processed->setWordWrap(true);
    m_processed->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(cyan), cssFont(AppTheme::current().bodyFont(12, 600))));
    column->addWidget(m_processed);
    // Plain text shows any markup in a request's texts as typed characters instead of rendering
    // it.
    for (TextLabel *label : {m_title, m_details, m_processed}) {
        label->setTextFormat(Qt::PlainText);
    }

    // Has to exist before the _button calls, which use it as the buttons' parent.
    m_buttons = new QWidget(this);
    auto *buttons = new FlowLayout(m_buttons, 8, 8);
    buttons->setContentsMargins(0, 4, 0, 0);
    m_approve = _button(QStringLiteral("approved"), AppColors::highlight, AppColors::background);
    m_paid = _button(QStringLiteral("paid"), green, AppColors::background);
    m_reject = _button(QStringLiteral("rejected"), AppColors::primary, AppColors::white);
    for (QPushButton *button : {m_approve, m_paid, m_reject})
        buttons->addWidget(button);
    column->addWidget(m_buttons);
}

// Makes one action button whose status is fixed for the card's lifetime. The focus rule trades
// padding for its 2px border (8 - 2 = 6 and 14 - 2 = 12), so the button keeps its size when
// focused.
QPushButton *PayoutCard::_button(const QString &status, const QColor &fill, const QColor &text)
{
    auto *button = new QPushButton(m_buttons);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { %1 background: %2; color: %3; border: none; border-radius: 8px;"
                                         " padding: 8px 14px; }"
                                         "QPushButton:disabled { background: %4; color: %5; }"
                                         "QPushButton:focus { border: 2px solid %6; padding: 6px 12px; }")
                              .arg(cssFont(AppTheme::current().bodyFont(12.5, 700)), AppColors::css(fill), AppColors::css(text),
                                  AppColors::css(AppColors::withOpacity(fill, 0.35)), AppColors::css(AppColors::textMuted),
                                  AppColors::css(AppColors::white)));
    // The lambda copies the status but reads m_id at the click, so after a rebind the same button
    // reports the request now shown. Nothing is disabled here: that takes another bind with busy
    // set.
    connect(button, &QPushButton::clicked, this, [this, status] { emit statusRequested(m_id, status); });
    return button;
}

// Sets each part that depends on the request, the busy state or the language, hidden and disabled
// states included, so a reused card keeps nothing of the request it showed before.
void PayoutCard::bind(const PayoutRequest &request, bool busy, bool isAr)
{
    // Server texts take their own direction; the lines start at the screen's leading edge.
    for (TextLabel *label : {m_title, m_details, m_processed})
        label->setAlignment((isAr ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_id = request.id();
    const QString id = QString::number(request.id());
    // The object names carry the id and so have to follow each bind; for id 7 this one ends in
    // "_7".
    m_title->setObjectName(QStringLiteral("accountant_payout_title_") + id);
    m_title->setText(payoutTitle(request, isAr));
    m_status->setObjectName(QStringLiteral("accountant_payout_status_") + id);
    m_status->setTag(payoutStatusLabel(request.status(), isAr),
        TagLabel::Look{payoutStatusColor(request.status()), 0.14, 0.45, 10.5, 800, true, 6, 9, 4});
    m_details->setObjectName(QStringLiteral("accountant_payout_details_") + id);
    m_details->setText(payoutDetailLine(request, isAr));
    // Without a processed line the label is emptied and hidden, and a hidden widget takes no room
    // in the column.
    const std::optional<QString> processed = payoutProcessedLine(request, isAr);
    m_processed->setObjectName(QStringLiteral("accountant_payout_processed_") + id);
    m_processed->setText(processed.value_or(QString()));
    m_processed->setVisible(processed.has_value());

    // The request alone decides which buttons are shown; busy only disables them, further down.
    // When none is offered the container is hidden too, so its 4px top margin and the column's
    // spacing leave no gap.
    const PayoutActions actions = payoutActions(request);
    m_buttons->setVisible(actions.any());
    m_approve->setVisible(actions.approve);
    m_paid->setVisible(actions.markPaid);
    m_reject->setVisible(actions.reject);
    m_approve->setObjectName(QStringLiteral("accountant_payout_approve_") + id);
    m_paid->setObjectName(QStringLiteral("accountant_payout_paid_") + id);
    m_reject->setObjectName(QStringLiteral("accountant_payout_reject_") + id);
    m_approve->setText(buttonText(isAr ? QStringLiteral("اعتماد") : QStringLiteral("Approve")));
    m_paid->setText(buttonText(isAr ? QStringLiteral("تحديد كمدفوع وخصم المحفظة") : QStringLiteral("Mark Paid & Debit Wallet")));
    m_reject->setText(buttonText(isAr ? QStringLiteral("رفض") : QStringLiteral("Reject")));
    for (QPushButton *button : {m_approve, m_paid, m_reject})
        button->setEnabled(!busy);
}

void PayoutCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a width of 519 the state label goes below the title, at 520 beside it. Setting the
    // direction only on a change spares the layout needless work during a resize.
    const QBoxLayout::Direction direction =
        event->size().width() < narrowBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_head->direction() != direction)
        m_head->setDirection(direction);
}
