// Every page of the app, checked as a set against the fake academy server: while its first request
// is delayed it shows its loading view; a refusal shows the server's message in its banner; a
// retry asks again and clears the failure; closing it while the request stalls is safe (the
// sanitizer run checks the memory); a language change re-applies its texts.
//
// Adding a page is one entry in pageTable() below: its name, how to make it, its first request
// and that request's answer, a text that follows the language, and, for a page that does not load
// on its own (a form, a dialog), how to start the request. A request that never fails (the client
// turns a refusal into an empty answer) names the empty view the page shows instead; a page that
// shows a failure in a box of its own names that box's text and the control that asks again. A
// page that makes no request at all (a constant page) names none: it must never show a loading
// view nor ask the server anything.

#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "presentation/pages/page_context.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/about/about_academy_view.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/assets/project_assets_view.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/views/auth/server_config_dialog.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/views/catalog/enrollment_dialog.h"
#include "presentation/views/exams/course_exam_view.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/views/home/academy_home_view.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/views/profile/account_view.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/views/studio/instructor_communication_view.h"
#include "presentation/views/superadmin/super_admin_command_view.h"
#include "presentation/views/support/academy_support_view.h"
#include "presentation/views/wallet/wallet_view.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/skeleton_box.h"
#include "presentation/widgets/text_label.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/certificate_samples.h"
#include "support/fake_academy_server.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using testsupport::AcademyScenario;

