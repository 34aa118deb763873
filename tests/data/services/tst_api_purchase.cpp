// Purchase, exam and certificate operations against the fake academy server: request shapes,
// token rules, accepted statuses, refusal texts, cache clearing and the never-failing fallbacks.

#include "data/models/course_model.h"
#include "data/services/api_operation_fixture.h"
#include "data/services/api_request.h"
#include "data/services/api_service_purchase.h"
#include "support/test_main.h"

#include <QTest>

using namespace testsupport;
using optest::Call;
using optest::outcome;
using optest::run;

namespace {

// Gives the test access to the per-instance course cache.
class InspectableApi : public ApiService {
public:
    // Returns the map by reference, so paymentClearsCaches can plant entries before a payment and
    // afterwards look at the very map the service works on. A copy would make both the seeding and
    // the check meaningless.
    std::map<QString, std::shared_ptr<const CourseModel>> &courseCache() { return m_instance->courseCache; }
};

// An answer that every purchase operation accepts.
Json acceptingBody()
{
    // Holds the keys of several operations side by side: success for the POST operations, exam for
    // the exam read, certificates for the two lists, verified and status for the verification.
    // requestShape serves it for its rows, so a row does not fail merely because its operation
    // disliked the answer. A new operation in that table needs its own accepting key added here.
    return Json{{"success", true}, {"checkout_url", "https://pay.example/x"},
        {"exam", Json{{"title", "Final"}, {"questions", Json::array()}}}, {"certificates", Json::array()},
        {"verified", true}, {"status", "valid"}};
}

// Title of the exam that getCourseExam hands out when it has no usable answer. The tests tell that
// exam from a decoded one by this text, so no reply used in them may carry the same title.
const QString kStandByTitle = QStringLiteral("Official Studio Certification Exam");

} // namespace

// Qt Test pairs a slot named x_data with the slot x and runs x once per row. Renaming one of the
// two without the other silently cuts the test off from its rows.
class ApiPurchaseTest : public QObject {
    Q_OBJECT

    optest::Fixture fx;

private slots:
    // Qt Test calls this before each test function and again before each data row. The tests that
    // expect an empty request list depend on that fresh start.
    void init() { fx.start(); }
    // Runs after each row, also when a QCOMPARE has ended it early. Test bodies that set a session
    // token, scale the time limits or close the server do not undo it themselves, so they leave
    // that to the fixture.
    void cleanup() { fx.stop(); }

    // ----- Request shapes and token rules -----------------------------------------------------

