/*
 * Shows one course's question forum and instructor chat in two tabs, both drawn from m_state. User
 * actions and finished requests change m_state, and _applyState() then brings the widgets in line
 * with it; the widgets are made once in _build(), which has to run first. Choosing a course goes
 * through _selectCourse() and _loadData(), which fetches questions and messages as one
 * Conversation. Answers to upvotes, posts and messages are merged into that Conversation only if
 * the same selection is still current and no load is running. Failed new messages wait in
 * m_state.unsent until a retry succeeds.
 */
#include "presentation/views/mentor/mentor_chat_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service_lecture.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/mentor/ask_question_dialog.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/avatar_badge.h"
#include "presentation/widgets/built_list_row.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_chip_row.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/page_header.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vertical_scroll_area.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTransform>

namespace {

using Conversation = MentorChatViewState::Conversation;

// The questions, then the conversation, of one course. The question list never fails; a failed
// conversation leaves the messages empty and the instructor texts as they were.
QCoro::Task<Conversation> loadConversation(
    std::shared_ptr<ApiService> api, QString courseId, QString instructorName, QString instructorBio)
{
    // The parameters are taken by value because this coroutine outlives the call that starts it.
    // Its own shared pointer also keeps the client alive if setContext() replaces m_api during the
    // load. The instructor texts passed in are the fallback for an answer that lacks them.
    Conversation conversation;
    conversation.instructorName = std::move(instructorName);
    conversation.instructorBio = std::move(instructorBio);
    auto questions = api->getLectureDiscussions(courseId);
    // The chat is requested after the questions have arrived, so the two waiting times add up, and
    // the caller gets both parts in one piece.
    conversation.questions = co_await std::move(questions);
    // A conversation that fails to load stays empty; loads show no message.
    auto reading = resultOf(api->getCreatorChat(courseId));
    Result<ApiService::CreatorChat> chat = co_await std::move(reading);
    if (chat.ok()) {
        ApiService::CreatorChat read = chat.takeValue();
        conversation.messages = std::move(read.messages);
        // Name and bio are optional and checked separately, so an answer with just one of them
        // replaces that one and keeps the other fallback.
        if (read.instructorName)
            conversation.instructorName = *read.instructorName;
        if (read.instructorBio)
            conversation.instructorBio = *read.instructorBio;
    }
    co_return conversation;
}

// A centred muted text for an empty list.
QWidget *emptyNote(const QString &key, QStringView icon, TextLabel **text, QWidget *parent)
{
    // Hands the label back through text, because its wording depends on the language and is set
    // later by _applyState(). The label's object name is the key with "_text" added, for example
    // mentor_forum_empty_text.
    auto *note = new QWidget(parent);
    note->setObjectName(key);
    auto *column = new QVBoxLayout(note);
    column->setContentsMargins(24, 36, 24, 36);
    column->setSpacing(12);
    column->addWidget(decorativeGlyph(note, icon, 40, AppColors::textSubtle), 0, Qt::AlignHCenter);
    *text = new TextLabel(TextRole::BodyLarge, note);
    (*text)->setObjectName(key + QStringLiteral("_text"));
    (*text)->setWordWrap(true);
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    column->addWidget(*text);
    return note;
}

TextLabel *plainText(TextRole role, const QString &text, QWidget *parent, const QColor &color = {})
{
    auto *label = new TextLabel(role, parent);
    label->setText(text);
    label->setWordWrap(true);
    // The default colour is an invalid QColor, which means that the label keeps the look of its
    // role.
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(color)));
    return label;
}

constexpr QColor instructorColor = AppColors::argb(0xFF00D2FF);
constexpr QColor studentColor = AppColors::argb(0xFFFF4D6D);

} // namespace

// _applyQuestions() reads this during a load too, so conversation.value() has to be readable at
// that time as well.
const std::vector<QaDiscussionModel> &MentorChatViewState::questions() const
{
    return conversation.value().questions;
}

const std::vector<ChatMessageModel> &MentorChatViewState::chatMessages() const
{
    return conversation.value().messages;
}

// Null means that a load is running and its result will replace whatever is merged now. The
// pointer leads into m_state.conversation and ends with the next assignment to it; callers
// therefore copy the Conversation, change the copy and assign that.
const MentorChatViewState::Conversation *MentorChatViewState::settledConversation() const
{
    return conversation.isLoading() ? nullptr : &conversation.value();
}

// ----- Life ------------------------------------------------------------------------------------

MentorChatView::MentorChatView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    // m_api is made from m_context in the initialiser list, so m_context has to be declared before
    // it in the class. The course list pointer is used without a null check; an empty list is fine
    // and leaves the view without a selection.
    setObjectName(QStringLiteral("mentor_chat_view"));
    _build();
    if (!m_context.courses->empty())
        _selectCourse(m_context.courses->front());
    else
        _applyState();
}

MentorChatView::~MentorChatView() = default;

void MentorChatView::setContext(PageContext context)
{
    // The comparison needs the old context, so it comes before the move. The new client follows
    // before any course is selected, so that a load started below already acts for the new user.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient(); // a client acts for the user it was made for
    // The returned pointer leads into the new course list, which is why the context is stored
    // first. Null means there is nothing to select, and the view is just brought up to date with
    // the new context.
    if (const CourseModel *first = courseToSelect(*m_context.courses, m_state.selectedCourseId))
        _selectCourse(*first);
    else
        _applyState();
}

