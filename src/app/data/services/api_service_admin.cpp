// Administration operations: users and roles, courses and their flags, platform settings and
// video profile, team mail (inquiries, certificates, site content, coupons, the referral economy
// and the super-administrator's console: api_service_admin_content.cpp).

#include "data/services/api_service_admin.h"
#include "data/services/api_request.h"

#include "data/models/course_list.h"
#include "data/models/course_list_decoder.h"
#include "data/models/course_model.h"
#include "data/services/api_staff_table.h"

using namespace staffops;

namespace {

// ----- The operation table -------------------------------------------------------------------
// One row per operation: method, time limit, statuses, fixed text and how a refusal is read.
namespace adminRow {
// A row names only the fields that differ from the StaffOp defaults. Designated initialisers must
// follow the order in which StaffOp declares its fields, so a new row keeps the order used here or
// it does not compile.
constexpr StaffOp adminOverview{
    .method = "GET", .timeout = ApiTimeouts::adminOverview, .failure = "Failed to load admin overview."};
constexpr StaffOp adminSystemHealth{
    .method = "GET", .timeout = ApiTimeouts::adminSystemHealth, .failure = "Failed to load system health telemetry."};
constexpr StaffOp adminUsers{.method = "GET", .timeout = ApiTimeouts::adminUsers, .failure = "Failed to load users."};
constexpr StaffOp adminUserProfile{
    .method = "GET", .timeout = ApiTimeouts::adminUserProfile, .failure = "Failed to load user profile."};
constexpr StaffOp toggleSuspendUser{.method = "POST",
    .timeout = ApiTimeouts::adminUserChange,
    .failure = "Failed to toggle account suspension.",
    .json = true};
constexpr StaffOp updateUserRole{
    .method = "PUT", .timeout = ApiTimeouts::adminUserChange, .failure = "Failed to update user role.", .json = true};
// `created` is set in the two rows that make a new record, this one and createMailbox.
constexpr StaffOp createDepartmentUser{.method = "POST",
    .timeout = ApiTimeouts::adminUserChange,
    .failure = "Failed to create user account.",
    .json = true,
    .created = true};
// The text is empty because no caller can see it: getAdminAllCourses catches every failure of this
// request and loads the learner catalogue instead.
constexpr StaffOp allCourses{.method = "GET", .timeout = ApiTimeouts::adminAllCourses, .failure = ""};
// The text comes in two halves with the status between them: a 404 reads "Failed to delete course
// (HTTP 404).".
constexpr StaffOp deleteCourse{.method = "DELETE",
    .timeout = ApiTimeouts::adminCourseDelete,
    .failure = "Failed to delete course (HTTP ",
    .afterStatus = ")."};
constexpr StaffOp toggleTrending{
    .method = "PUT", .timeout = ApiTimeouts::adminCourseFlag, .failure = "Failed to update trending status."};
constexpr StaffOp toggleRecommended{
    .method = "PUT", .timeout = ApiTimeouts::adminCourseFlag, .failure = "Failed to update recommended status."};
constexpr StaffOp programType{
    .method = "PUT", .timeout = ApiTimeouts::adminCourseFlag, .failure = "Failed to update course tier.", .json = true};
constexpr StaffOp settings{
    .method = "GET", .timeout = ApiTimeouts::adminSettings, .failure = "Failed to load platform settings."};
// `successFlag` is set here and in updateVideoSettings: for these two, an answer with status 200
// but "success": false counts as a failure.
constexpr StaffOp updateSettings{.method = "PUT",
    .timeout = ApiTimeouts::adminSettings,
    .failure = "Failed to update platform settings.",
    .json = true,
    .successFlag = true};
constexpr StaffOp videoSettings{
    .method = "GET", .timeout = ApiTimeouts::adminSettings, .failure = "Failed to load video transcoding settings."};
constexpr StaffOp updateVideoSettings{.method = "PUT",
    .timeout = ApiTimeouts::adminSettings,
    .failure = "Failed to update video transcoding settings.",
    .json = true,
    .successFlag = true};
constexpr StaffOp mailboxes{
    .method = "GET", .timeout = ApiTimeouts::adminMailboxes, .failure = "Failed to load team mailboxes."};
constexpr StaffOp createMailbox{.method = "POST",
    .timeout = ApiTimeouts::adminMailboxChange,
    .failure = "Failed to create mailbox.",
    .json = true,
    .created = true};
constexpr StaffOp resetMailboxPassword{.method = "PUT",
    .timeout = ApiTimeouts::adminMailboxChange,
    .failure = "Failed to reset mailbox password.",
    .json = true};
constexpr StaffOp deleteMailbox{
    .method = "DELETE", .timeout = ApiTimeouts::adminMailboxChange, .failure = "Failed to remove mailbox."};
constexpr StaffOp mailRelay{.method = "PUT",
    .timeout = ApiTimeouts::adminMailRelay,
    .failure = "Failed to save SMTP relay settings.",
    .json = true};
} // namespace adminRow

// Every operation that puts a course id in its path calls this before it sends or edits anything.
// An empty id would otherwise shorten "/api/admin/courses/<id>" to the address of the whole
// collection, which matters most for DELETE.
QString courseSegment(const QString &courseId)
{
    ApiService::requireId(courseId, "course id");
    return ApiService::pathSegment(courseId);
}

// Turns one flag of a copy into the opposite of what this course shows and leaves the other flag
// out of the changes. No wished value is passed in, which matches the request itself: a bare
// toggle without a body.
CourseModel flipped(const CourseModel &course, bool trending)
{
    CourseModel::Changes changes;
    if (trending)
        changes.isTrending = !course.isTrending();
    else
        changes.isRecommended = !course.isRecommended();
    return course.copyWith(changes);
}

} // namespace

