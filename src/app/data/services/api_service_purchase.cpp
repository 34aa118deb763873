// Purchase, exam and certificate operations: coupon check, wallet checkout, the hosted card
// payment (start and verify), the course's final exam (load and submit), the user's certificates,
// the public registry and the verification of a certificate by its id.

#include "data/services/api_service_purchase.h"
#include "data/services/api_request.h"

#include "data/models/certificate_verification_result.h"
#include "data/models/course_model.h"
#include "data/models/verified_certificate_model.h"

namespace {

// "coupon_code" (trimmed) when a code is given and not blank.
void addCouponCode(Json &body, const std::optional<QString> &couponCode)
{
    // A missing code becomes an empty string here, so a missing, an empty and a blank code all end
    // the same way: the body gets no "coupon_code" key at all. " SAVE10 " is sent as "SAVE10".
    const QString code = couponCode.value_or(QString()).trimmed();
    if (!code.isEmpty())
        body["coupon_code"] = jsonread::ss(code);
}

// One certificate per element that is an object; "certificates" must be a list.
std::vector<VerifiedCertificateModel> certificatesOf(const Json &body)
{
    // Looked up with find because body is const: operator[] on a const object must not be given a
    // key that is absent.
    const auto list = body.find("certificates");
    if (list == body.end() || !list->is_array())
        return {};
    std::vector<VerifiedCertificateModel> certificates;
    // Room for every element, an upper bound: elements that are not objects are skipped below, so
    // a list of three with one null gives two certificates.
    certificates.reserve(list->size());
    for (const Json &entry : *list) {
        if (entry.is_object())
            certificates.push_back(VerifiedCertificateModel::fromJson(entry));
    }
    return certificates;
}

// The certificates of an answer (none unless 200), read on a worker thread when the answer is long.
QCoro::Task<std::vector<VerifiedCertificateModel>> readCertificates(ApiResponse response)
{
    // A refusal becomes an empty list, not an exception, so callers cannot tell it from a user or
    // a search without certificates. The test has to stay above the next step, which gives the
    // response away.
    if (response.status != 200)
        co_return std::vector<VerifiedCertificateModel>();
    auto reading = readObjectOffThread(std::move(response), &certificatesOf);
    co_return co_await std::move(reading);
}

// A result made without a certificate from the server: verified is false, and the certificate
// field keeps its default. verifyCertificateByCode uses it for ids it does not send and for bodies
// that are not objects.
CertificateVerificationResult fixedResult(QString status, QString message)
{
    CertificateVerificationResult::Fields fields;
    fields.verified = false;
    fields.status = std::move(status);
    fields.message = std::move(message);
    return CertificateVerificationResult(std::move(fields));
}

// The shared result for a check that could not be made. It says nothing about the certificate
// itself, so it must stay distinct from "not_found" and "revoked".
CertificateVerificationResult offlineResult()
{
    return fixedResult(QStringLiteral("offline"),
        QStringLiteral("Unable to reach verification server. Please check your connection and try again."));
}

} // namespace

// Like the other operations here, this takes its argument by value and copies m_instance before
// the first suspension: both then live in the coroutine frame, and the code goes on with the same
// client if m_instance is changed while the request runs.
QCoro::Task<Json> ApiService::validateCoupon(CouponCheck check)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["code"] = jsonread::ss(check.code.trimmed());
    body["course_id"] = idValue(check.courseId);
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/coupons/validate"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::validateCoupon)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Invalid or expired coupon code.")));
    co_return co_await client->requestObject(std::move(request));
}

