/*
 * Builds one chat message as a framed bubble: sender and time on top, the text below, then
 * optional rows for a video jump and for the delivery state. Everything is laid out once in the
 * constructor from the given entry, and no code here updates it afterwards. The bubble does not
 * seek or resend by itself; its buttons emit signals that carry the seconds or the entry's local
 * id.
 */
#include "presentation/views/player/player_chat_bubble.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "presentation/views/player/player_panel_parts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

PlayerChatBubble::PlayerChatBubble(const LearningPlayerViewModel::CreatorChatEntry &entry, bool isAr, QWidget *parent)
    : QFrame(parent), m_entry(entry)
{
    using Delivery = LearningPlayerViewModel::Delivery;
    const ChatMessageModel &message = entry.message;
    const bool fromInstructor = message.isFromInstructor();
    const bool failed = entry.delivery == Delivery::Failed;
    setObjectName(u"player_chat_bubble"_s);
    setMaximumWidth(maxWidth);
    // With Maximum the size hint is the upper limit, so a short message gets a narrow bubble
    // instead of stretching to maxWidth.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    const QColor fill = fromInstructor ? AppColors::surface : AppColors::withOpacity(AppColors::accent, 0.25);
    const QColor border = failed ? AppColors::danger : AppColors::hairline;
    // The class selector keeps the border and fill on the bubble itself; a bare rule would also
    // cascade to the child labels.
    setStyleSheet(u"PlayerChatBubble { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(fill), AppColors::css(border)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel *sender = playerpanel::text(this, 12, 700, fromInstructor ? AppColors::highlight : playerpanel::viewerName);
    sender->setObjectName(u"player_chat_sender"_s);
    sender->setText(message.senderName());
    head->addWidget(sender);
    QLabel *time = playerpanel::text(this, 10, 400, AppColors::textMuted);
    time->setObjectName(u"player_chat_time"_s);
    time->setText(message.time());
    head->addWidget(time);
    head->addStretch(1);
    column->addLayout(head);

    QLabel *text = playerpanel::text(this, 13, 400, AppColors::textPrimary, true);
    text->setObjectName(u"player_chat_text"_s);
    text->setText(message.message());
    column->addWidget(text);

    // Both values are needed, the label for the button's text and the seconds for the signal; with
    // only one of them there is no jump row.
    if (message.videoTimestampSeconds() && message.videoTimestampLabel()) {
        m_jump = playerpanel::linkButton(this, u"player_chat_jump_btn"_s);
        m_jump->setText(lang::pick(isAr, u"Jump to @ "_s, u"الانتقال إلى @ "_s) + *message.videoTimestampLabel());
        const qint64 seconds = *message.videoTimestampSeconds();
        connect(m_jump, &QPushButton::clicked, this, [this, seconds] { emit seekRequested(seconds); });
        auto *jumpRow = new QHBoxLayout;
        jumpRow->addWidget(m_jump);
        jumpRow->addStretch(1);
        column->addLayout(jumpRow);
    }

    if (entry.delivery != Delivery::Delivered) {
        const playerpanel::DeliveryMark mark =
            playerpanel::deliveryMark(this, entry.delivery, playerpanel::chatMark(entry.delivery), u"player_chat"_s);
        m_mark = mark.label;
        m_retry = mark.retry;
        // The mark may come without a retry button, so it is connected only when present.
        if (m_retry) {
            const quint64 localId = entry.localId;
            connect(m_retry, &QPushButton::clicked, this, [this, localId] { emit retryRequested(localId); });
        }
        column->addLayout(mark.row);
    }
}

QString PlayerChatBubble::markText() const
{
    // A delivered entry gets no mark row, which gives an empty string here.
    return m_mark ? m_mark->text() : QString();
}