// ----- The cached catalogue ------------------------------------------------------------------

struct ApiService::CourseEdit {
    // `before` is what a failed request puts back; `after` is how _undoCachedEdit recognises that
    // the catalogue still shows this very edit.
    CourseModel before;
    CourseModel after;
};

// Copy on write: the shared list is const and may be held by pages, so an edit builds a new list
// and swaps the pointer, while earlier holders keep the list they had. Gives none, and changes
// nothing, when there is no catalogue or no course has this id; with a repeated id only the first
// match is edited. There is no co_await between reading and replacing the pointer, so no other
// operation on the same thread can slip in and have its change overwritten.
std::optional<ApiService::CourseEdit> ApiService::_editCachedCourse(
    const QString &courseId, const std::function<CourseModel(const CourseModel &)> &edit)
{
    // The local pointer keeps the old list alive, so the references handed to `edit` stay valid
    // even if the static pointer changes.
    const auto catalogue = s_cachedCatalog;
    if (!catalogue)
        return std::nullopt;
    for (std::size_t i = 0; i < catalogue->size(); ++i) {
        if ((*catalogue)[i].id() != courseId)
            continue;
        CourseList updated = *catalogue;
        // Both records are copies, so the returned change does not depend on either list staying
        // alive.
        CourseEdit change{(*catalogue)[i], edit((*catalogue)[i])};
        updated[i] = change.after;
        s_cachedCatalog = shareCourseList(std::move(updated));
        return change;
    }
    return std::nullopt;
}

