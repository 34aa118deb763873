// Administration operations: inquiries and certificates, site settings and division content,
// coupons and the referral economy; the super-administrator's console (users, courses, settings
// and team mail: api_service_admin.cpp).

#include "data/services/api_request.h"
#include "data/services/api_service_admin.h"

#include "data/services/api_staff_table.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <memory>

using namespace staffops;

namespace {

// ----- The operation table -------------------------------------------------------------------
// One row per operation: method, time limit, statuses, fixed text and how a refusal is read.
namespace contentRow {
// Each row is a constant shared by all calls; the path is not part of it, so every operation
// passes its own path to staffRequest next to the row. A method that needs something different
// changes its own ApiRequest, never the row, as saveReferralTier does with the HTTP method.
constexpr StaffOp inquiries{
    .method = "GET", .timeout = ApiTimeouts::adminLists, .failure = "Failed to load support inquiries."};
constexpr StaffOp certificates{
    .method = "GET", .timeout = ApiTimeouts::adminLists, .failure = "Failed to load certificates audit."};
constexpr StaffOp siteSettings{
    .method = "GET", .timeout = ApiTimeouts::adminSiteSettings, .failure = "Failed to load website settings."};
constexpr StaffOp saveSiteSettings{.method = "PUT",
    .timeout = ApiTimeouts::adminSiteSettingsSave,
    .failure = "Failed to save website settings.",
    .json = true};
constexpr StaffOp deleteSiteSetting{
    .method = "DELETE", .timeout = ApiTimeouts::adminSiteSettings, .failure = "Failed to delete setting."};
// The failure text ends in a space because the division follows it: getCmsContent passes the
// division to staffRequest a second time for this, and afterDivision closes the sentence.
constexpr StaffOp cmsContent{.method = "GET",
    .timeout = ApiTimeouts::cmsContent,
    .failure = "Failed to load CMS content for ",
    .afterDivision = "."};
constexpr StaffOp saveCmsContent{.method = "POST",
    .timeout = ApiTimeouts::cmsContentSave,
    .failure = "Failed to publish CMS content for ",
    .afterDivision = ".",
    .json = true};
constexpr StaffOp coupons{
    .method = "GET", .timeout = ApiTimeouts::adminLists, .failure = "Failed to load promo coupons."};
constexpr StaffOp createCoupon{.method = "POST",
    .timeout = ApiTimeouts::adminLists,
    .failure = "Failed to create promo coupon.",
    .json = true,
    .created = true};
constexpr StaffOp deleteCoupon{
    .method = "DELETE", .timeout = ApiTimeouts::adminLists, .failure = "Failed to delete promo coupon."};
constexpr StaffOp referralConfigs{
    .method = "GET", .timeout = ApiTimeouts::adminLists, .failure = "Failed to load referral tiers."};
// Serves two calls. PUT is right for an existing level; for a new one saveReferralTier replaces it
// with POST and keeps the time limit, the failure text and the other flags.
constexpr StaffOp saveReferralTier{.method = "PUT",
    .timeout = ApiTimeouts::adminLists,
    .failure = "Failed to save referral tier.",
    .json = true,
    .created = true};
constexpr StaffOp deleteReferralTier{
    .method = "DELETE", .timeout = ApiTimeouts::adminLists, .failure = "Failed to delete referral tier."};
constexpr StaffOp referralTree{
    .method = "GET", .timeout = ApiTimeouts::adminLists, .failure = "Failed to load referral tree."};
// The failure text stops at an open bracket, to be followed by the status and then by afterStatus,
// as in "Failed to load SuperAdmin overview (HTTP 500)". Keep both halves in step when rewording.
constexpr StaffOp superOverview{.method = "GET",
    .timeout = ApiTimeouts::superAdmin,
    .failure = "Failed to load SuperAdmin overview (HTTP ",
    .afterStatus = ")",
    .json = true,
    .readMessage = false};
// The one super-administration row that leaves readMessage at its default; the other four set it
// to false.
constexpr StaffOp createAdmin{.method = "POST",
    .timeout = ApiTimeouts::superAdmin,
    .failure = "Failed to create admin (HTTP ",
    .afterStatus = ")",
    .json = true,
    .created = true};
constexpr StaffOp demoteAdmin{.method = "DELETE",
    .timeout = ApiTimeouts::superAdmin,
    .failure = "Failed to demote admin (HTTP ",
    .afterStatus = ")",
    .json = true,
    .readMessage = false};
constexpr StaffOp toggleAdminSuspend{.method = "POST",
    .timeout = ApiTimeouts::superAdmin,
    .failure = "Failed to toggle admin suspension (HTTP ",
    .afterStatus = ")",
    .json = true,
    .readMessage = false};
constexpr StaffOp lockdown{.method = "POST",
    .timeout = ApiTimeouts::superAdmin,
    .failure = "Failed to update emergency lockdown (HTTP ",
    .afterStatus = ")",
    .json = true,
    .readMessage = false};
} // namespace contentRow

} // namespace

