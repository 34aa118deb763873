// Auditor and accountant operations: the review queue, course inspection and decisions,
// certificates and activity log; the finance summary, ledger, payouts, wallets, coupons, taxes,
// change log and CSV export. Every request carries the page's token (else the session token).

#include "data/services/api_service.h"

#include "data/services/api_service_staff.h"

#include <cmath>

using namespace staffops;

namespace {

namespace row {
constexpr std::chrono::milliseconds limit = ApiTimeouts::auditorAccountant;

constexpr StaffOp auditorCourses{.method = "GET", .timeout = limit, .failure = "Failed to load auditor review queue."};
constexpr StaffOp auditorCourseDetail{
    .method = "GET", .timeout = limit, .failure = "Failed to load course details for audit."};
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
constexpr StaffOp deleteCoupon{.method = "DELETE", .timeout = limit, .failure = "Failed to delete promo coupon."};
constexpr StaffOp taxSettings{
    .method = "PUT", .timeout = limit, .failure = "Failed to save tax settings.", .json = true};
constexpr StaffOp exportCsv{
    .method = "GET", .timeout = ApiTimeouts::accountantCsvExport, .failure = "Failed to export financial CSV report."};
} // namespace row

ApiRequest staff(const StaffOp &op, QString path, const std::optional<QString> &token)
{
    return staffRequest(op, std::move(path), ApiService::_headers(op.json, token));
}

// The activity-log filters: "action" unless it is empty after trimming or exactly "all", then
// "search".
void addLogFilters(ApiRequest &request, const QString &action, const QString &search)
{
    if (action != QLatin1String("all"))
        addTrimmed(request, QStringLiteral("action"), action);
    addTrimmed(request, QStringLiteral("search"), search);
}

Json reviewBody(const QString &notes)
{
    Json body = Json::object();
    body["review_notes"] = jsonread::ss(notes);
    return body;
}

} // namespace

// ----- Auditor ---------------------------------------------------------------------------------