// Puts an edited course back as it was, unless the catalogue no longer shows the edit (it was
// reloaded or cleared meanwhile, and then holds fresher data).
void ApiService::_undoCachedEdit(const QString &courseId, const CourseEdit &change)
{
    // The catalogue is read afresh here, since the request has been awaited since the edit and
    // another list may be in place.
    const auto catalogue = s_cachedCatalog;
    if (!catalogue)
        return;
    const auto it = std::find_if(
        catalogue->begin(), catalogue->end(), [&](const CourseModel &course) { return course.id() == courseId; });
    // The end check must come first, as the iterator is read right after it. The comparison is
    // with the whole edited record, not just the flag: if a reload brought the course back with
    // another title, it no longer equals `after` and is left alone.
    if (it == catalogue->end() || !(*it == change.after))
        return;
    // The callback ignores the current record and returns the saved one. Capturing by reference is
    // fine because _editCachedCourse calls it before returning.
    _editCachedCourse(courseId, [&](const CourseModel &) { return change.before; });
}

// ----- Overview, users and roles ---------------------------------------------------------------

QCoro::Task<Json> ApiService::getAdminOverview()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(adminRow::adminOverview, QStringLiteral("/api/admin/overview"));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getAdminSystemHealth()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(adminRow::adminSystemHealth, QStringLiteral("/api/admin/system-health"));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getAdminUsers(AdminUserQuery query)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(adminRow::adminUsers, QStringLiteral("/api/admin/users"));
    addTrimmed(request, QStringLiteral("search"), query.search);
    // "all" means no role filter, so the parameter is left out. The comparison is exact: "All"
    // would be sent to the server as a role name.
    if (query.role != QLatin1String("all"))
        addTrimmed(request, QStringLiteral("role"), query.role);
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getAdminUserProfile(qint64 userId)
{
    const Client client = m_instance;
    // An id of 0 or -3 throws here, before a request exists; 42 gives
    // "/api/admin/users/42/profile". The result is plain digits, so it needs no pathSegment.
    const QString id = positiveId(userId, "user id");
    ApiRequest request =
        staffRequest(adminRow::adminUserProfile, QStringLiteral("/api/admin/users/") + id + QStringLiteral("/profile"));
    co_return co_await client->requestObject(std::move(request));
}