    void requestShape_data()
    {
        // Columns must exist before the first newRow. The values then follow in a fixed order:
        // call, method, route pattern, path as sent, body, names of the client's headers,
        // Authorization value. Most are byte arrays, so two swapped values would still compile.
        optest::requestShapeColumns();

        // Expected header names in lower case, joined by commas. The order is part of the text, as
        // in the list that noTokenNoAuthorization compares.
        const QByteArray common = "accept,content-type,authorization,x-active-workspace-mode";
        // A read has no body and therefore announces no content type.
        const QByteArray commonGet = "accept,authorization,x-active-workspace-mode";

        // Two conversions meet here: the code loses its outer blanks, "  SAVE10 " becoming
        // "SAVE10", and the course id "42" goes out as the JSON number 42. The service passed in
        // has no page user, so the session token is used.
        QTest::newRow("coupon, numeric course id, session token") << Call([](ApiService &a) {
            return run(a.validateCoupon({.code = QStringLiteral("  SAVE10 "), .courseId = QStringLiteral("42")}));
        }) << QByteArray("POST") << QStringLiteral("/api/coupons/validate")
                                                                  << QByteArray("/api/coupons/validate")
                                                                  << QByteArray(R"({"code":"SAVE10","course_id":42})")
                                                                  << common << QByteArray("Bearer session-tok");
        // An id that is not a whole number stays a JSON string, so the type of course_id in the
        // body depends on its content.
        QTest::newRow("coupon, text course id")
            << Call([](ApiService &a) {
                   return run(a.validateCoupon({.code = QStringLiteral("A"), .courseId = QStringLiteral("web-101")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/coupons/validate") << QByteArray("/api/coupons/validate")
            << QByteArray(R"({"code":"A","course_id":"web-101"})") << common << QByteArray("Bearer session-tok");
        // The id has twenty digits, while the largest signed 64-bit value, 9223372036854775807,
        // has nineteen. Kept as text it reaches the server with its digits intact, where a number
        // would overflow or be rounded. The exact boundary is covered by the idValue rows.
        QTest::newRow("coupon, id beyond 64 bits stays text")
            << Call([](ApiService &a) {
                   return run(a.validateCoupon(
                       {.code = QStringLiteral("A"), .courseId = QStringLiteral("99999999999999999999")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/coupons/validate") << QByteArray("/api/coupons/validate")
            << QByteArray(R"({"code":"A","course_id":"99999999999999999999"})") << common
            << QByteArray("Bearer session-tok");
        // The row ignores the service it is given and builds one with a page user, because only
        // then is there a second token. The expected "page-tok" shows that the user's token goes
        // before the session token.
        QTest::newRow("wallet checkout with coupon and page token")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser());
                   return run(
                       a.checkoutWithWallet({.courseId = QStringLiteral("42"), .couponCode = QStringLiteral(" C1 ")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/checkout") << QByteArray("/api/checkout")
            << QByteArray(R"({"course_id":42,"payment_method":"wallet","coupon_code":"C1"})") << common
            << QByteArray("Bearer page-tok");
        // A user whose token is empty is treated here like no user, and the session token steps
        // in. getMyCertificates follows the opposite rule, see
        // ownCertificatesWithoutTokenSendNothing. A coupon of three blanks is empty once trimmed,
        // and its key is then left out instead of being sent as an empty string.
        QTest::newRow("wallet checkout, blank coupon, user's empty token falls back")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser(QString()));
                   return run(
                       a.checkoutWithWallet({.courseId = QStringLiteral("abc"), .couponCode = QStringLiteral("   ")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/checkout") << QByteArray("/api/checkout")
            << QByteArray(R"({"course_id":"abc","payment_method":"wallet"})") << common
            << QByteArray("Bearer session-tok");
        // The coupon is trimmed, " X " becoming "X", and the return address is passed on under
        // return_url.
        QTest::newRow("card payment start, every field")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser());
                   return run(a.initiateMepsCheckout({.courseId = QStringLiteral("7"),
                       .couponCode = QStringLiteral(" X "),
                       .returnUrl = QStringLiteral("https://academy/return")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/payments/meps/initiate")
            << QByteArray("/api/payments/meps/initiate")
            << QByteArray("{\"course_id\":7,\"coupon_code\":\"X\",\"return_url\":\"https://academy/return\"}") << common
            << QByteArray("Bearer page-tok");
        // Fields the caller leaves unset do not appear in the body at all, neither as null nor as
        // empty text.
        QTest::newRow("card payment start, no coupon, no return address")
            << Call([](ApiService &a) { return run(a.initiateMepsCheckout({.courseId = QStringLiteral("7")})); })
            << QByteArray("POST") << QStringLiteral("/api/payments/meps/initiate")
            << QByteArray("/api/payments/meps/initiate") << QByteArray(R"({"course_id":7})") << common
            << QByteArray("Bearer session-tok");
        // simulate_success is written because the caller asked for it. The next row shows that the
        // key is absent otherwise, not sent as false.
        QTest::newRow("card payment verify, simulated")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser());
                   return run(a.verifyMepsPayment(
                       {.courseId = QStringLiteral("7"), .orderId = QStringLiteral("ord-1"), .simulateSuccess = true}));
               })
            << QByteArray("POST") << QStringLiteral("/api/payments/meps/verify")
            << QByteArray("/api/payments/meps/verify")
            << QByteArray(R"({"course_id":7,"order_id":"ord-1","simulate_success":true})") << common
            << QByteArray("Bearer page-tok");
        // The order id "55" consists of digits and still goes out as text, unlike a course id,
        // which would become a number. Sending both through the same conversion would break this
        // row.
        QTest::newRow("card payment verify, not simulated") << Call([](ApiService &a) {
            return run(a.verifyMepsPayment({.courseId = QStringLiteral("c-7"), .orderId = QStringLiteral("55")}));
        }) << QByteArray("POST") << QStringLiteral("/api/payments/meps/verify")
                                                            << QByteArray("/api/payments/meps/verify")
                                                            << QByteArray(R"({"course_id":"c-7","order_id":"55"})")
                                                            << common << QByteArray("Bearer session-tok");
        // The slash in "c/1 x" becomes %2F and the blank %20. Without that encoding the id would
        // split into two path segments and the request would reach another route than
        // /api/courses/{id}/exam.
        QTest::newRow("exam read, id as one segment") << Call([](ApiService &) {
            ApiService a(optest::pageUser());
            return run(a.getCourseExam(QStringLiteral("c/1 x")));
        }) << QByteArray("GET") << QStringLiteral("/api/courses/{id}/exam")
                                                      << QByteArray("/api/courses/c%2F1%20x/exam") << QByteArray()
                                                      << commonGet << QByteArray("Bearer page-tok");
        // The answers are given as q2, q1 and expected as q1, q2, so the body follows the order of
        // the keys and not the order in which the caller filled them in. The university is trimmed
        // like a coupon code.
        QTest::newRow("exam submit with university")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser());
                   return run(a.submitCourseExam({.courseId = QStringLiteral("5"),
                       .answers = {{QStringLiteral("q2"), 1}, {QStringLiteral("q1"), 0}},
                       .university = QStringLiteral("  North College ")}));
               })
            << QByteArray("POST") << QStringLiteral("/api/courses/{id}/exam-submit")
            << QByteArray("/api/courses/5/exam-submit")
            << QByteArray(R"({"answers":{"q1":0,"q2":1},"university":"North College"})") << common
            << QByteArray("Bearer page-tok");
        // The two empty inputs differ: a blank university drops its key, while an empty set of
        // answers is still sent as an empty object.
        QTest::newRow("exam submit, blank university") << Call([](ApiService &a) {
            return run(a.submitCourseExam(
                {.courseId = QStringLiteral("5"), .answers = {}, .university = QStringLiteral("  ")}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/{id}/exam-submit")
                                                       << QByteArray("/api/courses/5/exam-submit")
                                                       << QByteArray(R"({"answers":{}})") << common
                                                       << QByteArray("Bearer session-tok");
        // This read leaves out the workspace mode header that the exam read sends, although both
        // carry the user's token.
        QTest::newRow("own certificates, own headers")
            << Call([](ApiService &) {
                   ApiService a(optest::pageUser());
                   return run(a.getMyCertificates());
               })
            << QByteArray("GET") << QStringLiteral("/api/user/certificates") << QByteArray("/api/user/certificates")
            << QByteArray() << QByteArray("accept,authorization") << QByteArray("Bearer page-tok");
        // With no page user at all the session token is used. That is a different case from a page
        // user with an empty token, for whom this operation sends nothing.
        QTest::newRow("own certificates, session token")
            << Call([](ApiService &a) { return run(a.getMyCertificates()); }) << QByteArray("GET")
            << QStringLiteral("/api/user/certificates") << QByteArray("/api/user/certificates") << QByteArray()
            << QByteArray("accept,authorization") << QByteArray("Bearer session-tok");
        // The registry is public, so no Authorization header is expected, even though other rows
        // of this table get the session token under the same conditions. In the search text the
        // ampersand becomes %26; left as it is, it would end the value and start a second query
        // parameter.
        QTest::newRow("registry with search")
            << Call([](ApiService &a) { return run(a.getPublicCertificateRegistry(QStringLiteral("  jane & co "))); })
            << QByteArray("GET") << QStringLiteral("/api/certificates")
            << QByteArray("/api/certificates?search=jane%20%26%20co") << QByteArray() << QByteArray("accept")
            << QByteArray();
        // The blank search is trimmed to nothing, and then the whole query is dropped, so the path
        // has no "?search=" with an empty value.
        QTest::newRow("registry, blank search sends no query")
            << Call([](ApiService &a) { return run(a.getPublicCertificateRegistry(QStringLiteral("   "))); })
            << QByteArray("GET") << QStringLiteral("/api/certificates") << QByteArray("/api/certificates")
            << QByteArray() << QByteArray("accept") << QByteArray();
        // Trimming comes before encoding, otherwise the outer blanks would turn into %20 and
        // become part of the code. The inner blank belongs to the code and stays. An unencoded "?"
        // or "#" would cut the path short and begin a query or a fragment.
        QTest::newRow("verify, code trimmed and encoded as one segment")
            << Call([](ApiService &a) { return run(a.verifyCertificateByCode(QStringLiteral("  VQ/12 ab?x#y "))); })
            << QByteArray("GET") << QStringLiteral("/api/certificates/verify/{code}")
            << QByteArray("/api/certificates/verify/VQ%2F12%20ab%3Fx%23y") << QByteArray() << QByteArray("accept")
            << QByteArray();
    }

    void requestShape()
    {
        // The role is given with blanks and a capital letter, "  Student ", while the header
        // checked further down must read "student". Trimming and lower-casing are thus covered by
        // the rows that send the header.
        optest::checkRequestShape(fx, QStringLiteral("  Student "), acceptingBody());
        // A failed QCOMPARE inside the helper only returns from the helper. Without this stop the
        // code below would go on to ask for the last request, which may not exist after a failure.
        if (QTest::currentTestFailed())
            return;
        // Not every row sends these two headers: the public reads have neither. Their presence is
        // already part of the expected header list, so only the values are checked here, and only
        // where the header exists.
        const RecordedRequest &r = fx.server->last();
        if (r.hasHeader("X-Active-Workspace-Mode"))
            QCOMPARE(r.header("X-Active-Workspace-Mode"), QByteArray("student"));
        // The value is compared as a whole, so a charset suffix would fail.
        if (r.hasHeader("Content-Type"))
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    }

    void noTokenNoAuthorization()
    {
        // This test sets neither a session token nor a page user, so it depends on the fixture
        // starting without a token.
        fx.server->on("POST", "/api/coupons/validate").reply(200, acceptingBody());
        ApiService api;
        QCOMPARE(outcome(run(api.validateCoupon({.code = QStringLiteral("A"), .courseId = QStringLiteral("1")}))),
            QStringLiteral("ok"));
        // Authorization is missing altogether, not sent with an empty value, and the workspace
        // mode header is absent as well. The call itself still succeeds, since the coupon check
        // does not demand a token.
        QCOMPARE(optest::clientHeaders(fx.server->last()).join(','), QByteArray("accept,content-type"));
    }

    // ----- Accepted statuses and refusal texts ------------------------------------------------

    void statusesAndRefusals_data()
    {
        // A row lists call, method, path, reply status, reply body and the expected outcome text.
        // That text is "ok", "Exception: " followed by the refusal message, "json-syntax" for a
        // body that cannot be parsed, or "json-shape" for valid JSON of the wrong kind.
        optest::statusColumns();

        // The calls use the smallest arguments that go through, so a row differs from its
        // neighbours by the server's answer alone.
        const Call coupon = [](ApiService &a) {
            return run(a.validateCoupon({.code = QStringLiteral("C"), .courseId = QStringLiteral("1")}));
        };
        const Call wallet = [](ApiService &a) { return run(a.checkoutWithWallet({.courseId = QStringLiteral("1")})); };
        const Call start = [](ApiService &a) { return run(a.initiateMepsCheckout({.courseId = QStringLiteral("1")})); };
        const Call verify = [](ApiService &a) {
            return run(a.verifyMepsPayment({.courseId = QStringLiteral("1"), .orderId = QStringLiteral("o")}));
        };
        const Call submit = [](ApiService &a) {
            return run(a.submitCourseExam({.courseId = QStringLiteral("1"), .answers = {}}));
        };
        const QString couponPath = QStringLiteral("/api/coupons/validate");
        const QString walletPath = QStringLiteral("/api/checkout");
        const QString startPath = QStringLiteral("/api/payments/meps/initiate");
        const QString verifyPath = QStringLiteral("/api/payments/meps/verify");
        // The id in this path has to match the course id "1" in the submit call above, otherwise
        // the request would miss the route.
        const QString submitPath = QStringLiteral("/api/courses/1/exam-submit");

        QTest::newRow("coupon accepted") << coupon << QByteArray("POST") << couponPath << 200
                                         << QByteArray(R"({"success":true,"discount_amount":5})")
                                         << QStringLiteral("ok");
        // Status 200 alone is not enough: success must be true as well. When it is not, the
        // server's own message becomes the refusal text.
        QTest::newRow("coupon success false with message")
            << coupon << QByteArray("POST") << couponPath << 200
            << QByteArray(R"({"success":false,"message":"Coupon expired"})")
            << QStringLiteral("Exception: Coupon expired");
        // Without a message the operation falls back to its fixed text.
        QTest::newRow("coupon success false, no message")
            << coupon << QByteArray("POST") << couponPath << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Exception: Invalid or expired coupon code.");
        // Only the JSON value true counts. The string "true" is a refusal, so loosening the check
        // to any non-empty value would break this row.
        QTest::newRow("coupon success as text does not count")
            << coupon << QByteArray("POST") << couponPath << 200 << QByteArray(R"({"success":"true"})")
            << QStringLiteral("Exception: Invalid or expired coupon code.");
        // The entry for code holds an empty list and is passed over; the first text found comes
        // from course_id. Taking the first entry blindly would read from an empty list.
        QTest::newRow("coupon 422 with errors list")
            << coupon << QByteArray("POST") << couponPath << 422
            << QByteArray(R"({"errors":{"code":[],"course_id":["Unknown course"]}})")
            << QStringLiteral("Exception: Unknown course");
        // The coupon check accepts 200 only, even though the body says success. Accepted statuses
        // differ by operation, as the card start rows show.
        QTest::newRow("coupon 201 is refused")
            << coupon << QByteArray("POST") << couponPath << 201 << QByteArray(R"({"success":true})")
            << QStringLiteral("Exception: Invalid or expired coupon code.");
        // This fallback text carries the status, so a 402 and a 500 can be told apart by the user.
        // The coupon and card texts do not.
        QTest::newRow("wallet refused with status in fallback")
            << wallet << QByteArray("POST") << walletPath << 402 << QByteArray("{}")
            << QStringLiteral("Exception: Wallet checkout failed (HTTP 402).");
        // The number in the text is the status actually received, even where it is from the 2xx
        // range.
        QTest::newRow("wallet 201 is refused")
            << wallet << QByteArray("POST") << walletPath << 201 << QByteArray(R"({"success":true})")
            << QStringLiteral("Exception: Wallet checkout failed (HTTP 201).");
        // An unreadable body is reported as a parse error even though the status is a refusal. The
        // body is therefore decoded before a refusal text is built.
        QTest::newRow("wallet refusal that is not JSON: body error")
            << wallet << QByteArray("POST") << walletPath << 500 << QByteArray("<html>oops</html>")
            << QStringLiteral("json-syntax");
        // The list is valid JSON, so parsing succeeds; it is refused because an object is needed.
        // That gives an error kind of its own next to json-syntax.
        QTest::newRow("wallet success that is a list: body error")
            << wallet << QByteArray("POST") << walletPath << 200 << QByteArray("[1]") << QStringLiteral("json-shape");
        // Starting a card payment also accepts 201 and 202. The body needs success only, as the
        // next row without a checkout_url shows.
        QTest::newRow("card start 202 accepted")
            << start << QByteArray("POST") << startPath << 202 << QByteArray(R"({"success":true,"checkout_url":"u"})")
            << QStringLiteral("ok");
        QTest::newRow("card start 201 accepted") << start << QByteArray("POST") << startPath << 201
                                                 << QByteArray(R"({"success":true})") << QStringLiteral("ok");
        // A wider set of statuses does not relax the rule about success.
        QTest::newRow("card start 201 success false")
            << start << QByteArray("POST") << startPath << 201 << QByteArray(R"({"success":false})")
            << QStringLiteral("Exception: Failed to initiate MEPS checkout session.");
        // The first status past the accepted ones. A general 2xx check would let this through.
        QTest::newRow("card start 203 refused")
            << start << QByteArray("POST") << startPath << 203 << QByteArray(R"({"success":true})")
            << QStringLiteral("Exception: Failed to initiate MEPS checkout session.");
        // An empty message counts as missing, so the search goes on to error. Stopping at the
        // first key present would show the user a blank text.
        QTest::newRow("card verify error text")
            << verify << QByteArray("POST") << verifyPath << 500
            << QByteArray(R"({"message":"","error":"Gateway down"})") << QStringLiteral("Exception: Gateway down");
        // The message 7 is not text and is ignored instead of being printed as "7". Verification
        // results behave differently: there a status of 3 is passed on as "3".
        QTest::newRow("card verify success false")
            << verify << QByteArray("POST") << verifyPath << 200 << QByteArray(R"({"success":false,"message":7})")
            << QStringLiteral("Exception: MEPS payment verification failed.");
        QTest::newRow("submit accepted") << submit << QByteArray("POST") << submitPath << 200
                                         << QByteArray(R"({"success":true,"passed":true})") << QStringLiteral("ok");
        QTest::newRow("submit refused") << submit << QByteArray("POST") << submitPath << 403 << QByteArray("{}")
                                        << QStringLiteral("Exception: Failed to submit exam (HTTP 403).");
        QTest::newRow("submit success false") << submit << QByteArray("POST") << submitPath << 200
                                              << QByteArray(R"({"success":false,"message":"Already certified"})")
                                              << QStringLiteral("Exception: Already certified");
        // An empty body is not valid JSON, so the caller gets the parse error and not the refusal
        // text with HTTP 422.
        QTest::newRow("submit empty body: body error")
            << submit << QByteArray("POST") << submitPath << 422 << QByteArray() << QStringLiteral("json-syntax");
    }

    void statusesAndRefusals() { optest::checkStatus(fx); }

    void decodedAnswerIsReturned()
    {
        // The answer mixes text and a number and includes mode, a key no other test sends, to show
        // that the caller gets the decoded object itself.
        fx.server->on("POST", "/api/payments/meps/initiate")
            .reply(
                200, Json{{"success", true}, {"checkout_url", "https://pay/x"}, {"order_id", 91}, {"mode", "sandbox"}});
        ApiService api;
        const Json session = testsupport::await(api.initiateMepsCheckout({.courseId = QStringLiteral("3")}));
        QCOMPARE(session.at("checkout_url").get<std::string>(), std::string("https://pay/x"));
        // Read as int: the order id stays a JSON number on the way in and is not turned into text.
        QCOMPARE(session.at("order_id").get<int>(), 91);
        QCOMPARE(session.at("mode").get<std::string>(), std::string("sandbox"));
    }

    void transportFailuresAndTimeOutsReachTheCaller_data()
    {
        // A row names call, method, path and the time limit as text. The path is the concrete one,
        // with the id that the call uses.
        optest::timeOutColumns();

        // The limits differ by operation: 5 s for the coupon, 8 s for wallet and exam submission,
        // 10 s for the two card steps. A changed limit in the service has to be changed here too.
        QTest::newRow("coupon 5 s") << Call([](ApiService &a) {
            return run(a.validateCoupon({.code = QStringLiteral("C"), .courseId = QStringLiteral("1")}));
        }) << QByteArray("POST") << QStringLiteral("/api/coupons/validate")
                                    << QStringLiteral("5 s");
        QTest::newRow("wallet 8 s") << Call([](ApiService &a) {
            return run(a.checkoutWithWallet({.courseId = QStringLiteral("1")}));
        }) << QByteArray("POST") << QStringLiteral("/api/checkout")
                                    << QStringLiteral("8 s");
        QTest::newRow("card start 10 s") << Call([](ApiService &a) {
            return run(a.initiateMepsCheckout({.courseId = QStringLiteral("1")}));
        }) << QByteArray("POST") << QStringLiteral("/api/payments/meps/initiate")
                                         << QStringLiteral("10 s");
        QTest::newRow("card verify 10 s") << Call([](ApiService &a) {
            return run(a.verifyMepsPayment({.courseId = QStringLiteral("1"), .orderId = QStringLiteral("o")}));
        }) << QByteArray("POST") << QStringLiteral("/api/payments/meps/verify")
                                          << QStringLiteral("10 s");
        QTest::newRow("submit 8 s") << Call([](ApiService &a) {
            return run(a.submitCourseExam({.courseId = QStringLiteral("1"), .answers = {}}));
        }) << QByteArray("POST") << QStringLiteral("/api/courses/1/exam-submit")
                                    << QStringLiteral("8 s");
    }

    // Unlike the reads further down, these operations do not swallow a failure: the caller has to
    // learn that a payment or a submission did not go through.
    void transportFailuresAndTimeOutsReachTheCaller() { optest::checkTimeOutAndTransportFailure(fx); }

    // ----- Payment clean-up --------------------------------------------------------------------

    void paymentClearsCaches_data()
    {
        // The cleared column has two jobs: it says whether the call is expected to succeed and
        // whether the caches must be gone. Both are the same fact, since only an accepted payment
        // clears them.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cleared");

        // The course id has to be the key "42" planted in the cache by the test, because the
        // service removes the entry of the course that was paid for.
        const Call wallet = [](ApiService &a) { return run(a.checkoutWithWallet({.courseId = QStringLiteral("42")})); };
        const Call verify = [](ApiService &a) {
            return run(a.verifyMepsPayment({.courseId = QStringLiteral("42"), .orderId = QStringLiteral("o")}));
        };
        QTest::newRow("wallet accepted") << wallet << QStringLiteral("/api/checkout") << 200 << true;
        // A refused payment changes nothing for the user, so the cached data must stay.
        QTest::newRow("wallet refused") << wallet << QStringLiteral("/api/checkout") << 402 << false;
        QTest::newRow("card verify accepted") << verify << QStringLiteral("/api/payments/meps/verify") << 200 << true;
        QTest::newRow("card verify refused") << verify << QStringLiteral("/api/payments/meps/verify") << 500 << false;
    }

    void paymentClearsCaches()
    {
        QFETCH(Call, call);
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(bool, cleared);

        // One default course is enough to fill the shared catalogue. Without it cachedCatalog()
        // could be null from the start, and the rows that expect clearing would pass without any
        // clearing.
        seedCatalogue(*fx.server, std::vector<CourseModel>(1));
        // The body says success in the refused rows too, so there the status alone, 402 or 500,
        // makes the difference.
        fx.server->on("POST", route).reply(status, Json{{"success", true}});
        InspectableApi api;
        api.courseCache()[QStringLiteral("42")] = std::make_shared<const CourseModel>();
        // A second course that was not bought. It shows that the service removes one entry and
        // does not empty the whole map.
        api.courseCache()[QStringLiteral("43")] = std::make_shared<const CourseModel>();

        // Compares two truth values, so one line serves both kinds of row: ok must hold when
        // cleared is true and must not hold when it is false.
        QCOMPARE(outcome(call(api)) == QStringLiteral("ok"), cleared);
        // The catalogue is dropped as a whole, signalled by a null pointer, while the per-course
        // cache loses a single entry.
        QCOMPARE(ApiService::cachedCatalog() == nullptr, cleared);
        QCOMPARE(api.courseCache().count(QStringLiteral("42")) == 0, cleared);
        // Expected in accepted and refused rows alike, hence no comparison with cleared.
        QCOMPARE(api.courseCache().count(QStringLiteral("43")), size_t(1));
    }

    // ----- Exam --------------------------------------------------------------------------------

    void examIsRead()
    {
        // Ids, minutes and percentage arrive as numbers on purpose, to exercise the conversions
        // checked below.
        fx.server->on("GET", "/api/courses/{id}/exam")
            .reply(200,
                Json{{"exam",
                    Json{{"id", 9}, {"course_id", 12}, {"title", "Lighting Final"}, {"time_limit_minutes", 45},
                        {"passing_percentage", 70.6},
                        {"questions",
                            Json::array({Json{{"id", 1}, {"question_text", "Q?"}, {"options", {"a", "b"}}}})}}}});
        ApiService api;
        const ExamModel exam = testsupport::await(api.getCourseExam(QStringLiteral("12")));
        QCOMPARE(exam.title(), QStringLiteral("Lighting Final"));
        // The number 45 is exposed as text.
        QCOMPARE(exam.timeLimitMinutes(), QStringLiteral("45"));
        // 70.6 is cut to 70; rounding would give 71.
        QCOMPARE(exam.passingPercentage(), qint64(70));
        QCOMPARE(exam.questions().size(), size_t(1));
    }

    void examFallsBackToStandBy_data()
    {
        // When reachable is false the server is closed before the call, and the status and reply
        // of that row are never served.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("reachable");

        QTest::newRow("no exam key") << 200 << QByteArray(R"({"data":{}})") << true;
        QTest::newRow("exam not an object") << 200 << QByteArray(R"({"exam":[1]})") << true;
        // One field of the wrong type discards the whole exam. It is not repaired field by field,
        // so the user never sees a half-filled exam.
        QTest::newRow("exam of wrong kinds") << 200 << QByteArray(R"({"exam":{"passing_percentage":"high"}})") << true;
        QTest::newRow("answer is a list") << 200 << QByteArray("[]") << true;
        QTest::newRow("not JSON") << 200 << QByteArray("<html/>") << true;
        // The body holds a usable exam titled "x", but the refusal status wins. If the status were
        // ignored, the title would give it away.
        QTest::newRow("refused") << 403 << QByteArray(R"({"exam":{"title":"x"}})") << true;
        QTest::newRow("server unreachable") << 0 << QByteArray() << false;
    }

    void examFallsBackToStandBy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, reachable);

        fx.server->on("GET", "/api/courses/{id}/exam").reply(status, reply, "application/json");
        // The server closes only after the route is set up and before the service is used, so the
        // single request of this test finds nobody to answer.
        if (!reachable)
            fx.server->close();
        ApiService api;
        const ExamModel exam = testsupport::await(api.getCourseExam(QStringLiteral("c-9")));
        // Only three fields are set; the rest keep the defaults of the struct. The id is built
        // from the course id, "c-9" giving "exam_c-9", and the course id itself is kept.
        ExamModel::Fields expected;
        expected.id = QStringLiteral("exam_c-9");
        expected.courseId = QStringLiteral("c-9");
        expected.title = kStandByTitle;
        QCOMPARE(exam, ExamModel(expected));
        // The expected exam takes its time limit and percentage from the same defaults, so the
        // comparison above would not notice a change in them. These two lines pin 30 and 80 as
        // values.
        QCOMPARE(exam.timeLimitMinutes(), QStringLiteral("30"));
        QCOMPARE(exam.passingPercentage(), qint64(80));
    }

    void examTimeOutFallsBack()
    {
        // Shrinks the time limits, so the stalled request gives up quickly and the test need not
        // sit out the real limit.
        ApiTimeouts::setScale(0.01);
        fx.server->on("GET", "/api/courses/{id}/exam").stall();
        ApiService api;
        QCOMPARE(testsupport::await(api.getCourseExam(QStringLiteral("3"))).title(), kStandByTitle);
    }

    void emptyCourseIdGivesEmptyExamWithoutRequest()
    {
        ApiService api;
        // An empty id is not treated as a failed read: the result is an exam with default fields
        // and no title, not the stand-by exam with its certification title.
        const ExamModel exam = testsupport::await(api.getCourseExam(QString()));
        QCOMPARE(exam, ExamModel(ExamModel::Fields{}));
        QVERIFY(exam.title().isEmpty());
        QCOMPARE(exam.timeLimitMinutes(), QStringLiteral("30"));
        QCOMPARE(exam.passingPercentage(), qint64(80));
        // No route is registered, so an answer alone would prove little; the empty request list
        // shows that the service decided before sending.
        QVERIFY(fx.server->requests().isEmpty());
    }

    // ----- Certificate lists -------------------------------------------------------------------

    void certificateListsAreRead_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("own") << QStringLiteral("/api/user/certificates");
        QTest::newRow("registry") << QStringLiteral("/api/certificates");
    }

    void certificateListsAreRead()
    {
        QFETCH(QString, route);
        // Four entries, of which 5 and "x" are not objects. They are skipped one by one and the
        // good entries around them survive.
        fx.server->on("GET", route)
            .reply(200,
                Json{{"certificates",
                    Json::array({Json{{"certificate_code", "VQ-1"}, {"student_name", "Lina"}}, 5, "x",
                        Json{{"certificate_code", "VQ-2"}, {"status", "revoked"}}})}});
        ApiService api;
        // The route picks the operation. The user's own list needs a service with a page token,
        // because without one it returns an empty list and sends nothing.
        const auto list = route.contains(QLatin1String("user"))
            ? testsupport::await(ApiService(optest::pageUser()).getMyCertificates())
            : testsupport::await(api.getPublicCertificateRegistry());
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[0].certificateId(), QStringLiteral("VQ-1"));
        QCOMPARE(list[0].studentName(), QStringLiteral("Lina"));
        // Index 1 is VQ-2, the fourth entry of the reply: after the two skipped ones the rest move
        // up and keep their order.
        QCOMPARE(list[1].status(), QStringLiteral("revoked"));
    }

    void certificateListsFallBackToEmpty_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        // Empty text means an ordinary reply with the given status and body. The values "stall"
        // and "closed" replace that reply, and status and body are then only fillers.
        QTest::addColumn<QString>("failure");

        // Both lists must fail in the same quiet way, so the seven cases are made once per route.
        // The route goes into the row name, which keeps the names distinct.
        for (const QString &route : {QStringLiteral("/api/user/certificates"), QStringLiteral("/api/certificates")}) {
            const QByteArray tag = route.toUtf8();
            // The body contains a list with one entry. An implementation that ignored the status
            // would return one certificate instead of none.
            QTest::addRow("%s refused", tag.constData())
                << route << 500 << QByteArray(R"({"certificates":[{}]})") << QString();
            QTest::addRow("%s not a list", tag.constData())
                << route << 200 << QByteArray(R"({"certificates":{}})") << QString();
            QTest::addRow("%s answer is a list", tag.constData()) << route << 200 << QByteArray("[{}]") << QString();
            QTest::addRow("%s not JSON", tag.constData()) << route << 200 << QByteArray("nope") << QString();
            // A wrongly typed field inside an object empties the whole list, whereas an entry that
            // is no object at all is merely skipped, see certificateListsAreRead.
            QTest::addRow("%s wrongly typed entry", tag.constData())
                << route << 200 << QByteArray(R"({"certificates":[{"is_verified":"yes"}]})") << QString();
            QTest::addRow("%s stalled", tag.constData()) << route << 200 << QByteArray() << QStringLiteral("stall");
            QTest::addRow("%s unreachable", tag.constData())
                << route << 200 << QByteArray() << QStringLiteral("closed");
        }
    }

    void certificateListsFallBackToEmpty()
    {
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);

        // Only the stalled rows need the shorter limit; it is set for the others as well to keep
        // the test body simple.
        ApiTimeouts::setScale(0.01);
        if (failure == QLatin1String("stall"))
            fx.server->on("GET", route).stall();
        else
            fx.server->on("GET", route).reply(status, reply, "application/json");
        if (failure == QLatin1String("closed"))
            fx.server->close();
        ApiService api;
        // The page token matters here. Without it the own list would be empty because nothing was
        // sent, and the failures in the table would never be reached.
        const auto list = route.contains(QLatin1String("user"))
            ? testsupport::await(ApiService(optest::pageUser()).getMyCertificates())
            : testsupport::await(api.getPublicCertificateRegistry(QStringLiteral("q")));
        // An empty list is the only sign of failure: the caller gets no exception and cannot tell
        // a broken server from a user without certificates.
        QVERIFY(list.empty());
    }

    void ownCertificatesWithoutTokenSendNothing()
    {
        // The route answers with one entry, so a request sent by mistake would show up twice: in a
        // non-empty list and in the recorded requests.
        fx.server->on("GET", "/api/user/certificates")
            .reply(200, Json{{"certificates", Json::array({Json::object()})}});
        ApiService api;
        // No token at all.
        QVERIFY(testsupport::await(api.getMyCertificates()).empty());
        // A user's empty token does not fall back to the session token here.
        ApiService::setSessionToken(QStringLiteral("session-tok"));
        // The checkout with the same kind of user does fall back to the session token. For a
        // personal list that could show the certificates of another account.
        ApiService withoutToken(optest::pageUser(QString()));
        QVERIFY(testsupport::await(withoutToken.getMyCertificates()).empty());
        QVERIFY(fx.server->requests().isEmpty());
        // An empty session token counts as none.
        ApiService::setSessionToken(QString());
        QVERIFY(testsupport::await(api.getMyCertificates()).empty());
        // Requests add up over the whole test, so this covers the three calls together.
        QVERIFY(fx.server->requests().isEmpty());
    }

    // ----- Verification by id ------------------------------------------------------------------

    void verification_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("resultStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("certificateCode"); // empty: no certificate

        // Used when the reply can be judged but brings no message of its own.
        const QString completed = QStringLiteral("Verification check completed.");
        // Takes the place of the server's own message when the reply says nothing about the
        // certificate, as the 503 row with "maintenance" shows.
        const QString offline =
            QStringLiteral("Unable to reach verification server. Please check your connection and try again.");
        // Used when the reply is valid JSON but not an object, and for dot codes, which are never
        // sent.
        const QString noMatch = QStringLiteral("No matching credential found in the RO Roded Registry.");

        QTest::newRow("valid with certificate")
            << 200
            << QByteArray(
                   R"({"verified":true,"status":"valid","message":"Authentic","certificate":{"certificate_code":"VQ-77"}})")
            << true << QStringLiteral("valid") << QStringLiteral("Authentic") << QStringLiteral("VQ-77");
        // Without a status field the HTTP status decides. On 404 the certificate does not exist;
        // on 200, as in the next row, the server knows it and does not confirm it, which is read
        // as revoked.
        QTest::newRow("404 with only verified false") << 404 << QByteArray(R"({"verified":false})") << false
                                                      << QStringLiteral("not_found") << completed << QString();
        QTest::newRow("no status on 200 means revoked") << 200 << QByteArray(R"({"verified":false})") << false
                                                        << QStringLiteral("revoked") << completed << QString();
        // A failing server has not looked at the certificate, so reporting it as not found or
        // revoked would be wrong.
        QTest::newRow("server error without status: offline")
            << 503 << QByteArray(R"({"message":"maintenance"})") << false << QStringLiteral("offline") << offline
            << QString();
        // A refusal that names no status says nothing about the certificate either.
        for (const int refusal : {401, 403, 429}) {
            // The body does say verified false, but that is not taken as a verdict, and the
            // message "Slow down" is dropped as well. A rate limit must not make a genuine
            // certificate look revoked.
            QTest::addRow("%d without status: offline", refusal)
                << refusal << QByteArray(R"({"verified":false,"message":"Slow down"})") << false
                << QStringLiteral("offline") << offline << QString();
        }
        // A status named in the body outweighs the HTTP status, in contrast to the rows just
        // above.
        QTest::newRow("403 naming a status keeps it") << 403 << QByteArray(R"({"verified":false,"status":"revoked"})")
                                                      << false << QStringLiteral("revoked") << completed << QString();
        // The rule holds in both directions: with a status of valid even a 500 yields a verified
        // result.
        QTest::newRow("server error naming a status keeps it")
            << 500 << QByteArray(R"({"status":"valid","verified":true})") << true << QStringLiteral("valid")
            << completed << QString();
        // Null counts as absent for the three fields, so the result equals that of the 404 row
        // with verified false.
        QTest::newRow("null status and verified on 404")
            << 404 << QByteArray(R"({"verified":null,"status":null,"message":null})") << false
            << QStringLiteral("not_found") << completed << QString();
        // verified is missing and is taken as false. The certificate is kept although it is
        // revoked, so it can still be shown.
        QTest::newRow("revoked with message on 410")
            << 410
            << QByteArray(
                   R"({"status":"revoked","message":"Revoked by the academy","certificate":{"certificate_code":"VQ-3","status":"revoked"}})")
            << false << QStringLiteral("revoked") << QStringLiteral("Revoked by the academy") << QStringLiteral("VQ-3");
        // Values that are not text are turned into their JSON text: 3 becomes "3" and the list
        // becomes ["m"]. They are not treated as missing.
        QTest::newRow("other status passed on as text")
            << 200 << QByteArray(R"({"verified":false,"status":3,"message":["m"]})") << false << QStringLiteral("3")
            << QStringLiteral("[\"m\"]") << QString();
        // A certificate that is not an object is left out, and the rest of the answer still
        // stands.
        QTest::newRow("certificate not an object is none")
            << 200 << QByteArray(R"({"verified":true,"status":"valid","certificate":"VQ-1"})") << true
            << QStringLiteral("valid") << completed << QString();
        // verified must be a real boolean or null. The text "true" makes the whole answer
        // unusable, so the result is offline and not verified, even though the status says valid.
        QTest::newRow("verified as text: offline") << 200 << QByteArray(R"({"verified":"true","status":"valid"})")
                                                   << false << QStringLiteral("offline") << offline << QString();
        // An object with a field of the wrong type spoils the whole answer, while a certificate
        // that is no object, two rows up, is simply dropped.
        QTest::newRow("wrongly typed certificate: offline")
            << 200 << QByteArray(R"({"verified":true,"certificate":{"is_verified":"yes"}})") << false
            << QStringLiteral("offline") << offline << QString();
        // The server did answer with JSON, only without a record in it. This counts as no match
        // even on 200, and not as being offline.
        QTest::newRow("list answer: not found")
            << 200 << QByteArray("[]") << false << QStringLiteral("not_found") << noMatch << QString();
        QTest::newRow("text answer: not found")
            << 404 << QByteArray("\"gone\"") << false << QStringLiteral("not_found") << noMatch << QString();
        // The page cannot be parsed, so it may come from something other than the registry. The
        // 404 is therefore not read as a verdict on the certificate.
        QTest::newRow("not JSON: offline")
            << 404 << QByteArray("<h1>Not Found</h1>") << false << QStringLiteral("offline") << offline << QString();
        QTest::newRow("empty body: offline")
            << 500 << QByteArray() << false << QStringLiteral("offline") << offline << QString();
    }

    void verification()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, verified);
        QFETCH(QString, resultStatus);
        QFETCH(QString, message);
        QFETCH(QString, certificateCode);

        fx.server->on("GET", "/api/certificates/verify/{code}").reply(status, reply, "application/json");
        ApiService api;
        const CertificateVerificationResult result =
            testsupport::await(api.verifyCertificateByCode(QStringLiteral("VQ-77")));
        QCOMPARE(result.verified(), verified);
        QCOMPARE(result.status(), resultStatus);
        QCOMPARE(result.message(), message);
        // An empty expected code stands for no certificate, so one column covers both presence and
        // value.
        QCOMPARE(result.certificate().has_value(), !certificateCode.isEmpty());
        // The optional is read only when it is filled. Its presence has already been compared, so
        // skipping this line hides no failure.
        if (result.certificate())
            QCOMPARE(result.certificate()->certificateId(), certificateCode);
    }

    void verificationWithoutAnswerIsOffline()
    {
        const QString offline = QStringLiteral("offline");
        ApiTimeouts::setScale(0.01);
        // The stalled case must come first, because it needs a running server and the second half
        // closes it.
        fx.server->on("GET", "/api/certificates/verify/{code}").stall();
        ApiService api;
        QCOMPARE(testsupport::await(api.verifyCertificateByCode(QStringLiteral("A"))).status(), offline);
        fx.server->close();
        const CertificateVerificationResult result =
            testsupport::await(api.verifyCertificateByCode(QStringLiteral("A")));
        QCOMPARE(result.status(), offline);
        // An offline result must never look like a confirmation, and it carries no certificate
        // that a page could display.
        QVERIFY(!result.verified());
        QVERIFY(!result.certificate());
    }

    void emptyCertificateIdIsNotFoundWithoutRequest()
    {
        ApiService api;
        // Three blanks are trimmed to an empty code. The message asks for input and differs from
        // the one for a code that was looked up in vain.
        const CertificateVerificationResult result =
            testsupport::await(api.verifyCertificateByCode(QStringLiteral("   ")));
        QCOMPARE(result.status(), QStringLiteral("not_found"));
        QCOMPARE(result.message(), QStringLiteral("Please enter a Certificate ID to verify."));
        QVERIFY(!result.verified());
        QVERIFY(fx.server->requests().isEmpty());
    }

    void dotCodesNeverLeaveTheirPath_data()
    {
        // Percent encoding does not protect these codes, since dots are not encoded, and a path
        // segment of "." or ".." is resolved away. " .. " turns into ".." only after trimming, so
        // the check has to look at the trimmed code.
        QTest::addColumn<QString>("code");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot-dot") << QStringLiteral(" .. ");
    }

    void dotCodesNeverLeaveTheirPath()
    {
        QFETCH(QString, code);
        // With "..", the path /api/certificates/verify/.. resolves to the registry. The route
        // exists so that an escaped request would be answered and recorded like any other.
        fx.server->on("GET", "/api/certificates").reply(200, Json{{"certificates", Json::array()}});
        ApiService api;
        const CertificateVerificationResult result = testsupport::await(api.verifyCertificateByCode(code));
        QCOMPARE(result.status(), QStringLiteral("not_found"));
        QCOMPARE(result.message(), QStringLiteral("No matching credential found in the RO Roded Registry."));
        QVERIFY(fx.server->requests().isEmpty());
    }

    void dotIdentifiersAreNeverSent()
    {
        // These routes catch addresses that have slipped: /api/courses/./exam, for example,
        // resolves to /api/courses/exam, which would match the second pattern with "exam" as the
        // id. The star stands in for the method, as the test uses both GET and POST.
        fx.server->on("*", "/api/courses").reply(200, Json{{"success", true}});
        fx.server->on("*", "/api/courses/{id}").reply(200, Json{{"success", true}});
        ApiService api;
        // The same refusal reaches the caller in two ways: the submission throws it, while the
        // exam read below hides it behind the stand-by exam.
        QCOMPARE(outcome(run(api.submitCourseExam({.courseId = QStringLiteral(".."), .answers = {}}))),
            QStringLiteral("Exception: Invalid identifier in the request address."));
        QCOMPARE(testsupport::await(api.getCourseExam(QStringLiteral("."))).title(), kStandByTitle);
        QVERIFY(fx.server->requests().isEmpty());
    }

    // ----- Identifier and seconds helpers ------------------------------------------------------

    void idValue_data()
    {
        // The expected value is JSON text, so quotes in it mean that the id stays a string.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("digits") << QStringLiteral("42") << QByteArray("42");
        // Blanks around a number do not keep it from being one, and they are not sent.
        QTest::newRow("blanks around") << QStringLiteral(" 42 ") << QByteArray("42");
        QTest::newRow("signed") << QStringLiteral("-7") << QByteArray("-7");
        // The sign is accepted but lost, since JSON numbers have no leading plus.
        QTest::newRow("plus sign") << QStringLiteral("+7") << QByteArray("7");
        // This is 2 to the power of 63 minus 1, the last value that fits; the next row is larger
        // by one and stays text.
        QTest::newRow("largest") << QStringLiteral("9223372036854775807") << QByteArray("9223372036854775807");
        QTest::newRow("too large stays text")
            << QStringLiteral("9223372036854775808") << QByteArray("\"9223372036854775808\"");
        // A fraction is not shortened to 4, even where it is zero: only whole numbers in plain
        // decimal form are converted.
        QTest::newRow("fraction stays text") << QStringLiteral("4.0") << QByteArray("\"4.0\"");
        QTest::newRow("hex stays text") << QStringLiteral("0x1F") << QByteArray("\"0x1F\"");
        QTest::newRow("exponent stays text") << QStringLiteral("1e3") << QByteArray("\"1e3\"");
        // These characters are digits in Unicode and read 42, but only ASCII digits count. A check
        // based on a general digit test would wrongly convert them.
        QTest::newRow("Arabic-Indic digits stay text")
            << QStringLiteral("\u0664\u0662") << QByteArray("\"\u0664\u0662\"");
        QTest::newRow("sign alone stays text") << QStringLiteral("-") << QByteArray("\"-\"");
        // An empty id becomes an empty string, neither null nor 0, which could pass for a real
        // course.
        QTest::newRow("empty stays text") << QString() << QByteArray("\"\"");
        QTest::newRow("text") << QStringLiteral("web-101") << QByteArray("\"web-101\"");
    }

    void idValue()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, json);
        // Comparing the dumped text exposes the type as well: 42 and "42" differ here by their
        // quotes.
        QCOMPARE(jsonread::dump(ApiService::idValue(id)), json);
    }

    void wholeSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("fraction cut") << 75.9 << qint64(75);
        // Toward zero means -1; rounding down would give -2.
        QTest::newRow("negative fraction toward zero") << -1.5 << qint64(-1);
        // Converting NaN or an infinity to an integer is undefined in C++, so these must be caught
        // before the cast. They give 0.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity() << qint64(0);
        // 1e300 is finite but far beyond 64 bits. It is limited to the largest value, unlike
        // infinity, which gives 0.
        QTest::newRow("huge clamped") << 1e300 << std::numeric_limits<qint64>::max();
    }

    void wholeSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(qint64, whole);
        QCOMPARE(ApiService::wholeSeconds(seconds), whole);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc file has
// to be included after it for its meta-object code to be built.
ORVANA_GUILESS_TEST(ApiPurchaseTest)
#include "tst_api_purchase.moc"