namespace {

// ----- The vocabulary of a row ---------------------------------------------------------------------

struct Route {
    QByteArray method;
    QString path;
};
Route get(const char *path)
{
    return {"GET", QString::fromUtf8(path)};
}
Route post(const char *path)
{
    return {"POST", QString::fromUtf8(path)};
}
Route put(const char *path)
{
    return {"PUT", QString::fromUtf8(path)};
}

// A control whose text follows the language, and that text in the current language.
struct Probe {
    const char *key;
    std::function<QString()> text;
};
std::function<QString()> tableText(const char *key)
{
    return [key] { return AppLocalizations::text(QString::fromLatin1(key)); };
}
std::function<QString()> inlinePair(const char *en, const char *ar)
{
    return [en, ar] { return lang::pick(QString::fromUtf8(en), QString::fromUtf8(ar)); };
}

// Starts the request of a page that has no load of its own.
using Start = std::function<void(QWidget *page)>;
Start click(const char *key)
{
    return [key](QWidget *page) {
        auto *button = page->findChild<QAbstractButton *>(QString::fromLatin1(key));
        QVERIFY2(button, key);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}
Start fillAndClick(std::vector<std::pair<const char *, const char *>> fields, const char *key)
{
    return [fields, key](QWidget *page) {
        for (const auto &[name, text] : fields) {
            if (auto *lines = page->findChild<QPlainTextEdit *>(QString::fromLatin1(name))) {
                lines->setPlainText(QString::fromUtf8(text));
                continue;
            }
            auto *edit = page->findChild<QLineEdit *>(QString::fromLatin1(name));
            QVERIFY2(edit, name);
            edit->setText(QString::fromUtf8(text));
        }
        click(key)(page);
    };
}

struct PageRow {
    const char *name;
    PageFactory make;
    Route first;   // the page's first request; none for a page that makes no request
    Json answer;   // its successful answer
    Probe probe;   // a text that follows the language
    Start start{}; // empty: the page loads when it is made
    // The failure text shown for a refused request; empty: the server's message.
    std::function<QString(const QString &serverMessage, const QString &serverBase)> refusalText{};
    // For a request that never fails: the key of the empty view a refusal leaves (nothing to retry).
    const char *emptyViewOnRefusal = nullptr;
    // For a form that reports a failure in a transient notice rather than a banner: that notice's key.
    const char *failureNotice = nullptr;
    // How often one load of the page sends its first request (a page that reads one data set once
    // per part it shows; none does today).
    int requestsPerLoad = 1;
    // Other requests of the same load, answered for every check (the studio reads its statistics
    // and its analytics together).
    std::vector<std::pair<Route, Json>> alsoAnswered{};
    // For a page that shows a failure in a box of its own rather than the shared banner: the key of
    // that box's text, and the control that asks again (the box has no retry of its own).
    const char *failureView = nullptr;
    const char *retryKey = nullptr;

    bool makesRequests() const { return !first.method.isEmpty(); }
};

// The context with a course list of one course (id "1"), for the pages that load per course.
PageContext withCourse(PageContext context)
{
    context.courses = std::make_shared<const CourseList>(
        CourseList{CourseModel::fromJson(AcademyScenario::courseJson(QStringLiteral("1")))});
    return context;
}

// ----- The table: every page, one entry each -------------------------------------------------------

const std::vector<PageRow> &pageTable()
{
    static const std::vector<PageRow> rows = {
        {"sign_in", [](const PageContext &c) { return new LoginView(c.session); }, post("/api/login"),
            AcademyScenario::sessionAnswer("student"), {"login_submit_btn", tableText("auth_login_btn")},
            fillAndClick({{"login_email_field", "ada@academy.test"}, {"login_password_field", "long-enough"}},
                "login_submit_btn")},
        {"register", [](const PageContext &c) { return new LoginView(c.session, true); }, post("/api/register"),
            AcademyScenario::sessionAnswer("student"), {"register_submit_btn", tableText("auth_register_btn")},
            fillAndClick({{"register_name_field", "Ada Student"}, {"register_email_field", "ada@academy.test"},
                             {"register_password_field", "long-enough"}},
                "register_submit_btn")},
        {"password_reset",
            [](const PageContext &c) {
                return new ForgotPasswordResetDialog(
                    AppLocalizations::current(), QStringLiteral("ada@academy.test"), c.makeClient());
            },
            post("/api/password/forgot"), Json{{"success", true}},
            {"forgot_send_code_btn", tableText("auth_send_reset_code")}, click("forgot_send_code_btn")},
        {"server_address", [](const PageContext &) { return new ServerConfigDialog(lang::isArabic()); },
            get("/api/site-config"), Json{{"name", "academy"}},
            {"server_url_save_btn", inlinePair("Save & Connect", "حفظ والاتصال")}, click("server_url_test_btn"),
            // The health test reports reachability, never the server's message.
            [](const QString &, const QString &base) -> QString {
                return "Could not reach server (" + base + "). Verify the server is online.";
            }},
        {"course_exam",
            [](const PageContext &c) {
                PageContext next = c;
                next.course =
                    std::make_shared<const CourseModel>(CourseModel::fromJson(AcademyScenario::courseJson("7")));
                return new CourseExamView(next);
            },
            get("/api/courses/7/exam"),
            Json{{"exam",
                {{"title", "Final"},
                    {"questions", Json::array({{{"id", "q1"}, {"question_text", "Q?"}, {"options", {"A", "B"}}}})}}}},
            {"course_exam_heading", tableText("course_exam_section_title")}, {}, {}, "course_exam_empty"},
        {"enrollment_dialog",
            [](const PageContext &) -> QWidget * {
                EnrollmentDialog::Request request;
                request.course = CourseModel::fromJson(AcademyScenario::courseJson("7"));
                request.student = std::make_shared<const UserModel>(UserModel().copyWith(QStringLiteral("t")));
                return new EnrollmentDialog(nullptr, std::move(request));
            },
            post("/api/checkout"), Json{{"success", true}}, {"enroll_cancel_btn", tableText("detail_cancel")},
            click("enroll_wallet_btn")},
        // The course list read never fails: a refusal leaves the cached or an empty list.
        {"catalog", [](const PageContext &c) { return new CourseCatalogView(c, false); }, get("/api/courses"),
            Json{{"data", Json::array({AcademyScenario::courseJson("1")})}},
            {"catalog_title", tableText("multidisciplinary_masterclasses")}, {}, {}, "catalog_empty_state"},
        {"my_courses", [](const PageContext &c) { return new CourseCatalogView(c, true); }, get("/api/courses"),
            Json{{"data", Json::array({AcademyScenario::courseJson("1")})}},
            {"catalog_type_chip_all", tableText("filter_all_types")}, {}, {}, "catalog_empty_state"},
        {"home", [](const PageContext &c) { return new AcademyHomeView(c); }, get("/api/courses"),
            Json{{"data", Json::array({AcademyScenario::courseJson("1")})}},
            {"home_launch_catalog_btn", tableText("launch_catalog")}, {}, {}, "home_section_recommended_empty"},
        {"about", [](const PageContext &c) { return new AboutAcademyView(c); }, {}, {},
            {"about_title", tableText("about_title")}},
        {"wallet", [](const PageContext &c) { return new WalletView(c); }, get("/api/student/wallet"),
            Json{{"balance", 10}, {"transactions", Json::array()}}, {"wallet_sync_btn", tableText("wallet_sync")}, {},
            [](const QString &message, const QString &) -> QString {
                return "Unable to refresh wallet from server: " + message;
            }},
        {"account_password", [](const PageContext &c) { return new AccountView(c); }, put("/api/user/password"),
            Json{{"success", true}}, {"change_pw_submit_btn", tableText("auth_update_password_btn")},
            fillAndClick({{"change_pw_current_field", "old password"}, {"change_pw_new_field", "new password"},
                             {"change_pw_confirm_field", "new password"}},
                "change_pw_submit_btn"),
            {}, nullptr, "account_password_error_notice"},
        {"support_ticket", [](const PageContext &c) { return new AcademySupportView(c); }, post("/api/inquiries"),
            Json{{"success", true}}, {"support_submit_btn", tableText("support_submit")},
            fillAndClick({{"support_name_field", "Ada"}, {"support_email_field", "ada@academy.test"},
                             {"support_message_field", "The lesson video does not start."}},
                "support_submit_btn"),
            {}, nullptr, "support_ticket_error_notice"},
        {"creator_studio", [](const PageContext &c) { return new CreatorStudioView(c); }, get("/api/instructor/stats"),
            Json{{"data", {{"courses", Json::array({Json{{"id", 7}, {"title", "Houdini"}}})}}}},
            {"studio_refresh_btn", inlinePair("Refresh", "تحديث")}, {},
            [](const QString &message, const QString &) -> QString {
                return "Unable to sync studio metrics: " + message;
            },
            nullptr, nullptr, 1, {{get("/api/instructor/analytics"), Json{{"analytics", Json::object()}}}}},
        // Only the overview's failure shows: the live telemetry notice; the header's button reloads.
        {"admin_console", [](const PageContext &c) { return new AdminCommandCenterView(c); },
            get("/api/admin/overview"), Json{{"stats", {{"total_users", 3}}}},
            {"admin_console_title", inlinePair("Universal Admin Command Center", "مركز القيادة الإدارية الشامل")}, {},
            [](const QString &message, const QString &) -> QString { return "Live telemetry notice: " + message; },
            nullptr, nullptr, 1, {}, "admin_live_telemetry_notice_text", "admin_refresh_live_data_btn"},
        // The overview's refusal names only its status; the header's button reloads.
        {"super_admin_console", [](const PageContext &c) { return new SuperAdminCommandView(c); },
            get("/api/superadmin/overview"), Json{{"emergency_lockdown", false}},
            {"sa_header_title",
                inlinePair("SuperAdmin Security & Admins Console", "وحدة تحكم الأمان والمديرين — المدير العام")},
            {},
            [](const QString &, const QString &) -> QString {
                return "Live security overview unavailable: Failed to load SuperAdmin overview (HTTP 422)";
            },
            nullptr, nullptr, 1, {}, "sa_overview_banner_text", "sa_refresh_btn"},
        // The queue's failure shows in its banner; the header's button loads again.
        {"auditor_workspace", [](const PageContext &c) { return new AuditorWorkspaceView(c); },
            get("/api/auditor/courses"), Json{{"courses", Json::array()}},
            {"auditor_view_title", inlinePair("Course Review & Approval Queue", "قائمة مراجعة واعتماد الدورات")}, {}, {},
            nullptr, nullptr, 1, {}, "auditor_queue_error", "auditor_refresh_btn"},
        // All six finance reads load together; a failure shows in the banner; Refresh loads again.
        {"accountant_workspace", [](const PageContext &c) { return new AccountantWorkspaceView(c); },
            get("/api/accountant/summary"), Json{{"summary", Json::object()}},
            {"accountant_view_title",
                inlinePair("Financial Overview & Transaction Ledger", "النظرة المالية العامة وسجل المعاملات")},
            {}, {}, nullptr, nullptr, 1,
            {{get("/api/accountant/ledger"), Json{{"entries", Json::array()}}},
                {get("/api/accountant/payouts"), Json{{"data", Json::array()}}},
                {get("/api/accountant/wallets"), Json{{"wallets", Json::array()}}},
                {get("/api/accountant/coupons"), Json{{"data", Json::array()}}},
                {get("/api/accountant/activity-logs"), Json{{"logs", Json::array()}}}},
            "accountant_error_banner", "accountant_refresh_btn"},
        {"certification_centre", [](const PageContext &c) { return new ExamAndCertificationView(c); },
            get("/api/certificates"),
            testsupport::certificateList({testsupport::certificateJson("VQ-CERT-1", "Amira Nasser", "Color Grading")}),
            {"certs_tab_registry", tableText("certs_tab_registry")}, {}, {}, "registry_empty"},
        {"certificate_verification", [](const PageContext &c) { return new ExamAndCertificationView(c); },
            get("/api/certificates/verify/VQ-CERT-1"),
            Json{{"verified", true}, {"status", "valid"},
                {"certificate", testsupport::certificateJson("VQ-CERT-1", "Amira Nasser", "Color Grading")}},
            {"registry_verify_code_btn", tableText("certs_verify_btn")},
            fillAndClick({{"registry_verify_code_input", "VQ-CERT-1"}}, "registry_verify_code_btn"),
            // A refusal that names no status says nothing about the certificate: the check could
            // not be made.
            [](const QString &, const QString &) -> QString {
                return "Unable to reach verification server. Please check your connection and try again.";
            }},
        // Both read lists that never fail: a refusal shows the empty view.
        {"lecture_forum", [](const PageContext &c) { return new MentorChatView(withCourse(c)); },
            get("/api/courses/1/questions"), Json{{"questions", Json::array({Json{{"id", 1}, {"title", "Why?"}}})}},
            {"mentor_title", tableText("mentor_title")}, {}, {}, "mentor_forum_empty"},
        {"course_resources", [](const PageContext &c) { return new ProjectAssetsView(withCourse(c)); },
            get("/api/courses/1/resources"),
            Json{{"resources", Json::array({Json{{"id", 1}, {"file_name", "a.zip"}, {"can_download", true}}})}},
            {"assets_title", tableText("assets_title")}, {}, {}, "assets_empty"},
        // Its loads never fail: a refused statistics read leaves the inbox without courses.
        {"instructor_inbox", [](const PageContext &c) { return new InstructorCommunicationView(c); },
            get("/api/instructor/stats"), Json{{"data", {{"courses", Json::array({Json{{"id", 1}, {"title", "A"}}})}}}},
            {"inst_comm_refresh_btn", inlinePair("Refresh", "تحديث")}, {}, {}, "inst_qa_no_courses"},
    };
    return rows;
}

// ----- What the checks look at ---------------------------------------------------------------------

// The loading view: a placeholder, a spinner, or a busy button for a form's request.
bool showsLoading(QWidget *page)
{
    for (auto *ring : page->findChildren<ProgressRing *>()) {
        if (ring->isVisible())
            return true;
    }
    for (auto *box : page->findChildren<SkeletonBox *>()) {
        if (box->isVisible())
            return true;
    }
    for (auto *button : page->findChildren<BusyButton *>()) {
        if (button->isVisible() && button->isBusy())
            return true;
    }
    return false;
}

// The text of the failure banner (or of the row's failure notice or failure view) on show, or none.
std::optional<QString> shownFailure(
    QWidget *page, const char *failureNotice = nullptr, const char *failureView = nullptr)
{
    if (failureView) {
        auto *label = page->findChild<QLabel *>(QString::fromLatin1(failureView));
        if (label && label->isVisible())
            return label->text();
        return std::nullopt;
    }
    if (failureNotice) {
        const QFrame *notice = NoticeHost::of(page)->currentNotice();
        if (notice && notice->objectName() == QLatin1String(failureNotice))
            return testsupport::shownNotice(page, QString::fromLatin1(failureNotice));
    }
    for (auto *banner : page->findChildren<InlineBanner *>()) {
        if (banner->isVisible() && banner->tone() == InlineBanner::Tone::Error)
            return banner->message();
    }
    return std::nullopt;
}

InlineBanner *failureBanner(QWidget *page)
{
    for (auto *banner : page->findChildren<InlineBanner *>()) {
        if (banner->isVisible() && banner->tone() == InlineBanner::Tone::Error)
            return banner;
    }
    return nullptr;
}

QString shownText(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return {};
}

} // namespace

class TestPageTable : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsItsLoadingViewWhileTheRequestIsDelayed_data() { rows(); }
    void showsItsLoadingViewWhileTheRequestIsDelayed();
    void showsTheServersMessageOnARefusal_data() { rows(); }
    void showsTheServersMessageOnARefusal();
    void retryAsksAgain_data() { rows(); }
    void retryAsksAgain();
    void closingDuringAStalledRequestIsSafe_data() { rows(); }
    void closingDuringAStalledRequestIsSafe();
    void languageChangeReappliesTexts_data() { rows(); }
    void languageChangeReappliesTexts();

private:
    static void rows();
    const PageRow &row() const;
    // Makes the row's page, shows it and starts its first request.
    QWidget *open(const PageRow &row);

