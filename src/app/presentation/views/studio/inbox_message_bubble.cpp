/*
 * Lays one chat message out as a bubble between two stretches of a horizontal row. setMessage
 * fills the labels and, when the sender's side differs from the one shown, moves the free space to
 * the other stretch and recolours the bubble. The same widget can therefore be bound to message
 * after message without setting its style sheet each time.
 */
#include "presentation/views/studio/inbox_message_bubble.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "data/models/chat_message_model.h"
#include "presentation/views/studio/inbox_texts.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QFrame>

InboxMessageBubble::InboxMessageBubble(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inst_chat_message"));
    m_line = new QHBoxLayout(this);
    m_line->setContentsMargins(0, 0, 0, 0);
    m_line->setSpacing(0);
    m_bubble = new QFrame(this);
    m_bubble->setProperty("inboxBubble", true);
    m_bubble->setMaximumWidth(widest);
    auto *column = new QVBoxLayout(m_bubble);
    column->setContentsMargins(12, 9, 12, 10);
    column->setSpacing(4);
    m_meta = new TextLabel(TextRole::BodyMedium, m_bubble);
    m_meta->setWordWrap(true);
    m_meta->setStyleSheet(QStringLiteral("color: %1; font-size: 9pt;").arg(AppColors::css(AppColors::textMuted)));
    m_text = new TextLabel(TextRole::BodyLarge, m_bubble);
    m_text->setWordWrap(true);
    column->addWidget(m_meta);
    column->addWidget(m_text);
    m_line->addStretch(0);
    m_line->addWidget(m_bubble);
    m_line->addStretch(1);
}

void InboxMessageBubble::setMessage(const ChatMessageModel &message)
{
    // Without a time the name stands alone; otherwise both parts are isolated, so a right-to-left
    // name cannot reorder the time around the dot.
    m_meta->setText(message.time().isEmpty()
            ? message.senderName()
            : lang::isolated(message.senderName()) + QStringLiteral(" · ") + lang::isolated(message.time()));
    m_text->setText(message.message());
    // m_fromInstructor starts at -1, which equals neither 0 nor 1, so the first message is sure to
    // set the side and style.
    const int fromInstructor = message.isFromInstructor() ? 1 : 0;
    if (fromInstructor == m_fromInstructor)
        return;
    m_fromInstructor = fromInstructor;
    // The instructor's messages at the start side, the student's at the end side.
    m_line->setStretch(0, fromInstructor ? 0 : 1);
    m_line->setStretch(2, fromInstructor ? 1 : 0);
    const QColor accent = inboxtexts::accent;
    m_bubble->setStyleSheet(
        QStringLiteral("QFrame[inboxBubble=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(AppColors::css(fromInstructor ? AppColors::surface : AppColors::withOpacity(accent, 0.18)),
                AppColors::css(fromInstructor ? AppColors::hairline : AppColors::withOpacity(accent, 0.45))));
}
