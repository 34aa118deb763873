#pragma once
// InboxConversationItem: one conversation of the inbox's list: the participant's name and the last
// message, each on one line cut with "…", highlighted in the inbox's accent while it is the open
// conversation. A button: a click, Space or Enter opens it. Key: "inst_inbox_thread_<id>".

#include <QAbstractButton>

class ChatConversationModel;
class ElidingLabel;

class InboxConversationItem : public QAbstractButton {
    Q_OBJECT
public:
    explicit InboxConversationItem(QWidget *parent = nullptr);

    void setConversation(const ChatConversationModel &conversation, bool selected, bool isAr);
    bool isSelectedConversation() const { return m_selected; }

    // The name a conversation is listed under: the participant's, or "Student" / "طالب".
    static QString listedName(const ChatConversationModel &conversation, bool isAr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ElidingLabel *m_name = nullptr;
    ElidingLabel *m_lastMessage = nullptr;
    bool m_selected = false;
};