// ----- Inquiries and certificates --------------------------------------------------------------

namespace {

// The objects of the list under `key`, else under "data" (empty when neither is there). A value
// that is not a list is refused like a failing status.
std::vector<Json> listOrRefusal(const ApiResponse &response, const char *key, const StaffOp &op)
{
    const Json body = response.jsonObject();
    const Json *value = jsonread::pick(body, {key, "data"});
    std::vector<Json> list;
    // A missing list is not an error: an answer with neither key gives the same empty result as
    // one with an empty list.
    if (!value)
        return list;
    // Reached when the key exists but holds, say, an object. The row's failure text is handed over
    // together with the answer's own text.
    if (!value->is_array())
        throw ApiException(ApiService::_extractErrorMessage(response.text(), QString::fromUtf8(op.failure)));
    // Entries that are not objects are dropped silently, so callers can read fields without
    // checking the type first. For example [{"id": 1}, 7, "x"] yields one entry.
    for (const Json &entry : *value) {
        if (entry.is_object())
            list.push_back(entry);
    }
    return list;
}

} // namespace

QCoro::Task<std::vector<Json>> ApiService::getAdminInquiries()
{
    // The client is copied into the coroutine frame before the first wait, so nothing after a
    // co_await reads m_instance again. The other operations here begin the same way.
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::inquiries, QStringLiteral("/api/admin/inquiries"));
    // Uses request instead of requestObject because listOrRefusal needs the whole response: the
    // JSON for the list and the raw text for a refusal.
    const ApiResponse response = co_await client->request(std::move(request));
    co_return listOrRefusal(response, "inquiries", contentRow::inquiries);
}

QCoro::Task<std::vector<Json>> ApiService::getAdminCertificates()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::certificates, QStringLiteral("/api/admin/certificates"));
    const ApiResponse response = co_await client->request(std::move(request));
    co_return listOrRefusal(response, "certificates", contentRow::certificates);
}

// ----- Site settings and division content ------------------------------------------------------