// Buys a course from the wallet balance. The answer is received and decoded before the caches are
// touched, so an exception from either step leaves them as they were and goes on to the caller.
QCoro::Task<Json> ApiService::checkoutWithWallet(WalletCheckout checkout)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["course_id"] = idValue(checkout.courseId);
    body["payment_method"] = "wallet";
    addCouponCode(body, checkout.couponCode);
    ApiRequest request =
        ApiRequest::post(QStringLiteral("/api/checkout"))
            .withCommonJsonHeaders()
            .withJson(std::move(body))
            .withTimeout(ApiTimeouts::walletCheckout)
            .decodingFirst()
            .requiringSuccessTrue()
            .refusedAs(messageOr([](int code) -> QString {
                // For a 402 this builds "Wallet checkout failed (HTTP 402).".
                return QStringLiteral("Wallet checkout failed (HTTP ") + QString::number(code) + QStringLiteral(").");
            }));
    const ApiResponse response = co_await client->request(std::move(request));
    Json result = response.jsonObject();
    // The catalogue carries per-course state such as isEnrolled, which the interest ranking reads,
    // so a list loaded before the purchase would be out of date. From courseCache only the bought
    // course is dropped; entries of other courses stay.
    clearCachedCatalog();
    client->courseCache.erase(checkout.courseId);
    co_return result;
}

// Only starts the hosted payment, so no cache is dropped here: the course is not bought yet.
// verifyMepsPayment does that once the payment has been confirmed.
QCoro::Task<Json> ApiService::initiateMepsCheckout(CardPaymentStart start)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["course_id"] = idValue(start.courseId);
    addCouponCode(body, start.couponCode);
    // The address goes out exactly as given, without trimming, and an empty one leaves the key out
    // of the body.
    if (!start.returnUrl.isEmpty())
        body["return_url"] = jsonread::ss(start.returnUrl);
    // Unlike the other requests in these purchase operations, this one also names 201 and 202 as
    // accepted statuses, so a session that was created or is still being prepared does not count
    // as a refusal.
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/payments/meps/initiate"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::mepsInitiate)
                             .accepting(200, 201, 202)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Failed to initiate MEPS checkout session.")));
    co_return co_await client->requestObject(std::move(request));
}

// Second step of the card payment, after initiateMepsCheckout. An exception from the request or
// from decoding passes to the caller before any cache is dropped.
QCoro::Task<Json> ApiService::verifyMepsPayment(CardPaymentCheck check)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["course_id"] = idValue(check.courseId);
    body["order_id"] = jsonread::ss(check.orderId);
    // The key is present only when the flag is true. A normal payment sends no "simulate_success"
    // at all, rather than false.
    if (check.simulateSuccess)
        body["simulate_success"] = true;
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/payments/meps/verify"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::mepsVerify)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("MEPS payment verification failed.")));
    const ApiResponse response = co_await client->request(std::move(request));
    Json result = response.jsonObject();
    // The same refresh as after a wallet checkout: the next read of the catalogue or of this
    // course has to show the new enrolment.
    clearCachedCatalog();
    client->courseCache.erase(check.courseId);
    co_return result;
}

// Loads the final exam, and failures of the request or of reading the answer do not reach the
// caller. There are three outcomes: a blank exam for an empty course id, the server's exam, or a
// stand-by exam built from the course id.
QCoro::Task<ExamModel> ApiService::getCourseExam(QString courseId)
{
    const Client client = m_instance;
    // No request is made, and the result has default fields only, without the "exam_" id of the
    // stand-by exam.
    if (courseId.isEmpty())
        co_return ExamModel(ExamModel::Fields{});
    try {
        ApiRequest request =
            ApiRequest::get(QStringLiteral("/api/courses/") + pathSegment(courseId) + QStringLiteral("/exam"))
                .withCommonHeaders()
                .withTimeout(ApiTimeouts::courseExam);
        const ApiResponse response = co_await client->send(std::move(request));
        // Any other status, and a 200 whose "exam" is missing, null or not an object, falls out of
        // the try block to the stand-by exam, just as an exception does.
        if (response.status == 200) {
            const Json body = response.jsonObject();
            const auto exam = body.find("exam");
            if (exam != body.end() && exam->is_object())
                co_return ExamModel::fromJson(*exam);
        }
    } catch (...) {
        // Any failure: the stand-by exam below.
    }
    // For course id "42" the stand-by has the id "exam_42", the course id "42" and a fixed title.
    // Its other fields keep their defaults.
    ExamModel::Fields standBy;
    standBy.id = QStringLiteral("exam_") + courseId;
    standBy.courseId = courseId;
    standBy.title = QStringLiteral("Official Studio Certification Exam");
    co_return ExamModel(std::move(standBy));
}

