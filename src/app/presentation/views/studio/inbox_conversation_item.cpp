/*
 * Fills and draws one selectable row of a conversation list: two eliding labels in a column, over
 * a face the button paints itself. setConversation may be called again on the same item to bind it
 * to another conversation; it rewrites the texts, object name and fonts and stores the selection.
 * paintEvent then picks the colours from that stored selection and from the button's live hover,
 * press and focus state.
 */
#include "presentation/views/studio/inbox_conversation_item.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "data/models/chat_conversation_model.h"
#include "presentation/views/studio/inbox_texts.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/eliding_label.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

InboxConversationItem::InboxConversationItem(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the button when the pointer enters or leaves, which paintEvent needs
    // because it reads underMouse().
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    // This stretch and the one after the labels keep the pair vertically centred in a taller row.
    column->addStretch(1);
    m_name = new ElidingLabel(this);
    m_lastMessage = new ElidingLabel(this);
    column->addWidget(m_name);
    column->addWidget(m_lastMessage);
    column->addStretch(1);
}

QString InboxConversationItem::listedName(const ChatConversationModel &conversation, bool isAr)
{
    return inboxtexts::studentName(conversation.participantName(), isAr);
}

void InboxConversationItem::setConversation(const ChatConversationModel &conversation, bool selected, bool isAr)
{
    setObjectName(QStringLiteral("inst_inbox_thread_") + conversation.idText());
    const QString name = listedName(conversation, isAr);
    const QString last = conversation.lastMessage().isEmpty()
        ? lang::pick(isAr, QStringLiteral("No messages yet"), QStringLiteral("لا توجد رسائل بعد"))
        : inboxtexts::oneLine(conversation.lastMessage());
    m_name->setText(inboxtexts::oneLine(name));
    m_lastMessage->setText(last);
    // The button's own text() stays empty, so assistive tools get the name and last message from
    // these two properties.
    setAccessibleName(name);
    setAccessibleDescription(last);
    // The faces follow the language's theme.
    const AppTheme &theme = AppTheme::current();
    m_name->setStyleSheet(cssFont(theme.bodyFont(14, 700)) +
        QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textPrimary)));
    m_lastMessage->setStyleSheet(cssFont(theme.bodyFont(12.5)) +
        QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void InboxConversationItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = inboxtexts::accent;
    QColor fill = AppColors::surface;
    QColor border = AppColors::hairline;
    // Selection wins over hover for the fill; focus then replaces the border in either case.
    if (m_selected) {
        fill = AppColors::withOpacity(accent, 0.14);
        border = AppColors::withOpacity(accent, 0.6);
    } else if (underMouse() || isDown()) {
        fill = AppColors::hoverSurface;
    }
    if (hasFocus())
        border = AppColors::highlight;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, hasFocus() ? 2 : 1));
    painter.drawPath(shape);
}

void InboxConversationItem::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click at once; other keys, Space included, keep the base class's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