QCoro::Task<Json> ApiService::getAdminSiteSettings()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::siteSettings, QStringLiteral("/api/admin/site-settings"));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::updateAdminSiteSettings(Json settings)
{
    const Client client = m_instance;
    // Arrays, strings and null are turned away before anything is sent; an empty object passes. As
    // this is a coroutine, the caller meets the exception when awaiting the task, not at the call
    // itself.
    if (!settings.is_object())
        throw ApiException(QStringLiteral("Website settings must be a JSON object."));
    // The settings travel one level down, as {"settings": {...}}, not as the body itself.
    Json body = Json::object();
    body["settings"] = std::move(settings);
    ApiRequest request = staffRequest(contentRow::saveSiteSettings, QStringLiteral("/api/admin/site-settings"))
                             .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::deleteAdminSiteSetting(QString key)
{
    const Client client = m_instance;
    requireId(key, "setting key");
    // The key is text from the caller, so it goes through pathSegment before joining the path,
    // unlike the numeric ids below, which positiveId turns into text.
    ApiRequest request =
        staffRequest(contentRow::deleteSiteSetting, QStringLiteral("/api/admin/site-settings/") + pathSegment(key));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getCmsContent(QString division)
{
    const Client client = m_instance;
    requireId(division, "division");
    // The division is used twice: through pathSegment in the path, and unchanged as the last
    // argument for the row's failure text.
    ApiRequest request = staffRequest(contentRow::cmsContent,
        QStringLiteral("/api/cms/") + pathSegment(division) + QStringLiteral("/content"), division);
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::saveCmsContent(QString division, Json content)
{
    const Client client = m_instance;
    requireId(division, "division");
    // The content becomes the whole body, with no wrapping key and no check of its shape, unlike
    // the settings in updateAdminSiteSettings.
    ApiRequest request = staffRequest(contentRow::saveCmsContent,
        QStringLiteral("/api/cms/") + pathSegment(division) + QStringLiteral("/save"), division)
                             .withJson(std::move(content));
    co_return co_await client->requestObject(std::move(request));
}

// ----- Coupons and referral economy ------------------------------------------------------------

QCoro::Task<std::vector<Json>> ApiService::getAdminCoupons()
{
    const Client client = m_instance;
    // Kept const and sent as a copy, because the refusal at the end is worded by this same request
    // after the send; moving it into send would leave nothing dependable to ask.
    const ApiRequest request = staffRequest(contentRow::coupons, QStringLiteral("/api/admin/coupons"));
    ApiRequest copy = request;
    const ApiResponse response = co_await client->send(std::move(copy));
    // Anything but 200 with {"data": [...]} is refused alike.
    if (response.status == 200) {
        // Stricter than listOrRefusal: only "data" is looked at, and a missing list is a refusal
        // instead of an empty result. {"data": []} returns an empty list, while {} and a bare []
        // both fall through to the throw.
        const auto body = jsonread::parse(response.utf8());
        if (body && body->is_object()) {
            const auto data = body->find("data");
            if (data != body->end() && data->is_array()) {
                std::vector<Json> list;
                for (const Json &entry : *data) {
                    if (entry.is_object())
                        list.push_back(entry);
                }
                co_return list;
            }
        }
    }
    throw ApiException(request.refusal(response));
}

QCoro::Task<Json> ApiService::createAdminCoupon(AdminCouponDraft coupon)
{
    const Client client = m_instance;
    // NaN and infinity have to stop here, since llround has no meaningful integer to return for
    // them.
    if (!std::isfinite(coupon.discountPercent))
        throw ApiException(QStringLiteral("The coupon's discount is not a number."));
    Json body = Json::object();
    // " spring10 " is sent as "SPRING10".
    body["code"] = jsonread::ss(coupon.code.trimmed().toUpper());
    // The server gets a whole number: 12.4 is sent as 12 and 12.5 as 13.
    body["discount_percent"] = qint64(std::llround(coupon.discountPercent)); // halves away from zero
    // An absent, zero or negative limit leaves max_uses out of the body altogether, so 0 is never
    // sent as a limit.
    if (coupon.maxUses && *coupon.maxUses > 0)
        body["max_uses"] = *coupon.maxUses;
    // Fixed, because the draft has no field for it: every coupon is sent as active.
    body["is_active"] = true;
    ApiRequest request =
        staffRequest(contentRow::createCoupon, QStringLiteral("/api/admin/coupons")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::deleteAdminCoupon(qint64 couponId)
{
    const Client client = m_instance;
    const QString id = positiveId(couponId, "coupon id");
    ApiRequest request = staffRequest(contentRow::deleteCoupon, QStringLiteral("/api/admin/coupons/") + id);
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getAdminReferralConfigs()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::referralConfigs, QStringLiteral("/api/admin/referral-configs"));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::saveReferralTier(ReferralTierDraft tier)
{
    const Client client = m_instance;
    // An existing level is addressed by path: level 2 at 5.0 percent becomes PUT
    // /api/admin/referral-configs/2 with percentage and is_active in the body. A new one goes to
    // the bare path, and its level is neither checked nor sent, since positiveId runs only in the
    // second branch.
    ApiRequest request = tier.isNew
        ? staffRequest(contentRow::saveReferralTier, QStringLiteral("/api/admin/referral-configs"))
        : staffRequest(contentRow::saveReferralTier,
              QStringLiteral("/api/admin/referral-configs/") + positiveId(tier.level, "referral level"));
    // Has to come after staffRequest, which takes the method from the row, and before the request
    // is moved away.
    if (tier.isNew)
        request.method = "POST";
    Json body = Json::object();
    body["percentage"] = tier.percentage;
    body["is_active"] = tier.isActive;
    request.json = std::move(body);
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::deleteReferralTier(qint64 level)
{
    const Client client = m_instance;
    const QString segment = positiveId(level, "referral level");
    ApiRequest request =
        staffRequest(contentRow::deleteReferralTier, QStringLiteral("/api/admin/referral-configs/") + segment);
    co_return co_await client->requestObject(std::move(request));
}

// Returns the answer as plain JSON; getAdminReferralTreeRecord sends the same request but decodes
// the answer into a ReferralTree.
QCoro::Task<Json> ApiService::getAdminReferralTree(QString search)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::referralTree, QStringLiteral("/api/admin/referral-tree"));
    addTrimmed(request, QStringLiteral("search"), search);
    co_return co_await client->requestObject(std::move(request));
}

namespace {

// Answers up to this size are read on the calling thread.
constexpr qsizetype referralTreeInlineLimit = 256 * 1024;

// What a worker made of a tree answer: the tree, or why there is none.
struct ReferralTreeDecoding {
    // Set only when failure is null: decodeReferralTree fills one or the other, so readers must
    // check failure before using the tree.
    std::optional<ReferralTree> tree;
    // Holds the original exception so it can leave the worker thread with its type intact. Left to
    // QtConcurrent, an exception not derived from QException would arrive as QUnhandledException.
    std::exception_ptr failure;
};

// Runs on the calling thread or on a worker, so it touches nothing but its arguments. The shared
// pointer means that passing the result through a QFuture copies a pointer and not the whole tree.
std::shared_ptr<ReferralTreeDecoding> decodeReferralTree(const QByteArray &body, int status)
{
    auto decoding = std::make_shared<ReferralTreeDecoding>();
    try {
        const std::optional<Json> answer = jsonread::parse(body); // deeper than the nesting limit: not JSON
        // Caught just below like any error from fromJson, so bad syntax and a bad structure reach
        // the caller by the same route. The status is only used in this message.
        if (!answer)
            throw ApiJsonSyntaxError(QStringLiteral("FormatException: the server's answer is not valid JSON (HTTP ") +
                QString::number(status) + QStringLiteral(")."));
        decoding->tree = ReferralTree::fromJson(*answer);
    } catch (...) {
        decoding->failure = std::current_exception();
    }
    return decoding;
}

// Kept out of the coroutine (g++ 12 and moving lambda captures inside coroutine bodies).
QFuture<std::shared_ptr<ReferralTreeDecoding>> decodeReferralTreeOnWorker(QByteArray body, int status)
{
    // The lambda owns the bytes, so the worker does not depend on the coroutine's frame staying
    // alive.
    return QtConcurrent::run([bytes = std::move(body), status] { return decodeReferralTree(bytes, status); });
}

} // namespace

QCoro::Task<ReferralTree> ApiService::getAdminReferralTreeRecord(QString search)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::referralTree, QStringLiteral("/api/admin/referral-tree"));
    addTrimmed(request, QStringLiteral("search"), search);
    auto answering = client->request(std::move(request));
    const ApiResponse response = co_await std::move(answering);
    QByteArray body = response.utf8();
    std::shared_ptr<ReferralTreeDecoding> decoding;
    // The size counts UTF-8 bytes and the limit is inclusive: 262144 bytes are decoded right here,
    // 262145 go to a worker. Small answers skip the thread change; large ones do not hold up the
    // calling thread while they are parsed.
    if (body.size() <= referralTreeInlineLimit) {
        decoding = decodeReferralTree(body, response.status);
    } else {
        QFuture<std::shared_ptr<ReferralTreeDecoding>> work = decodeReferralTreeOnWorker(std::move(body), response.status);
        // Suspends instead of blocking, so the calling thread's event loop keeps running during
        // the decoding.
        decoding = co_await work;
    }
    // Must precede the dereference below, as the tree is empty whenever a failure is stored.
    // Rethrowing here gives callers the same exception types whichever way the answer was decoded.
    if (decoding->failure)
        std::rethrow_exception(decoding->failure);
    // Moves the tree out of the shared record, which nothing reads afterwards.
    co_return std::move(*decoding->tree);
}

// ----- Super-administration --------------------------------------------------------------------

QCoro::Task<Json> ApiService::getSuperAdminOverview()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(contentRow::superOverview, QStringLiteral("/api/superadmin/overview"));
    co_return co_await client->requestObject(std::move(request));
}

// The three fields are sent exactly as given; nothing is trimmed or changed in case, as
// createAdminCoupon does with its code.
QCoro::Task<Json> ApiService::createAdminAccount(AdminAccountDraft account)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["name"] = jsonread::ss(account.name);
    body["email"] = jsonread::ss(account.email);
    body["password"] = jsonread::ss(account.password);
    ApiRequest request =
        staffRequest(contentRow::createAdmin, QStringLiteral("/api/superadmin/admins")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::demoteAdminToStudent(qint64 userId)
{
    const Client client = m_instance;
    const QString id = positiveId(userId, "user id");
    ApiRequest request = staffRequest(contentRow::demoteAdmin, QStringLiteral("/api/superadmin/admins/") + id);
    co_return co_await client->requestObject(std::move(request));
}

// The request carries the user's id but no wanted state, and it has no body. Compare
// toggleEmergencyLockdown, which states the result it wants.
QCoro::Task<Json> ApiService::toggleAdminSuspend(qint64 userId)
{
    const Client client = m_instance;
    const QString id = positiveId(userId, "user id");
    ApiRequest request = staffRequest(contentRow::toggleAdminSuspend,
        QStringLiteral("/api/superadmin/admins/") + id + QStringLiteral("/toggle-suspend"));
    co_return co_await client->requestObject(std::move(request));
}

// Despite the name, the caller chooses the state: true is sent as {"lockdown": true} and false as
// {"lockdown": false}, so repeating a call asks for the same state again instead of flipping it.
QCoro::Task<Json> ApiService::toggleEmergencyLockdown(bool lockdown)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["lockdown"] = lockdown;
    ApiRequest request = staffRequest(contentRow::lockdown, QStringLiteral("/api/superadmin/emergency-lockdown"))
                             .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}
