#pragma once
// InboxMessageBubble: one message of the open conversation as a row of the thread: a bubble at
// most 420 wide with "sender · time" above the text; the instructor's at the start side on the
// card colour, the student's at the end side tinted with the inbox's accent.

#include <QWidget>

class ChatMessageModel;
class QFrame;
class QHBoxLayout;
class TextLabel;

class InboxMessageBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int widest = 420;

    explicit InboxMessageBubble(QWidget *parent = nullptr);

    void setMessage(const ChatMessageModel &message);
    bool isFromInstructor() const { return m_fromInstructor == 1; }
    QFrame *bubble() const { return m_bubble; }

private:
    QHBoxLayout *m_line = nullptr;
    QFrame *m_bubble = nullptr;
    TextLabel *m_meta = nullptr;
    TextLabel *m_text = nullptr;
    int m_fromInstructor = -1;
};
