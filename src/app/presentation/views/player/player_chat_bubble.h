#pragma once
// PlayerChatBubble: one message of the instructor chat in the player's Chat panel, at most 290 wide:
// the sender's name (cyan for the instructor, pink-red for the viewer), the time, the message as
// plain text, "Jump to @ <label>" when the message carries a video position, and for a message sent
// from here that did not get through, "Not sent" (or "Sending…" while a retry runs) with a retry
// button. The panel places it at the start side for the instructor, at the end side otherwise.

#include "presentation/viewmodels/learning_player_view_model.h"

#include <QFrame>

class QLabel;
class QPushButton;

class PlayerChatBubble : public QFrame {
    Q_OBJECT
public:
    static constexpr int maxWidth = 290;

    PlayerChatBubble(const LearningPlayerViewModel::CreatorChatEntry &entry, bool isAr, QWidget *parent = nullptr);

    const LearningPlayerViewModel::CreatorChatEntry &entry() const { return m_entry; }
    QString markText() const;
    QPushButton *jumpButton() const { return m_jump; }
    QPushButton *retryButton() const { return m_retry; }

signals:
    void seekRequested(qint64 seconds);
    void retryRequested(quint64 localId);

private:
    LearningPlayerViewModel::CreatorChatEntry m_entry;
    QLabel *m_mark = nullptr;
    QPushButton *m_jump = nullptr;
    QPushButton *m_retry = nullptr;
};
