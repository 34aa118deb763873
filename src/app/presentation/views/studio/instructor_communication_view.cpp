/*
 * Shows an instructor's course questions and direct conversations in two tabs and sends the
 * replies. The data lives in m_state: requests run as coroutines, their callbacks copy a result
 * into m_state.shown if it still fits the selection, and _applyState then carries texts, rows and
 * visibility from there to the widgets. The widgets are built once, in the constructor, while the
 * first load waits for the first show event. The lists make row widgets on demand and may bind
 * them to other rows later, so typed answers are kept by question id in m_state.drafts and not in
 * the cards.
 */
#include "presentation/views/studio/instructor_communication_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service_instructor.h"
#include "data/services/api_service_lecture.h"
#include "presentation/pages/empty_on_failure.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/studio/inbox_conversation_item.h"
#include "presentation/views/studio/inbox_message_bubble.h"
#include "presentation/views/studio/inbox_question_card.h"
#include "presentation/views/studio/inbox_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_chip_row.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/row_list_scroll_area.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vector_list_model.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTransform>

namespace {

using State = InstructorCommunicationViewState;

// The notice colours: red when a request failed, green when an answer was published.
constexpr QColor failureRed = AppColors::argb(0xFFD41838);
constexpr QColor publishedGreen = AppColors::argb(0xFF10B981);

// What the full load keeps when it can.
struct InboxSelection {
    // Empty while no course was selected; the first listed course is taken then.
    QString courseId;
    std::optional<qint64> conversationId;
    // Goes with conversationId: when that conversation is kept, this name is used again and not
    // read from the reloaded list.
    QString participantName;
};

// The course to show: the kept one while it is listed, else the first, else none.
QString inboxCourseToShow(const std::vector<InboxCourseModel> &courses, const QString &kept)
{
    // With courses A and B, a kept B gives B, while a kept C that is no longer listed gives A. An
    // empty result tells the full load to ask for no questions.
    if (!kept.isEmpty()) {
        for (const InboxCourseModel &course : courses) {
            if (course.id() == kept)
                return kept;
        }
    }
    return courses.empty() ? QString() : courses.front().id();
}

// The full load: four requests one after another; a failed one leaves its part empty.
QCoro::Task<State::Inbox> loadWholeInbox(std::shared_ptr<ApiService> api, InboxSelection kept)
{
    // The client and the kept selection are taken by value, so they live in the coroutine until it
    // ends, even if setContext replaces m_api in the meantime.
    State::Inbox inbox;
    auto statistics = emptyOnFailure(api->getInstructorStats());
    // The course list comes with the statistics. It has to be here before the questions are asked
    // for, because it decides which course they are for.
    inbox.courses = (co_await std::move(statistics)).fields().inboxCourses;

    auto conversations = emptyOnFailure(api->getChatConversations());
    inbox.conversations = co_await std::move(conversations);

    inbox.selectedCourseId = inboxCourseToShow(inbox.courses, kept.courseId);
    // Without a course nothing is requested and the questions stay empty.
    if (!inbox.selectedCourseId.isEmpty()) {
        auto questions = emptyOnFailure(api->getLectureDiscussions(inbox.selectedCourseId));
        inbox.questions = co_await std::move(questions);
    }

    bool keeps = false;
    // Inside this branch the kept id has a value, so a conversation without an id compares unequal
    // and is not mistaken for the open one.
    if (kept.conversationId) {
        for (const ChatConversationModel &conversation : inbox.conversations)
            keeps = keeps || conversation.id() == kept.conversationId;
    }
    if (keeps) {
        inbox.selectedConversationId = kept.conversationId;
        inbox.selectedParticipantName = kept.participantName;
    } else if (!inbox.conversations.empty()) {
        // The first conversation may have no id. Then its name still becomes the heading, but no
        // messages are asked for and _sendDirectReply has nowhere to send to.
        inbox.selectedConversationId = inbox.conversations.front().id();
        inbox.selectedParticipantName = inbox.conversations.front().participantName();
    }
    if (inbox.selectedConversationId) {
        auto messages = emptyOnFailure(api->getConversationMessages(QString::number(*inbox.selectedConversationId)));
        inbox.messages = co_await std::move(messages);
    }
    co_return inbox;
}

// The result carries its course id, so that the callback can tell whether that course is still the
// selected one when the questions arrive.
QCoro::Task<State::CourseQuestions> loadCourseQuestions(std::shared_ptr<ApiService> api, QString courseId)
{
    auto reading = api->getLectureDiscussions(courseId); // never fails: an empty list
    State::CourseQuestions loaded;
    loaded.courseId = std::move(courseId);
    loaded.questions = co_await std::move(reading);
    co_return loaded;
}

// Tags the messages with their conversation id, which _selectConversation compares with the open
// conversation before it shows them.
QCoro::Task<State::Thread> loadThread(std::shared_ptr<ApiService> api, qint64 conversationId)
{
    auto reading = api->getConversationMessages(QString::number(conversationId));
    State::Thread loaded;
    loaded.conversationId = conversationId;
    loaded.messages = co_await std::move(reading);
    co_return loaded;
}

// A centred muted text for an empty list.
TextLabel *inboxEmptyText(const QString &key, QWidget *parent)
{
    // Made without a text: the _apply methods set it on each pass, so it follows the language.
    auto *text = new TextLabel(TextRole::BodyLarge, parent);
    text->setObjectName(key);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setContentsMargins(24, 36, 24, 36);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    return text;
}

// The equal stretches above and below hold the ring in the middle of whatever height the page
// gets. The key names the box, not the ring.
QWidget *centredSpinner(const QString &key, int diameter, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(key);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new ProgressRing(diameter, inboxtexts::accent, box), 0, Qt::AlignCenter);
    column->addStretch(1);
    return box;
}

