#include "presentation/views/mentor/mentor_chat_view.h"

#include "core/localization/language.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_task.h"

namespace {

// The questions, then the chat; a failed chat leaves the messages empty.
QCoro::Task<MentorChatViewState::Conversation> loadConversation(std::shared_ptr<ApiService> api, QString courseId)
{
    MentorChatViewState::Conversation conversation;
    auto questions = api->getLectureDiscussions(courseId);
    conversation.questions = co_await std::move(questions);
    try {
        auto chat = api->getCreatorChat(courseId);
        ApiService::CreatorChat answer = co_await std::move(chat);
        conversation.messages = std::move(answer.messages);
    } catch (...) {
    }
    co_return conversation;
}

} // namespace

MentorChatView::MentorChatView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("mentor_chat_view"), QStringLiteral("section_mentor"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    setRetry([this] { _loadData(); });
    if (!m_context.courses->empty())
        _selectCourse(m_context.courses->front().id());
    else
        _applyState();
}

void MentorChatView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    const CourseList &courses = *m_context.courses;
    if (!courses.empty() && !holdsCourse(courses, m_state.selectedCourseId))
        _selectCourse(courses.front().id());
    else
        _applyState();
}

void MentorChatView::_selectCourse(const QString &courseId)
{
    m_state.selectedCourseId = courseId;
    _loadData();
}

void MentorChatView::_loadData()
{
    if (m_state.selectedCourseId.isEmpty())
        return;
    track(this, m_state.conversation, loadConversation(m_api, m_state.selectedCourseId), [this] { _applyState(); });
}

void MentorChatView::_applyState()
{
    StandInRows rows;
    rows.line(QStringLiteral("— ") + lang::pick(QStringLiteral("Courses"), QStringLiteral("الدورات")));
    for (const CourseModel &course : *m_context.courses) {
        const QString mark = course.id() == m_state.selectedCourseId ? QStringLiteral("● ") : QStringLiteral("○ ");
        const QString id = course.id();
        rows.line(mark + StandInRows::pick(course.titleEn(), course.titleAr()), [this, id] { _selectCourse(id); });
    }
    rows.add(lang::pick(QStringLiteral("Questions and chat"), QStringLiteral("الأسئلة والمحادثة")),
        m_state.conversation, [](StandInRows &out, const MentorChatViewState::Conversation &conversation) {
            for (const QaDiscussionModel &question : conversation.questions)
                out.line(QStringLiteral("? ") + question.title());
            for (const ChatMessageModel &message : conversation.messages)
                out.line(message.senderName() + QStringLiteral(": ") + message.message());
        });
    showRows(rows);
}
