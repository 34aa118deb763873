// Learner operations: the catalogue with the enrolment overlay, course details, the support ticket
// and the wallet (the home page's lists: api_service_ranking.cpp; course resources and their
// download: api_service_resources.cpp).

#include "data/services/api_service_catalogue.h"
#include "data/services/api_request.h"

#include "data/models/course_list.h"
#include "data/models/course_list_decoder.h"
#include "data/models/course_model.h"

#include <QCoreApplication>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <iterator>
#include <map>
#include <utility>

namespace {

// ----- Catalogue -------------------------------------------------------------------------

// The enrolment overlay: course id -> progress fraction. Nullopt when the answer does not have
// the expected shape or a "progress_percent" is present but not a number.
std::optional<std::map<QString, double>> enrolmentOverlay(const Json &answer)
{
    if (!answer.is_object())
        return std::nullopt;
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_array())
        return std::nullopt;
    std::map<QString, double> overlay;
    for (const Json &entry : *data) {
        if (!entry.is_object())
            continue;
        const auto idValue = entry.find("id");
        const QString id = idValue == entry.end() ? QString() : jsonread::textForm(*idValue);
        double percent = 0.0;
        const auto progress = entry.find("progress_percent");
        if (progress != entry.end() && !progress->is_null()) {
            if (!progress->is_number())
                return std::nullopt;
            percent = progress->get<double>();
            if (std::isnan(percent))
                return std::nullopt;
        }
        if (id.isEmpty())
            continue;
        overlay[id] = std::clamp(percent / 100.0, 0.0, 1.0);
    }
    return overlay;
}

// ----- Catalogue loads that share one answer ------------------------------------------------
//
// The gate, the home page, the catalogue and My Courses load the catalogue with its enrolment
// overlay at the same moments (a start, a sign-in or sign-out, an enrolment): identical loads (the
// same address, token and workspace mode, for the same session) that start in one pass of the
// event loop share one load, the catalogue read, its decoding and the enrolments read together.
// A load started by those who take an identical load's answer, as they take it, takes that answer
// too: the pages that follow the gate's refresh counter reload as its reload ends, and ask nothing
// the server has not just answered. A load that starts later asks anew.
struct SharedCatalogueLoad {
    bool done = false;
    std::shared_ptr<const CourseList> list;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;
};

std::map<QByteArray, std::shared_ptr<SharedCatalogueLoad>> &catalogueLoads()
{
    static std::map<QByteArray, std::shared_ptr<SharedCatalogueLoad>> loads;
    return loads;
}

// Forgets the load at the end of this pass of the event loop (when it is still the one there).
void forgetCatalogueLoadAfterThisPass(const QByteArray &key, const std::shared_ptr<SharedCatalogueLoad> &load)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [key, weak = std::weak_ptr<SharedCatalogueLoad>(load)] {
            auto &loads = catalogueLoads();
            const auto it = loads.find(key);
            if (it != loads.end() && it->second == weak.lock())
                loads.erase(it);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> runCatalogueLoad(
    QByteArray key, std::shared_ptr<SharedCatalogueLoad> load, QCoro::Task<std::shared_ptr<const CourseList>> task)
{
    try {
        load->list = co_await std::move(task);
    } catch (...) {
        load->error = std::current_exception();
    }
    load->done = true;
    // Loads that those who get this answer start as they take it (the pages that follow the gate's
    // reload) take it too; any later one asks anew.
    auto &loads = catalogueLoads();
    loads[key] = load;
    const std::vector<std::coroutine_handle<>> waiting = std::exchange(load->waiting, {});
    for (const std::coroutine_handle<> awaiting : waiting)
        awaiting.resume();
    const auto it = loads.find(key);
    if (it != loads.end() && it->second == load)
        loads.erase(it);
}

// A load that takes an answer that has already come goes on from the event loop, never inside the
// call that started it (the gate starts its first load before it has built anything).
struct CatalogueLoadAwaiter {
    std::shared_ptr<SharedCatalogueLoad> load;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        if (!load->done) {
            load->waiting.push_back(awaiting);
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
    }
    std::shared_ptr<const CourseList> await_resume() const
    {
        if (load->error)
            std::rethrow_exception(load->error);
        return load->list;
    }
};

} // namespace