QCoro::Task<Json> ApiService::submitCourseExam(ExamSubmission submission)
{
    const Client client = m_instance;
    // Checked before the body is built, because the id becomes part of the request path.
    requireId(submission.courseId, "course id");
    // Starting from an object matters when nothing was answered: "answers" is then sent as {} and
    // not as null. JSON keys are strings, so each question id becomes a key with the chosen option
    // as its value.
    Json answerObject = Json::object();
    for (const auto &[questionId, option] : submission.answers)
        answerObject[jsonread::ss(questionId)] = option;
    Json body = Json::object();
    body["answers"] = std::move(answerObject);
    // A name of blanks only counts as not given, and the key is left out.
    const QString university = submission.university.trimmed();
    if (!university.isEmpty())
        body["university"] = jsonread::ss(university);
    ApiRequest request =
        ApiRequest::post(
            QStringLiteral("/api/courses/") + pathSegment(submission.courseId) + QStringLiteral("/exam-submit"))
            .withCommonJsonHeaders()
            .withJson(std::move(body))
            .withTimeout(ApiTimeouts::examSubmit)
            .decodingFirst()
            .requiringSuccessTrue()
            .refusedAs(messageOr([](int code) -> QString {
                return QStringLiteral("Failed to submit exam (HTTP ") + QString::number(code) + QStringLiteral(").");
            }));
    co_return co_await client->requestObject(std::move(request));
}

// The certificates of the signed-in user. An empty list stands for no token, a refusal, a failed
// request and an account without certificates alike; callers cannot tell these apart.
QCoro::Task<std::vector<VerifiedCertificateModel>> ApiService::getMyCertificates()
{
    const Client client = m_instance;
    const QString path = QStringLiteral("/api/user/certificates");
    // A user's empty token stays empty here (see the token table): nothing to ask for.
    const QString token = client->tokenFor("GET", path);
    if (token.isEmpty())
        co_return std::vector<VerifiedCertificateModel>{};
    try {
        // The header is built from the token tested above, so the value that was checked is the
        // value that is sent, even if the session changes in between.
        ApiRequest request = ApiRequest::get(path)
                                 .withHeader("Accept", "application/json")
                                 .withHeader("Authorization", "Bearer " + token.toUtf8())
                                 .withTimeout(ApiTimeouts::myCertificates);
        // send hands back the answer whatever its status; readCertificates then turns everything
        // but 200 into an empty list.
        ApiResponse response = co_await client->send(std::move(request));
        auto reading = readCertificates(std::move(response));
        // The await has to be inside the try block: an error while the body is read on the worker
        // thread surfaces here and becomes an empty list too.
        co_return co_await std::move(reading);
    } catch (...) {
        co_return std::vector<VerifiedCertificateModel>{};
    }
}

// The public list, optionally filtered. As in getMyCertificates, a failure gives an empty list and
// not an exception.
QCoro::Task<std::vector<VerifiedCertificateModel>> ApiService::getPublicCertificateRegistry(QString search)
{
    const Client client = m_instance;
    ApiRequest request = ApiRequest::get(QStringLiteral("/api/certificates"))
                             .withHeader("Accept", "application/json")
                             .withTimeout(ApiTimeouts::certificateRegistry);
    const QString query = search.trimmed();
    // A blank search sends no "search" parameter at all, so the request is the plain unfiltered
    // one.
    if (!query.isEmpty())
        request = std::move(request).withQuery(QStringLiteral("search"), query);
    try {
        ApiResponse response = co_await client->send(std::move(request));
        auto reading = readCertificates(std::move(response));
        co_return co_await std::move(reading);
    } catch (...) {
        co_return std::vector<VerifiedCertificateModel>{};
    }
}