QCoro::Task<Json> ApiService::getAuditorCourses(AuditorCourseQuery query, std::optional<QString> token)
{
    ApiRequest request = staff(row::auditorCourses, QStringLiteral("/api/auditor/courses"), token);
    request.query.append({QStringLiteral("status"), query.status});
    addTrimmed(request, QStringLiteral("search"), query.search);
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::getAuditorCourseDetail(qint64 courseId, std::optional<QString> token)
{
    const QString id = positiveId(courseId, "course id");
    ApiRequest request = staff(row::auditorCourseDetail, QStringLiteral("/api/auditor/courses/") + id, token);
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::approveAuditorCourse(qint64 courseId, QString reviewNotes, std::optional<QString> token)
{
    const QString id = positiveId(courseId, "course id");
    ApiRequest request =
        staff(row::approveCourse, QStringLiteral("/api/auditor/courses/") + id + QStringLiteral("/approve"), token)
            .withJson(reviewBody(reviewNotes));
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::declineAuditorCourse(qint64 courseId, QString reviewNotes, std::optional<QString> token)
{
    const QString id = positiveId(courseId, "course id");
    ApiRequest request =
        staff(row::declineCourse, QStringLiteral("/api/auditor/courses/") + id + QStringLiteral("/decline"), token)
            .withJson(reviewBody(reviewNotes));
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<std::vector<Json>> ApiService::getAuditorActivityLogs(
    QString action, QString search, std::optional<QString> token)
{
    ApiRequest request = staff(row::auditorLogs, QStringLiteral("/api/auditor/activity-logs"), token);
    addLogFilters(request, action, search);
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "logs");
}

QCoro::Task<std::vector<Json>> ApiService::getAuditorCertificates(QString search, std::optional<QString> token)
{
    ApiRequest request = staff(row::auditorCertificates, QStringLiteral("/api/auditor/certificates"), token);
    addTrimmed(request, QStringLiteral("q"), search);
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "certificates");
}

// ----- Accountant ------------------------------------------------------------------------------

QCoro::Task<Json> ApiService::getAccountantSummary(QString period, std::optional<QString> token)
{
    ApiRequest request = staff(row::summary, QStringLiteral("/api/accountant/summary"), token);
    request.query.append({QStringLiteral("period"), period});
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantLedger(
    QString period, QString search, std::optional<QString> token)
{
    ApiRequest request = staff(row::ledger, QStringLiteral("/api/accountant/ledger"), token);
    request.query.append({QStringLiteral("period"), period});
    addTrimmed(request, QStringLiteral("search"), search);
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "entries");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantPayouts(std::optional<QString> token)
{
    ApiRequest request = staff(row::payouts, QStringLiteral("/api/accountant/payouts"), token);
    request.query.append({QStringLiteral("status"), QStringLiteral("all")});
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "data");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantWallets(QString search, std::optional<QString> token)
{
    ApiRequest request = staff(row::wallets, QStringLiteral("/api/accountant/wallets"), token);
    addTrimmed(request, QStringLiteral("search"), search);
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "wallets");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantCoupons(std::optional<QString> token)
{
    ApiRequest request = staff(row::coupons, QStringLiteral("/api/accountant/coupons"), token);
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "data");
}

QCoro::Task<std::vector<Json>> ApiService::getAccountantActivityLogs(
    QString action, QString search, std::optional<QString> token)
{
    ApiRequest request = staff(row::accountantLogs, QStringLiteral("/api/accountant/activity-logs"), token);
    addLogFilters(request, action, search);
    const ApiResponse response = co_await _request(std::move(request));
    co_return objectList(response.jsonObject(), "logs");
}

QCoro::Task<Json> ApiService::adjustAccountantWallet(
    qint64 userId, QString type, double amount, QString reason, std::optional<QString> token)
{
    const QString id = positiveId(userId, "user id");
    if (!std::isfinite(amount))
        throw ApiException(QStringLiteral("The adjustment amount is not a number."));
    Json body = Json::object();
    body["type"] = jsonread::ss(type);
    body["amount"] = amount;
    body["reason"] = jsonread::ss(reason);
    ApiRequest request =
        staff(row::adjustWallet, QStringLiteral("/api/accountant/wallets/") + id + QStringLiteral("/adjust"), token)
            .withJson(std::move(body));
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::updateAccountantPayout(qint64 payoutId, QString status, std::optional<QString> token)
{
    const QString id = positiveId(payoutId, "payout id");
    Json body = Json::object();
    body["status"] = jsonread::ss(status);
    ApiRequest request =
        staff(row::updatePayout, QStringLiteral("/api/accountant/payouts/") + id, token).withJson(std::move(body));
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::createAccountantCoupon(
    QString code, qint64 discountPercent, std::optional<qint64> maxUses, std::optional<QString> token)
{
    Json body = Json::object();
    body["code"] = jsonread::ss(code);
    body["discount_percent"] = discountPercent;
    if (maxUses)
        body["max_uses"] = *maxUses;
    ApiRequest request =
        staff(row::createCoupon, QStringLiteral("/api/accountant/coupons"), token).withJson(std::move(body));
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<void> ApiService::deleteAccountantCoupon(qint64 couponId, std::optional<QString> token)
{
    const QString id = positiveId(couponId, "coupon id");
    ApiRequest request = staff(row::deleteCoupon, QStringLiteral("/api/accountant/coupons/") + id, token);
    co_await _request(std::move(request));
}

QCoro::Task<Json> ApiService::updateAccountantTaxSettings(Json taxSettings, std::optional<QString> token)
{
    if (!taxSettings.is_object())
        throw ApiException(QStringLiteral("Tax settings must be a JSON object."));
    ApiRequest request =
        staff(row::taxSettings, QStringLiteral("/api/accountant/tax-settings"), token).withJson(std::move(taxSettings));
    co_return co_await _requestObject(std::move(request));
}

QCoro::Task<QString> ApiService::exportAccountantCsv(QString period, std::optional<QString> token)
{
    ApiRequest request = staff(row::exportCsv, QStringLiteral("/api/accountant/export-csv"), token);
    request.query.append({QStringLiteral("period"), period});
    const ApiResponse response = co_await _request(std::move(request));
    co_return response.text();
}