// Returns null when nothing is selected or the selected id is no longer in the list. The pointer
// is valid as long as the current course list is.
const CourseModel *MentorChatView::_selectedCourse() const
{
    for (const CourseModel &course : *m_context.courses) {
        if (course.id() == m_state.selectedCourseId)
            return &course;
    }
    return nullptr;
}

QString MentorChatView::resolvedInstructorName(bool isAr) const
{
    const CourseModel *course = _selectedCourse();
    // The Arabic name of the course stands in only for the English name of the same course, or for
    // a missing one. If the chat answer brought a different name, that name is newer than the
    // course data and is shown in both languages.
    if (isAr && course && !course->instructorAr().isEmpty() &&
        (m_state.instructorName.isEmpty() || m_state.instructorName == course->instructorEn()))
        return course->instructorAr();
    if (!m_state.instructorName.isEmpty())
        return m_state.instructorName;
    return lang::pick(isAr, QStringLiteral("Course Instructor"), QStringLiteral("مدرب الدورة"));
}

// The loaded bio is shown as it came, in either language; only the fallback is translated.
QString MentorChatView::resolvedInstructorBio(bool isAr) const
{
    if (!m_state.instructorBio.isEmpty())
        return m_state.instructorBio;
    return lang::pick(
        isAr, QStringLiteral("Course Director & Technical Mentor"), QStringLiteral("مدير الدورة والمرشد التقني"));
}

// ----- Building --------------------------------------------------------------------------------

void MentorChatView::_build()
{
    // Makes the widgets and their connections, but sets no translated text: that is the task of
    // _applyState(), which the constructor triggers right after. The wide margins here are
    // repeated in _applyWidth().
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(24, 22, 24, 16);
    page->setSpacing(14);
    m_header = new PageHeader(QStringLiteral("mentor"), this);
    page->addWidget(m_header);

    m_chips = new CourseChipRow(QStringLiteral("mentor_course_chip_"), this);
    m_chips->setObjectName(QStringLiteral("mentor_course_chips"));
    // The signal carries just an id, so the course is looked up in the current list. The chip that
    // is already selected is ignored, which keeps a click on it from loading everything again; the
    // refresh button is there for that.
    connect(m_chips, &CourseChipRow::chosen, this, [this](const QString &id) {
        for (const CourseModel &course : *m_context.courses) {
            if (course.id() == id && id != m_state.selectedCourseId) {
                _selectCourse(course);
                return;
            }
        }
    });
    page->addWidget(m_chips);

    m_tabs = new KeyedTabBar(this);
    m_tabs->setObjectName(QStringLiteral("mentor_tab_bar"));
    // The order of the tabs has to match the order of the pages below and the ForumTab and ChatTab
    // values, because the single index m_state.tab drives both the bar and the stack.
    m_tabs->addTab(QStringLiteral("mentor_tab_qa"), QStringLiteral("forum"));
    m_tabs->addTab(QStringLiteral("mentor_tab_chat"), QStringLiteral("chat"));
    // Connected after the tabs are added, because _applyState() uses widgets that are made further
    // down. A signal sent while the first tab is inserted would otherwise reach it too early.
    connect(m_tabs, &KeyedTabBar::currentChanged, this, [this](int index) {
        m_state.tab = index;
        _applyState();
    });
    page->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(_buildForumTab());
    m_pages->addWidget(_buildChatTab());
    page->addWidget(m_pages, 1);

    // One dialog serves the whole life of the view, so a draft survives closing and reopening it.
    // It also survives a change of course, and is then posted to the course selected at that time.
    m_askDialog = new AskQuestionDialog(this);
    connect(m_askDialog, &AskQuestionDialog::postRequested, this, &MentorChatView::_postNewQuestion);
}

QWidget *MentorChatView::_buildForumTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("mentor_forum_tab"));
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);

    // The count and the button sit side by side at first; _applyWidth() turns the direction when
    // the tab is too narrow for both.
    m_forumHeader = new QBoxLayout(QBoxLayout::LeftToRight);
    m_forumHeader->setSpacing(10);
    m_questionCount = new TextLabel(TextRole::TitleMedium, tab);
    m_questionCount->setObjectName(QStringLiteral("mentor_question_count"));
    m_questionCount->setWordWrap(true);
    m_askButton = new QPushButton(tab);
    m_askButton->setObjectName(QStringLiteral("mentor_ask_question_btn"));
    m_askButton->setAutoDefault(false);
    m_askButton->setIcon(MaterialIcons::icon(u"add_comment", AppColors::white));
    AppTheme::setVariant(m_askButton, QStringLiteral("primary"));
    m_forumHeader->addWidget(m_questionCount, 1);
    m_forumHeader->addWidget(m_askButton);
    column->addLayout(m_forumHeader);
    connect(m_askButton, &QPushButton::clicked, this, &MentorChatView::_showAskQuestionDialog);

    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 16);
    list->setSpacing(16);
    // The skeleton, the empty note and the list share one column, and _applyQuestions() keeps
    // exactly one of them visible.
    m_forumSkeleton = new LedgerSkeletonList(3, content);
    m_forumSkeleton->setObjectName(QStringLiteral("mentor_forum_loading"));
    m_forumEmpty = emptyNote(QStringLiteral("mentor_forum_empty"), u"forum", &m_forumEmptyText, content);
    // A popular course's forum holds thousands of questions: only the cards on screen are made.
    m_questionModel = new RecordListModel<QaDiscussionModel>(this);
    m_questionList = new LongListView(content);
    m_questionList->setObjectName(QStringLiteral("mentor_questions"));
    m_questionList->setSpacing(16);
    // The factory makes an empty row, and the inner function fills it for an index. The language
    // is read when a card is built, not when the factory is set, so rebinding the rows is enough
    // to get cards in a new language.
    m_questionList->setRowFactory([this](QWidget *parent) {
        return new BuiltListRow(
            [this](const QModelIndex &index, QWidget *row) {
                return _buildQuestionCard(recordAt<QaDiscussionModel>(index), lang::isArabic(), row);
            },
            parent);
    });
    m_questionList->setModel(m_questionModel);
    list->addWidget(m_forumSkeleton);
    list->addWidget(m_forumEmpty);
    list->addWidget(m_questionList);
    // Takes up the spare height, so that a short list stays at the top of the scroll area.
    list->addStretch(1);
    column->addWidget(verticalScrollArea(content, tab), 1);
    return tab;
}

