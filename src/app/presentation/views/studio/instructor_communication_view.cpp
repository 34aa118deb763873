#include "presentation/views/studio/instructor_communication_view.h"

#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/services/api_service_instructor.h"
#include "presentation/pages/page_task.h"

namespace {

// One request after the other; each that fails leaves its part empty.
QCoro::Task<InstructorCommunicationViewState::Inbox> loadInbox(std::shared_ptr<ApiService> api)
{
    InstructorCommunicationViewState::Inbox inbox;
    auto statsTask = resultOf(api->getInstructorStats());
    const Result<InstructorStats> stats = co_await std::move(statsTask);
    if (stats.ok()) {
        if (const auto *courses = stats.value().fields().courses.value()) {
            for (const StudioCourseRow &course : *courses)
                inbox.courses.push_back(
                    Json{{"id", course.id().toStdString()}, {"title", course.title().toStdString()},
                        {"title_ar", course.titleAr().toStdString()}});
        }
    }
    auto conversationsTask = resultOf(api->getChatConversations());
    Result<std::vector<Json>> conversations = co_await std::move(conversationsTask);
    if (conversations.ok())
        inbox.conversations = conversations.takeValue();
    co_return inbox;
}

QString jsonText(const Json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key))
        return {};
    const Json &value = object.at(key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromUtf8(jsonread::dump(value));
}

} // namespace

InstructorCommunicationView::InstructorCommunicationView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("instructor_communication_view"), QStringLiteral("section_inst_qa"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    addAction(QStringLiteral("stand_in_refresh"), QStringLiteral("Refresh"), QStringLiteral("تحديث"),
        [this] { _loadInbox(); });
    _loadInbox();
}

void InstructorCommunicationView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    _applyState();
}

void InstructorCommunicationView::_loadInbox()
{
    track(this, m_state.inbox, loadInbox(m_api), [this] { _applyState(); });
}

void InstructorCommunicationView::_applyState()
{
    StandInRows rows;
    rows.add(QString(), m_state.inbox, [](StandInRows &out, const InstructorCommunicationViewState::Inbox &inbox) {
        out.line(QStringLiteral("— ") + lang::pick(QStringLiteral("Courses"), QStringLiteral("الدورات")));
        for (const Json &course : inbox.courses)
            out.line(jsonText(course, "title"));
        out.line(QStringLiteral("— ") + lang::pick(QStringLiteral("Conversations"), QStringLiteral("المحادثات")));
        for (const Json &conversation : inbox.conversations)
            out.line(jsonText(conversation, "student_name") + QStringLiteral(" ") + jsonText(conversation, "id"));
    });
    showRows(rows);
}