// Tests one bit of the policy: Qt::StrongFocus contains Qt::TabFocus and passes, Qt::ClickFocus
// alone does not. A widget with a focus proxy hands its focus on, so it is left out and the proxy
// is counted in its own right.
bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// A widget and the widgets inside it that Tab stops at, in the order of the widget tree.
void collectTabStops(QWidget *widget, QList<QWidget *> &out)
{
    // The widget goes in before its children, which gives the order in which the tree is read from
    // the top.
    if (isTabStop(widget))
        out.append(widget);
    // children() also holds layouts and other objects that are no widgets, which the cast turns
    // into null. Windows among the children are skipped because they have a tab order of their
    // own.
    for (QObject *child : widget->children()) {
        auto *inner = qobject_cast<QWidget *>(child);
        if (inner && !inner->isWindow())
            collectTabStops(inner, out);
    }
}

} // namespace

// A question counts as being answered through two phases, the post and the reload that follows it.
// answeringQuestionId keeps its value afterwards, so it means something only while one of the two
// runs. A reload that went into courseSwitch instead does not count.
std::optional<QString> InstructorCommunicationViewState::answeringQuestion() const
{
    if (answering.isRunning() || answerReload.isLoading())
        return answeringQuestionId;
    return std::nullopt;
}

// ----- Life ------------------------------------------------------------------------------------

InstructorCommunicationView::InstructorCommunicationView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    // Margins, heading font and the direction of the conversation list are not set here: they
    // depend on the width and come with the first resizeEvent.
    setObjectName(QStringLiteral("instructor_communication_view"));
    _build();
    _applyState();
}

InstructorCommunicationView::~InstructorCommunicationView() = default;

void InstructorCommunicationView::setContext(PageContext context)
{
    // Compared before the next line overwrites m_context, as the old context is needed to see what
    // changed.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    // Loads already running hold their own pointer to the client before, and the inbox on show is
    // not loaded again here.
    if (changed.user)
        m_api = m_context.makeClient(); // the next action acts for the new user
}

void InstructorCommunicationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The inbox leaves the idle state with its first load and is not reset in this class, so
    // hiding and showing the page again does not ask the server again.
    if (m_state.inbox.isIdle())
        _loadInbox(); // the first time the page is shown
}

// ----- Building --------------------------------------------------------------------------------

void InstructorCommunicationView::_build()
{
    auto *page = new QVBoxLayout(this);
    page->setSpacing(16);
    page->addWidget(_buildHeader());

    m_tabs = new KeyedTabBar(this);
    m_tabs->setObjectName(QStringLiteral("inst_comm_tab_bar"));
    m_tabs->addTab(QStringLiteral("inst_comm_tab_qa"), QStringLiteral("forum"));
    m_tabs->addTab(QStringLiteral("inst_comm_tab_messages"), QStringLiteral("chat"));
    // Connected after both tabs were added, because _applyState uses widgets that are made further
    // down and must not run before _build is through. The index is stored first, so that
    // _applyState hands the same index back to the bar.
    connect(m_tabs, &KeyedTabBar::currentChanged, this, [this](int index) {
        m_state.tab = index;
        _applyState();
    });
    page->addWidget(m_tabs);

    m_content = new QStackedWidget(this);
    // The order of these pages is fixed: 0 is the spinner, 1 the questions, 2 the messages.
    // _applyState reaches a tab's page as 1 + m_state.tab, so a page put in between would shift
    // the tabs.
    m_content->addWidget(centredSpinner(QStringLiteral("inst_comm_loading"), 40, m_content));
    m_content->addWidget(_buildQaInboxTab());
    m_content->addWidget(_buildDirectMessagesInboxTab());
    page->addWidget(m_content, 1);
}

