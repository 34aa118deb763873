// Administration, super-administration, auditor and accountant operations against the fake
// academy server: one table row per operation for the request, the token, the accepted statuses,
// the failure texts and the time-out; then the operations that do more than one request.

#include "data/models/course_model.h"
#include "data/models/json_read.h"
#include "data/services/api_service_admin.h"
#include "data/services/api_service_catalogue.h"
#include "data/services/api_service_finance.h"
#include "data/services/api_timeouts.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"
#include "support/test_main.h"

#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace testsupport;

namespace {

// The two token texts must differ. sendsTheRequest reads the Authorization header to tell which
// one the client chose, so with equal texts a call that used the wrong token would still pass.
const QString kSessionToken = QStringLiteral("session-token");
const QString kPageToken = QStringLiteral("page-token");

// Which token a request carries when the client acts for a page's user: the session's
// (administration) or the user's (the others).
enum class TokenRule { Session, Caller };

using Call = std::function<QCoro::Task<void>(ApiService &)>;

// Runs one operation and drops its result.
// (The task is started outside the co_await expression: GCC 12 miscompiles braced lists there.)
#define OP(expr)                                                                                                       \
    [](ApiService &api) -> QCoro::Task<void> {                                                                         \
        auto task = (expr);                                                                                            \
        co_await std::move(task);                                                                                      \
    }

// One table row. The rows in operations() are positional aggregate initialisers, so the order of
// these fields is part of the table: two neighbouring flags that change places still compile and
// silently change what is tested. Trailing fields can be left out, but a row that sets okBody has
// to spell out readsMessage, created and decodeFirst before it.
struct Op {
    const char *name;
    // Takes the client as a parameter instead of holding one, so the same row can run against
    // differently built clients: sendsTheRequest calls it once with a page token and once with an
    // empty one.
    Call call;
    QByteArray method;
    // Compared byte for byte with what the server received, so the order of the query parameters
    // and the form of the percent escapes count. routeOf() derives the server's route from the
    // same text.
    QByteArray target;    // path and query as sent
    // Only the names and their order are compared here. The values are covered by bodies(), which
    // compares whole bodies.
    QStringList bodyKeys; // keys of the JSON body in order; empty: no body
    TokenRule token = TokenRule::Session;
    bool jsonHeader = false;
    // The nominal limit in seconds, before ApiTimeouts scales it. timesOut() looks for this number
    // in the error text and does not measure any time.
    int timeoutSeconds = 0;
    QString failure; // fixed text of a refusal with status 500 ("%1": the status)
    // False for operations whose error keeps the fixed text even when the refusal carries a
    // "message". refusals() sends such a message to each row and picks the expected text by this
    // flag.
    bool readsMessage = true;
    bool created = false; // 201 is accepted too
    // True where the answer is parsed before its status is examined. A 403 with an empty body then
    // ends as ApiBodyError, because an empty body is not JSON, and the fixed failure text is not
    // reached.
    bool decodeFirst = false;
    // The body of a successful answer, and also of the 201 answer in refusals(). It has to satisfy
    // whatever the operation reads: a row overrides it where a plain object is not enough, for
    // example with a true "success" flag, a "data" list or CSV text.
    QByteArray okBody = R"({"ok":true})";
};

// Error texts as errorText() gives them start with this prefix. Adding it here lets the table hold
// the bare messages.
QString exc(const QString &message)
{
    return QStringLiteral("Exception: ") + message;
}

// The check for the placeholder comes first because QString::arg() prints a warning when the text
// has nothing to replace. With status 403, "Failed to delete course (HTTP %1)." becomes "Failed to
// delete course (HTTP 403).", while "Failed to load users." is returned as it is.
QString failureFor(const Op &op, int status)
{
    return op.failure.contains(QLatin1String("%1")) ? op.failure.arg(status) : op.failure;
}

// The table is built on the first call and lives until the program ends, and it is const, so the
// references that row() hands out stay valid for a whole test. Tests address the rows by their
// index.
const std::vector<Op> &operations()
{
    // Many arguments are chosen to show how they are shaped: " instructor " and "  ann " must
    // arrive trimmed and with search before role, "c 1" as c%201, and "team+ops" as team%2Bops.
    // The commas in the braced arguments do not split the OP macro's argument, because they stand
    // inside the parentheses of the call.
    static const std::vector<Op> ops = {
        // ----- Administration (session token) -----
        {"getAdminOverview", OP(api.getAdminOverview()), "GET", "/api/admin/overview", {}, TokenRule::Session, false, 5,
            "Failed to load admin overview."},
        {"getAdminSystemHealth", OP(api.getAdminSystemHealth()), "GET", "/api/admin/system-health", {},
            TokenRule::Session, false, 5, "Failed to load system health telemetry."},
        {"getAdminUsers",
            OP(api.getAdminUsers({.role = QStringLiteral(" instructor "), .search = QStringLiteral("  ann ")})), "GET",
            "/api/admin/users?search=ann&role=instructor", {}, TokenRule::Session, false, 8, "Failed to load users."},
        {"getAdminUserProfile", OP(api.getAdminUserProfile(42)), "GET", "/api/admin/users/42/profile", {},
            TokenRule::Session, false, 12, "Failed to load user profile."},
        {"toggleAdminSuspendUser", OP(api.toggleAdminSuspendUser(42)), "POST", "/api/admin/users/42/toggle-suspend", {},
            TokenRule::Session, true, 8, "Failed to toggle account suspension."},
        {"updateAdminUserRole", OP(api.updateAdminUserRole(QStringLiteral("auditor"), 42)), "PUT",
            "/api/admin/users/42/role", {"role"}, TokenRule::Session, true, 8, "Failed to update user role."},
        {"createDepartmentUser",
            OP(api.createDepartmentUser({.name = QStringLiteral("Ann"),
                .email = QStringLiteral("a@b.c"),
                .password = QStringLiteral("pw"),
                .role = QStringLiteral("accountant")})),
            "POST", "/api/admin/users", {"name", "email", "password", "role"}, TokenRule::Session, true, 8,
            "Failed to create user account.", true, true},
        {"deleteAdminCourse", OP(api.deleteAdminCourse(QStringLiteral("c 1"))), "DELETE", "/api/admin/courses/c%201",
            {}, TokenRule::Session, false, 20, "Failed to delete course (HTTP %1)."},
        {"toggleCourseTrending", OP(api.toggleCourseTrending(QStringLiteral("7"))), "PUT",
            "/api/admin/courses/7/toggle-trending", {}, TokenRule::Session, false, 4,
            "Failed to update trending status."},
        {"toggleCourseRecommended", OP(api.toggleCourseRecommended(QStringLiteral("7"))), "PUT",
            "/api/admin/courses/7/toggle-recommended", {}, TokenRule::Session, false, 4,
            "Failed to update recommended status."},
        {"updateCourseProgramType",
            OP(api.updateCourseProgramType(
                {.courseId = QStringLiteral("7"), .programType = QStringLiteral("bootcamp")})),
            "PUT", "/api/admin/courses/7/program-type", {"program_type"}, TokenRule::Session, true, 4,
            "Failed to update course tier."},
        {"getAdminSettings", OP(api.getAdminSettings()), "GET", "/api/admin/settings", {}, TokenRule::Session, false, 5,
            "Failed to load platform settings."},
        {"updateAdminSettings", OP(api.updateAdminSettings({{QStringLiteral("site_name"), QStringLiteral("X")}})),
            "PUT", "/api/admin/settings", {"settings"}, TokenRule::Session, true, 5,
            "Failed to update platform settings.", true, false, true, R"({"success":true})"},
        {"getVideoSettings", OP(api.getVideoSettings()), "GET", "/api/admin/video-settings", {}, TokenRule::Session,
            false, 5, "Failed to load video transcoding settings."},
        {"updateVideoSettings", OP(api.updateVideoSettings({})), "PUT", "/api/admin/video-settings",
            {"video_bitrate", "video_width", "video_height", "audio_bitrate"}, TokenRule::Session, true, 5,
            "Failed to update video transcoding settings.", true, false, true, R"({"success":true})"},
        {"getAdminMailboxes", OP(api.getAdminMailboxes()), "GET", "/api/admin/mail/mailboxes", {}, TokenRule::Session,
            false, 10, "Failed to load team mailboxes."},
        {"createAdminMailbox",
            OP(api.createAdminMailbox({.localPart = QStringLiteral("Team"), .password = QStringLiteral("pw")})), "POST",
            "/api/admin/mail/mailboxes", {"local_part", "password"}, TokenRule::Session, true, 12,
            "Failed to create mailbox.", true, true},
        {"resetAdminMailboxPassword",
            OP(api.resetAdminMailboxPassword(
                {.localPart = QStringLiteral("team+ops"), .password = QStringLiteral("pw")})),
            "PUT", "/api/admin/mail/mailboxes/team%2Bops/password", {"password"}, TokenRule::Session, true, 12,
            "Failed to reset mailbox password."},
        {"deleteAdminMailbox", OP(api.deleteAdminMailbox(QStringLiteral("team+ops"))), "DELETE",
            "/api/admin/mail/mailboxes/team%2Bops", {}, TokenRule::Session, false, 12, "Failed to remove mailbox."},
        {"updateAdminMailRelay",
            OP(api.updateAdminMailRelay({.host = QStringLiteral("smtp.x"),
                .port = 587,
                .username = QStringLiteral("u"),
                .password = QStringLiteral("p")})),
            "PUT", "/api/admin/mail/relay", {"host", "port", "username", "password"}, TokenRule::Session, true, 15,
            "Failed to save SMTP relay settings."},
        {"getAdminInquiries", OP(api.getAdminInquiries()), "GET", "/api/admin/inquiries", {}, TokenRule::Session, false,
            6, "Failed to load support inquiries."},
        {"getAdminCertificates", OP(api.getAdminCertificates()), "GET", "/api/admin/certificates", {},
            TokenRule::Session, false, 6, "Failed to load certificates audit."},
        {"getAdminSiteSettings", OP(api.getAdminSiteSettings()), "GET", "/api/admin/site-settings", {},
            TokenRule::Session, false, 6, "Failed to load website settings."},
        {"updateAdminSiteSettings", OP(api.updateAdminSiteSettings(Json{{"hero", "x"}})), "PUT",
            "/api/admin/site-settings", {"settings"}, TokenRule::Session, true, 8, "Failed to save website settings."},
        {"deleteAdminSiteSetting", OP(api.deleteAdminSiteSetting(QStringLiteral("hero/title"))), "DELETE",
            "/api/admin/site-settings/hero%2Ftitle", {}, TokenRule::Session, false, 6, "Failed to delete setting."},
        {"getCmsContent", OP(api.getCmsContent(QStringLiteral("news"))), "GET", "/api/cms/news/content", {},
            TokenRule::Session, false, 6, "Failed to load CMS content for news."},
        {"saveCmsContent",
            OP(api.saveCmsContent(QStringLiteral("news"), Json{{"title", "t"}, {"blocks", Json::array()}})), "POST",
            "/api/cms/news/save", {"title", "blocks"}, TokenRule::Session, true, 8,
            "Failed to publish CMS content for news."},
        {"getAdminCoupons", OP(api.getAdminCoupons()), "GET", "/api/admin/coupons", {}, TokenRule::Session, false, 6,
            "Failed to load promo coupons.", true, false, false, R"({"data":[]})"},
        {"createAdminCoupon",
            OP(api.createAdminCoupon({.code = QStringLiteral("x"), .discountPercent = 10, .maxUses = 3})), "POST",
            "/api/admin/coupons", {"code", "discount_percent", "max_uses", "is_active"}, TokenRule::Session, true, 6,
            "Failed to create promo coupon.", true, true},
        {"deleteAdminCoupon", OP(api.deleteAdminCoupon(9)), "DELETE", "/api/admin/coupons/9", {}, TokenRule::Session,
            false, 6, "Failed to delete promo coupon."},
        {"getAdminReferralConfigs", OP(api.getAdminReferralConfigs()), "GET", "/api/admin/referral-configs", {},
            TokenRule::Session, false, 6, "Failed to load referral tiers."},
        {"saveReferralTier",
            OP(api.saveReferralTier({.level = 2, .percentage = 4.5, .isActive = true, .isNew = false})), "PUT",
            "/api/admin/referral-configs/2", {"percentage", "is_active"}, TokenRule::Session, true, 6,
            "Failed to save referral tier.", true, true},
        {"deleteReferralTier", OP(api.deleteReferralTier(3)), "DELETE", "/api/admin/referral-configs/3", {},
            TokenRule::Session, false, 6, "Failed to delete referral tier."},
        {"getAdminReferralTree", OP(api.getAdminReferralTree(QStringLiteral(" root "))), "GET",
            "/api/admin/referral-tree?search=root", {}, TokenRule::Session, false, 6, "Failed to load referral tree."},
        // ----- Super-administration (page token, JSON headers, status in the text) -----
        {"getSuperAdminOverview", OP(api.getSuperAdminOverview()), "GET", "/api/superadmin/overview", {},
            TokenRule::Caller, true, 5, "Failed to load SuperAdmin overview (HTTP %1)", false},
        {"createAdminAccount",
            OP(api.createAdminAccount(
                {.name = QStringLiteral("Ann"), .email = QStringLiteral("a@b.c"), .password = QStringLiteral("pw")})),
            "POST", "/api/superadmin/admins", {"name", "email", "password"}, TokenRule::Caller, true, 5,
            "Failed to create admin (HTTP %1)", true, true},
        {"demoteAdminToStudent", OP(api.demoteAdminToStudent(5)), "DELETE", "/api/superadmin/admins/5", {},
            TokenRule::Caller, true, 5, "Failed to demote admin (HTTP %1)", false},
        {"toggleAdminSuspend", OP(api.toggleAdminSuspend(5)), "POST", "/api/superadmin/admins/5/toggle-suspend", {},
            TokenRule::Caller, true, 5, "Failed to toggle admin suspension (HTTP %1)", false},
        {"toggleEmergencyLockdown", OP(api.toggleEmergencyLockdown(true)), "POST", "/api/superadmin/emergency-lockdown",
            {"lockdown"}, TokenRule::Caller, true, 5, "Failed to update emergency lockdown (HTTP %1)", false},
        // ----- Auditor -----
        {"getAuditorCourses",
            OP(api.getAuditorCourses({.status = QStringLiteral("pending"), .search = QStringLiteral(" vfx ")})), "GET",
            "/api/auditor/courses?status=pending&search=vfx", {}, TokenRule::Caller, false, 8,
            "Failed to load auditor review queue."},
        {"getAuditorCourseDetail", OP(api.getAuditorCourseDetail(12)), "GET", "/api/auditor/courses/12", {},
            TokenRule::Caller, false, 8, "Failed to load course details for audit."},
        {"approveAuditorCourse", OP(api.approveAuditorCourse(12, QStringLiteral("fine"))), "POST",
            "/api/auditor/courses/12/approve", {"review_notes"}, TokenRule::Caller, true, 8,
            "Failed to approve course."},
        {"declineAuditorCourse", OP(api.declineAuditorCourse(12, QStringLiteral("no"))), "POST",
            "/api/auditor/courses/12/decline", {"review_notes"}, TokenRule::Caller, true, 8,
            "Failed to decline course."},
        {"getAuditorActivityLogs",
            OP(api.getAuditorActivityLogs({.action = QStringLiteral(" approve "), .search = QStringLiteral(" x ")})),
            "GET", "/api/auditor/activity-logs?action=approve&search=x", {}, TokenRule::Caller, false, 8,
            "Failed to load auditor activity log."},
        {"getAuditorCertificates", OP(api.getAuditorCertificates(QStringLiteral(" cert "))), "GET",
            "/api/auditor/certificates?q=cert", {}, TokenRule::Caller, false, 8, "Failed to load certificates."},
        // ----- Accountant -----
        {"getAccountantSummary", OP(api.getAccountantSummary(QStringLiteral("month"))), "GET",
            "/api/accountant/summary?period=month", {}, TokenRule::Caller, false, 8,
            "Failed to load financial summary."},
        {"getAccountantLedger",
            OP(api.getAccountantLedger({.period = QStringLiteral("year"), .search = QStringLiteral(" pay ")})), "GET",
            "/api/accountant/ledger?period=year&search=pay", {}, TokenRule::Caller, false, 8,
            "Failed to load financial ledger."},
        {"getAccountantPayouts", OP(api.getAccountantPayouts()), "GET", "/api/accountant/payouts?status=all", {},
            TokenRule::Caller, false, 8, "Failed to load payout requests."},
        {"getAccountantWallets", OP(api.getAccountantWallets(QStringLiteral(" ann "))), "GET",
            "/api/accountant/wallets?search=ann", {}, TokenRule::Caller, false, 8, "Failed to load user wallets."},
        {"getAccountantCoupons", OP(api.getAccountantCoupons()), "GET", "/api/accountant/coupons", {},
            TokenRule::Caller, false, 8, "Failed to load promo coupons."},
        {"getAccountantActivityLogs",
            OP(api.getAccountantActivityLogs({.action = QStringLiteral("all"), .search = QStringLiteral(" tax ")})),
            "GET", "/api/accountant/activity-logs?search=tax", {}, TokenRule::Caller, false, 8,
            "Failed to load accounting change log."},
        {"adjustAccountantWallet",
            OP(api.adjustAccountantWallet(
                {.userId = 3, .type = QStringLiteral("credit"), .amount = 12.5, .reason = QStringLiteral("refund")})),
            "POST", "/api/accountant/wallets/3/adjust", {"type", "amount", "reason"}, TokenRule::Caller, true, 8,
            "Failed to adjust wallet balance."},
        {"updateAccountantPayout", OP(api.updateAccountantPayout(4, QStringLiteral("paid"))), "PUT",
            "/api/accountant/payouts/4", {"status"}, TokenRule::Caller, true, 8, "Failed to update payout request."},
        {"createAccountantCoupon",
            OP(api.createAccountantCoupon({.code = QStringLiteral("x"), .discountPercent = 10, .maxUses = 0})), "POST",
            "/api/accountant/coupons", {"code", "discount_percent", "max_uses"}, TokenRule::Caller, true, 8,
            "Failed to create promo coupon.", true, true},
        {"deleteAccountantCoupon", OP(api.deleteAccountantCoupon(6)), "DELETE", "/api/accountant/coupons/6", {},
            TokenRule::Caller, false, 8, "Failed to delete promo coupon.", true, false, false, ""},
        {"updateAccountantTaxSettings", OP(api.updateAccountantTaxSettings(Json{{"vat", 15}, {"enabled", true}})),
            "PUT", "/api/accountant/tax-settings", {"vat", "enabled"}, TokenRule::Caller, true, 8,
            "Failed to save tax settings."},
        {"exportAccountantCsv", OP(api.exportAccountantCsv(QStringLiteral("all"))), "GET",
            "/api/accountant/export-csv?period=all", {}, TokenRule::Caller, false, 15,
            "Failed to export financial CSV report.", true, false, false, "a,b\n1,2\n"},
    };
    return ops;
}

// The fake server's route of an operation: encoded segments become parameters.
QString routeOf(const Op &op)
{
    // A route is a path only, so the query is cut off:
    // "/api/admin/users?search=ann&role=instructor" gives "/api/admin/users". indexOf() returns -1
    // for a target without a query, which is then used whole.
    const qsizetype query = op.target.indexOf('?');
    QList<QByteArray> segments = (query < 0 ? op.target : op.target.left(query)).split('/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // Splitting "/api/admin/courses/c%201" gives an empty first segment, then api, admin,
        // courses and c%201. The last one has index 4, so the route is "/api/admin/courses/{p4}".
        // The empty first segment brings the leading slash back in the join, and the index keeps
        // the names apart if several segments are encoded. Plain ids such as 42 stay literal.
        if (segments[i].contains('%'))
            segments[i] = "{p" + QByteArray::number(i) + "}";
    }
    return QString::fromUtf8(segments.join('/'));
}

// Builds an entry with just an id, an English title and the two flags. Everything else keeps the
// default of CourseModel::Fields, and programTypeChangesTheCatalogueAfterSuccess relies on one of
// those defaults, the program type "masterclass".
CourseModel course(const QString &id, bool trending = false, bool recommended = false)
{
    CourseModel::Fields fields;
    fields.id = id;
    fields.titleEn = QStringLiteral("Course ") + id;
    fields.isTrending = trending;
    fields.isRecommended = recommended;
    return CourseModel(fields);
}

// The server is a parameter because failedToggleKeepsAFresherCatalogue seeds the catalogue with a
// server of its own instead of the shared one.
void setCatalogue(FakeAcademyServer &server, const std::vector<CourseModel> &courses)
{
    seedCatalogue(server, courses);
}

// Returns a pointer into the cached list, not a copy, so use it before anything replaces or clears
// the catalogue. A null result means either that there is no catalogue or that the course is not
// in it; tests that dereference it directly have seeded the course first.
const CourseModel *cached(const QString &id)
{
    if (!ApiService::cachedCatalog())
        return nullptr;
    for (const auto &c : *ApiService::cachedCatalog()) {
        if (c.id() == id)
            return &c;
    }
    return nullptr;
}

// Builds the answer of the public course list. The ids "3" and "7" give
// {"data":[{"id":"3","title":"Course 3"},{"id":"7","title":"Course 7"}]}. No flags are included,
// so a course loaded from it starts neither trending nor recommended.
Json catalogueAnswer(std::initializer_list<const char *> ids)
{
    // Starting from an explicit array keeps the value a list even for no ids; a
    // default-constructed Json would be null.
    Json data = Json::array();
    for (const char *id : ids)
        data.push_back(Json{{"id", id}, {"title", std::string("Course ") + id}});
    return Json{{"data", data}};
}

} // namespace

