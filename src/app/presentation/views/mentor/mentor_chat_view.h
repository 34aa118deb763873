#pragma once
// MentorChatView: the lecture forum and instructor chat page of a signed-in student. One course of
// the gate's list is selected at a time (chips, the whole list in its order); two tabs show that
// course's lecture questions (upvotes, the instructor's answers, asking a question) and the direct
// conversation with its instructor.
//
// Loads: the questions, then the conversation, of the selected course: when the page starts with
// a non-empty course list (its first course is selected), when another chip is chosen, when a new
// non-empty list from the gate no longer holds the selected course (its first course is selected),
// and on the refresh button. A new empty list changes nothing. The question list never fails (an
// empty list stands for a failure) and a failed conversation is left empty without a message. An
// answer for a course that is no longer selected, or overtaken by a newer load, is dropped.
//
// Actions: an upvote shows the server's count; a posted question is put first as the server's
// record of it; a chat message clears the input at once and appends what the server returns (the
// stored message and the instructor's reply). A message that fails to send stays in the
// conversation marked "not sent" with a retry, and an error notice says why. Answers of actions
// for a course that is no longer selected change nothing shown.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/chat_message_model.h"
#include "data/models/qa_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/refreshable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ApiService;
class AskQuestionDialog;
class CourseChipRow;
class KeyedTabBar;
class LedgerSkeletonList;
class LongListView;
class PageHeader;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TextField;
class TextLabel;
template <class T>
class RecordListModel;

struct MentorChatViewState {
    enum Tab { ForumTab = 0, ChatTab = 1 };
    struct Conversation {
        std::vector<QaDiscussionModel> questions;
        std::vector<ChatMessageModel> messages;
        // The instructor as the conversation named it (the values before the load otherwise).
        QString instructorName;
        QString instructorBio;
    };
    // A chat message the server did not take: shown after the conversation with a retry.
    struct UnsentMessage {
        int serial = 0;
        QString courseId;
        QString text;
    };

    int tab = ForumTab;
    QString selectedCourseId; // empty: no course selected
    quint64 selection = 0;    // grows with every selection; answers of an earlier one are dropped
    QString instructorName;   // the selected course's instructor, then the conversation's
    QString instructorBio;
    // Kept on screen (with the question count) while a load runs, until its answer is stored.
    Refreshable<Conversation> conversation;
    std::vector<UnsentMessage> unsent;
    ActionState sending;                   // a chat message is on its way
    ActionState posting;                   // a question is on its way
    std::map<QString, ActionState> upvote; // by question id

    bool isLoading() const { return conversation.isLoading(); }
    bool isSending() const { return sending.isRunning(); }
    const std::vector<QaDiscussionModel> &questions() const;
    const std::vector<ChatMessageModel> &chatMessages() const;
    // The conversation when no load runs (an action's answer is not stored while a load runs: the
    // load brings it).
    const Conversation *settledConversation() const;
};

class MentorChatView : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 650;     // smaller padding and title
    static constexpr int badgeBesideFrom = 780; // the badge beside the titles, else under them
    static constexpr int forumRowFrom = 600;    // the forum's count and button in one row
    static constexpr int bubbleWidth = 520;     // widest chat bubble

    explicit MentorChatView(PageContext context, QWidget *parent = nullptr);
    ~MentorChatView() override;

    // A new course list that no longer holds the selected course selects its first course and
    // loads; an empty list, or one that still holds it, changes nothing.
    void setContext(PageContext context);
    const MentorChatViewState &state() const { return m_state; }

    // The instructor's name and bio line as shown.
    QString resolvedInstructorName(bool isAr) const;
    QString resolvedInstructorBio(bool isAr) const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildForumTab();
    QWidget *_buildChatTab();
    QWidget *_buildQuestionCard(const QaDiscussionModel &question, bool isAr, QWidget *parent);
    QWidget *_buildBubble(const ChatMessageModel &message, QWidget *parent);
    QWidget *_buildUnsentBubble(const MentorChatViewState::UnsentMessage &message, bool isAr, QWidget *parent);
    void _applyState();
    void _applyQuestions(bool isAr);
    void _applyMessages(bool isAr);
    void _applyWidth();

    void _selectCourse(const CourseModel &course);
    void _loadData();
    void _upvoteQuestion(const QaDiscussionModel &question);
    void _showAskQuestionDialog();
    void _postNewQuestion();
    void _sendMessage();
    void _send(QString text, std::optional<int> unsentSerial);
    const CourseModel *_selectedCourse() const;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    MentorChatViewState m_state;
    int m_nextSerial = 1;

    // What the lists show now beside their records, so that their rows are made again only when it
    // changes.
    struct ShownQuestions {
        QString instructor;
        bool isAr = false;
        bool operator==(const ShownQuestions &) const = default;
    };
    std::optional<ShownQuestions> m_shownQuestions;
    struct ShownMessages {
        bool sending = false;
        bool isAr = false;
        bool operator==(const ShownMessages &) const = default;
    };
    std::optional<ShownMessages> m_shownMessages;
    std::size_t m_shownMessageCount = 0; // the server's messages in the list

    PageHeader *m_header = nullptr;
    CourseChipRow *m_chips = nullptr;
    KeyedTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;

    // Forum tab
    QBoxLayout *m_forumHeader = nullptr;
    TextLabel *m_questionCount = nullptr;
    QPushButton *m_askButton = nullptr;
    LedgerSkeletonList *m_forumSkeleton = nullptr;
    QWidget *m_forumEmpty = nullptr;
    TextLabel *m_forumEmptyText = nullptr;
    RecordListModel<QaDiscussionModel> *m_questionModel = nullptr;
    LongListView *m_questionList = nullptr;

    // Chat tab
    TextLabel *m_instructorName = nullptr;
    TextLabel *m_instructorBio = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QScrollArea *m_messageScroll = nullptr;
    LedgerSkeletonList *m_chatSkeleton = nullptr;
    QWidget *m_chatEmpty = nullptr;
    TextLabel *m_chatEmptyText = nullptr;
    // The conversation: the server's messages, then the unsent ones of the selected course.
    struct ChatEntry {
        std::optional<ChatMessageModel> message;
        MentorChatViewState::UnsentMessage unsent;
        bool operator==(const ChatEntry &other) const
        {
            return message == other.message && unsent.serial == other.unsent.serial &&
                unsent.text == other.unsent.text && unsent.courseId == other.unsent.courseId;
        }
    };
    RecordListModel<ChatEntry> *m_messageModel = nullptr;
    LongListView *m_messageList = nullptr;
    TextField *m_chatInput = nullptr;
    QToolButton *m_sendButton = nullptr;

    AskQuestionDialog *m_askDialog = nullptr;
};