    testsupport::ApiTestFixture m_fx;
    std::unique_ptr<AuthViewModel> m_session;
    std::unique_ptr<AcademyScenario> m_academy;
    QPointer<QWidget> m_page;
};

void TestPageTable::rows()
{
    QTest::addColumn<int>("row");
    const auto &table = pageTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        QTest::newRow(table[i].name) << int(i);
}

const PageRow &TestPageTable::row() const
{
    QFETCH(int, row);
    return pageTable().at(std::size_t(row));
}

void TestPageTable::init()
{
    m_fx.start();
    m_session = std::make_unique<AuthViewModel>(
        std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
}

void TestPageTable::cleanup()
{
    delete m_page;
    m_academy.reset();
    m_session.reset();
    m_fx.stop();
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

QWidget *TestPageTable::open(const PageRow &row)
{
    for (const auto &[route, answer] : row.alsoAnswered)
        m_fx.server->on(route.method, route.path).reply(200, answer);
    PageContext context = m_academy->context();
    context.session = m_session.get();
    m_page = row.make(context);
    m_page->resize(640, 900);
    m_page->show();
    if (row.start)
        row.start(m_page);
    return m_page;
}

void TestPageTable::showsItsLoadingViewWhileTheRequestIsDelayed()
{
    const PageRow &r = row();
    if (!r.makesRequests()) {
        QWidget *page = open(r);
        QVERIFY(!showsLoading(page));
        QTest::qWait(100);
        QVERIFY(m_fx.server->requests().isEmpty());
        QCOMPARE(shownFailure(page), std::nullopt);
        return;
    }
    m_fx.server->on(r.first.method, r.first.path).reply(200, r.answer).delay(400);
    QWidget *page = open(r);
    QTRY_VERIFY(showsLoading(page));
    QVERIFY(m_fx.server->waitForRequests(1));
    QTRY_VERIFY(!showsLoading(page));
    QCOMPARE(shownFailure(page, r.failureNotice, r.failureView), std::nullopt);
    QCOMPARE(m_fx.server->requestsTo(r.first.method, r.first.path).size(), r.requestsPerLoad);
}

void TestPageTable::showsTheServersMessageOnARefusal()
{
    const PageRow &r = row();
    if (!r.makesRequests())
        QSKIP("The page makes no request.");
    const QString message = QStringLiteral("The academy refused this (") + QString::fromLatin1(r.name) + ").";
    m_fx.server->on(r.first.method, r.first.path).reply(422, Json{{"message", message.toStdString()}});
    QWidget *page = open(r);
    if (r.emptyViewOnRefusal) {
        auto *empty = page->findChild<QWidget *>(QString::fromLatin1(r.emptyViewOnRefusal));
        QVERIFY2(empty, r.emptyViewOnRefusal);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(shownFailure(page, r.failureNotice, r.failureView), std::nullopt);
        QVERIFY(!showsLoading(page));
        return;
    }
    const QString expected = r.refusalText ? r.refusalText(message, m_fx.server->baseUrl()) : message;
    QTRY_COMPARE(shownFailure(page, r.failureNotice, r.failureView), std::optional<QString>(expected));
    QTRY_VERIFY(!showsLoading(page)); // a page's other requests of that load may end a little later
    if (r.failureNotice)
        return;
    if (r.failureView) {
        QCOMPARE(page->findChild<QLabel *>(QString::fromLatin1(r.failureView))->textFormat(), Qt::PlainText);
        return;
    }
    InlineBanner *banner = failureBanner(page);
    QCOMPARE(banner->textLabel()->textFormat(), Qt::PlainText); // server text is never markup
}

void TestPageTable::retryAsksAgain()
{
    const PageRow &r = row();
    if (!r.makesRequests())
        QSKIP("The page makes no request.");
    if (r.emptyViewOnRefusal)
        QSKIP("The request never fails: a refusal shows the empty view, there is nothing to retry.");
    m_fx.server->on(r.first.method, r.first.path)
        .reply(503, Json{{"message", "Down for maintenance."}})
        .reply(200, r.answer);
    QWidget *page = open(r);
    QTRY_VERIFY(shownFailure(page, r.failureNotice, r.failureView).has_value());
    if (r.start) {
        r.start(page); // a form or dialog: the user sends again
    } else if (r.retryKey) {
        auto *again = page->findChild<QAbstractButton *>(QString::fromLatin1(r.retryKey));
        QVERIFY2(again, r.retryKey);
        QTRY_VERIFY(again->isEnabled()); // once the page's other requests of that load have ended
        QTest::mouseClick(again, Qt::LeftButton);
    } else {
        InlineBanner *banner = failureBanner(page);
        QVERIFY2(banner->retryButton()->isVisible(), "a failed load offers a retry");
        QTest::mouseClick(banner->retryButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(m_fx.server->requestsTo(r.first.method, r.first.path).size(), 2);
    QTRY_VERIFY(!showsLoading(page));
    QCOMPARE(shownFailure(page, r.failureNotice, r.failureView), std::nullopt);
}

void TestPageTable::closingDuringAStalledRequestIsSafe()
{
    const PageRow &r = row();
    if (!r.makesRequests())
        QSKIP("The page makes no request.");
    m_fx.server->on(r.first.method, r.first.path).stall();
    open(r);
    QVERIFY(m_fx.server->waitForRequests(1));
    QTRY_VERIFY(showsLoading(m_page));
    delete m_page; // the user closes the page
    QVERIFY(!m_page);
    // The connection ends; the request fails and its answer finds the page gone.
    m_fx.server->close();
    QTRY_VERIFY(!m_session->isLoading()); // the session holder, which outlives pages, has finished
    QTest::qWait(100);
}

void TestPageTable::languageChangeReappliesTexts()
{
    const PageRow &r = row();
    PageContext context = m_academy->context();
    context.session = m_session.get();
    m_page = r.make(context);
    m_page->show();
    auto *probe = m_page->findChild<QWidget *>(QString::fromLatin1(r.probe.key));
    QVERIFY2(probe, r.probe.key);
    QCOMPARE(shownText(probe), r.probe.text());

    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    QCoreApplication::processEvents();
    QCOMPARE(m_page->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(shownText(probe), r.probe.text());
    QVERIFY(lang::isArabic());

    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();
    QCOMPARE(m_page->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(shownText(probe), r.probe.text());
    // A language change loads nothing: the first load was sent once (when the page loads on its
    // own), or not at all.
    if (!r.makesRequests()) {
        QTest::qWait(100);
        QVERIFY(m_fx.server->requests().isEmpty());
        return;
    }
    QTRY_COMPARE(m_fx.server->requestsTo(r.first.method, r.first.path).size(), r.start ? 0 : r.requestsPerLoad);
}

ORVANA_TEST(TestPageTable)
#include "tst_page_table.moc"