// Qt Test keeps the values of data columns by their meta-type, so the function type is declared
// here for addColumn<Call>() and QFETCH(Call, ...). The macro specialises a Qt template and
// therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Call)

class ApiStaffTest : public QObject {
    Q_OBJECT

    ApiTestFixture fx; // one server for the whole case: every test clears its routes and requests

    // Works only while a test runs with data from opTable(), since it fetches that table's "index"
    // column. It stays outside the private slots because Qt Test would otherwise run it as a test;
    // the same holds for opTable().
    const Op &row()
    {
        QFETCH(int, index);
        return operations().at(std::size_t(index));
    }

    // The column holds the position in operations() and not the Op itself, so Op needs no
    // meta-type. Rows are named after the operation, which lets a single one be run from the
    // command line, for example sendsTheRequest:getAdminUsers.
    void opTable()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < operations().size(); ++i)
            QTest::newRow(operations()[i].name) << int(i);
    }

private slots:
    void initTestCase() { fx.start(); }
    void cleanupTestCase() { fx.stop(); }

    // Qt Test calls this before each test function and again for each data row. The time-out
    // scale, session token, workspace mode and catalogue are static state that outlives a single
    // ApiService, so without this reset one row would run with what the previous one left behind.
    void init()
    {
        // Limits short enough for the stalled requests, long enough for a slow (sanitizer) build.
        ApiTimeouts::setScale(0.1);
        // Answers are queued per route and a failed check leaves a test early, so unused answers
        // could otherwise be served to the next row. The request log is cleared for the same
        // reason: several tests expect exactly one request or none.
        fx.server->clearRoutes();
        fx.server->clearRequests();
        ApiService::setSessionToken(kSessionToken);
        // This value has to come back in the X-Active-Workspace-Mode header that sendsTheRequest
        // checks.
        ApiService::setActiveWorkspaceMode(QStringLiteral("admin"));
        // An empty catalogue is not the same as none. Without one, a course flag toggle first
        // loads the list, and that extra GET would break the tests that expect a single request.
        // With an empty one, course 7 is simply not found and only the PUT goes out. Seeding must
        // itself leave nothing in the request log, which was cleared just before.
        setCatalogue(*fx.server, {});
    }

    // Method, address, query, body keys in order, headers and the token rule.
    void sendsTheRequest_data() { opTable(); }
    void sendsTheRequest()
    {
        const Op &op = row();
        // Rows that accept 201 are answered with 201 here, which proves the acceptance; the others
        // get 200. The one registered answer serves both calls made in this test.
        fx.server->on(op.method, routeOf(op)).reply(op.created ? 201 : 200, op.okBody, "application/json");
        ApiService api(userWithToken(kPageToken));

        const auto error = awaitError(op.call(api));
        QVERIFY2(!error, qPrintable(errorText(error)));
        // Checked before last() is read, so that last() is certainly the operation's own request.
        // It also shows that no helper request, such as loading the catalogue, went along.
        QCOMPARE(fx.server->requests().size(), 1);
        // A reference into the server's log. It is used only before the second call below, which
        // adds to that log; after it the test asks for last() again.
        const RecordedRequest &sent = fx.server->last();
        QCOMPARE(sent.method, op.method);
        QCOMPARE(sent.target, op.target);
        QCOMPARE(sent.jsonKeys(), op.bodyKeys);
        // An object without keys would also give an empty key list, so the body itself is checked
        // to have no bytes at all.
        if (op.bodyKeys.isEmpty())
            QVERIFY(sent.body.isEmpty());
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        // Tested in both directions, because the header does not simply follow the body:
        // toggleAdminSuspendUser sends it without a body, while toggleCourseTrending sends
        // neither.
        QCOMPARE(sent.hasHeader("Content-Type"), op.jsonHeader);
        if (op.jsonHeader)
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(sent.header("X-Active-Workspace-Mode"), QByteArray("admin"));
        // The client was built with the page token while the session token is set as well, so both
        // are available and the header shows which one the operation prefers.
        const QString expected = op.token == TokenRule::Caller ? kPageToken : kSessionToken;
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer ") + expected.toUtf8());

        // A user's empty token falls back to the session token.
        ApiService withoutToken(userWithToken(QString()));
        const auto again = awaitError(op.call(withoutToken));
        QVERIFY2(!again, qPrintable(errorText(again)));
        QCOMPARE(fx.server->last().header("Authorization"), QByteArray("Bearer ") + kSessionToken.toUtf8());
    }

    // The server's message (or the fixed text where it is not read), the fixed text for an empty
    // body, and 201 only where it is accepted.
    void refusals_data() { opTable(); }
    void refusals()
    {
        const Op &op = row();
        // The answers are used up in the order they are queued, one for each of the three calls
        // below: a refusal with a message, a refusal without a body, and a 201 with a valid body.
        // Moving a call means moving its answer too.
        fx.server->on(op.method, routeOf(op))
            .reply(500, Json{{"message", "Refused by the server"}})
            .reply(403)
            .reply(201, op.okBody, "application/json");
        ApiService api;

        // The answer does carry a message. Rows that do not read it must still give their fixed
        // text, with 500 filled in where there is a placeholder.
        const auto withMessage = awaitError(op.call(api));
        QVERIFY(isA<ApiException>(withMessage));
        QCOMPARE(errorText(withMessage),
            exc(op.readsMessage ? QStringLiteral("Refused by the server") : failureFor(op, 500)));

        const auto emptyBody = awaitError(op.call(api));
        // The rows that decode first fail on the empty body before the 403 is considered, so the
        // error type differs and not just the text.
        if (op.decodeFirst) {
            QVERIFY2(isA<ApiBodyError>(emptyBody), qPrintable(errorText(emptyBody)));
        } else {
            QVERIFY(isA<ApiException>(emptyBody));
            QCOMPARE(errorText(emptyBody), exc(failureFor(op, 403)));
        }

        // The body is the one that succeeds in sendsTheRequest, so the status alone decides.
        // deleteAdminCourse, for instance, must fail with "Failed to delete course (HTTP 201).".
        const auto created = awaitError(op.call(api));
        if (op.created)
            QVERIFY2(!created, qPrintable(errorText(created)));
        else
            QCOMPARE(errorText(created), exc(failureFor(op, 201)));
    }

    // Each operation's own time limit (scaled down here; the text names the nominal limit).
    void timesOut_data() { opTable(); }
    void timesOut()
    {
        const Op &op = row();
        // Shorter than the scale set in init(), because no answer is expected and there is no need
        // to leave time for one. A nominal 20 s becomes about 0.2 s, which keeps a run over the
        // whole table quick. init() restores the usual scale for the next row.
        ApiTimeouts::setScale(0.01);
        fx.server->on(op.method, routeOf(op)).stall();
        ApiService api;
        const auto error = awaitError(op.call(api));
        QVERIFY2(isA<ApiTimeoutError>(error), qPrintable(errorText(error)));
        // The number in the text is the nominal limit, so an operation that uses another
        // operation's limit fails here even though both would time out under the small scale.
        QVERIFY2(errorText(error).endsWith(QStringLiteral("timed out after %1 s.").arg(op.timeoutSeconds)),
            qPrintable(errorText(error)));
    }

    // Ids that would change the address are refused before anything is sent.
    void badIdsSendNothing_data()
    {
        // Each lambda made by OP has a type of its own. The rows wrap it in Call(...) because a
        // value has to have exactly the type its column was declared with.
        QTest::addColumn<Call>("call");
        // Bare string literals are fine for this column, since Qt Test stores a const char * as a
        // QString.
        QTest::addColumn<QString>("message");
        QTest::newRow("profile 0") << Call(OP(api.getAdminUserProfile(0))) << "Invalid user id (0).";
        QTest::newRow("suspend -1") << Call(OP(api.toggleAdminSuspendUser(-1))) << "Invalid user id (-1).";
        QTest::newRow("role 0") << Call(OP(api.updateAdminUserRole(QStringLiteral("admin"), 0)))
                                << "Invalid user id (0).";
        QTest::newRow("coupon 0") << Call(OP(api.deleteAdminCoupon(0))) << "Invalid coupon id (0).";
        // isNew is false on purpose: an existing tier is addressed by its level, so the level
        // would become part of the path. A new tier is posted to the collection address instead.
        QTest::newRow("tier level 0") << Call(OP(api.saveReferralTier(
                                             {.level = 0, .percentage = 1, .isActive = true, .isNew = false})))
                                      << "Invalid referral level (0).";
        QTest::newRow("delete tier -2") << Call(OP(api.deleteReferralTier(-2))) << "Invalid referral level (-2).";
        QTest::newRow("demote 0") << Call(OP(api.demoteAdminToStudent(0))) << "Invalid user id (0).";
        QTest::newRow("admin suspend 0") << Call(OP(api.toggleAdminSuspend(0))) << "Invalid user id (0).";
        QTest::newRow("audit detail 0") << Call(OP(api.getAuditorCourseDetail(0))) << "Invalid course id (0).";
        QTest::newRow("approve -1") << Call(OP(api.approveAuditorCourse(-1, QString()))) << "Invalid course id (-1).";
        QTest::newRow("decline 0") << Call(OP(api.declineAuditorCourse(0, QString()))) << "Invalid course id (0).";
        QTest::newRow("wallet 0")
            << Call(OP(api.adjustAccountantWallet(
                   {.userId = 0, .type = QStringLiteral("credit"), .amount = 1, .reason = QString()})))
            << "Invalid user id (0).";
        QTest::newRow("payout 0") << Call(OP(api.updateAccountantPayout(0, QStringLiteral("paid"))))
                                  << "Invalid payout id (0).";
        QTest::newRow("accountant coupon 0") << Call(OP(api.deleteAccountantCoupon(0))) << "Invalid coupon id (0).";
        QTest::newRow("empty course") << Call(OP(api.deleteAdminCourse(QString()))) << "Missing course id.";
        QTest::newRow("empty course flag") << Call(OP(api.toggleCourseTrending(QString()))) << "Missing course id.";
        QTest::newRow("empty course tier")
            << Call(OP(api.updateCourseProgramType({.courseId = QString(), .programType = QStringLiteral("course")})))
            << "Missing course id.";
        // Percent-encoding leaves dots alone, so ".." would stay a step up in the path however
        // carefully it is encoded. It is therefore refused as a whole segment. Dots inside a
        // longer identifier are allowed, as pathSegmentsAreEncoded shows with "7/../../users".
        QTest::newRow("course dot-dot") << Call(OP(api.updateCourseProgramType(
                                               {.courseId = QStringLiteral(".."), .programType = QStringLiteral("x")})))
                                        << "Invalid identifier in the request address.";
        QTest::newRow("mailbox dot") << Call(OP(api.deleteAdminMailbox(QStringLiteral("."))))
                                     << "Invalid identifier in the request address.";
        QTest::newRow("empty mailbox") << Call(OP(api.deleteAdminMailbox(QString()))) << "Missing mailbox name.";
        QTest::newRow("empty mailbox reset")
            << Call(OP(api.resetAdminMailboxPassword({.localPart = QString(), .password = QStringLiteral("p")})))
            << "Missing mailbox name.";
        QTest::newRow("empty setting key") << Call(OP(api.deleteAdminSiteSetting(QString()))) << "Missing setting key.";
        QTest::newRow("empty division") << Call(OP(api.getCmsContent(QString()))) << "Missing division.";
        // An array is valid JSON and could be sent, so this shows that the type of the value is
        // checked and not only its presence.
        QTest::newRow("site settings not an object")
            << Call(OP(api.updateAdminSiteSettings(Json::array()))) << "Website settings must be a JSON object.";
        // The parentheses matter: they make the number 3, whereas braces can be taken as a list
        // with one element.
        QTest::newRow("tax settings not an object")
            << Call(OP(api.updateAccountantTaxSettings(Json(3)))) << "Tax settings must be a JSON object.";
        // The administration's coupon rounds its discount to a whole number, see the 12.5 in
        // bodies_data, and NaN has no rounded value. JSON has no way to write it either, so it is
        // refused before a body is built.
        QTest::newRow("coupon discount NaN")
            << Call(OP(api.createAdminCoupon({.code = QStringLiteral("x"), .discountPercent = std::nan("")})))
            << "The coupon's discount is not a number.";
    }
    void badIdsSendNothing()
    {
        QFETCH(Call, call);
        QFETCH(QString, message);
        ApiService::clearCachedCatalog(); // a flag toggle would otherwise load the catalogue first
        ApiService api;
        const auto error = awaitError(call(api));
        QCOMPARE(errorText(error), exc(message));
        // The catalogue was cleared above, so for the flag toggle this also proves that the id is
        // checked before the catalogue is loaded.
        QCOMPARE(fx.server->requests().size(), 0);
    }

    // Identifiers travel as one percent-encoded path segment.
    void pathSegmentsAreEncoded_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("rawPath");
        // Left unencoded, /api/admin/courses/7/../../users would resolve to /api/admin/users: the
        // first step up removes 7, the second removes courses. With %2F the whole identifier
        // remains one segment below courses.
        QTest::newRow("course with slash") << Call(OP(api.deleteAdminCourse(QStringLiteral("7/../../users"))))
                                           << QByteArray("/api/admin/courses/7%2F..%2F..%2Fusers");
        // An unencoded question mark would start the query, and "/toggle-recommended" would no
        // longer be part of the path.
        QTest::newRow("course query") << Call(OP(api.toggleCourseRecommended(QStringLiteral("7?x=1"))))
                                      << QByteArray("/api/admin/courses/7%3Fx%3D1/toggle-recommended");
        // An unencoded "#" would start a fragment, which HTTP clients do not send, so the request
        // would name a different mailbox.
        QTest::newRow("mailbox") << Call(OP(api.deleteAdminMailbox(QStringLiteral("a/b#c"))))
                                 << QByteArray("/api/admin/mail/mailboxes/a%2Fb%23c");
        // The percent sign has to be encoded too, as %25; otherwise the receiver would take it for
        // the start of an escape.
        QTest::newRow("setting key") << Call(OP(api.deleteAdminSiteSetting(QStringLiteral("a b%"))))
                                     << QByteArray("/api/admin/site-settings/a%20b%25");
        // The identifier starts with two dots but is not just "..", so it is accepted and only its
        // slash is encoded.
        QTest::newRow("division") << Call(OP(api.saveCmsContent(QStringLiteral("../admin"), Json::object())))
                                  << QByteArray("/api/cms/..%2Fadmin/save");
    }
    void pathSegmentsAreEncoded()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, rawPath);
        // A parameter such as {id} stands for one segment, so these routes answer only if the
        // identifier arrived as a single one. The method is "*" because the rows mix DELETE, PUT
        // and POST.
        fx.server->on("*", QStringLiteral("/api/admin/courses/{id}")).reply(200, Json::object());
        fx.server->on("*", QStringLiteral("/api/admin/courses/{id}/{what}")).reply(200, Json::object());
        fx.server->on("*", QStringLiteral("/api/admin/mail/mailboxes/{id}")).reply(200, Json::object());
        fx.server->on("*", QStringLiteral("/api/admin/site-settings/{id}")).reply(200, Json::object());
        fx.server->on("*", QStringLiteral("/api/cms/{id}/save")).reply(200, Json::object());
        ApiService api;
        const auto error = awaitError(call(api));
        QVERIFY2(!error, qPrintable(errorText(error)));
        QCOMPARE(fx.server->requests().size(), 1);
        // The path is compared as it was sent. Once decoded, an encoded slash could not be told
        // from a separator.
        QCOMPARE(fx.server->last().rawPath, rawPath);
    }

    // Which filters are sent, trimmed, in which order.
    void queryFilters_data()
    {
        QTest::addColumn<Call>("call");
        // The rows spell out QByteArray because a bare literal would be stored as a QString and
        // would not match this column.
        QTest::addColumn<QByteArray>("target");
        // The role "all" means no filter, so the parameter is left out altogether instead of being
        // sent as role=all.
        QTest::newRow("users: all, no search")
            << Call(OP(api.getAdminUsers({.role = QStringLiteral("all"), .search = QString()})))
            << QByteArray("/api/admin/users");
        QTest::newRow("users: blank role")
            << Call(OP(api.getAdminUsers({.role = QStringLiteral("  "), .search = QStringLiteral("  ")})))
            << QByteArray("/api/admin/users");
        // The comparison with "all" uses the text as given and the trimming comes later. " all "
        // is therefore not recognised as "no filter" and goes out as role=all.
        QTest::newRow("users: ' all ' is a role")
            << Call(OP(api.getAdminUsers({.role = QStringLiteral(" all "), .search = QString()})))
            << QByteArray("/api/admin/users?role=all");
        // The value is encoded before it is joined into the query, so its "&" and "=" cannot add a
        // second parameter.
        QTest::newRow("users: search encoded")
            << Call(OP(api.getAdminUsers({.role = QStringLiteral("all"), .search = QStringLiteral("a&b=c")})))
            << QByteArray("/api/admin/users?search=a%26b%3Dc");
        QTest::newRow("tree: blank search")
            << Call(OP(api.getAdminReferralTree(QStringLiteral(" ")))) << QByteArray("/api/admin/referral-tree");
        // The status of the auditor's queue is not an optional filter: it is sent even when empty,
        // while the blank search beside it is dropped.
        QTest::newRow("auditor queue: empty status still sent")
            << Call(OP(api.getAuditorCourses({.status = QString(), .search = QStringLiteral(" ")})))
            << QByteArray("/api/auditor/courses?status=");
        // Neither trimmed nor compared with "all", unlike the role filter above, so its spaces
        // travel as %20.
        QTest::newRow("auditor queue: status as given")
            << Call(OP(api.getAuditorCourses({.status = QStringLiteral(" all "), .search = QString()})))
            << QByteArray("/api/auditor/courses?status=%20all%20");
        QTest::newRow("auditor log: all, no search")
            << Call(OP(api.getAuditorActivityLogs({.action = QStringLiteral("all"), .search = QString()})))
            << QByteArray("/api/auditor/activity-logs");
        QTest::newRow("auditor log: ' all ' is sent trimmed")
            << Call(OP(api.getAuditorActivityLogs({.action = QStringLiteral(" all "), .search = QString()})))
            << QByteArray("/api/auditor/activity-logs?action=all");
        QTest::newRow("accountant log: blank action, search")
            << Call(
                   OP(api.getAccountantActivityLogs({.action = QStringLiteral("  "), .search = QStringLiteral(" s ")})))
            << QByteArray("/api/accountant/activity-logs?search=s");
        QTest::newRow("certificates: blank")
            << Call(OP(api.getAuditorCertificates(QStringLiteral(" ")))) << QByteArray("/api/auditor/certificates");
        // The period behaves like the auditor's status and is sent even when empty.
        QTest::newRow("summary: empty period sent")
            << Call(OP(api.getAccountantSummary(QString()))) << QByteArray("/api/accountant/summary?period=");
        QTest::newRow("ledger: blank search")
            << Call(OP(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QStringLiteral(" ")})))
            << QByteArray("/api/accountant/ledger?period=all");
        QTest::newRow("wallets: blank search")
            << Call(OP(api.getAccountantWallets(QString()))) << QByteArray("/api/accountant/wallets");
    }
    void queryFilters()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, target);
        // The route is registered without the query. A wrong filter therefore still gets its
        // answer and shows up in the comparison of the targets, where both texts are printed.
        const QString path = QUrl::fromPercentEncoding(target.split('?').first());
        // An empty object is enough for these calls, because a list whose key is absent counts as
        // empty.
        fx.server->on("GET", path).reply(200, Json::object());
        ApiService api;
        const auto error = awaitError(call(api));
        QVERIFY2(!error, qPrintable(errorText(error)));
        QCOMPARE(fx.server->last().target, target);
    }

    // Bodies whose values are shaped before they are sent.
    void bodies_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The administration's coupon is shaped in several steps: the code is trimmed and put in
        // capitals, 12.5 is rounded to 13, a maximum of 0 drops "max_uses", and "is_active" is
        // added.
        QTest::newRow("admin coupon normalised")
            << Call(OP(api.createAdminCoupon(
                   {.code = QStringLiteral("  spring25 "), .discountPercent = 12.5, .maxUses = 0})))
            << QByteArray("POST") << "/api/admin/coupons"
            << QByteArray(R"({"code":"SPRING25","discount_percent":13,"is_active":true})");
        // The counterpart to the row above: 9.4 is rounded down to 9, and a maximum above zero is
        // sent, placed before "is_active".
        QTest::newRow("admin coupon with a maximum")
            << Call(OP(api.createAdminCoupon({.code = QStringLiteral("a"), .discountPercent = 9.4, .maxUses = 5})))
            << QByteArray("POST") << "/api/admin/coupons"
            << QByteArray(R"({"code":"A","discount_percent":9,"max_uses":5,"is_active":true})");
        // The accountant's coupon is not shaped: the code keeps its spaces and small letters, and
        // a maximum of 0 is sent as 0. Only an unset maximum drops the key, as the next row shows.
        QTest::newRow("accountant coupon as given")
            << Call(OP(api.createAccountantCoupon(
                   {.code = QStringLiteral(" spring "), .discountPercent = 12, .maxUses = 0})))
            << QByteArray("POST") << "/api/accountant/coupons"
            << QByteArray(R"({"code":" spring ","discount_percent":12,"max_uses":0})");
        QTest::newRow("accountant coupon without maximum")
            << Call(OP(api.createAccountantCoupon(
                   {.code = QStringLiteral("X"), .discountPercent = 5, .maxUses = std::nullopt})))
            << QByteArray("POST") << "/api/accountant/coupons" << QByteArray(R"({"code":"X","discount_percent":5})");
        // isNew selects both the method and the address: POST to the collection for a new tier,
        // PUT to the level's own address for an existing one.
        QTest::newRow("new referral level")
            << Call(OP(api.saveReferralTier({.level = 7, .percentage = 2.5, .isActive = false, .isNew = true})))
            << QByteArray("POST") << "/api/admin/referral-configs"
            << QByteArray(R"({"percentage":2.5,"is_active":false})");
        // The percentage is a floating-point number, so a whole value is written as 10.0 and not
        // 10. Bodies are compared as bytes, which makes this difference count.
        QTest::newRow("existing referral level")
            << Call(OP(api.saveReferralTier({.level = 2, .percentage = 10.0, .isActive = true, .isNew = false})))
            << QByteArray("PUT") << "/api/admin/referral-configs/2"
            << QByteArray(R"({"percentage":10.0,"is_active":true})");
        // The local part is trimmed and put in small letters, and the password is trimmed as well.
        QTest::newRow("mailbox created") << Call(OP(api.createAdminMailbox({.localPart = QStringLiteral(" Team.Ops "),
                                                .password = QStringLiteral(" pw ")})))
                                         << QByteArray("POST") << "/api/admin/mail/mailboxes"
                                         << QByteArray(R"({"local_part":"team.ops","password":"pw"})");
        // A password of spaces is empty after trimming and its key is left out, instead of an
        // empty password being sent.
        QTest::newRow("mailbox without password")
            << Call(OP(api.createAdminMailbox({.localPart = QStringLiteral("x"), .password = QStringLiteral("   ")})))
            << QByteArray("POST") << "/api/admin/mail/mailboxes" << QByteArray(R"({"local_part":"x"})");
        // With a blank password the body is an empty object, but it is still sent. An unset
        // password gives the same result in the next row.
        QTest::newRow("mailbox password blank")
            << Call(OP(
                   api.resetAdminMailboxPassword({.localPart = QStringLiteral("x"), .password = QStringLiteral("  ")})))
            << QByteArray("PUT") << "/api/admin/mail/mailboxes/x/password" << QByteArray("{}");
        QTest::newRow("mailbox password none")
            << Call(OP(api.resetAdminMailboxPassword({.localPart = QStringLiteral("x")}))) << QByteArray("PUT")
            << "/api/admin/mail/mailboxes/x/password" << QByteArray("{}");
        // Host and user name are trimmed, but the relay's password keeps its spaces, in contrast
        // to the mailbox passwords above.
        QTest::newRow("mail relay") << Call(OP(api.updateAdminMailRelay({.host = QStringLiteral(" smtp.x "),
                                           .port = 465,
                                           .username = QStringLiteral(" u "),
                                           .password = QStringLiteral(" p ")})))
                                    << QByteArray("PUT") << "/api/admin/mail/relay"
                                    << QByteArray(R"({"host":"smtp.x","port":465,"username":"u","password":" p "})");
        QTest::newRow("video profile")
            << Call(OP(api.updateVideoSettings(
                   {.videoBitrate = 2500, .videoWidth = 1920, .videoHeight = 1080, .audioBitrate = 192})))
            << QByteArray("PUT") << "/api/admin/video-settings"
            << QByteArray(R"({"video_bitrate":2500,"video_width":1920,"video_height":1080,"audio_bitrate":192})");
        // "b" comes before "a" on purpose: settings are sent in the order given and are not sorted
        // by key.
        QTest::newRow("platform settings")
            << Call(OP(api.updateAdminSettings(
                   {{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("a"), QStringLiteral("1")}})))
            << QByteArray("PUT") << "/api/admin/settings" << QByteArray(R"({"settings":{"b":"2","a":"1"}})");
        QTest::newRow("wallet adjustment")
            << Call(OP(api.adjustAccountantWallet(
                   {.userId = 3, .type = QStringLiteral("debit"), .amount = 7.25, .reason = QStringLiteral("fee")})))
            << QByteArray("POST") << "/api/accountant/wallets/3/adjust"
            << QByteArray(R"({"type":"debit","amount":7.25,"reason":"fee"})");
        QTest::newRow("lockdown off") << Call(OP(api.toggleEmergencyLockdown(false))) << QByteArray("POST")
                                      << "/api/superadmin/emergency-lockdown" << QByteArray(R"({"lockdown":false})");
        // The reviewer's notes are passed on with their surrounding spaces.
        QTest::newRow("review notes") << Call(OP(api.declineAuditorCourse(8, QStringLiteral(" redo audio "))))
                                      << QByteArray("POST") << "/api/auditor/courses/8/decline"
                                      << QByteArray(R"({"review_notes":" redo audio "})");
    }
    void bodies()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // The flag is there for the two settings updates, which accept an answer only with
        // "success" set to true. The other calls do not need it.
        fx.server->on(method, path).reply(200, Json{{"success", true}});
        ApiService api;
        const auto error = awaitError(call(api));
        QVERIFY2(!error, qPrintable(errorText(error)));
        QCOMPARE(fx.server->last().method, method);
        // A comparison of bytes, so the order of the keys, the spacing and the way numbers are
        // written all have to match.
        QCOMPARE(fx.server->last().body, body);
    }

    // Lists: the objects under their key; absent or null gives an empty list.
    void accountantListsReadTheirKey()
    {
        // Six answers for the six calls below, in the same order: two entries, no key, a null key,
        // a number in place of the list, a list with a stray number, and a page that is not JSON.
        // The first three succeed and the last three are body errors.
        fx.server->on("GET", QStringLiteral("/api/accountant/ledger"))
            .reply(200, Json{{"entries", Json::array({Json{{"id", 1}}, Json{{"id", 2}}})}})
            .reply(200, Json::object())
            .reply(200, Json{{"entries", nullptr}})
            .reply(200, Json{{"entries", 5}})
            .reply(200, Json{{"entries", Json::array({Json{{"id", 1}}, 3})}})
            .reply(200, QByteArray("<html>"), "text/html");
        ApiService api;
        const auto entries = await(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QString()}));
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[1].at("id").get<int>(), 2);
        QVERIFY(await(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QString()})).empty());
        QVERIFY(await(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QString()})).empty());
        QVERIFY(isA<ApiBodyError>(
            awaitError(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QString()}))));
        // One element that is not an object spoils the whole list. The administration's inquiries
        // behave differently and skip such an element.
        QVERIFY(isA<ApiBodyError>(
            awaitError(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QString()}))));
        QVERIFY(isA<ApiBodyError>(
            awaitError(api.getAccountantLedger({.period = QStringLiteral("all"), .search = QString()}))));
    }

    void adminInquiryAndCertificateLists()
    {
        // The list is looked for under "inquiries" and then under "data"; with neither, the result
        // is empty. A value of the wrong type is a failure despite status 200 and uses the
        // server's message if there is one. The last answer is an array at the top level, which is
        // a body error because no key can be looked up in it.
        fx.server->on("GET", QStringLiteral("/api/admin/inquiries"))
            .reply(200, Json{{"inquiries", Json::array({Json{{"id", 1}}, "skip", Json{{"id", 2}}})}})
            .reply(200, Json{{"data", Json::array({Json{{"id", 3}}})}})
            .reply(200, Json{{"other", 1}})
            .reply(200, Json{{"inquiries", Json::object()}, {"message", "Inquiries are offline"}})
            .reply(200, Json{{"inquiries", "nope"}})
            .reply(200, QByteArray("[1]"), "application/json");
        // A null "certificates" counts as absent, so the list is taken from "data".
        fx.server->on("GET", QStringLiteral("/api/admin/certificates"))
            .reply(200, Json{{"certificates", nullptr}, {"data", Json::array({Json{{"id", 4}}})}});
        ApiService api;
        // Two and not three: the string between the objects is left out and the rest is kept.
        QCOMPARE(await(api.getAdminInquiries()).size(), std::size_t(2));
        QCOMPARE(await(api.getAdminInquiries()).at(0).at("id").get<int>(), 3);
        QVERIFY(await(api.getAdminInquiries()).empty());
        QCOMPARE(errorText(awaitError(api.getAdminInquiries())), QStringLiteral("Exception: Inquiries are offline"));
        QCOMPARE(errorText(awaitError(api.getAdminInquiries())),
            QStringLiteral("Exception: Failed to load support inquiries."));
        QVERIFY(isA<ApiBodyError>(awaitError(api.getAdminInquiries())));
        QCOMPARE(await(api.getAdminCertificates()).at(0).at("id").get<int>(), 4);
    }

    void adminCouponsNeedADataList()
    {
        // Stricter than the inquiries: an answer without a "data" list is an error and not an
        // empty result. An answer that is not JSON also ends in the fixed text here, not in
        // ApiBodyError. Elements that are not objects are still skipped, so the 7 does not count.
        fx.server->on("GET", QStringLiteral("/api/admin/coupons"))
            .reply(200, Json{{"data", Json::array({Json{{"code", "A"}}, 7})}})
            .reply(200, Json{{"data", Json::object()}, {"message", "Coupons are off"}})
            .reply(200, QByteArray("not json"), "text/plain")
            .reply(200, Json::object());
        ApiService api;
        const auto coupons = await(api.getAdminCoupons());
        QCOMPARE(coupons.size(), std::size_t(1));
        QCOMPARE(coupons[0].at("code").get<std::string>(), std::string("A"));
        QCOMPARE(errorText(awaitError(api.getAdminCoupons())), QStringLiteral("Exception: Coupons are off"));
        QCOMPARE(
            errorText(awaitError(api.getAdminCoupons())), QStringLiteral("Exception: Failed to load promo coupons."));
        QCOMPARE(
            errorText(awaitError(api.getAdminCoupons())), QStringLiteral("Exception: Failed to load promo coupons."));
    }

    void settingsAndMailboxObjects()
    {
        // An absent "settings" gives an empty object, but one that is present has to be an object,
        // so text and null are both errors. Neighbouring keys such as "x" are not returned.
        fx.server->on("GET", QStringLiteral("/api/admin/settings"))
            .reply(200, Json{{"settings", Json{{"a", "1"}}}, {"x", 1}})
            .reply(200, Json{{"x", 1}})
            .reply(200, Json{{"settings", "text"}})
            .reply(200, Json{{"settings", nullptr}});
        // The mailbox data comes from "data", or is the whole answer when there is no such key. A
        // "data" of another type is an error and does not lead back to the whole answer.
        fx.server->on("GET", QStringLiteral("/api/admin/mail/mailboxes"))
            .reply(200, Json{{"data", Json{{"domain", "d"}}}})
            .reply(200, Json{{"domain", "whole"}})
            .reply(200, Json{{"data", Json::array()}});
        ApiService api;
        // The extra parentheses around the Json value are needed: the preprocessor does not treat
        // braces as grouping and would split the macro's argument at the comma.
        QVERIFY(await(api.getAdminSettings()) == (Json{{"a", "1"}}));
        QVERIFY(await(api.getAdminSettings()) == Json::object());
        QVERIFY(isA<ApiBodyError>(awaitError(api.getAdminSettings())));
        QVERIFY(isA<ApiBodyError>(awaitError(api.getAdminSettings()))); // null is not an object either
        QVERIFY(await(api.getAdminMailboxes()) == (Json{{"domain", "d"}}));
        QVERIFY(await(api.getAdminMailboxes()) == (Json{{"domain", "whole"}}));
        QVERIFY(isA<ApiBodyError>(awaitError(api.getAdminMailboxes())));
    }

    void videoProfileRead()
    {
        using VS = ApiService::VideoSettings;
        // An absent "settings" and an empty one both give the defaults. Inside it, a null or
        // absent number takes its own default, while text in place of a number is an error, even
        // "1920".
        fx.server->on("GET", QStringLiteral("/api/admin/video-settings"))
            .reply(200, Json{{"settings", Json::object()}})
            .reply(200, Json::object())
            .reply(200,
                Json{{"settings", Json{{"video_width", 1920.7}, {"video_bitrate", nullptr}, {"audio_bitrate", -3.9}}}})
            .reply(200, Json{{"settings", Json{{"video_width", "1920"}}}})
            .reply(200, Json{{"settings", 4}})
            .reply(200, Json{{"settings", nullptr}});
        ApiService api;
        QCOMPARE(await(api.getVideoSettings()), (VS{1500, 1280, 720, 128}));
        QCOMPARE(await(api.getVideoSettings()), (VS{1500, 1280, 720, 128}));
        // Fractions are cut towards zero: 1920.7 becomes 1920 and -3.9 becomes -3, where rounding
        // down would give -4. The null bitrate falls back to 1500 and the absent height to 720.
        // The negative value shows that no range is enforced on reading.
        QCOMPARE(await(api.getVideoSettings()), (VS{1500, 1920, 720, -3}));
        QVERIFY(isA<ApiBodyError>(awaitError(api.getVideoSettings())));
        QVERIFY(isA<ApiBodyError>(awaitError(api.getVideoSettings())));
        QVERIFY(isA<ApiBodyError>(awaitError(api.getVideoSettings()))); // null settings are no defaults
    }

    // "success" must be the boolean true; the answer is decoded before its status is looked at.
    void successFlagSettings()
    {
        // The text "true" and the number 1 are both refused, the first with the server's message
        // and the second with the fixed text. After a true flag the caller gets the answer's other
        // keys too, here "saved".
        fx.server->on("PUT", QStringLiteral("/api/admin/video-settings"))
            .reply(200, Json{{"success", "true"}, {"message", "Encoder busy"}})
            .reply(200, Json{{"success", 1}})
            .reply(200, QByteArray("<html>oops</html>"), "text/html")
            .reply(200, Json{{"success", true}, {"saved", 4}});
        ApiService api;
        QCOMPARE(errorText(awaitError(api.updateVideoSettings({}))), QStringLiteral("Exception: Encoder busy"));
        QCOMPARE(errorText(awaitError(api.updateVideoSettings({}))),
            QStringLiteral("Exception: Failed to update video transcoding settings."));
        QVERIFY(isA<ApiBodyError>(awaitError(api.updateVideoSettings({}))));
        QCOMPARE(await(api.updateVideoSettings({})).at("saved").get<int>(), 4);
    }

    void csvExportIsReturnedAsText()
    {
        // The bytes c3 a9 are one letter in UTF-8. Read as Latin-1 they would turn into two
        // characters and the comparison would fail. The text is returned as it came, with its line
        // breaks.
        fx.server->on("GET", QStringLiteral("/api/accountant/export-csv"))
            .reply(200, QByteArray("date,amount\n2024-01-01,\xc3\xa9\n"), "text/csv; charset=utf-8");
        ApiService api;
        QCOMPARE(await(api.exportAccountantCsv(QStringLiteral("month"))),
            QStringLiteral("date,amount\n2024-01-01,\u00e9\n"));
    }

    // ----- The cached catalogue ---------------------------------------------------------------

    void courseFlagToggles_data()
    {
        QTest::addColumn<bool>("trending");
        QTest::newRow("trending") << true;
        QTest::newRow("recommended") << false;
    }
    void courseFlagToggles()
    {
        QFETCH(bool, trending);
        const QString suffix = trending ? QStringLiteral("/toggle-trending") : QStringLiteral("/toggle-recommended");
        const QString failure = trending ? QStringLiteral("Exception: Failed to update trending status.")
                                         : QStringLiteral("Exception: Failed to update recommended status.");
        // A plain function that returns the task, not a coroutine itself, so the running task does
        // not depend on this lambda or its captures.
        auto toggle = [trending](ApiService &api, QString id) {
            return trending ? api.toggleCourseTrending(std::move(id)) : api.toggleCourseRecommended(std::move(id));
        };
        // Looks the entry up anew on each call, because a toggle replaces the list. It also gives
        // false when there is no such course.
        auto flag = [trending](const QString &id) {
            const CourseModel *c = cached(id);
            return c && (trending ? c->isTrending() : c->isRecommended());
        };
        auto &route = fx.server->on("PUT", QStringLiteral("/api/admin/courses/{id}") + suffix);
        ApiService api;

        // Success: the entry shows the new flag; other entries are untouched.
        setCatalogue(*fx.server, {course(QStringLiteral("1")), course(QStringLiteral("7"))});
        // Holds on to the list from before the toggle, so that the check below can tell a replaced
        // list from one edited in place. Code that still reads the old list must not see it
        // change.
        const auto before = ApiService::cachedCatalog();
        route.reply(200, Json::object());
        await(toggle(api, QStringLiteral("7")));
        QVERIFY(flag(QStringLiteral("7")));
        QVERIFY(!flag(QStringLiteral("1")));
        // Index 1 is course 7, the one that was toggled, since the list was seeded with 1 and then
        // 7.
        QVERIFY(!(*before)[1].isTrending() && !(*before)[1].isRecommended()); // the old list is not changed

        // The entry flips while the request runs (set -> cleared) and flips back when it fails.
        fx.server->on("PUT", QStringLiteral("/api/admin/courses/{id}") + suffix).handle([&](const RecordedRequest &) {
            // Runs while the client waits for its answer and reports the cached flag through the
            // error message. The flag was set by the first toggle, so "cleared" proves that the
            // entry flips before the answer arrives, and the check after it proves the undo.
            const bool during = flag(QStringLiteral("7"));
            return FakeReply::json(500, Json{{"message", during ? "still set" : "cleared"}});
        });
        QCOMPARE(errorText(awaitError(toggle(api, QStringLiteral("7")))), QStringLiteral("Exception: cleared"));
        QVERIFY(flag(QStringLiteral("7")));

        // A refusal without a message, and a time-out, also leave the entry as it was.
        fx.server->on("PUT", QStringLiteral("/api/admin/courses/{id}") + suffix).reply(500);
        QCOMPARE(errorText(awaitError(toggle(api, QStringLiteral("7")))), failure);
        QVERIFY(flag(QStringLiteral("7")));
        // The toggle's limit is 4 s, which is about 0.4 s under the scale set in init().
        fx.server->on("PUT", QStringLiteral("/api/admin/courses/{id}") + suffix).stall();
        QVERIFY(isA<ApiTimeoutError>(awaitError(toggle(api, QStringLiteral("7")))));
        QVERIFY(flag(QStringLiteral("7")));

        // A course that is not in the catalogue: only the request.
        fx.server->clearRequests();
        fx.server->on("PUT", QStringLiteral("/api/admin/courses/{id}") + suffix).reply(200, Json::object());
        const auto unchanged = ApiService::cachedCatalog();
        await(toggle(api, QStringLiteral("99")));
        QCOMPARE(fx.server->requests().size(), 1);
        QCOMPARE(ApiService::cachedCatalog(), unchanged);

        // No catalogue yet: it is loaded first and kept, with the flag changed.
        ApiService::clearCachedCatalog();
        // Cleared so that the first entry in the log is the load of the catalogue, which the
        // checks below expect to come before the PUT.
        fx.server->clearRequests();
        fx.server->on("GET", QStringLiteral("/api/courses")).reply(200, catalogueAnswer({"3", "7"}));
        await(toggle(api, QStringLiteral("3")));
        QCOMPARE(fx.server->requests().first().path, QStringLiteral("/api/courses"));
        QCOMPARE(fx.server->last().path, QString(QStringLiteral("/api/admin/courses/3") + suffix));
        // The load does not cause the toggle to be sent twice.
        QCOMPARE(fx.server->requestsTo("PUT", QString(QStringLiteral("/api/admin/courses/3") + suffix)).size(), 1);
        QVERIFY(ApiService::cachedCatalog());
        QCOMPARE(ApiService::cachedCatalog()->size(), std::size_t(2));
        QVERIFY(flag(QStringLiteral("3")));
        QVERIFY(!flag(QStringLiteral("7")));
    }

    // A reload that lands while a toggle runs is fresher than the toggle's undo.
    void failedToggleKeepsAFresherCatalogue()
    {
        // A server of its own, which the test closes to fail the toggle at a chosen moment.
        FakeAcademyServer own;
        // Points the client at this server. The address is shared by all clients and init() does
        // not set it back.
        await(ApiConstants::setRuntimeOverride(own.baseUrl()));
        // Runs on leaving the function, also when a failed check returns early; otherwise the
        // later tests would talk to a closed server. It is declared after the server, so it is
        // destroyed first and the address is restored while that server object still exists.
        const auto backToTheCaseServer =
            qScopeGuard([this] { await(ApiConstants::setRuntimeOverride(fx.server->baseUrl())); });
        ApiTimeouts::setScale(5.0); // the toggle must not time out before the test ends it
        // Course 7 starts with both flags off, so the toggle's undo would set trending back to
        // false.
        setCatalogue(own, {course(QStringLiteral("7"))});
        own.on("PUT", QStringLiteral("/api/admin/courses/7/toggle-trending")).stall();
        // The reloaded entry has both flags set. "recommended" marks it as the fresh one, since
        // the toggle under test touches only "trending".
        own.on("GET", QStringLiteral("/api/courses"))
            .reply(200, Json{{"data", Json::array({course(QStringLiteral("7"), true, true).toJson()})}});
        ApiService api;
        // Started but not awaited: a QCoro task runs at once up to its first suspension, so the
        // flag is flipped and the PUT sent while this function goes on.
        auto toggling = api.toggleCourseTrending(QStringLiteral("7"));
        // Waits until the PUT has arrived, so that the reload below certainly falls between the
        // flip and the failure.
        QVERIFY(own.waitForRequests(1));
        QVERIFY(cached(QStringLiteral("7"))->isTrending());
        // A reload lands while the toggle waits for its answer; then the toggle fails.
        ApiService reloader;
        // Called for its side effect: it fetches /api/courses and so replaces the cached
        // catalogue.
        await(reloader.getEnrolledCourses());
        // Closing the server breaks the pending connection, which ends the stalled toggle with an
        // error at exactly this point.
        own.close();
        QVERIFY(awaitError(std::move(toggling)));
        // Putting the earlier list back would lose this flag, and undoing only the toggled flag
        // would turn trending off in the next check. Both have to hold for the reloaded entry to
        // be left alone.
        QVERIFY(cached(QStringLiteral("7"))->isRecommended());
        QVERIFY(cached(QStringLiteral("7"))->isTrending());
    }

    void programTypeChangesTheCatalogueAfterSuccess()
    {
        // The refusal comes first, so the same catalogue entry can be checked unchanged after it
        // and changed after the success.
        fx.server->on("PUT", QStringLiteral("/api/admin/courses/7/program-type"))
            .reply(500, Json{{"message", "Tier locked"}})
            .reply(200, Json::object());
        setCatalogue(*fx.server, {course(QStringLiteral("7"))});
        ApiService api;
        QCOMPARE(errorText(awaitError(api.updateCourseProgramType(
                     {.courseId = QStringLiteral("7"), .programType = QStringLiteral("bootcamp")}))),
            QStringLiteral("Exception: Tier locked"));
        // The entry still has the default from course(). Unlike the flag toggles, the program type
        // is not changed ahead of the answer.
        QCOMPARE(cached(QStringLiteral("7"))->programType(), QStringLiteral("masterclass"));
        await(
            api.updateCourseProgramType({.courseId = QStringLiteral("7"), .programType = QStringLiteral("bootcamp")}));
        QCOMPARE(cached(QStringLiteral("7"))->programType(), QStringLiteral("bootcamp"));

        // Without a catalogue none is loaded.
        ApiService::clearCachedCatalog();
        fx.server->clearRequests();
        await(api.updateCourseProgramType({.courseId = QStringLiteral("7"), .programType = QStringLiteral("course")}));
        // A flag toggle would load the catalogue at this point. Here there is nothing to update,
        // so the PUT stays the only request.
        QCOMPARE(fx.server->requests().size(), 1);
        QVERIFY(!ApiService::cachedCatalog());
    }

    void deleteCourseDropsTheCatalogueOnSuccessOnly()
    {
        fx.server->on("DELETE", QStringLiteral("/api/admin/courses/7"))
            .reply(404, Json{{"message", "No such course"}})
            .reply(404)
            .reply(200, QByteArray("not json"), "text/plain");
        setCatalogue(*fx.server, {course(QStringLiteral("7"))});
        ApiService api;
        QCOMPARE(errorText(awaitError(api.deleteAdminCourse(QStringLiteral("7")))),
            QStringLiteral("Exception: No such course"));
        QCOMPARE(errorText(awaitError(api.deleteAdminCourse(QStringLiteral("7")))),
            QStringLiteral("Exception: Failed to delete course (HTTP 404)."));
        // Both refusals left the catalogue in place; only an accepted deletion makes it out of
        // date.
        QVERIFY(ApiService::cachedCatalog());
        // The caches go before the answer is read, so even a broken answer clears them.
        QVERIFY(isA<ApiBodyError>(awaitError(api.deleteAdminCourse(QStringLiteral("7")))));
        QVERIFY(!ApiService::cachedCatalog());
    }

    void allCoursesFallBackToTheCatalogue()
    {
        // The answers are read in order by the calls below. The first two are valid, and the
        // second, without "data", is an empty list. The next four each fail in a different way and
        // lead to the public catalogue: status 500, an element that is not an object, null data,
        // and no answer in time.
        fx.server->on("GET", QStringLiteral("/api/admin/all-courses"))
            .reply(200, Json{{"data", Json::array({Json{{"id", 5}, {"title", "Five"}}, Json{{"id", "6"}}})}})
            .reply(200, Json::object())
            .reply(500)
            .reply(200, Json{{"data", Json::array({Json{{"id", 5}}, 1})}})
            .reply(200, Json{{"data", nullptr}})
            .stall();
        fx.server->on("GET", QStringLiteral("/api/courses")).reply(200, catalogueAnswer({"1"}));
        // Removes the empty catalogue seeded by init(), so that the fallback has to fetch
        // /api/courses and the checks on cachedCatalog() mean something.
        ApiService::clearCachedCatalog();
        ApiService api;

        const auto all = await(api.getAdminAllCourses());
        QCOMPARE(all.size(), std::size_t(2));
        // The server sent the number 5 for this course and the text "6" for the other; ids are
        // text in the model either way.
        QCOMPARE(all[0].id(), QStringLiteral("5"));
        QCOMPARE(all[0].titleEn(), QStringLiteral("Five"));
        QVERIFY(!ApiService::cachedCatalog()); // the console's list is not the catalogue
        QVERIFY(await(api.getAdminAllCourses()).empty());

        // The labels follow the order of the queued failures and only name the failing step in the
        // output. The size is tested before the first element is read, so an empty result fails
        // the check instead of reading past the end.
        for (const char *failure : {"status", "shape", "null data", "time-out"}) {
            const auto fallback = await(api.getAdminAllCourses());
            QVERIFY2(fallback.size() == 1 && fallback[0].id() == QStringLiteral("1"), failure);
        }
        // The fallback goes through the catalogue and leaves it cached, in contrast to the
        // successful answers above.
        QVERIFY(ApiService::cachedCatalog());
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated .moc file is included
// below, after the class it refers to.
ORVANA_GUILESS_TEST(ApiStaffTest)
#include "tst_api_staff.moc"