QWidget *MentorChatView::_buildChatTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("mentor_chat_tab"));
    auto *outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 8, 0, 0);
    auto *panel = new QFrame(tab);
    panel->setObjectName(QStringLiteral("mentor_chat_panel"));
    panel->setStyleSheet(QStringLiteral("QFrame#mentor_chat_panel { background: %1; border: 1px solid %2;"
                                        " border-radius: 14px; }")
                             .arg(AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *avatar = new QFrame(panel);
    avatar->setObjectName(QStringLiteral("mentor_instructor_avatar"));
    // Half the side as corner radius makes the frame a circle: 44 / 2 = 22. Size and radius have
    // to change together.
    avatar->setFixedSize(44, 44);
    avatar->setStyleSheet(QStringLiteral("QFrame#mentor_instructor_avatar { background: %1; border-radius: 22px; }")
                              .arg(AppColors::css(AppColors::withOpacity(instructorColor, 0.18))));
    auto *centre = new QVBoxLayout(avatar);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(decorativeGlyph(avatar, u"person", 24, instructorColor), 0, Qt::AlignCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_instructorName = new TextLabel(TextRole::TitleMedium, panel);
    m_instructorName->setObjectName(QStringLiteral("mentor_instructor_name"));
    m_instructorName->setWordWrap(true);
    m_instructorBio = new TextLabel(TextRole::BodyMedium, panel);
    m_instructorBio->setObjectName(QStringLiteral("mentor_instructor_bio"));
    m_instructorBio->setWordWrap(true);
    names->addWidget(m_instructorName);
    names->addWidget(m_instructorBio);
    m_refreshButton = new QToolButton(panel);
    m_refreshButton->setObjectName(QStringLiteral("mentor_chat_refresh_btn"));
    m_refreshButton->setIcon(MaterialIcons::icon(u"refresh", AppColors::textSecondary));
    m_refreshButton->setIconSize(QSize(22, 22));
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    head->addWidget(avatar, 0, Qt::AlignTop);
    head->addLayout(names, 1);
    head->addWidget(m_refreshButton, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(hairlineDivider(panel));
    // A refresh loads the selected course again without counting as a new selection, so
    // m_state.selection keeps its value and actions under way can still be merged once the load
    // has settled.
    connect(m_refreshButton, &QToolButton::clicked, this, &MentorChatView::_loadData);

    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 4, 0);
    list->setSpacing(14);
    m_chatSkeleton = new LedgerSkeletonList(3, content);
    m_chatSkeleton->setObjectName(QStringLiteral("mentor_chat_loading"));
    m_chatEmpty = emptyNote(QStringLiteral("mentor_chat_empty"), u"chat", &m_chatEmptyText, content);
    m_messageModel = new RecordListModel<ChatEntry>(this);
    m_messageList = new LongListView(content);
    m_messageList->setObjectName(QStringLiteral("mentor_chat_messages"));
    m_messageList->setSpacing(14);
    // An entry holds either a message from the server or an unsent one. The optional message
    // decides which bubble is built, and the unsent part is meaningful only when it is empty.
    m_messageList->setRowFactory([this](QWidget *parent) {
        return new BuiltListRow(
            [this](const QModelIndex &index, QWidget *row) {
                const ChatEntry &entry = recordAt<ChatEntry>(index);
                return entry.message ? _buildBubble(*entry.message, row)
                                     : _buildUnsentBubble(entry.unsent, lang::isArabic(), row);
            },
            parent);
    });
    m_messageList->setModel(m_messageModel);
    list->addWidget(m_chatSkeleton);
    list->addWidget(m_chatEmpty);
    list->addWidget(m_messageList);
    list->addStretch(1);
    m_messageScroll = verticalScrollArea(content, panel);
    column->addWidget(m_messageScroll, 1);

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_chatInput = new TextField(panel);
    m_chatInput->setObjectName(QStringLiteral("mentor_chat_input"));
    m_chatInput->setMaxLength(2000);
    m_sendButton = new QToolButton(panel);
    m_sendButton->setObjectName(QStringLiteral("mentor_chat_send_btn"));
    m_sendButton->setIconSize(QSize(22, 22));
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; padding: 10px; }"
                                               "QToolButton:disabled { background: %2; }")
                                    .arg(AppColors::css(AppColors::primary), AppColors::css(AppColors::hoverSurface)));
    inputRow->addWidget(m_chatInput, 1);
    inputRow->addWidget(m_sendButton);
    column->addLayout(inputRow);
    // Enter and the button share one slot, which checks for empty text and a running request
    // itself, so neither path needs checks of its own.
    connect(m_chatInput, &QLineEdit::returnPressed, this, &MentorChatView::_sendMessage);
    connect(m_sendButton, &QToolButton::clicked, this, &MentorChatView::_sendMessage);
    return tab;
}