// The request carries no wished state, only the user's id in the path, so this client does not
// decide whether the account ends up suspended or active.
QCoro::Task<Json> ApiService::toggleAdminSuspendUser(qint64 userId)
{
    const Client client = m_instance;
    const QString id = positiveId(userId, "user id");
    ApiRequest request = staffRequest(
        adminRow::toggleSuspendUser, QStringLiteral("/api/admin/users/") + id + QStringLiteral("/toggle-suspend"));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::updateAdminUserRole(QString role, qint64 userId)
{
    const Client client = m_instance;
    const QString id = positiveId(userId, "user id");
    Json body = Json::object();
    // The role goes out as given; it is not checked against a list of known roles here.
    body["role"] = jsonread::ss(role);
    ApiRequest request =
        staffRequest(adminRow::updateUserRole, QStringLiteral("/api/admin/users/") + id + QStringLiteral("/role"))
            .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::createDepartmentUser(DepartmentUserDraft user)
{
    const Client client = m_instance;
    // The four fields are sent exactly as typed, with no trimming, unlike the mailbox operations
    // below. An empty field is sent as an empty string.
    Json body = Json::object();
    body["name"] = jsonread::ss(user.name);
    body["email"] = jsonread::ss(user.email);
    body["password"] = jsonread::ss(user.password);
    body["role"] = jsonread::ss(user.role);
    ApiRequest request =
        staffRequest(adminRow::createDepartmentUser, QStringLiteral("/api/admin/users")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

// ----- Courses -------------------------------------------------------------------------------

QCoro::Task<std::vector<CourseModel>> ApiService::getAdminAllCourses()
{
    const Client client = m_instance;
    // The outer try covers sending, decoding and the shape check, so each of these failures ends
    // in the same fall-back below.
    try {
        ApiRequest request = staffRequest(adminRow::allCourses, QStringLiteral("/api/admin/all-courses"));
        ApiResponse response = co_await client->request(std::move(request));
        // A long list is decoded on a worker thread (the console stays responsive).
        QByteArray body = response.utf8();
        // `body` now holds the text, so the raw bytes are released before a long list is decoded.
        // `body` itself must stay, since it is parsed again when decoding yields no list.
        response.body.clear();
        // The optional separates "no list could be read" from an empty list: an empty but valid
        // list is returned as it is and does not trigger the fall-back.
        std::optional<std::vector<CourseModel>> list;
        try {
            auto decoding = decodeCourseListAsync(body);
            list = co_await std::move(decoding);
        } catch (const CourseListDecodeError &) {
        }
        if (list)
            co_return std::move(*list);
        // Absent: no courses. Anything but a list (null too) is an answer of the wrong shape.
        const std::optional<Json> answer = jsonread::parse(body);
        // Reached only when decoding gave no list. {"success": true} has no "data" and means no
        // courses, so the result is empty. {"data": null}, a top-level array or text that is not
        // JSON go on to the throw.
        if (answer && answer->is_object() && !answer->contains("data"))
            co_return std::vector<CourseModel>{};
        // This exception does not leave the method: it jumps to the catch-all below, which leads
        // to the learner catalogue.
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"data\" in the server's answer is not a list of courses."));
    } catch (...) {
        // The console still shows the learner catalogue.
    }
    // The fall-back stands after the handler because C++ does not allow co_await inside a catch
    // block.
    auto loading = _loadCatalogue(client);
    const std::shared_ptr<const CourseList> catalogue = co_await std::move(loading);
    // The list is shared and const, so it is copied for the caller. No null check is needed, as
    // _loadCatalogue never gives null.
    co_return *catalogue;
}

QCoro::Task<Json> ApiService::deleteAdminCourse(QString courseId)
{
    const Client client = m_instance;
    const QString segment = courseSegment(courseId);
    ApiRequest request = staffRequest(adminRow::deleteCourse, QStringLiteral("/api/admin/courses/") + segment);
    const ApiResponse response = co_await client->request(std::move(request));
    // The caches are dropped only once the server has accepted the deletion; a refusal throws
    // above and leaves them as they were. They are dropped before the body is read, so an answer
    // that cannot be read as an object still does not leave the deleted course on show. This is
    // why the method uses request() and reads the object itself instead of calling
    // requestObject().
    clearCachedCatalog();
    client->courseCache.clear();
    co_return response.jsonObject();
}

// The flag flips in the cached catalogue before the request (loaded first when there is none) and
// flips back when the request fails, so a failure never looks like success.
QCoro::Task<void> ApiService::_toggleFlag(Client client, QString courseId, bool trending)
{
    // Stands before the load and outside the try: an empty id fails with nothing loaded, edited or
    // sent.
    const QString segment = courseSegment(courseId);
    // Without a catalogue there would be no entry to flip, so the page could not show the change
    // while the request runs.
    if (!s_cachedCatalog) {
        auto loading = _loadCatalogue(client);
        s_cachedCatalog = co_await std::move(loading);
    }
    // None when the course is not in the catalogue. The request is still sent then, and there is
    // nothing to undo if it fails.
    const auto change =
        _editCachedCourse(courseId, [trending](const CourseModel &course) { return flipped(course, trending); });
    // The flag is already flipped here, so anything that fails from now on must pass through the
    // handler. For example, a course with trending false shows true while the request runs; a
    // refusal sets it back to false and the caller gets the error. An id of "." also ends here,
    // since the request path refuses it only when sending.
    try {
        const StaffOp &op = trending ? adminRow::toggleTrending : adminRow::toggleRecommended;
        const QString suffix = trending ? QStringLiteral("/toggle-trending") : QStringLiteral("/toggle-recommended");
        ApiRequest request = staffRequest(op, QStringLiteral("/api/admin/courses/") + segment + suffix);
        auto sending = client->request(std::move(request));
        co_await std::move(sending);
    } catch (...) {
        if (change)
            _undoCachedEdit(courseId, *change);
        // Rethrows the original exception, so the caller sees the server's message or the row's
        // fixed text.
        throw;
    }
}

QCoro::Task<void> ApiService::toggleCourseTrending(QString courseId)
{
    // m_instance is passed by value, so the running toggle owns its share of the client and
    // outlives a dropped page. The task is a named local to keep temporaries out of the co_await
    // expression.
    auto toggle = _toggleFlag(m_instance, std::move(courseId), true);
    co_await std::move(toggle);
}

QCoro::Task<void> ApiService::toggleCourseRecommended(QString courseId)
{
    auto toggle = _toggleFlag(m_instance, std::move(courseId), false);
    co_await std::move(toggle);
}

QCoro::Task<void> ApiService::updateCourseProgramType(ProgramTypeChange change)
{
    const Client client = m_instance;
    const QString segment = courseSegment(change.courseId);
    Json body = Json::object();
    body["program_type"] = jsonread::ss(change.programType);
    ApiRequest request = staffRequest(
        adminRow::programType, QStringLiteral("/api/admin/courses/") + segment + QStringLiteral("/program-type"))
                             .withJson(std::move(body));
    // The cache is edited only after this line returns, unlike the flag toggles. A refusal throws
    // here with the catalogue untouched, so no undo is needed.
    co_await client->request(std::move(request));
    // Stores the value that was sent, not one read from the answer. Does nothing when no catalogue
    // is cached or the course is not in it. `change` is a parameter kept in the coroutine's frame,
    // so it is still valid after the await.
    _editCachedCourse(change.courseId, [&change](const CourseModel &course) {
        CourseModel::Changes changes;
        changes.programType = change.programType;
        return course.copyWith(changes);
    });
}

// ----- Platform settings and video profile -----------------------------------------------------

QCoro::Task<Json> ApiService::getAdminSettings()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(adminRow::settings, QStringLiteral("/api/admin/settings"));
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectUnder(response.jsonObject(), "settings");
}

QCoro::Task<Json> ApiService::updateAdminSettings(QList<QPair<QString, QString>> settings)
{
    const Client client = m_instance;
    Json values = Json::object();
    // Every value goes out as a JSON string, also one that looks like a number. With a repeated
    // key the last entry wins: ("a", "1") then ("a", "2") sends {"a": "2"}. An empty list sends an
    // empty "settings" object.
    for (const auto &entry : settings)
        values[jsonread::ss(entry.first)] = jsonread::ss(entry.second);
    Json body = Json::object();
    body["settings"] = std::move(values);
    ApiRequest request =
        staffRequest(adminRow::updateSettings, QStringLiteral("/api/admin/settings")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<ApiService::VideoSettings> ApiService::getVideoSettings()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(adminRow::videoSettings, QStringLiteral("/api/admin/video-settings"));
    const ApiResponse response = co_await client->request(std::move(request));
    const Json values = objectUnder(response.jsonObject(), "settings");
    // A key that gives no value below leaves its field at the default set by VideoSettings.
    VideoSettings result;
    try {
        // Pairs each JSON key with the field it fills. std::pair turns the literals into plain
        // pointers, so keys of different lengths share one type; the four fields must also share
        // one type, or the braced list no longer compiles. A new setting needs a pair here and a
        // line in updateVideoSettings.
        for (auto [key, field] : {std::pair{"video_bitrate", &VideoSettings::videoBitrate},
                 std::pair{"video_width", &VideoSettings::videoWidth},
                 std::pair{"video_height", &VideoSettings::videoHeight},
                 std::pair{"audio_bitrate", &VideoSettings::audioBitrate}}) {
            if (const auto value = jsonread::strictTruncatedInt(values, key))
                result.*field = *value;
        }
    } catch (const jsonread::JsonTypeError &error) {
        // Turned into the error type used for other answers of the wrong shape, so callers handle
        // one kind. One bad value fails the whole load; a half-filled record is not returned.
        throw ApiJsonShapeError(QStringLiteral("TypeError: ") + QString::fromUtf8(error.what()));
    }
    co_return result;
}

QCoro::Task<Json> ApiService::updateVideoSettings(VideoSettings settings)
{
    const Client client = m_instance;
    // All four values are sent each time. A caller that means to change one should start from the
    // record getVideoSettings returned, or the others are overwritten with whatever the struct
    // holds.
    Json body = Json::object();
    body["video_bitrate"] = settings.videoBitrate;
    body["video_width"] = settings.videoWidth;
    body["video_height"] = settings.videoHeight;
    body["audio_bitrate"] = settings.audioBitrate;
    ApiRequest request = staffRequest(adminRow::updateVideoSettings, QStringLiteral("/api/admin/video-settings"))
                             .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

// ----- Team mail -------------------------------------------------------------------------------

QCoro::Task<Json> ApiService::getAdminMailboxes()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(adminRow::mailboxes, QStringLiteral("/api/admin/mail/mailboxes"));
    const ApiResponse response = co_await client->request(std::move(request));
    Json body = response.jsonObject();
    const auto data = body.find("data");
    // Only an absent "data" gives the whole answer: {"total": 2} is returned as it is. This check
    // must come before the iterator is read.
    if (data == body.end())
        co_return body;
    // A "data" that is present but null, a list or text is an error, not a reason to return the
    // whole answer.
    if (!data->is_object())
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"data\" in the server's answer is not an object."));
    co_return *data;
}

