/*
 * Builds a card from a copy of one note and turns pointer and key input on it into signals. The
 * constructor lays out the time tag, hint and text, and adds the delivery row only for a note that
 * is not delivered, so m_mark and m_retry stay null otherwise. A press and its release are joined
 * through m_pressed, while the keys emit the same seek signal directly. Nothing here updates a
 * finished card: a changed note, delivery or language needs a new one.
 */
#include "presentation/views/player/player_note_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/widgets/tag_label.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

PlayerNoteCard::PlayerNoteCard(
    const LectureNoteModel &note, LearningPlayerViewModel::Delivery delivery, bool isAr, QWidget *parent)
    : QFrame(parent), m_note(note)
{
    using Delivery = LearningPlayerViewModel::Delivery;
    // The id in the name lets playerpanel::restoreFocus find this note's card again after the list
    // was rebuilt.
    setObjectName(u"player_note_card_"_s + note.id());
    setProperty("variant", u"card"_s);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(note.timeCode() + u" "_s + note.noteText());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *time = new TagLabel(this);
    time->setObjectName(u"player_note_time"_s);
    time->setTag(note.timeCode(), {.color = AppColors::accent, .fillOpacity = 0.18, .fontSize = 11});
    top->addWidget(time);
    QLabel *hint = playerpanel::text(this, 11, 400, AppColors::textMuted);
    hint->setText(lang::pick(isAr, u"Click to seek"_s, u"انقر للانتقال"_s));
    top->addWidget(hint);
    top->addStretch(1);
    column->addLayout(top);

    QLabel *body = playerpanel::text(this, 13, 400, AppColors::textSecondary, true);
    body->setObjectName(u"player_note_text"_s);
    body->setText(note.noteText());
    column->addWidget(body);

    if (delivery != Delivery::Delivered) {
        const playerpanel::DeliveryMark mark =
            playerpanel::deliveryMark(this, delivery, playerpanel::noteMark(delivery), u"player_note"_s);
        m_mark = mark.label;
        m_retry = mark.retry;
        // Null while the delivery is pending: deliveryMark makes the button only for a failed one.
        if (m_retry)
            connect(m_retry, &QPushButton::clicked, this, [this] { emit retryRequested(m_note.id()); });
        column->addLayout(mark.row);
    }
}

QString PlayerNoteCard::markText() const
{
    return m_mark ? m_mark->text() : QString();
}

void PlayerNoteCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PlayerNoteCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, wherever the pointer is by then. The
    // rect test lets the user drag off the card to cancel.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit seekRequested(m_note.seconds());
}

void PlayerNoteCard::keyPressEvent(QKeyEvent *event)
{
    // A held key seeks once; its repeats go to the base class.
    if (!event->isAutoRepeat() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit seekRequested(m_note.seconds());
        return;
    }
    QFrame::keyPressEvent(event);
}