// Builds one card from a question record, with the answer block only if there is an answer. A card
// is not edited later: a new upvote count arrives as a changed record, and the card is built
// again.
QWidget *MentorChatView::_buildQuestionCard(const QaDiscussionModel &question, bool isAr, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("mentor_question_") + question.id());
    // The object name goes into the selector and so has to be set first. Passing all values to one
    // arg() call replaces them in a single pass, so a percent sign within an id is not taken for
    // another placeholder.
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
            .arg(card->objectName(), AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *avatar = new AvatarBadge(36, card);
    avatar->setAvatar(AppColors::withOpacity(AppColors::highlight, 0.85), question.authorInitial());
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    auto *author = new ElidingLabel(card);
    author->setText(question.authorName());
    author->setStyleSheet(cssFont(AppTheme::current().bodyFont(14, 600)));
    auto *meta = new ElidingLabel(card);
    meta->setText(question.timeAgo() +
        lang::pick(isAr, QStringLiteral(" • Timestamp @ "), QStringLiteral(" • التوقيت @ ")) + question.timestampTag());
    meta->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    who->addWidget(author);
    who->addWidget(meta);
    auto *upvote = new QPushButton(QString::number(question.upvotes()), card);
    upvote->setObjectName(QStringLiteral("mentor_upvote_btn_") + question.id());
    upvote->setIcon(MaterialIcons::icon(u"thumb_up", AppColors::highlight));
    upvote->setIconSize(QSize(16, 16));
    upvote->setAutoDefault(false);
    upvote->setCursor(Qt::PointingHandCursor);
    // The button shows nothing but an icon and a number, so a screen reader needs this name to
    // tell what the number means.
    upvote->setAccessibleName(
        lang::pick(isAr, QStringLiteral("Upvote (%1)"), QStringLiteral("تأييد (%1)")).arg(question.upvotes()));
    upvote->setStyleSheet(
        QStringLiteral("QPushButton { %1 background: %2; color: %3; border: 1px solid %4;"
                       " border-radius: 14px; padding: 4px 12px; }"
                       "QPushButton:hover { background: %5; }")
            .arg(cssFont(AppTheme::current().bodyFont(13, 700)),
                AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.1)), AppColors::css(AppColors::highlight),
                AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.4)),
                AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.2))));
    // The question is captured by value, because the record behind the reference can be replaced
    // while the card is still on screen.
    connect(upvote, &QPushButton::clicked, this, [this, question] { _upvoteQuestion(question); });
    top->addWidget(avatar, 0, Qt::AlignTop);
    top->addLayout(who, 1);
    top->addWidget(upvote, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *title = plainText(TextRole::TitleMedium, question.title(), card);
    title->setObjectName(QStringLiteral("mentor_question_title_") + question.id());
    column->addWidget(title);
    column->addWidget(plainText(TextRole::BodyLarge, question.body(), card, AppColors::textSecondary));

    if (question.answerBody()) {
        auto *answer = new QFrame(card);
        answer->setObjectName(QStringLiteral("mentor_answer_") + question.id());
        answer->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                .arg(answer->objectName(), AppColors::css(AppColors::withOpacity(AppColors::success, 0.08)),
                    AppColors::css(AppColors::withOpacity(AppColors::success, 0.35))));
        auto *answerColumn = new QVBoxLayout(answer);
        answerColumn->setContentsMargins(12, 10, 12, 10);
        answerColumn->setSpacing(6);
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(decorativeGlyph(answer, u"verified", 16, AppColors::success));
        auto *by = new ElidingLabel(answer);
        // An answer without an author is credited to the instructor shown in the chat tab. This
        // ties the cards to the instructor's name, and is the reason why _applyQuestions() builds
        // them again when that name changes.
        const QString name = question.answerAuthor() ? *question.answerAuthor() : resolvedInstructorName(isAr);
        by->setText(name + lang::pick(isAr, QStringLiteral(" (Instructor Answer)"), QStringLiteral(" (إجابة المدرب)")));
        by->setStyleSheet(cssFont(AppTheme::current().bodyFont(13, 700)) +
            QStringLiteral("color: %1;").arg(AppColors::css(AppColors::success)));
        line->addWidget(by, 1);
        answerColumn->addLayout(line);
        answerColumn->addWidget(plainText(TextRole::BodyLarge, *question.answerBody(), answer));
        column->addWidget(answer);
    }
    return card;
}

