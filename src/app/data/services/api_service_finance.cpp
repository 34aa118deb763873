// Auditor and accountant operations: the review queue, course inspection and decisions,
// certificates and activity log; the finance summary, ledger, payouts, wallets, coupons, taxes,
// change log and CSV export. Every request carries the client's token (else the session token).

#include "data/services/api_service_finance.h"
#include "data/services/api_request.h"

#include "data/services/api_staff_table.h"

#include <cmath>

using namespace staffops;

namespace {

namespace financeRow {
// Shared by all the rows below except exportCsv, which has a limit of its own.
constexpr std::chrono::milliseconds limit = ApiTimeouts::auditorAccountant;

// Each row holds the fixed part of one operation: method, time limit and failure text. The path is
// given at the call, since some paths contain an id. The designated initialisers must keep the
// order in which StaffOp declares its fields, or the row does not compile.
constexpr StaffOp auditorCourses{.method = "GET", .timeout = limit, .failure = "Failed to load auditor review queue."};
constexpr StaffOp auditorCourseDetail{
    .method = "GET", .timeout = limit, .failure = "Failed to load course details for audit."};
// The json flag is set on exactly those rows whose operation attaches a body with withJson; a new
// operation that sends a body should follow suit.
constexpr StaffOp approveCourse{
    .method = "POST", .timeout = limit, .failure = "Failed to approve course.", .json = true};
constexpr StaffOp declineCourse{
    .method = "POST", .timeout = limit, .failure = "Failed to decline course.", .json = true};
constexpr StaffOp auditorLogs{.method = "GET", .timeout = limit, .failure = "Failed to load auditor activity log."};
constexpr StaffOp auditorCertificates{.method = "GET", .timeout = limit, .failure = "Failed to load certificates."};

constexpr StaffOp summary{.method = "GET", .timeout = limit, .failure = "Failed to load financial summary."};
constexpr StaffOp ledger{.method = "GET", .timeout = limit, .failure = "Failed to load financial ledger."};
constexpr StaffOp payouts{.method = "GET", .timeout = limit, .failure = "Failed to load payout requests."};
constexpr StaffOp wallets{.method = "GET", .timeout = limit, .failure = "Failed to load user wallets."};
constexpr StaffOp coupons{.method = "GET", .timeout = limit, .failure = "Failed to load promo coupons."};
constexpr StaffOp accountantLogs{.method = "GET", .timeout = limit, .failure = "Failed to load accounting change log."};
constexpr StaffOp adjustWallet{
    .method = "POST", .timeout = limit, .failure = "Failed to adjust wallet balance.", .json = true};
constexpr StaffOp updatePayout{
    .method = "PUT", .timeout = limit, .failure = "Failed to update payout request.", .json = true};
constexpr StaffOp createCoupon{
    .method = "POST", .timeout = limit, .failure = "Failed to create promo coupon.", .json = true, .created = true};
// A DELETE that carries its id in the path and has no body, hence no json flag.
constexpr StaffOp deleteCoupon{.method = "DELETE", .timeout = limit, .failure = "Failed to delete promo coupon."};
constexpr StaffOp taxSettings{
    .method = "PUT", .timeout = limit, .failure = "Failed to save tax settings.", .json = true};
constexpr StaffOp exportCsv{
    .method = "GET", .timeout = ApiTimeouts::accountantCsvExport, .failure = "Failed to export financial CSV report."};
} // namespace financeRow

// The activity-log filters: "action" unless it is empty after trimming or exactly "all", then
// "search".
void addLogFilters(ApiRequest &request, const ApiService::ActivityLogQuery &query)
{
    // The comparison is case-sensitive and made on the untrimmed text, so "All" still goes out as
    // an action filter while "all" leaves the parameter off.
    if (query.action != QLatin1String("all"))
        addTrimmed(request, QStringLiteral("action"), query.action);
    addTrimmed(request, QStringLiteral("search"), query.search);
}

// The body shared by approval and refusal of a course. The notes are not trimmed, and the key is
// present even when they are empty.
Json reviewBody(const QString &notes)
{
    Json body = Json::object();
    body["review_notes"] = jsonread::ss(notes);
    return body;
}

} // namespace

// ----- Auditor ---------------------------------------------------------------------------------