// Turns the outcome of a check into a result with a status and a message, so that callers need no
// handler for request or decoding errors. Ids that cannot name a certificate are answered at once,
// without a request.
QCoro::Task<CertificateVerificationResult> ApiService::verifyCertificateByCode(QString certificateId)
{
    const Client client = m_instance;
    const QString code = certificateId.trimmed();
    if (code.isEmpty())
        co_return fixedResult(QStringLiteral("not_found"), QStringLiteral("Please enter a Certificate ID to verify."));
    // "." and ".." cannot travel as a path segment (the URL layer would climb); no certificate
    // has such an id.
    if (code == QLatin1String(".") || code == QLatin1String(".."))
        co_return fixedResult(
            QStringLiteral("not_found"), QStringLiteral("No matching credential found in the RO Roded Registry."));
    try {
        ApiRequest request = ApiRequest::get(QStringLiteral("/api/certificates/verify/") + pathSegment(code))
                                 .withHeader("Accept", "application/json")
                                 .withTimeout(ApiTimeouts::certificateVerify);
        // The status is not tested before decoding, because a refusal can carry a JSON body with
        // its own "status" and "message", which are used below.
        const ApiResponse response = co_await client->send(std::move(request));
        const Json body = response.json(); // not JSON: no answer, the offline result
        // Valid JSON that is not an object, such as [] or null, reads as "not_found". A body that
        // is not JSON at all throws above and ends as "offline".
        if (!body.is_object())
            co_return fixedResult(
                QStringLiteral("not_found"), QStringLiteral("No matching credential found in the RO Roded Registry."));

        CertificateVerificationResult::Fields fields;
        // Optional: when it is missing or not an object, the certificate field keeps its default
        // and the rest of the answer is still used.
        const auto certificate = body.find("certificate");
        if (certificate != body.end() && certificate->is_object())
            fields.certificate = VerifiedCertificateModel::fromJson(*certificate);
        // Missing or null counts as not verified. A value of another type, such as 1 or "true", is
        // not converted: the whole answer is treated as a check that could not be made.
        const auto verified = body.find("verified");
        if (verified == body.end() || verified->is_null())
            fields.verified = false;
        else if (verified->is_boolean())
            fields.verified = verified->get<bool>();
        else
            co_return offlineResult();
        // Points into body, which therefore has to stay alive and unchanged until the text has
        // been taken.
        const Json *statusValue = jsonread::pick(body, "status");
        // An answer without "status" names the certificate's state only when it is a success
        // (revoked) or a 404 (not found). Any other refusal (401, 403, 429, 5xx, ...) says nothing
        // about the certificate: it is a check that could not be made, never "revoked".
        const bool success = response.status >= 200 && response.status < 300;
        // A 503 with {"message": "busy"} stops here as "offline", while a 404 with the same body
        // goes on and becomes "not_found".
        if (!statusValue && !success && response.status != 404)
            co_return offlineResult();
        // A status given by the server wins over the HTTP code: a 403 with "status": "expired" is
        // reported as "expired".
        if (statusValue)
            fields.status = jsonread::textForm(*statusValue);
        else
            fields.status = response.status == 404 ? QStringLiteral("not_found") : QStringLiteral("revoked");
        const Json *message = jsonread::pick(body, "message");
        fields.message = message ? jsonread::textForm(*message) : QStringLiteral("Verification check completed.");
        co_return CertificateVerificationResult(std::move(fields));
    } catch (...) {
        // Reached on a time-out, a lost connection, a body that is not JSON, or an error while the
        // certificate's fields are read.
        co_return offlineResult();
    }
}