// Places instructor messages at the leading edge and the others at the trailing edge, by putting
// the stretch after or before the bubble. The layout mirrors itself in a right-to-left language,
// so no check for Arabic is needed.
QWidget *MentorChatView::_buildBubble(const ChatMessageModel &message, QWidget *parent)
{
    const bool fromInstructor = message.isFromInstructor();
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *bubble = new QFrame(row);
    bubble->setObjectName(QStringLiteral("mentor_chat_bubble"));
    bubble->setMaximumWidth(bubbleWidth);
    bubble->setStyleSheet(QStringLiteral("QFrame#mentor_chat_bubble { background: %1; border: 1px solid %2;"
                                         " border-radius: 12px; }")
                              .arg(AppColors::css(fromInstructor ? AppColors::sunkenSurface
                                                                 : AppColors::withOpacity(AppColors::accent, 0.12)),
                                  AppColors::css(fromInstructor ? AppColors::hairline
                                                                : AppColors::withOpacity(AppColors::accent, 0.35))));
    auto *column = new QVBoxLayout(bubble);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *sender = new ElidingLabel(bubble);
    sender->setText(message.senderName());
    sender->setStyleSheet(cssFont(AppTheme::current().bodyFont(12, 700)) +
        QStringLiteral("color: %1;").arg(AppColors::css(fromInstructor ? instructorColor : studentColor)));
    column->addWidget(sender);
    column->addWidget(plainText(TextRole::BodyLarge, message.message(), bubble));
    // Without a time the label is left out altogether, as an empty one would still add its height
    // and the spacing.
    if (!message.time().isEmpty()) {
        auto *time = plainText(TextRole::LabelSmall, message.time(), bubble);
        time->setAlignment(Qt::AlignTrailing);
        column->addWidget(time);
    }
    if (fromInstructor) {
        line->addWidget(bubble);
        line->addStretch(1);
    } else {
        line->addStretch(1);
        line->addWidget(bubble);
    }
    return row;
}

// Shows a message that did not reach the server, with a dashed border and a retry button. The
// serial number goes into the object names, since two unsent messages may have the same text.
QWidget *MentorChatView::_buildUnsentBubble(
    const MentorChatViewState::UnsentMessage &message, bool isAr, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("mentor_chat_unsent_") + QString::number(message.serial));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *bubble = new QFrame(row);
    bubble->setObjectName(QStringLiteral("mentor_chat_unsent_bubble"));
    bubble->setMaximumWidth(bubbleWidth);
    bubble->setStyleSheet(
        QStringLiteral("QFrame#mentor_chat_unsent_bubble { background: %1; border: 1px dashed %2;"
                       " border-radius: 12px; }")
            .arg(AppColors::css(AppColors::withOpacity(AppColors::accent, 0.06)), AppColors::css(AppColors::danger)));
    auto *column = new QVBoxLayout(bubble);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    column->addWidget(plainText(TextRole::BodyLarge, message.text, bubble, AppColors::textSecondary));
    auto *status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(decorativeGlyph(bubble, u"error_outline", 16, AppColors::danger));
    auto *note = plainText(TextRole::BodyMedium,
        lang::pick(isAr, QStringLiteral("Not sent"), QStringLiteral("لم تُرسل")), bubble, AppColors::danger);
    note->setObjectName(QStringLiteral("mentor_chat_unsent_note"));
    status->addWidget(note, 1);
    auto *retry = new QPushButton(lang::pick(isAr, QStringLiteral("Retry"), QStringLiteral("إعادة المحاولة")), bubble);
    retry->setObjectName(QStringLiteral("mentor_chat_retry_btn_") + QString::number(message.serial));
    retry->setIcon(MaterialIcons::icon(u"refresh", AppColors::highlight));
    retry->setAutoDefault(false);
    // Only one message is sent at a time, so retry is disabled during a request. The state is read
    // while the row is built, and _applyMessages() therefore rebinds the rows when sending starts
    // or ends.
    retry->setEnabled(!m_state.isSending());
    AppTheme::setVariant(retry, QStringLiteral("text"));
    // Only the serial is captured, and the message is looked up at the click. If the entry is gone
    // by then, nothing is sent. The loop ends right after _send(), which takes its own copy of the
    // text because the list may change during the request.
    connect(retry, &QPushButton::clicked, this, [this, serial = message.serial] {
        for (const MentorChatViewState::UnsentMessage &unsent : m_state.unsent) {
            if (unsent.serial == serial) {
                _send(unsent.text, serial);
                return;
            }
        }
    });
    status->addWidget(retry);
    column->addLayout(status);
    line->addStretch(1);
    line->addWidget(bubble);
    return row;
}

// ----- Applying the state ----------------------------------------------------------------------