QCoro::Task<Json> ApiService::getAuditorCourses(AuditorCourseQuery query)
{
    // A copy kept in the coroutine's frame: the call finishes on the client it began with, even if
    // m_instance is replaced while the answer is awaited. The other operations here do the same.
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::auditorCourses, QStringLiteral("/api/auditor/courses"));
    // The status is appended as given, even when empty, whereas a blank search is left out by
    // addTrimmed.
    request.query.append({QStringLiteral("status"), query.status});
    addTrimmed(request, QStringLiteral("search"), query.search);
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getAuditorCourseDetail(qint64 courseId)
{
    const Client client = m_instance;
    // The id passes through positiveId before the request is built, so an id it refuses ends the
    // call with nothing sent. The text beside it names the value for the error.
    const QString id = positiveId(courseId, "course id");
    ApiRequest request = staffRequest(financeRow::auditorCourseDetail, QStringLiteral("/api/auditor/courses/") + id);
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::approveAuditorCourse(qint64 courseId, QString reviewNotes)
{
    const Client client = m_instance;
    const QString id = positiveId(courseId, "course id");
    // For course 42 this is a POST to /api/auditor/courses/42/approve with the notes as
    // "review_notes".
    ApiRequest request = staffRequest(
        financeRow::approveCourse, QStringLiteral("/api/auditor/courses/") + id + QStringLiteral("/approve"))
                             .withJson(reviewBody(reviewNotes));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::declineAuditorCourse(qint64 courseId, QString reviewNotes)
{
    const Client client = m_instance;
    const QString id = positiveId(courseId, "course id");
    // Differs from approval in the row and the last path segment alone. Empty notes are not
    // refused here, so a screen that demands a reason must check for it before calling.
    ApiRequest request = staffRequest(
        financeRow::declineCourse, QStringLiteral("/api/auditor/courses/") + id + QStringLiteral("/decline"))
                             .withJson(reviewBody(reviewNotes));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<std::vector<Json>> ApiService::getAuditorActivityLogs(ActivityLogQuery query)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::auditorLogs, QStringLiteral("/api/auditor/activity-logs"));
    addLogFilters(request, query);
    // List operations take the whole response and pick one array out of its object, so they use
    // request and objectList where single-object operations use requestObject. The key must match
    // the endpoint: it is "logs" here, but "certificates", "entries", "wallets" or "data"
    // elsewhere.
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectList(response.jsonObject(), "logs");
}

QCoro::Task<std::vector<Json>> ApiService::getAuditorCertificates(QString search)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::auditorCertificates, QStringLiteral("/api/auditor/certificates"));
    // This endpoint's search parameter is "q", unlike the "search" of the other lists.
    addTrimmed(request, QStringLiteral("q"), search);
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectList(response.jsonObject(), "certificates");
}

// ----- Accountant ------------------------------------------------------------------------------

QCoro::Task<Json> ApiService::getAccountantSummary(QString period)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::summary, QStringLiteral("/api/accountant/summary"));
    // The period is passed on unchecked and is present even when empty; this layer holds no list
    // of accepted values.
    request.query.append({QStringLiteral("period"), period});
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantLedger(LedgerQuery query)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::ledger, QStringLiteral("/api/accountant/ledger"));
    // The period is sent on each call, while the search is optional: a period of "month" with a
    // blank search gives just period=month.
    request.query.append({QStringLiteral("period"), query.period});
    addTrimmed(request, QStringLiteral("search"), query.search);
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectList(response.jsonObject(), "entries");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantPayouts()
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::payouts, QStringLiteral("/api/accountant/payouts"));
    // A fixed value: the caller cannot narrow the list by status through this method, and has to
    // filter the returned entries itself.
    request.query.append({QStringLiteral("status"), QStringLiteral("all")});
    const ApiResponse response = co_await client->request(std::move(request));
    // Payouts and coupons arrive under the general key "data", not under a name of their own as
    // wallets and ledger entries do.
    co_return objectList(response.jsonObject(), "data");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantWallets(QString search)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::wallets, QStringLiteral("/api/accountant/wallets"));
    addTrimmed(request, QStringLiteral("search"), search);
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectList(response.jsonObject(), "wallets");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantCoupons()
{
    const Client client = m_instance;
    // No filters are taken, so the request goes out without a query.
    ApiRequest request = staffRequest(financeRow::coupons, QStringLiteral("/api/accountant/coupons"));
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectList(response.jsonObject(), "data");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantActivityLogs(ActivityLogQuery query)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::accountantLogs, QStringLiteral("/api/accountant/activity-logs"));
    // Uses the same filter rules as the auditor's log, so a change to addLogFilters affects both
    // screens.
    addLogFilters(request, query);
    const ApiResponse response = co_await client->request(std::move(request));
    co_return objectList(response.jsonObject(), "logs");
}