// ----- Catalogue with enrolment overlay ------------------------------------------------------

QCoro::Task<std::vector<CourseModel>> ApiService::getEnrolledCourses()
{
    auto loading = _loadCatalogue(m_instance);
    const std::shared_ptr<const CourseList> catalogue = co_await std::move(loading);
    co_return *catalogue;
}

QCoro::Task<std::shared_ptr<const CourseList>> ApiService::getCatalogue()
{
    auto loading = _loadCatalogue(m_instance);
    co_return co_await std::move(loading);
}

QCoro::Task<std::shared_ptr<const CourseList>> ApiService::_loadCatalogue(Client client)
{
    // Keyed by what the catalogue read sends (address, token, workspace mode) and the session.
    const QNetworkRequest read = client->networkRequest(ApiRequest::get(QStringLiteral("/api/courses")).withCommonHeaders());
    QByteArray key = sessionToken().value_or(QString()).toUtf8() + '\n' + read.url().toEncoded();
    for (const QByteArray &name : read.rawHeaderList())
        key += '\n' + name.toLower() + ": " + read.rawHeader(name);
    std::shared_ptr<SharedCatalogueLoad> load;
    auto &loads = catalogueLoads();
    if (const auto it = loads.find(key); it != loads.end()) {
        load = it->second;
    } else {
        load = std::make_shared<SharedCatalogueLoad>();
        loads.emplace(key, load);
        forgetCatalogueLoadAfterThisPass(key, load);
        auto loading = _loadCatalogueOnce(std::move(client));
        auto running = runCatalogueLoad(key, load, std::move(loading));
        Q_UNUSED(running); // runs on by itself; it catches everything
    }
    CatalogueLoadAwaiter answer{load};
    co_return co_await answer;
}

QCoro::Task<std::shared_ptr<const CourseList>> ApiService::_loadCatalogueOnce(Client client)
{
    // The session this load is for. Should another begin while the catalogue is read (a sign-in,
    // a sign-out), the enrolments of neither are asked for: the old one is gone, and the new one
    // reads its own list.
    const std::optional<QString> session = sessionToken();
    CourseList catalogue;
    try {
        auto sent = client->send(
            ApiRequest::get(QStringLiteral("/api/courses")).withCommonHeaders().withTimeout(ApiTimeouts::catalogue));
        ApiResponse response = co_await std::move(sent);
        if (response.status != 200)
            throw ApiException(
                QStringLiteral("Catalogue refused (HTTP ") + QString::number(response.status) + QStringLiteral(")."));
        // The decoder gets the only copy of the body, which it can then grow without copying.
        QByteArray body = response.utf8();
        response.body.clear();
        auto decoding = decodeCourseListAsync(std::move(body));
        catalogue = co_await std::move(decoding);
    } catch (...) {
        // The last good catalogue, or nothing; the cache itself stays as it was.
        auto cached = cachedCatalog();
        co_return cached ? std::move(cached) : shareCourseList({});
    }

    if (!session.value_or(QString()).isEmpty() && sessionToken() == session) {
        std::optional<std::map<QString, double>> overlay;
        try {
            auto sent = client->send(ApiRequest::get(QStringLiteral("/api/student/enrolled"))
                                         .withCommonHeaders()
                                         .withTimeout(ApiTimeouts::enrolments));
            const ApiResponse enrolled = co_await std::move(sent);
            if (enrolled.status == 200) {
                if (const auto answer = jsonread::parse(enrolled.utf8()))
                    overlay = enrolmentOverlay(*answer);
            }
        } catch (...) {
            overlay.reset(); // the catalogue is used without enrolments
        }
        if (overlay) {
            for (CourseModel &course : catalogue) {
                const auto it = overlay->find(course.id());
                if (it != overlay->end())
                    course = course.copyWith({.isEnrolled = true, .progress = it->second});
            }
        }
    }

    // The cache and the caller share the list; the list it replaces is freed off the UI thread.
    std::shared_ptr<const CourseList> shared = shareCourseList(std::move(catalogue));
    s_cachedCatalog = shared;
    co_return shared;
}