QCoro::Task<Json> ApiService::createAdminMailbox(MailboxDraft mailbox)
{
    const Client client = m_instance;
    Json body = Json::object();
    // " Support " is sent as "support".
    body["local_part"] = jsonread::ss(mailbox.localPart.trimmed().toLower());
    // A missing password, an empty one and one made only of blanks are treated alike: the field is
    // left out of the body instead of being sent empty. Blanks around a real password are removed.
    const QString secret = mailbox.password.value_or(QString()).trimmed();
    if (!secret.isEmpty())
        body["password"] = jsonread::ss(secret);
    ApiRequest request =
        staffRequest(adminRow::createMailbox, QStringLiteral("/api/admin/mail/mailboxes")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

// The mailbox name goes into the path as given, neither trimmed nor lower-cased as on creation, so
// the caller must pass the stored name. Without a usable password the request still goes out, with
// an empty object as its body.
QCoro::Task<Json> ApiService::resetAdminMailboxPassword(MailboxDraft mailbox)
{
    const Client client = m_instance;
    requireId(mailbox.localPart, "mailbox name");
    Json body = Json::object();
    const QString secret = mailbox.password.value_or(QString()).trimmed();
    if (!secret.isEmpty())
        body["password"] = jsonread::ss(secret);
    ApiRequest request = staffRequest(adminRow::resetMailboxPassword,
        QStringLiteral("/api/admin/mail/mailboxes/") + pathSegment(mailbox.localPart) + QStringLiteral("/password"))
                             .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::deleteAdminMailbox(QString localPart)
{
    const Client client = m_instance;
    // An empty name would make the path end at "/mailboxes/", so the DELETE would no longer name a
    // single mailbox.
    requireId(localPart, "mailbox name");
    ApiRequest request =
        staffRequest(adminRow::deleteMailbox, QStringLiteral("/api/admin/mail/mailboxes/") + pathSegment(localPart));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::updateAdminMailRelay(MailRelaySettings relay)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["host"] = jsonread::ss(relay.host.trimmed());
    body["port"] = relay.port;
    body["username"] = jsonread::ss(relay.username.trimmed());
    // Sent untouched, unlike host and username, because blanks can be part of a password. It is
    // also always present: an empty one goes out as an empty string, where the mailbox operations
    // leave the field out.
    body["password"] = jsonread::ss(relay.password);
    ApiRequest request =
        staffRequest(adminRow::mailRelay, QStringLiteral("/api/admin/mail/relay")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}
