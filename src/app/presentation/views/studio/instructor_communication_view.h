#pragma once
// InstructorCommunicationView: the instructor's inbox. Two tabs: Course Q&A (the questions that
// students post under the instructor's courses, answered from the card) and Direct Messages (the
// conversations that students open from inside a course, replied to in the thread).
//
// Loads: the whole inbox when the page is first shown and on Refresh, four requests one after
// another (the instructor's courses from the statistics, the conversations, the selected course's
// questions, the selected conversation's messages); each failed one leaves its part empty and the
// load goes on. A new context (another user, counter, list) reloads nothing: only Refresh and the
// page's own actions change what it shows; an action uses the user the page holds then. A course
// chip reloads that course's questions (also the selected one's). Selections survive a Refresh
// while their course or conversation is still listed, else the first one is taken; no load
// changes the selected tab.
//
// Newest wins: messages that arrive after another conversation was opened (or a Refresh began)
// are dropped, and so are questions for a course that is no longer selected. Each question keeps
// its draft answer for the page's life (across course switches and reloads); a posted answer
// clears it. A direct reply clears the field before it is sent and is appended as the server
// stored it; a failed one is not put back.
//
// A page of the page pattern (presentation/pages/page_task.h). The lists build only the rows on
// screen (RowListView over VectorListModel of the records).

#include "data/models/chat_conversation_model.h"
#include "data/models/chat_message_model.h"
#include "data/models/inbox_course_model.h"
#include "data/models/qa_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ApiService;
class CourseChipRow;
class RowListScrollArea;
class RowListView;
template <typename T>
class VectorListModel;
class KeyedTabBar;
class QBoxLayout;
class QFrame;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TagLabel;
class TextField;
class TextLabel;

struct InstructorCommunicationViewState {
    enum Tab { QaTab = 0, MessagesTab = 1 };

    // What the page shows: the last full load, then what its own actions changed.
    struct Inbox {
        std::vector<InboxCourseModel> courses;
        QString selectedCourseId; // empty: no course
        std::vector<QaDiscussionModel> questions;
        std::vector<ChatConversationModel> conversations;
        std::optional<qint64> selectedConversationId;
        QString selectedParticipantName;
        std::vector<ChatMessageModel> messages;
    };
    // Questions read for one course.
    struct CourseQuestions {
        QString courseId;
        std::vector<QaDiscussionModel> questions;
    };
    // Messages read for one conversation.
    struct Thread {
        qint64 conversationId = 0;
        std::vector<ChatMessageModel> messages;
    };

    int tab = QaTab;
    Inbox shown;
    Loadable<Inbox> inbox;                   // the full load (first show, Refresh)
    Loadable<CourseQuestions> courseSwitch;  // a chip's reload of its course (the spinner shows)
    Loadable<CourseQuestions> answerReload;  // the course's questions after a posted answer
    Loadable<Thread> thread;                 // the messages of the conversation being opened
    ActionState answering;                   // an answer is being posted...
    QString answeringQuestionId;             // ...to this question
    ActionState sending;                     // a direct reply is on its way
    std::map<QString, QString> drafts;       // the draft answer of each question, by id

    // A full load or a course switch runs: the spinner replaces both tabs.
    bool isLoading() const { return inbox.isIdle() || inbox.isLoading() || courseSwitch.isLoading(); }
    bool isLoadingMessages() const { return thread.isLoading(); }
    bool isSendingReply() const { return sending.isRunning(); }
    // The question whose answer is being posted (or its course reloaded after it).
    std::optional<QString> answeringQuestion() const;
};

class InstructorCommunicationView : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 700;
    static constexpr int bubbleWidth = 420;
    static constexpr int stripItemWidth = 220; // a conversation in the narrow page's strip

    explicit InstructorCommunicationView(PageContext context, QWidget *parent = nullptr);
    ~InstructorCommunicationView() override;

    // Keeps the new context (an action uses its user); reloads nothing.
    void setContext(PageContext context);
    const InstructorCommunicationViewState &state() const { return m_state; }
    bool isNarrow() const { return m_narrow; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_buildQaInboxTab();
    QWidget *_buildDirectMessagesInboxTab();
    void _applyState();
    void _applyWidth();
    void _applyQuestions(bool isAr);
    void _applyConversations(bool isAr);
    void _applyThread(bool isAr);
    void _chainFocus();
    void _bindQuestionCard(QWidget *row, int index);
    void _bindConversationItem(QWidget *row, int index);
    // Shows the page's state in the rows already built (their records did not change).
    static void _rebindBuiltRows(RowListView *list, const std::function<void(QWidget *, int)> &bind);

    void _loadInbox();
    void _selectCourse(const QString &courseId);
    void _reloadQuestionsAfterAnswer();
    void _submitQuestionAnswer(const QString &questionId);
    void _selectConversation(int index);
    void _sendDirectReply();

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    InstructorCommunicationViewState m_state;
    bool m_narrow = false;
    std::optional<bool> m_appliedNarrow;

    // Header
    TagLabel *m_badge = nullptr;
    TextLabel *m_heading = nullptr;
    TextLabel *m_subheading = nullptr;
    QPushButton *m_refreshButton = nullptr;
    KeyedTabBar *m_tabs = nullptr;
    QStackedWidget *m_content = nullptr; // the spinner, the Q&A tab, the messages tab

    // Course Q&A
    QWidget *m_qaPage = nullptr;
    TextLabel *m_noCourses = nullptr;
    QWidget *m_qaBody = nullptr;
    CourseChipRow *m_chips = nullptr;
    TextLabel *m_noQuestions = nullptr;
    RowListView *m_questionList = nullptr;
    VectorListModel<QaDiscussionModel> *m_questionRows = nullptr;
    RowListScrollArea *m_questionScroll = nullptr;

    // Direct messages
    QWidget *m_messagesPage = nullptr;
    TextLabel *m_noConversations = nullptr;
    QWidget *m_messagesBody = nullptr;
    QBoxLayout *m_messagesLayout = nullptr;
    RowListView *m_conversationList = nullptr;
    VectorListModel<ChatConversationModel> *m_conversationRows = nullptr;
    RowListScrollArea *m_conversationScroll = nullptr;
    QFrame *m_threadPanel = nullptr;
    TextLabel *m_threadTitle = nullptr;
    QStackedWidget *m_threadContent = nullptr; // spinner, empty text, messages
    TextLabel *m_noMessages = nullptr;
    RowListView *m_messageList = nullptr;
    VectorListModel<ChatMessageModel> *m_messageRows = nullptr;
    RowListScrollArea *m_messageScroll = nullptr;
    TextField *m_replyField = nullptr;
    QPushButton *m_sendButton = nullptr;
};