// ----- Course details ------------------------------------------------------------------------

QCoro::Task<CourseModel> ApiService::getCourseDetails(QString courseId)
{
    const Client client = m_instance;
    requireId(courseId, "course id");
    try {
        auto sent = client->request(ApiRequest::get(QStringLiteral("/api/courses/") + pathSegment(courseId))
                                        .withCommonHeaders()
                                        .withTimeout(ApiTimeouts::courseDetails));
        const ApiResponse response = co_await std::move(sent);
        const Json body = response.jsonObject();
        const auto data = body.find("data");
        const Json &source = (data != body.end() && data->is_object()) ? *data : body;
        auto course = std::make_shared<const CourseModel>(CourseModel::fromJson(source));
        client->courseCache[course->id()] = course;
        client->courseCache[courseId] = course;
        co_return *course;
    } catch (...) {
        // Fall back to what this instance or the catalogue already knows.
    }
    const auto cached = client->courseCache.find(courseId);
    if (cached != client->courseCache.end() && cached->second)
        co_return *cached->second;
    if (const auto catalogue = cachedCatalog()) {
        for (const CourseModel &course : *catalogue) {
            if (course.id() == courseId)
                co_return course;
        }
    }
    throw ApiException(QStringLiteral("Failed to load course details for course ") + courseId);
}

// ----- Support and wallet --------------------------------------------------------------------

QCoro::Task<Json> ApiService::submitSupportTicket(SupportTicket ticket)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["division"] = "corvelle";
    body["type"] = "support_ticket";
    body["name"] = jsonread::ss(ticket.name.trimmed());
    body["email"] = jsonread::ss(ticket.email.trimmed());
    body["subject"] = jsonread::ss(QStringLiteral("Academy Support [") + ticket.category + QLatin1Char(']'));
    body["message"] = jsonread::ss(ticket.message.trimmed());
    ApiRefusal refusal = [](const ApiResponse &refused) -> QString {
        // The server's "message" as it stands, whatever its kind; "error"/"errors" are not read.
        const Json answer = refused.jsonObject();
        const auto text = answer.find("message");
        if (text != answer.end() && !text->is_null())
            return jsonread::textForm(*text);
        return QStringLiteral("Unable to submit support ticket (") + QString::number(refused.status) +
            QStringLiteral(").");
    };
    auto sent = client->request(ApiRequest::post(QStringLiteral("/api/inquiries"))
                                    .withCommonJsonHeaders()
                                    .withJson(std::move(body))
                                    .withTimeout(ApiTimeouts::supportTicket)
                                    .accepting(200, 201)
                                    .decodingFirst()
                                    .refusedAs(std::move(refusal)));
    const ApiResponse response = co_await std::move(sent);
    co_return response.jsonObject();
}

QCoro::Task<Json> ApiService::getWallet()
{
    const Client client = m_instance;
    ApiRefusal refusal = messageOr([](int code) -> QString {
        return QStringLiteral("Failed to load wallet ledger (HTTP ") + QString::number(code) + QStringLiteral(").");
    });
    auto sent = client->request(ApiRequest::get(QStringLiteral("/api/student/wallet"))
                                    .withCommonHeaders()
                                    .withTimeout(ApiTimeouts::wallet)
                                    .refusedAs(std::move(refusal)));
    ApiResponse response = co_await std::move(sent);
    auto reading = jsonObjectOffThread(std::move(response)); // a long ledger is read off the UI thread
    co_return co_await std::move(reading);
}