QCoro::Task<Json> ApiService::adjustAccountantWallet(WalletAdjustment adjustment)
{
    const Client client = m_instance;
    const QString id = positiveId(adjustment.userId, "user id");
    // JSON has no form for NaN or infinity, so such an amount is stopped here, before a body is
    // built. Zero and negative amounts pass this test.
    if (!std::isfinite(adjustment.amount))
        throw ApiException(QStringLiteral("The adjustment amount is not a number."));
    Json body = Json::object();
    // The type and the reason go out untrimmed and are not compared with any list here.
    body["type"] = jsonread::ss(adjustment.type);
    body["amount"] = adjustment.amount;
    body["reason"] = jsonread::ss(adjustment.reason);
    ApiRequest request = staffRequest(
        financeRow::adjustWallet, QStringLiteral("/api/accountant/wallets/") + id + QStringLiteral("/adjust"))
                             .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::updateAccountantPayout(qint64 payoutId, QString status)
{
    const Client client = m_instance;
    const QString id = positiveId(payoutId, "payout id");
    Json body = Json::object();
    // The new status is the whole body. It is not checked against known values, so the caller must
    // supply one the server understands.
    body["status"] = jsonread::ss(status);
    ApiRequest request = staffRequest(financeRow::updatePayout, QStringLiteral("/api/accountant/payouts/") + id)
                             .withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::createAccountantCoupon(AccountantCouponDraft coupon)
{
    const Client client = m_instance;
    Json body = Json::object();
    // The code is sent exactly as typed, without trimming or a change of case, and the discount is
    // sent without a range check.
    body["code"] = jsonread::ss(coupon.code);
    body["discount_percent"] = coupon.discountPercent;
    // An unset limit leaves the key out altogether instead of sending null or 0. A limit set to 0
    // is still sent as 0, so the two cases stay distinct in the request.
    if (coupon.maxUses)
        body["max_uses"] = *coupon.maxUses;
    ApiRequest request =
        staffRequest(financeRow::createCoupon, QStringLiteral("/api/accountant/coupons")).withJson(std::move(body));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<void> ApiService::deleteAccountantCoupon(qint64 couponId)
{
    const Client client = m_instance;
    const QString id = positiveId(couponId, "coupon id");
    ApiRequest request = staffRequest(financeRow::deleteCoupon, QStringLiteral("/api/accountant/coupons/") + id);
    // The response is awaited so that a failure reaches the caller as an exception, but its
    // content is dropped: returning normally is the sign of success.
    co_await client->request(std::move(request));
}

QCoro::Task<Json> ApiService::updateAccountantTaxSettings(Json taxSettings)
{
    const Client client = m_instance;
    // Null, arrays and plain values are turned away before a request is built. An empty object
    // passes, and the keys inside are not examined, so the caller decides which settings are sent.
    if (!taxSettings.is_object())
        throw ApiException(QStringLiteral("Tax settings must be a JSON object."));
    ApiRequest request = staffRequest(financeRow::taxSettings, QStringLiteral("/api/accountant/tax-settings"))
                             .withJson(std::move(taxSettings));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<QString> ApiService::exportAccountantCsv(QString period)
{
    const Client client = m_instance;
    ApiRequest request = staffRequest(financeRow::exportCsv, QStringLiteral("/api/accountant/export-csv"));
    request.query.append({QStringLiteral("period"), period});
    // The answer is CSV, not a JSON object, so this takes the plain response instead of going
    // through requestObject.
    const ApiResponse response = co_await client->request(std::move(request));
    // The whole report is returned as one string held in memory; writing it to a file is left to
    // the caller.
    co_return response.text();
}
