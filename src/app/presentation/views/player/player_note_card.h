#pragma once
// PlayerNoteCard: one time-coded note in the player's Notes panel: its time code in a tinted tag,
// the hint "Click to seek", the note's text (plain), and for a note made here that the server has
// not confirmed, "Saving…" or "Not saved" with a retry button. Pressing the card (pointer, Space,
// Enter) asks to seek to the note's moment.

#include "data/models/lecture_note_model.h"
#include "presentation/viewmodels/learning_player_view_model.h"

#include <QFrame>

class QLabel;
class QPushButton;
class TagLabel;

class PlayerNoteCard : public QFrame {
    Q_OBJECT
public:
    PlayerNoteCard(
        const LectureNoteModel &note, LearningPlayerViewModel::Delivery delivery, bool isAr, QWidget *parent = nullptr);

    const LectureNoteModel &note() const { return m_note; }
    QString markText() const;
    QPushButton *retryButton() const { return m_retry; }

signals:
    void seekRequested(qint64 seconds);
    void retryRequested(const QString &noteId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    LectureNoteModel m_note;
    QLabel *m_mark = nullptr;
    QPushButton *m_retry = nullptr;
    bool m_pressed = false;
};