QWidget *InstructorCommunicationView::_buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("inst_comm_header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    m_badge = new TagLabel(header);
    m_badge->setObjectName(QStringLiteral("inst_comm_badge"));
    m_heading = new TextLabel(header);
    m_heading->setObjectName(QStringLiteral("inst_comm_heading"));
    m_heading->setWordWrap(true);
    accessibility::markAsHeading(m_heading);
    m_subheading = new TextLabel(TextRole::BodyMedium, header);
    m_subheading->setObjectName(QStringLiteral("inst_comm_subheading"));
    m_subheading->setWordWrap(true);
    m_subheading->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    // The alignment keeps the badge at its own width at the start edge; without it the layout
    // would stretch it across the column.
    titles->addWidget(m_badge, 0, Qt::AlignLeading);
    titles->addWidget(m_heading);
    titles->addWidget(m_subheading);
    // The titles take the spare width, which leaves the refresh button at its natural size.
    row->addLayout(titles, 1);

    m_refreshButton = new QPushButton(header);
    m_refreshButton->setObjectName(QStringLiteral("inst_comm_refresh_btn"));
    m_refreshButton->setIcon(MaterialIcons::icon(u"refresh", AppColors::textPrimary));
    m_refreshButton->setAutoDefault(false);
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    connect(m_refreshButton, &QPushButton::clicked, this, &InstructorCommunicationView::_loadInbox);
    row->addWidget(m_refreshButton, 0, Qt::AlignTop);
    return header;
}