void MentorChatView::_applyState()
{
    // Brings every part of the view in line with m_state, the context and the language. It may run
    // at any time after _build() and as often as needed; the two lists compare before they
    // rebuild, so a call without changes leaves their rows alone.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    const bool hasCourse = !m_state.selectedCourseId.isEmpty();
    m_header->title()->setText(texts.translate(u"mentor_title"));
    m_header->subtitle()->setText(texts.translate(u"mentor_subtitle"));
    m_header->badge()->setTag(QStringLiteral("\u25CF ") + texts.translate(u"mentor_badge"),
        TagLabel::Look{AppColors::success, 0.12, 0.45, 11.5, 700, false, 14, 14, 6});
    m_chips->setVisible(!m_context.courses->empty());
    m_chips->setCourses(*m_context.courses, m_state.selectedCourseId);
    m_tabs->setTabText(MentorChatViewState::ForumTab, texts.translate(u"mentor_tab_qa"));
    m_tabs->setTabText(MentorChatViewState::ChatTab, texts.translate(u"mentor_tab_chat"));
    // Bar and stack get the same index. When this runs because of a click on a tab, the bar
    // already has that index.
    m_tabs->setCurrentIndex(m_state.tab);
    m_pages->setCurrentIndex(m_state.tab);

    // Forum tab.
    m_questionCount->setText(
        lang::pick(ar, QStringLiteral("Questions in this Course (%1)"), QStringLiteral("أسئلة هذه الدورة (%1)"))
            .arg(m_state.questions().size()));
    m_askButton->setText(
        buttonText(lang::pick(ar, QStringLiteral("Ask a New Question"), QStringLiteral("اطرح سؤالاً جديداً"))));
    m_askButton->setEnabled(hasCourse);
    m_forumEmptyText->setText(
        lang::pick(ar, QStringLiteral("No questions posted for this course yet. Start the discussion above."),
            QStringLiteral("لا توجد أسئلة مطروحة لهذه الدورة بعد. ابدأ النقاش من الأعلى.")));
    _applyQuestions(ar);

    // Chat tab.
    m_instructorName->setText(resolvedInstructorName(ar) +
        lang::pick(ar, QStringLiteral(" (Course Instructor)"), QStringLiteral(" (مدرب الدورة)")));
    m_instructorBio->setText(resolvedInstructorBio(ar));
    const QString refresh = lang::pick(ar, QStringLiteral("Refresh Conversation"), QStringLiteral("تحديث المحادثة"));
    m_refreshButton->setToolTip(refresh);
    m_refreshButton->setAccessibleName(refresh);
    m_refreshButton->setEnabled(hasCourse);
    m_chatEmptyText->setText(
        lang::pick(ar, QStringLiteral("Start a direct conversation with your course instructor below."),
            QStringLiteral("ابدأ محادثة مباشرة مع مدرب الدورة من الأسفل.")));
    m_chatInput->setPlaceholderText(
        lang::pick(ar, QStringLiteral("Ask the instructor a question about your project..."),
            QStringLiteral("اسأل المدرب سؤالاً حول مشروعك...")));
    // Input and button are locked together while a message is under way or no course is selected.
    // The same conditions are tested again in _sendMessage(), so that code does not depend on the
    // widgets' state.
    m_chatInput->setEnabled(!m_state.isSending() && hasCourse);
    const QString send = lang::pick(ar, QStringLiteral("Send"), QStringLiteral("إرسال"));
    m_sendButton->setToolTip(send);
    m_sendButton->setAccessibleName(send);
    m_sendButton->setEnabled(!m_state.isSending() && hasCourse);
    // The arrow points the way text runs.
    QPixmap arrow = MaterialIcons::pixmap(u"send", 22, AppColors::white);
    // A scale of -1 in x mirrors the picture left to right and leaves the height alone.
    // transformed() shifts the result back into view, so no translation is needed.
    if (ar)
        arrow = arrow.transformed(QTransform().scale(-1, 1));
    m_sendButton->setIcon(QIcon(arrow));
    _applyMessages(ar);
    // The dialog's lock follows the request itself, so it is set when posting starts and lifted
    // when it ends, even if other updates come in between.
    m_askDialog->setPosting(m_state.posting.isRunning());
    // The width rules come last and belong here as well as in resizeEvent(), because the title
    // font is taken from the current theme and has to be renewed with the language.
    _applyWidth();
}

void MentorChatView::_applyQuestions(bool isAr)
{
    // Updates the forum in two steps: new records if the questions differ, otherwise fresh cards
    // if the language or the instructor's name does.
    const bool loading = m_state.isLoading();
    const std::vector<QaDiscussionModel> &questions = m_state.questions();
    m_forumSkeleton->setVisible(loading);
    m_forumEmpty->setVisible(!loading && questions.empty());
    m_questionList->setVisible(!loading && !questions.empty());
    // The lists are compared by value, so a tab change or a finished chat message does not replace
    // the cards or disturb the scroll position. A single changed upvote count is enough to make
    // them differ.
    if (*m_questionModel->records() != questions) {
        m_questionModel->setRecords(shareList(questions));
        m_shownQuestions.reset(); // every row is made anew
    }
    ShownQuestions wanted{resolvedInstructorName(isAr), isAr};
    // An empty optional is unequal to any value, so this does not return on the first run or just
    // after new records were set.
    if (m_shownQuestions == wanted)
        return;
    // Has to be read before m_shownQuestions is assigned. After new records it is false, as those
    // rows are built with the current values anyway; after a language change with the same
    // questions it is true, and the existing rows are filled and measured again.
    const bool remeasure = m_shownQuestions.has_value(); // another language or instructor name
    m_shownQuestions = std::move(wanted);
    if (remeasure) {
        m_questionList->rebindRows();
        m_questionList->remeasureRows();
    }
}

void MentorChatView::_applyMessages(bool isAr)
{
    const bool loading = m_state.isLoading();
    const std::vector<ChatMessageModel> &messages = m_state.chatMessages();
    // The pointers lead into m_state.unsent, which must not change while this method runs.
    // Messages that failed in other courses stay in that list and show up again when their course
    // is selected.
    std::vector<const MentorChatViewState::UnsentMessage *> unsent;
    for (const MentorChatViewState::UnsentMessage &message : m_state.unsent) {
        if (message.courseId == m_state.selectedCourseId)
            unsent.push_back(&message);
    }
    const bool empty = messages.empty() && unsent.empty();
    m_chatSkeleton->setVisible(loading);
    m_chatEmpty->setVisible(!loading && empty);
    m_messageList->setVisible(!loading && !empty);
    std::vector<ChatEntry> entries;
    entries.reserve(messages.size() + unsent.size());
    // Messages from the server come first and unsent ones after them, so a failed message stays at
    // the end of the conversation however many others follow from the server.
    for (const ChatMessageModel &message : messages)
        entries.push_back({message, {}});
    for (const auto *message : unsent)
        entries.push_back({std::nullopt, *message});
    // The old count is kept aside, because the block below overwrites it and the growth test
    // further down still needs it.
    const std::size_t shownMessages = m_shownMessageCount;
    const bool changed = *m_messageModel->records() != entries;
    if (changed) {
        m_messageModel->setRecords(shareList(std::move(entries)));
        m_shownMessageCount = messages.size();
    }
    ShownMessages wanted{m_state.isSending(), isAr};
    if (!changed && m_shownMessages == wanted)
        return;
    // Compares the counts of server messages: with 5 shown and 7 now, the list grew and scrolls to
    // the end. On the first run m_shownMessages is empty, and growth is not reported.
    const bool grew = m_shownMessages && shownMessages < messages.size();
    if (!changed) {
        // The retry buttons follow the sending state, the texts the language.
        m_messageList->rebindRows();
        // A change in the sending state just enables or disables the retry buttons, which keeps
        // the row heights. Another language changes the texts and possibly their line breaks, so
        // the rows are measured again.
        if (m_shownMessages && m_shownMessages->isAr != isAr)
            m_messageList->remeasureRows();
    }
    m_shownMessages = std::move(wanted);
    // A newly failed message also scrolls into view, although the count of server messages stays
    // the same. A retry that fails again leaves the entries unchanged and does not move the list.
    if (changed && (grew || !unsent.empty())) {
        // The newest message in view once the list has its new height.
        QTimer::singleShot(0, m_messageScroll, [scroll = m_messageScroll] {
            // The maximum is read when the timer fires, not when it is set, since it depends on
            // the new list height. With the scroll area as context, the call is dropped if that
            // widget is destroyed first.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        });
    }
}

void MentorChatView::_applyWidth()
{
    // Applies three separate width limits: margins and title size, the place of the badge, and the
    // direction of the forum header. The first two go by the width of the view.
    const bool narrow = width() < narrowBelow;
    layout()->setContentsMargins(narrow ? 14 : 24, narrow ? 14 : 22, narrow ? 14 : 24, narrow ? 10 : 16);
    m_header->setBadgeBeside(width() >= badgeBesideFrom);
    m_header->title()->setStyleSheet(cssFont(AppTheme::current().headingFont(narrow ? 20 : 26, 800)));
    // The header is judged by the width of the pages, which is what remains for it after the
    // margins. Stacked under the count, the button expands to the full width; beside it, it keeps
    // its preferred width.
    const bool row = m_pages->width() >= forumRowFrom;
    m_forumHeader->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_askButton->setSizePolicy(row ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MentorChatView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void MentorChatView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QWidget::changeEvent(event);
}

// ----- Requests ------------------------------------------------------------------------------

void MentorChatView::_selectCourse(const CourseModel &course)
{
    // Selecting also restarts the instructor's name from the English course data.
    // resolvedInstructorName() relies on that to recognise an unchanged name and show the Arabic
    // one instead.
    m_state.selectedCourseId = course.id();
    m_state.instructorName = course.instructorEn();
    // Marks all requests started before as belonging to an earlier selection. A course id would
    // not do: going from course A to B and back to A gives three different numbers, so a late
    // answer from the first visit is not merged into the list loaded on the third.
    ++m_state.selection;
    _loadData();
}

void MentorChatView::_loadData()
{
    // Without a course there is nothing to ask the server for, so the conversation is emptied
    // instead of keeping the previous one on screen.
    if (m_state.selectedCourseId.isEmpty()) {
        m_state.conversation = {};
        _applyState();
        return;
    }
    // A load started for an earlier selection (or an earlier refresh) is overtaken: its answer is
    // dropped.
    track(this, m_state.conversation,
        loadConversation(m_api, m_state.selectedCourseId, m_state.instructorName, m_state.instructorBio), [this] {
            // While the load is still running there is no settled conversation, and the names stay
            // as they are. Afterwards they are copied back; if the chat failed, these are the same
            // texts that were passed in, so nothing is lost.
            if (const Conversation *ready = m_state.settledConversation()) {
                m_state.instructorName = ready->instructorName;
                m_state.instructorBio = ready->instructorBio;
            }
            _applyState();
        });
}

void MentorChatView::_upvoteQuestion(const QaDiscussionModel &question)
{
    // The selection and the id are copied before the request starts. The parameter may belong to
    // the click handler of a card, and that card can be gone when the answer arrives.
    const quint64 selection = m_state.selection;
    const QString id = question.id();
    // Each question has its own entry in m_state.upvote, created on first use, so votes on
    // different questions are tracked apart from each other.
    trackAction(
        this, m_state.upvote[id], m_api->upvoteLectureQuestion(id),
        [this, selection, id](const Result<qint64> &count) {
            if (!count.ok()) {
                NoticeHost::show(
                    this, Notice(count.error(), AppColors::accent).withIcon(QStringLiteral("error_outline")));
                return;
            }
            const Conversation *ready = m_state.settledConversation();
            if (selection != m_state.selection || !ready)
                return; // another course, or a reload that brings the server's count anyway
            Conversation next = *ready;
            // The count from the server replaces the old one instead of adding 1 to it, so votes
            // by others are included. The record is rebuilt from its fields, and the changed copy
            // then takes the place of the whole conversation.
            for (QaDiscussionModel &entry : next.questions) {
                if (entry.id() == id) {
                    QaDiscussionModel::Fields fields = entry.fields();
                    fields.upvotes = count.value();
                    entry = QaDiscussionModel(std::move(fields));
                }
            }
            m_state.conversation = Refreshable<Conversation>(std::move(next));
        },
        [this] { _applyState(); });
}

void MentorChatView::_showAskQuestionDialog()
{
    // A question needs a course to belong to. The ask button is disabled in that case too, so this
    // covers calls from elsewhere.
    if (m_state.selectedCourseId.isEmpty())
        return;
    m_askDialog->open();
}

void MentorChatView::_postNewQuestion()
{
    // Title and details are trimmed first, so a text of nothing but spaces counts as empty. If one
    // is empty, nothing is sent and the dialog stays open as it is.
    const QString title = m_askDialog->titleText().trimmed();
    const QString body = m_askDialog->detailsText().trimmed();
    if (title.isEmpty() || body.isEmpty() || m_state.selectedCourseId.isEmpty() || m_state.posting.isRunning())
        return;
    const quint64 selection = m_state.selection;
    ApiService::LectureQuestion question{.courseId = m_state.selectedCourseId, .title = title, .body = body};
    trackAction(
        this, m_state.posting, m_api->postLectureQuestion(std::move(question)),
        [this, selection](const Result<QaDiscussionModel> &posted) {
            const bool ar = lang::isArabic();
            if (!posted.ok()) {
                // Unlocks the dialog but keeps it open with its texts, so the student can press
                // the button again after a failure.
                m_askDialog->setPosting(false);
                NoticeHost::show(
                    this, Notice(posted.error(), AppColors::accent).withIcon(QStringLiteral("error_outline")));
                return;
            }
            // The lock is lifted before the dialog closes, so it is not left busy for its next
            // opening. The texts are cleared on success alone, as they are the draft that a
            // failure must preserve.
            m_askDialog->setPosting(false);
            m_askDialog->clearTexts();
            m_askDialog->accept();
            const Conversation *ready = m_state.settledConversation();
            // The question was posted even if another course is selected by now, so the notice
            // below appears in any case. Just the insertion at the top of the list is skipped,
            // because that list would belong to the wrong course or is about to be replaced.
            if (selection == m_state.selection && ready) {
                Conversation next = *ready;
                next.questions.insert(next.questions.begin(), posted.value());
                m_state.conversation = Refreshable<Conversation>(std::move(next));
            }
            NoticeHost::show(this,
                Notice(lang::pick(ar, QStringLiteral("Your question has been posted to the course Q&A forum."),
                           QStringLiteral("تم نشر سؤالك في منتدى أسئلة الدورة بنجاح.")),
                    AppColors::success)
                    .withIcon(QStringLiteral("check_circle")));
        },
        [this] { _applyState(); });
}

void MentorChatView::_sendMessage()
{
    // The field is cleared only once the checks have passed, so a refused message stays in it. A
    // message that fails later is not lost either: _send() keeps it as an unsent entry.
    const QString text = m_chatInput->text().trimmed();
    if (text.isEmpty() || m_state.selectedCourseId.isEmpty() || m_state.isSending())
        return;
    m_chatInput->clear();
    _send(text, std::nullopt);
}

void MentorChatView::_send(QString text, std::optional<int> unsentSerial)
{
    // Sends a new message when unsentSerial is empty and repeats a failed one otherwise. The
    // checks are repeated here because the retry button calls this method directly.
    if (m_state.isSending() || m_state.selectedCourseId.isEmpty())
        return;
    const quint64 selection = m_state.selection;
    const QString courseId = m_state.selectedCourseId;
    ApiService::CreatorChatMessage message{.courseId = courseId, .message = text};
    trackAction(
        this, m_state.sending, m_api->sendCreatorChatMessage(std::move(message)),
        [this, selection, courseId, text, unsentSerial](const Result<std::vector<ChatMessageModel>> &added) {
            auto &unsent = m_state.unsent;
            if (!added.ok()) {
                // Only a new message is added on failure; a failed retry already has its entry and
                // would otherwise appear twice. The captured course id files the message under the
                // course it was written for, even if another one is shown by now.
                if (!unsentSerial)
                    unsent.push_back({m_nextSerial++, courseId, text});
                NoticeHost::show(
                    this, Notice(added.error(), AppColors::accent).withIcon(QStringLiteral("error_outline")));
                return;
            }
            // Comes before the selection test on purpose: a delivered message has to leave the
            // unsent list even when another course is on screen, or it would be offered for retry
            // there again later.
            if (unsentSerial) {
                std::erase_if(unsent, [serial = *unsentSerial](const auto &entry) { return entry.serial == serial; });
            }
            const Conversation *ready = m_state.settledConversation();
            if (selection != m_state.selection || !ready)
                return; // the conversation of another course is shown, or a reload brings it
            Conversation next = *ready;
            // The answer is a list, so whatever messages the server returns are added at the end
            // in their order. None of them is made up from the typed text here.
            next.messages.insert(next.messages.end(), added.value().begin(), added.value().end());
            m_state.conversation = Refreshable<Conversation>(std::move(next));
        },
        [this] { _applyState(); });
}