// Two choices are nested here. m_noCourses and m_qaBody take turns, and inside the body
// m_noQuestions and the question list take turns. The parts that take turns have stretch 1, so
// whichever is visible fills the space; _applyQuestions decides.
QWidget *InstructorCommunicationView::_buildQaInboxTab()
{
    m_qaPage = new QWidget(this);
    m_qaPage->setObjectName(QStringLiteral("inst_comm_qa_tab"));
    auto *column = new QVBoxLayout(m_qaPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_noCourses = inboxEmptyText(QStringLiteral("inst_qa_no_courses"), m_qaPage);
    column->addWidget(m_noCourses, 1);

    m_qaBody = new QWidget(m_qaPage);
    auto *body = new QVBoxLayout(m_qaBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    m_chips = new CourseChipRow(QStringLiteral("inst_qa_course_chip_"), m_qaBody);
    m_chips->setObjectName(QStringLiteral("inst_qa_course_chips"));
    m_chips->setReportsSelectedChip(true); // tapping the selected course reloads it
    m_chips->setFocusPolicy(Qt::NoFocus);   // Tab goes to the chips themselves
    connect(m_chips, &CourseChipRow::chosen, this, &InstructorCommunicationView::_selectCourse);
    body->addWidget(m_chips);
    m_noQuestions = inboxEmptyText(QStringLiteral("inst_qa_no_questions"), m_qaBody);
    body->addWidget(m_noQuestions, 1);
    m_questionScroll = new RowListScrollArea(m_qaBody);
    m_questionList = m_questionScroll->list();
    m_questionScroll->setObjectName(QStringLiteral("inst_qa_question_list"));
    // The bar keeps its room: a long course's cards are measured once, at the width they show at
    // (a bar that came with them narrowed the list and had every card measured again).
    m_questionScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_questionList->setObjectName(QStringLiteral("inst_qa_question_rows"));
    m_questionList->setSpacing(12);
    // The model keeps the rows that were last set, apart from m_state.shown. _applyQuestions
    // compares the two to find out whether the list has to change.
    m_questionRows = new VectorListModel<QaDiscussionModel>(this);
    m_questionList->setModel(m_questionRows);
    m_questionList->setRowDelegate(
        [this](QWidget *parent) -> QWidget * {
            auto *card = new InboxQuestionCard(parent);
            // The card's question is read when it acts: the row may show another one by then.
            connect(card, &InboxQuestionCard::draftEdited, this, [this, card](const QString &text) {
                // The text is stored without calling _applyState, so typing does not rebind the
                // cards. The first edit of a question adds its entry.
                m_state.drafts[card->property("questionId").toString()] = text;
            });
            connect(card, &InboxQuestionCard::replyRequested, this,
                [this, card] { _submitQuestionAnswer(card->property("questionId").toString()); });
            return card;
        },
        [this](QWidget *row, const QModelIndex &index) { _bindQuestionCard(row, index.row()); });
    // Qt puts a new widget at the end of the focus chain. Without this connection Tab would reach
    // a card that has just scrolled into view after the send button.
    connect(m_questionList, &RowListView::rowsBuilt, this, &InstructorCommunicationView::_chainFocus);
    body->addWidget(m_questionScroll, 1);
    column->addWidget(m_qaBody, 1);
    return m_qaPage;
}

// The empty text and the body take turns as in the other tab. The body holds the conversations and
// the thread panel, whose arrangement _applyWidth changes with the width of the page.
QWidget *InstructorCommunicationView::_buildDirectMessagesInboxTab()
{
    m_messagesPage = new QWidget(this);
    m_messagesPage->setObjectName(QStringLiteral("inst_comm_messages_tab"));
    auto *column = new QVBoxLayout(m_messagesPage);
    column->setContentsMargins(0, 0, 0, 0);
    m_noConversations = inboxEmptyText(QStringLiteral("inst_dm_no_conversations"), m_messagesPage);
    column->addWidget(m_noConversations, 1);

    m_messagesBody = new QWidget(m_messagesPage);
    // The direction is a starting value; _applyWidth sets the one that fits with the first resize.
    m_messagesLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_messagesBody);
    m_messagesLayout->setContentsMargins(0, 0, 0, 0);
    m_conversationScroll = new RowListScrollArea(m_messagesBody);
    m_conversationList = m_conversationScroll->list();
    m_conversationScroll->setObjectName(QStringLiteral("inst_dm_conversation_list"));
    m_conversationList->setObjectName(QStringLiteral("inst_dm_conversation_rows"));
    m_conversationList->setSpacing(6);
    m_conversationRows = new VectorListModel<ChatConversationModel>(this);
    m_conversationList->setModel(m_conversationRows);
    m_conversationList->setRowDelegate(
        [this](QWidget *parent) -> QWidget * {
            auto *item = new InboxConversationItem(parent);
            // The index is read at the click and not captured, since a later bind may give the
            // item another row.
            connect(item, &QAbstractButton::clicked, this,
                [this, item] { _selectConversation(item->property("conversationIndex").toInt()); });
            return item;
        },
        [this](QWidget *row, const QModelIndex &index) { _bindConversationItem(row, index.row()); });
    connect(m_conversationList, &RowListView::rowsBuilt, this, &InstructorCommunicationView::_chainFocus);
    // Added without stretch: _applyWidth fixes its width or height, and the thread panel takes the
    // rest.
    m_messagesLayout->addWidget(m_conversationScroll);

    m_threadPanel = new QFrame(m_messagesBody);
    m_threadPanel->setObjectName(QStringLiteral("inst_chat_thread_panel"));
    // The selector names this one panel. A plain QFrame rule would reach the labels inside too,
    // because QLabel is a QFrame, and would give them the same border.
    m_threadPanel->setStyleSheet(
        QStringLiteral("QFrame#inst_chat_thread_panel { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::hairline)));
    auto *panel = new QVBoxLayout(m_threadPanel);
    panel->setContentsMargins(16, 14, 16, 14);
    panel->setSpacing(12);
    m_threadTitle = new TextLabel(TextRole::TitleMedium, m_threadPanel);
    m_threadTitle->setObjectName(QStringLiteral("inst_chat_thread_title"));
    m_threadTitle->setWordWrap(true);
    accessibility::markAsHeading(m_threadTitle);
    panel->addWidget(m_threadTitle);

    // The page order is used by number in _applyThread: 0 is the spinner, 1 the empty text, 2 the
    // messages.
    m_threadContent = new QStackedWidget(m_threadPanel);
    m_threadContent->addWidget(centredSpinner(QStringLiteral("inst_chat_messages_loading"), 28, m_threadContent));
    m_noMessages = inboxEmptyText(QStringLiteral("inst_chat_no_messages"), m_threadContent);
    m_threadContent->addWidget(m_noMessages);
    m_messageScroll = new RowListScrollArea(m_threadContent);
    m_messageList = m_messageScroll->list();
    m_messageScroll->setObjectName(QStringLiteral("inst_chat_message_list"));
    m_messageList->setObjectName(QStringLiteral("inst_chat_message_rows"));
    m_messageList->setSpacing(10);
    m_messageRows = new VectorListModel<ChatMessageModel>(this);
    m_messageList->setModel(m_messageRows);
    m_messageList->setRowDelegate([](QWidget *parent) -> QWidget * { return new InboxMessageBubble(parent); },
        [this](QWidget *row, const QModelIndex &index) {
            // The cast relies on the function above, which makes the rows of this list. Bubbles
            // have no state beyond their message, so _applyThread does not rebind them when the
            // messages are unchanged.
            static_cast<InboxMessageBubble *>(row)->setMessage(m_messageRows->row(index.row()));
        });
    m_threadContent->addWidget(m_messageScroll);
    panel->addWidget(m_threadContent, 1);

    auto *reply = new QHBoxLayout;
    reply->setSpacing(10);
    m_replyField = new TextField(m_threadPanel);
    m_replyField->setObjectName(QStringLiteral("inst_chat_reply_field"));
    // A line edit cuts a longer pasted text down to this length.
    m_replyField->setMaxLength(2000);
    m_sendButton = new QPushButton(m_threadPanel);
    m_sendButton->setObjectName(QStringLiteral("inst_chat_reply_send_btn"));
    // Enter in the reply field already sends through returnPressed; inside a QDialog an
    // auto-default button would react to the same key.
    m_sendButton->setAutoDefault(false);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_sendButton, QStringLiteral("primary"));
    // With focus the padding shrinks by 2 px on each side, from 10 to 8 and from 18 to 16. That
    // makes up for a border 2 px wider, so that the button keeps its size.
    m_sendButton->setStyleSheet(QStringLiteral("QPushButton { padding: 10px 18px; }"
                                               "QPushButton:focus { padding: 8px 16px; }"));
    reply->addWidget(m_replyField, 1);
    reply->addWidget(m_sendButton);
    panel->addLayout(reply);
    connect(m_replyField, &QLineEdit::returnPressed, this, &InstructorCommunicationView::_sendDirectReply);
    connect(m_sendButton, &QPushButton::clicked, this, &InstructorCommunicationView::_sendDirectReply);
    m_messagesLayout->addWidget(m_threadPanel, 1);
    column->addWidget(m_messagesBody, 1);
    return m_messagesPage;
}

// ----- Applying the state ----------------------------------------------------------------------

void InstructorCommunicationView::_applyState()
{
    // Texts are picked anew on each pass, which is how a language change reaches them: changeEvent
    // just calls this method again.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = lang::isArabic();
    const State::Inbox &shown = m_state.shown;

    m_badge->setTag(lang::pick(ar, QStringLiteral("INSTRUCTOR INBOX"), QStringLiteral("صندوق رسائل المدرب")),
        TagLabel::Look{inboxtexts::accent, 0.12, 0.45, 10.5, 700, false, 12, 10, 4});
    m_heading->setText(texts.translate(u"nav_inst_qa"));
    m_subheading->setText(lang::pick(ar,
        QStringLiteral("Answer enrolled students\u2019 lecture Q&A threads and direct messages sent from inside your "
                       "courses."),
        QStringLiteral("أجب على أسئلة الطلاب المسجلين ورسائلهم المباشرة من داخل دوراتك.")));
    m_refreshButton->setText(buttonText(lang::pick(ar, QStringLiteral("Refresh"), QStringLiteral("تحديث"))));
    m_refreshButton->setEnabled(!m_state.isLoading());

    // Counts the questions of the selected course, not those of the other courses; three questions
    // give "Course Q&A (3)".
    m_tabs->setTabText(State::QaTab,
        lang::pick(ar, QStringLiteral("Course Q&A (%1)"), QStringLiteral("أسئلة الدورات (%1)")).arg(shown.questions.size()));
    m_tabs->setTabText(State::MessagesTab,
        lang::pick(ar, QStringLiteral("Direct Messages (%1)"), QStringLiteral("رسائل الطلاب (%1)"))
            .arg(shown.conversations.size()));
    m_tabs->setCurrentIndex(m_state.tab);
    // Loading wins over the tab: the spinner covers both. Otherwise the messages tab, index 1,
    // gives page 2.
    m_content->setCurrentIndex(m_state.isLoading() ? 0 : 1 + m_state.tab);

    _applyQuestions(ar);
    _applyConversations(ar);
    _applyThread(ar);
    // Comes last, because the steps before it may have changed the chips and the built rows, and
    // the chain has to be made from the widgets that exist now.
    _chainFocus();
}

void InstructorCommunicationView::_applyQuestions(bool isAr)
{
    const State::Inbox &shown = m_state.shown;
    const bool hasCourses = !shown.courses.empty();
    m_noCourses->setText(lang::pick(isAr,
        QStringLiteral("No courses published yet. Create your first course to receive student Q&A questions."),
        QStringLiteral("لا توجد دورات منشورة بعد. أنشئ دورتك الأولى لتلقي أسئلة الطلاب.")));
    std::vector<CourseChipRow::Chip> chips;
    chips.reserve(shown.courses.size());
    for (const InboxCourseModel &course : shown.courses)
        chips.push_back({course.id(), course.label(isAr)});
    m_chips->setChips(chips, shown.selectedCourseId); // before the body shows: its layout counts them
    m_noCourses->setVisible(!hasCourses);
    m_qaBody->setVisible(hasCourses);

    m_noQuestions->setText(lang::pick(isAr, QStringLiteral("No student questions posted for this course yet."),
        QStringLiteral("لا توجد أسئلة للطلاب في هذه الدورة حتى الآن.")));
    // Rows are set again only if they differ. A pass for some other reason, such as a course being
    // chosen, leaves the model alone.
    if (shown.questions != m_questionRows->rows()) {
        m_questionRows->setRows(shown.questions); // binds the cards anew
    } else {
        // Equal questions do not mean equal cards: the draft, the answering mark and the language
        // can change while the questions stay the same.
        _rebindBuiltRows(m_questionList, [this](QWidget *row, int index) { _bindQuestionCard(row, index); });
    }
    m_noQuestions->setVisible(shown.questions.empty());
    m_questionScroll->setVisible(!shown.questions.empty());
}

void InstructorCommunicationView::_applyConversations(bool isAr)
{
    const State::Inbox &shown = m_state.shown;
    const bool hasConversations = !shown.conversations.empty();
    m_noConversations->setText(lang::pick(isAr,
        QStringLiteral("No direct student messages yet. When an enrolled student messages you from inside your course, "
                       "their thread appears here."),
        QStringLiteral("لا توجد رسائل مباشرة من الطلاب حتى الآن. عندما يراسلك طالب من داخل دورتك ستظهر المحادثة هنا.")));
    m_noConversations->setVisible(!hasConversations);
    m_messagesBody->setVisible(hasConversations);
    // A difference in any conversation sets the whole list again, which also renews the index that
    // each built item carries.
    if (shown.conversations != m_conversationRows->rows()) {
        m_conversationRows->setRows(shown.conversations);
    } else { // the selection moved
        _rebindBuiltRows(m_conversationList, [this](QWidget *row, int index) { _bindConversationItem(row, index); });
    }
}

void InstructorCommunicationView::_applyThread(bool isAr)
{
    const State::Inbox &shown = m_state.shown;
    m_threadTitle->setText(inboxtexts::threadTitle(shown.selectedParticipantName, isAr));
    m_noMessages->setText(lang::pick(
        isAr, QStringLiteral("No messages in this thread yet."), QStringLiteral("لا توجد رسائل في هذه المحادثة بعد.")));
    // Loading is tested first because shown.messages still holds the thread opened before until
    // the new one arrives; testing for empty first could put the old messages under the new
    // heading.
    m_threadContent->setCurrentIndex(m_state.isLoadingMessages() ? 0 : shown.messages.empty() ? 1 : 2);
    // The list jumps to its end only when the messages changed. Other passes, for a draft or a
    // sent answer, leave it where the user scrolled to.
    if (shown.messages != m_messageRows->rows()) {
        m_messageRows->setRows(shown.messages);
        m_messageScroll->followEnd(); // the newest message in view
    }

    m_replyField->setPlaceholderText(
        lang::pick(isAr, QStringLiteral("Write your reply to the student..."), QStringLiteral("اكتب ردك للطالب...")));
    m_sendButton->setText(buttonText(lang::pick(isAr, QStringLiteral("Send"), QStringLiteral("إرسال"))));
    // The arrow points the way text runs.
    QPixmap arrow = MaterialIcons::pixmap(u"send", 18, AppColors::white);
    // A scale of -1 across mirrors the arrow left to right. transformed() moves the result back
    // into view, so no shift is needed.
    if (isAr)
        arrow = arrow.transformed(QTransform().scale(-1, 1));
    m_sendButton->setIcon(QIcon(arrow));
    // The field stays enabled while a reply is under way, so Enter can still arrive;
    // _sendDirectReply tests the same state itself.
    m_sendButton->setEnabled(!m_state.isSendingReply());
}

void InstructorCommunicationView::_applyWidth()
{
    // A page exactly narrowBelow wide counts as wide.
    m_narrow = width() < narrowBelow;
    // m_appliedNarrow is unset at first and then equals neither true nor false, so the first call
    // goes through. Later ones do the work below only when the width crosses the limit, not at
    // each step of a resize.
    if (m_appliedNarrow == m_narrow)
        return;
    m_appliedNarrow = m_narrow;
    if (m_narrow)
        layout()->setContentsMargins(16, 16, 16, 16);
    else
        layout()->setContentsMargins(32, 26, 32, 26);
    m_heading->setStyleSheet(cssFont(AppTheme::current().headingFont(m_narrow ? 20 : 24, 800)));
    // The conversations: a strip above the thread on a narrow page, a column beside it otherwise.
    m_messagesLayout->setDirection(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_messagesLayout->setSpacing(m_narrow ? 10 : 14);
    // A strip runs sideways, its items of one width; a column measures its items.
    m_conversationList->setUniformRowHeight(m_narrow ? stripItemWidth : 0);
    m_conversationScroll->setOrientation(m_narrow ? Qt::Horizontal : Qt::Vertical);
    // A fixed size sets minimum and maximum together, so the limits of the other direction have to
    // be lifted first. Otherwise the strip would stay 260 wide after a change from the column.
    if (m_narrow) {
        m_conversationScroll->setMinimumWidth(0);
        m_conversationScroll->setMaximumWidth(QWIDGETSIZE_MAX);
        m_conversationScroll->setFixedHeight(110);
    } else {
        // The same the other way round: without these two lines the column would stay 110 high.
        m_conversationScroll->setMinimumHeight(0);
        m_conversationScroll->setMaximumHeight(QWIDGETSIZE_MAX);
        m_conversationScroll->setFixedWidth(260);
    }
}

void InstructorCommunicationView::_bindQuestionCard(QWidget *row, int index)
{
    const QaDiscussionModel &question = m_questionRows->row(index);
    auto *card = static_cast<InboxQuestionCard *>(row);
    // Set before the card is filled, so that an edit reported while it is being filled would be
    // stored under the new question and not under the one the card showed before.
    card->setProperty("questionId", question.id());
    // Looked up with find, which leaves the map as it is; a question without a draft gets an empty
    // field.
    const auto draft = m_state.drafts.find(question.id());
    // While nothing is being answered the optional is empty and equals no id, so no card is marked
    // as busy.
    card->setQuestion(question, draft == m_state.drafts.end() ? QString() : draft->second,
        m_state.answeringQuestion() == question.id(), lang::isArabic());
}

void InstructorCommunicationView::_bindConversationItem(QWidget *row, int index)
{
    const ChatConversationModel &conversation = m_conversationRows->row(index);
    auto *item = static_cast<InboxConversationItem *>(row);
    // The index is good for the rows now in the model. Each change of the list binds the items
    // again and renews it.
    item->setProperty("conversationIndex", index);
    // The first test matters when nothing is selected: two empty optionals compare equal, so a
    // conversation without an id would be shown as the open one.
    const bool selected = conversation.id() && conversation.id() == m_state.shown.selectedConversationId;
    item->setConversation(conversation, selected, lang::isArabic());
}

void InstructorCommunicationView::_rebindBuiltRows(RowListView *list, const std::function<void(QWidget *, int)> &bind)
{
    // A list that has no model yet counts as empty.
    const int count = list->model() ? list->model()->rowCount() : 0;
    for (int index = 0; index < count; ++index) {
        // Rows that are not built give null and are passed over; they get the current state from
        // the list's delegate when they are built.
        if (QWidget *row = list->rowWidget(index))
            bind(row, index);
    }
}

void InstructorCommunicationView::_chainFocus()
{
    // Header, tabs, then the chips and the cards, or the conversations, the thread and the reply
    // row (Tab skips the hidden tab). The lists make rows as they scroll into view: their rows
    // join the order here.
    QList<QWidget *> stops{m_refreshButton};
    for (int i = 0; i < m_tabs->count(); ++i)
        stops.append(m_tabs->tab(i));
    // The chip row itself takes no focus, so this adds the chips inside it.
    collectTabStops(m_chips, stops);
    for (QWidget *row : m_questionList->builtRows())
        collectTabStops(row, stops);
    for (QWidget *row : m_conversationList->builtRows())
        collectTabStops(row, stops);
    stops.append(m_replyField);
    stops.append(m_sendButton);
    QWidget *previous = nullptr;
    // setTabOrder(a, b) puts b straight after a, so the pairs have to be linked from front to
    // back: refresh button to first tab, first tab to second, and so on. The first stop has
    // nothing before it and only starts the chain.
    for (QWidget *stop : std::as_const(stops)) {
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

void InstructorCommunicationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void InstructorCommunicationView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        _applyState();
        // Unset means that no width was applied yet; the first resizeEvent will then set the
        // heading font in the new language. Otherwise the value is cleared, as _applyWidth would
        // return early at an unchanged width.
        if (m_appliedNarrow) {
            m_appliedNarrow.reset(); // the heading's face follows the language
            _applyWidth();
        }
    }
    QWidget::changeEvent(event);
}

// ----- Requests ------------------------------------------------------------------------------

void InstructorCommunicationView::_loadInbox()
{
    // A load under way is not started twice. The idle test lets the very first load through even
    // where isLoading() counts an inbox that was not asked for yet.
    if (m_state.isLoading() && !m_state.inbox.isIdle())
        return;
    // A newer load overtakes what the older ones were still bringing.
    m_state.thread.reset();
    // The post of an answer and the sending of a reply are not reset: they change data on the
    // server and report their outcome when they end.
    m_state.answerReload.reset();
    m_state.courseSwitch.reset();
    const State::Inbox &shown = m_state.shown;
    // Copied now, so the load works with the selection as it was when it began.
    InboxSelection kept{shown.selectedCourseId, shown.selectedConversationId, shown.selectedParticipantName};
    track(this, m_state.inbox, loadWholeInbox(m_api, std::move(kept)), [this] {
        // The loaded inbox replaces the shown one whole, its selection included. m_state.inbox
        // stays as loaded, while later selections and replies change the copy in shown. With no
        // value ready the old content stays and the page is just applied again.
        if (const State::Inbox *loaded = m_state.inbox.valueIfReady())
            m_state.shown = *loaded;
        _applyState();
    });
}

void InstructorCommunicationView::_selectCourse(const QString &courseId)
{
    // A full load brings its own selection and would overwrite this one.
    if (m_state.isLoading())
        return;
    // Set before the request, because the callback compares against it. If A and then B are chosen
    // quickly, an answer for A no longer matches and is dropped. The questions of the course
    // before stay on show until the new ones arrive.
    m_state.shown.selectedCourseId = courseId;
    m_state.answerReload.reset(); // questions of the course before are not wanted any more
    track(this, m_state.courseSwitch, loadCourseQuestions(m_api, courseId), [this] {
        const State::CourseQuestions *loaded = m_state.courseSwitch.valueIfReady();
        if (loaded && loaded->courseId == m_state.shown.selectedCourseId)
            m_state.shown.questions = loaded->questions;
        _applyState();
    });
}

void InstructorCommunicationView::_reloadQuestionsAfterAnswer()
{
    // Copied, so the request keeps this course even if another one is chosen while it runs.
    const QString courseId = m_state.shown.selectedCourseId;
    if (courseId.isEmpty())
        return;
    // During a course switch the switch itself asks again, so that its newer answer wins.
    Loadable<State::CourseQuestions> &target =
        m_state.courseSwitch.isLoading() ? m_state.courseSwitch : m_state.answerReload;
    // target refers to a member of m_state and not to a local object, so the captured reference
    // stays valid after this method has returned.
    track(this, target, loadCourseQuestions(m_api, courseId), [this, &target] {
        const State::CourseQuestions *loaded = target.valueIfReady();
        // The course may have changed since the answer was posted; its questions are taken only if
        // they still belong to the selected one.
        if (loaded && loaded->courseId == m_state.shown.selectedCourseId)
            m_state.shown.questions = loaded->questions;
        _applyState();
    });
}

void InstructorCommunicationView::_submitQuestionAnswer(const QString &questionId)
{
    const auto draft = m_state.drafts.find(questionId);
    // A draft of nothing but spaces trims to empty and is treated like a missing one.
    const QString text = draft == m_state.drafts.end() ? QString() : draft->second.trimmed();
    // One answer at a time for the whole page: another card's request is ignored until the post
    // and its reload are through. Its draft stays stored.
    if (text.isEmpty() || m_state.answeringQuestion())
        return;
    // Set before the action starts, since answeringQuestion() returns it as soon as the action
    // runs.
    m_state.answeringQuestionId = questionId;
    ApiService::LectureAnswer answer{.questionId = questionId, .body = text};
    trackAction(
        this, m_state.answering, m_api->answerLectureQuestion(std::move(answer)),
        [this, questionId](const Result<Json> &posted) {
            if (!posted.ok()) {
                // The typed answer stays in its field.
                NoticeHost::show(this, Notice(posted.error(), failureRed)
                                           .withIcon(QStringLiteral("error_outline"))
                                           .withKey(QStringLiteral("inst_qa_answer_error_notice")));
                return;
            }
            // Cleared after the server took the answer and before the reload, so that the card is
            // next bound with an empty field. Drafts of other questions are not touched.
            m_state.drafts[questionId].clear();
            _reloadQuestionsAfterAnswer();
            NoticeHost::show(this,
                Notice(lang::pick(QStringLiteral("Official instructor answer published to the course Q&A."),
                           QStringLiteral("تم نشر رد المدرب الرسمي في منتدى أسئلة الدورة.")),
                    publishedGreen)
                    .withIcon(QStringLiteral("check_circle"))
                    .withKey(QStringLiteral("inst_qa_answer_notice")));
        },
        [this] { _applyState(); });
}

void InstructorCommunicationView::_selectConversation(int index)
{
    // The index comes from a property of the item, so it is checked against the list as it is now
    // before it is used.
    if (index < 0 || std::size_t(index) >= m_state.shown.conversations.size())
        return;
    const ChatConversationModel &conversation = m_state.shown.conversations.at(std::size_t(index));
    if (!conversation.id())
        return; // a conversation without a usable id cannot be opened
    // Copied out, because the reference points into shown.conversations, which a finished full
    // load replaces.
    const qint64 id = *conversation.id();
    // The id and the name change together and before the request: the heading and the marked item
    // follow the selection, while the messages follow when they are loaded.
    m_state.shown.selectedConversationId = id;
    m_state.shown.selectedParticipantName = conversation.participantName();
    // Opening another conversation drops the messages still coming for the one before.
    track(this, m_state.thread, loadThread(m_api, id), [this] {
        const State::Thread *loaded = m_state.thread.valueIfReady();
        // An unset selection equals no id, so a late thread is also dropped when nothing is open
        // any more.
        if (loaded && loaded->conversationId == m_state.shown.selectedConversationId)
            m_state.shown.messages = loaded->messages;
        _applyState();
    });
}

void InstructorCommunicationView::_sendDirectReply()
{
    const QString text = m_replyField->text().trimmed();
    // A copy of the target, so the reply stays tied to this conversation whatever is opened while
    // it is on its way.
    const std::optional<qint64> conversationId = m_state.shown.selectedConversationId;
    // Also covers Enter pressed twice: the second press finds the first reply still being sent and
    // leaves the field as it is.
    if (!conversationId || text.isEmpty() || m_state.isSendingReply())
        return;
    m_replyField->clear(); // before the request: a failed reply is not put back
    // The thread is not loaded again after sending. The stored message from the reply is appended
    // to shown.messages, and _applyThread then sees that the model's rows differ, sets them and
    // scrolls to the end.
    trackAction(
        this, m_state.sending, m_api->sendConversationMessage(*conversationId, text),
        [this, conversationId](const Result<ChatMessageModel> &stored) {
            // On failure the thread stays as it was and the notice shows the error of the request.
            if (!stored.ok()) {
                NoticeHost::show(this, Notice(stored.error(), failureRed)
                                           .withIcon(QStringLiteral("error_outline"))
                                           .withKey(QStringLiteral("inst_chat_reply_error_notice")));
                return;
            }
            // Only into the thread it was sent in: another one may be open by now.
            if (m_state.shown.selectedConversationId == conversationId)
                m_state.shown.messages.push_back(stored.value());
        },
        [this] { _applyState(); });
}
