// The certification centre against the fake academy server: the registry and its search (one
// load per change of the text, older answers dropped), the user's certificates as the user
// changes, verification by id, and the dialog it opens.

#include "core/localization/app_localizations.h"
#include "data/models/certification_config_model.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "support/academy_scenario.h"
#include "support/api_test_fixture.h"
#include "support/certificate_samples.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace testsupport;

namespace {

// Unlike a lookup that first flushes posted events, this one sees just the widgets that exist now.
// Rows built after an answer therefore need QTRY_VERIFY around the lookup before they are used.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// The list is dereferenced without a check, so call this on a registry or certificate state that
// is ready.
QStringList codes(const CertificateList &list)
{
    QStringList out;
    for (const VerifiedCertificateModel &certificate : *list)
        out << certificate.certificateId();
    return out;
}

Json certificate(const QString &code, const QString &student = "Amira Nasser")
{
    return certificateJson(code, student, "Advanced Color Grading");
}

// The search parameter of every registry request, in order ("<none>" without one).
QStringList searches(const FakeAcademyServer &server)
{
    QStringList out;
    // The presence check comes first because queryItemValue() gives an empty string both for a
    // missing parameter and for an empty one, and the tests need to tell these apart.
    for (const RecordedRequest &request : server.requestsTo("GET", "/api/certificates"))
        out << (request.query.hasQueryItem("search") ? request.query.queryItemValue("search") : "<none>");
    return out;
}

// Finds the dialog as a descendant of the page. It is found as long as the object exists, even
// when closed, and the result is null once it has been destroyed.
OfficialCertificateDialog *openDialog(QWidget *page)
{
    return page->findChild<OfficialCertificateDialog *>();
}

} // namespace

// init() sets up a server with a two-entry registry, and makePage() shows the page without waiting
// for any load, so a test can look at the loading state first. Tests then change the search text,
// the context or the typed id and compare state() and the widgets with the requests the server
// recorded.
class TestExamAndCertificationView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guestSeesTheRegistryAndTheSignInText();
    void eachSearchChangeLoadsAndTheNewestAnswerStays();
    void clearButtonReloadsTheWholeRegistry();
    void registryRowOpensTheDialogWithALiveCheck();
    void myCertificatesFollowTheUsersId();
    void aSignOutDropsALoadStillRunning();
    void myCertificateEntries();
    void verification_data();
    void verification();
    void verificationTrimsAndSendsOneSegment();

private:
    ExamAndCertificationView *makePage(std::shared_ptr<const UserModel> user = nullptr);

    ApiTestFixture m_fx;
    std::unique_ptr<AcademyScenario> m_academy;
    std::unique_ptr<ExamAndCertificationView> m_page;
};

void TestExamAndCertificationView::init()
{
    m_fx.start();
    // The scenario is built on the running server, so it comes after start() and is released
    // before stop() in cleanup().
    m_academy = std::make_unique<AcademyScenario>(*m_fx.server);
    // The default registry. Tests that need other entries, a delay or a handler register this
    // route again before they make the page.
    m_fx.server->on("GET", "/api/certificates")
        .reply(200, certificateList({certificate("VQ-1"), certificate("VQ-2", "Omar Khalil")}));
}

void TestExamAndCertificationView::cleanup()
{
    // The dialogs and the page go while the server and the scenario still exist, so nothing on
    // screen outlives what it talks to.
    deleteTopLevelWidgets<OfficialCertificateDialog>();
    m_page.reset();
    m_academy.reset();
    m_fx.stop();
}

// Without a user the page is shown for a guest. The page stays owned by m_page, so the returned
// pointer is good until cleanup().
ExamAndCertificationView *TestExamAndCertificationView::makePage(std::shared_ptr<const UserModel> user)
{
    m_page = testsupport::showCertificationCentre(std::move(user));
    return m_page.get();
}

void TestExamAndCertificationView::guestSeesTheRegistryAndTheSignInText()
{
    ExamAndCertificationView *page = makePage();
    QVERIFY(page->state().registry.isLoading()); // loading from the start
    QTRY_VERIFY(page->state().registry.isReady());
    QCOMPARE(searches(*m_fx.server), QStringList{"<none>"});
    QCOMPARE(codes(page->state().registry.value()), (QStringList{"VQ-1", "VQ-2"}));
    // The rows may appear some time after the state is ready. The lookup is repeated on each try,
    // and its null check keeps isVisible() from being called on a row not yet built.
    QTRY_VERIFY(key(page, "registry_view_cert_btn_VQ-2") && key(page, "registry_view_cert_btn_VQ-2")->isVisible());
    QVERIFY(!m_fx.server->last().hasHeader("Authorization")); // the registry sends no token
    // A guest has no certificates of their own to load, so the page must not even ask for them.
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/user/certificates").size(), 0);

    key<KeyedTabBar>(page, "certifications_tab_bar")->tab(1)->click();
    QCOMPARE(page->state().tab, 1);
    QVERIFY(key(page, "my_certificates_guest")->isVisible());
    QCOMPARE(key<QLabel>(page, "my_certificates_guest_text")->text(), AppLocalizations::text(u"certs_guest_mine"));
}

void TestExamAndCertificationView::eachSearchChangeLoadsAndTheNewestAnswerStays()
{
    // An older search text is answered last.
    m_fx.server->on("GET", "/api/certificates").handle([](const RecordedRequest &request) {
        const QString search = request.query.queryItemValue("search");
        // The code repeats the search text, so "ab" gives VQ-AB and the list on the page tells
        // which answer it came from.
        FakeReply reply = FakeReply::json(200, certificateList({certificate("VQ-" + search.toUpper())}));
        // "a" is answered after 700 ms and "ab" after 50, so the answers come back in reverse
        // order. The probe is sent later still and takes 1000 ms, which puts its return after that
        // of "a".
        reply.delay = std::chrono::milliseconds(search == "a" ? 700 : search == "probe" ? 1000 : 50);
        return reply;
    });
    ExamAndCertificationView *page = makePage();
    QTRY_VERIFY(page->state().registry.isReady());
    auto *search = key<QLineEdit>(page, "registry_search_input");
    search->setText("a");
    // Both changes happen before the event loop runs again, so the first search is still open when
    // the second one starts. The trailing space must not reach the server.
    search->setText("ab ");
    QVERIFY(page->state().registry.isLoading());
    QTRY_VERIFY(page->state().registry.isReady());
    QCOMPARE(codes(page->state().registry.value()), QStringList{"VQ-AB"});
    QCOMPARE(searches(*m_fx.server), (QStringList{"<none>", "a", "ab"})); // one load per change, trimmed

    // A request sent after the stale one and answered later still: once it is back, so is "a".
    ApiService probe;
    // Without this wait the test would end before the answer for "a" arrives and could not show
    // that it is dropped.
    await(probe.getPublicCertificateRegistry("probe"));
    QCOMPARE(codes(page->state().registry.value()), QStringList{"VQ-AB"});
    QVERIFY(!key(page, "registry_view_cert_btn_VQ-A"));
}

void TestExamAndCertificationView::clearButtonReloadsTheWholeRegistry()
{
    ExamAndCertificationView *page = makePage();
    QTRY_VERIFY(page->state().registry.isReady());
    auto *clear = key<QToolButton>(page, "registry_search_clear_btn");
    // The button is there only while the field holds text: hidden now, visible after "omar",
    // hidden again after the click.
    QVERIFY(!clear->isVisible());
    key<QLineEdit>(page, "registry_search_input")->setText("omar");
    QVERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(!clear->isVisible());
    QCOMPARE(key<QLineEdit>(page, "registry_search_input")->text(), QString());
    QTRY_VERIFY(page->state().registry.isReady());
    // Clearing loads once more, and that request has no search parameter at all, as in the first
    // load. The clear comes right after the text, without waiting for the answer for "omar".
    QCOMPARE(searches(*m_fx.server), (QStringList{"<none>", "omar", "<none>"}));
}

void TestExamAndCertificationView::registryRowOpensTheDialogWithALiveCheck()
{
    Json entry = certificate("VQ-1");
    entry["student_university"] = "";
    m_fx.server->on("GET", "/api/certificates").reply(200, certificateList({entry}));
    // The live check contradicts the registry entry on purpose: the status "not_found" in the
    // dialog can only have come from this answer.
    m_fx.server->on("GET", "/api/certificates/verify/{code}")
        .reply(200, Json{{"verified", false}, {"status", "not_found"}, {"message", "Gone."}});
    ExamAndCertificationView *page = makePage();
    QTRY_VERIFY(key(page, "registry_view_cert_btn_VQ-1"));
    // An empty university keeps its icon, with no text.
    QCOMPARE(key<QLabel>(page, "registry_row_university")->text(), QString());
    // The label's parent holds the icon as well, so its visibility shows that the row part was not
    // hidden along with the empty text.
    QVERIFY(key(page, "registry_row_university")->parentWidget()->isVisible());

    QTest::mouseClick(key(page, "registry_view_cert_btn_VQ-1"), Qt::LeftButton);
    OfficialCertificateDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    // Checked directly after the click: the dialog opens with the certificate the row already has
    // and runs its check while it is on screen.
    QVERIFY(dialog->isVerifying());
    QTRY_VERIFY(!dialog->isVerifying());
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/certificates/verify/VQ-1").size(), 1);
    QCOMPARE(dialog->state().verificationStatus, QStringLiteral("not_found"));

    // A click on the row itself opens it too.
    dialog->close();
    // Closing does not destroy the dialog at once. The wait lasts until it is gone, otherwise the
    // last check could find this first dialog and pass without a second one.
    QTRY_VERIFY(!openDialog(page));
    QTest::mouseClick(key(page, "registry_row_VQ-1"), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(openDialog(page));
}

void TestExamAndCertificationView::myCertificatesFollowTheUsersId()
{
    m_fx.server->on("GET", "/api/user/certificates").reply(200, certificateList({certificate("VQ-MINE")}));
    const auto student = m_academy->signedInAs("student");
    ExamAndCertificationView *page = makePage(student);
    QTRY_VERIFY(page->state().myCertificates.isReady());
    QCOMPARE(codes(page->state().myCertificates.value()), QStringList{"VQ-MINE"});
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/user/certificates").last().header("Authorization"),
        QByteArray("Bearer tok-student"));

    // The same id in a new user object: nothing is loaded again.
    PageContext context;
    // A copy at a new address with the same id, so a page that compared pointers instead of ids
    // would load again here.
    context.user = std::make_shared<const UserModel>(*student);
    page->setContext(context);
    // No waiting is needed, because a new load would show as loading as soon as setContext()
    // returns, as the change of user below does.
    QVERIFY(!page->state().myCertificates.isLoading());

    // Another user: that user's certificates, with that user's token.
    m_fx.server->on("GET", "/api/user/certificates").reply(200, certificateList({}));
    context.user = std::make_shared<const UserModel>(UserModel::fromJson(AcademyScenario::userJson("instructor")));
    page->setContext(context);
    // The first user's list must not stay on display as ready while the second user's is on its
    // way.
    QVERIFY(page->state().myCertificates.isLoading());
    QTRY_VERIFY(page->state().myCertificates.isReady());
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/user/certificates").last().header("Authorization"),
        QByteArray("Bearer tok-instructor"));
    key<KeyedTabBar>(page, "certifications_tab_bar")->tab(1)->click();
    // A signed-in user with no certificates gets the empty text; the guest text is a separate
    // widget, checked after the sign-out.
    QVERIFY(key(page, "my_certificates_empty")->isVisible());

    // Signed out: the list empties and the sign-in text shows.
    page->setContext(PageContext());
    // Idle, not ready with an empty list: without a user there is nothing to load.
    QVERIFY(page->state().myCertificates.isIdle());
    QVERIFY(key(page, "my_certificates_guest")->isVisible());
    // One load for the student and one for the instructor. Neither the copied user nor the
    // sign-out added a request.
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/user/certificates").size(), 2);
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/certificates").size(), 1); // the registry was not reloaded
}

void TestExamAndCertificationView::aSignOutDropsALoadStillRunning()
{
    m_fx.server->on("GET", "/api/user/certificates").reply(200, certificateList({certificate("VQ-MINE")})).delay(300);
    ExamAndCertificationView *page = makePage(m_academy->signedInAs("student"));
    // The two requests are the registry and the user's certificates. Once both have been sent, the
    // sign-out below happens while the certificates, held back for 300 ms, are still open.
    QVERIFY(m_fx.server->waitForRequests(2));
    page->setContext(PageContext());
    // The late answer of the signed-out user is dropped when it arrives.
    m_fx.server->on("GET", "/api/courses/certification-config").reply(200, Json::object()).delay(600);
    ApiService probe; // sent after the certificates, answered after them
    // The probe starts after the certificate request and takes 600 ms against 300, so when it
    // returns the late answer has come in and had its chance to fill the list.
    await(probe.getCertificationConfig());
    QVERIFY(page->state().myCertificates.isIdle());
    QVERIFY(!key(page, "my_certificate_VQ-MINE"));
}

void TestExamAndCertificationView::myCertificateEntries()
{
    m_fx.server->on("GET", "/api/user/certificates").reply(200, certificateList({certificate("VQ-MINE")}));
    m_fx.server->on("GET", "/api/certificates/verify/{code}").reply(200, Json{{"verified", true}, {"status", "valid"}});
    ExamAndCertificationView *page = makePage(m_academy->signedInAs("student"));
    key<KeyedTabBar>(page, "certifications_tab_bar")->tab(1)->click();
    QTRY_VERIFY(key(page, "my_cert_view_btn_VQ-MINE"));
    auto *card = key<OfficialCertificateCard>(page, "official_certificate_card");
    QTRY_VERIFY(card->isVisible());
    // The full card is expected at the page's first width; the resize at the end of the test
    // switches the same widget to the compact form, so the pointer stays in use.
    QVERIFY(!card->isCompact());
    QCOMPARE(key<QPushButton>(page, "my_cert_view_btn_VQ-MINE")->text(), AppLocalizations::text(u"certs_view_diploma"));

    QTest::mouseClick(key(page, "my_cert_copy_link_btn_VQ-MINE"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://academy.example.com/verify/VQ-MINE"));
    // The notice carries the link as its accessible name, so a screen reader can tell the user
    // what was copied.
    QCOMPARE(NoticeHost::of(page)->currentNotice()->accessibleName(),
        QStringLiteral("https://academy.example.com/verify/VQ-MINE"));

    QTest::mouseClick(key(page, "my_cert_view_btn_VQ-MINE"), Qt::LeftButton);
    QVERIFY(openDialog(page));
    QVERIFY(openDialog(page)->isVerifying()); // with the live check

    // A narrow page shows the compact card.
    page->resize(560, 900);
    // The switch follows the new layout and need not be done when resize() returns, hence the
    // repeated check.
    QTRY_VERIFY(card->isCompact());
}

// Each row ends in one of two ways: an empty error means the dialog opens with the given banner,
// any other error means the page shows it and no dialog opens.
void TestExamAndCertificationView::verification_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status"); // the server's answer; 0: the server cannot be reached; -1: no request
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("error");  // the banner's text; empty: no banner, the dialog opens
    QTest::addColumn<QString>("banner"); // the dialog's banner key

    const QString offline = "Unable to reach verification server. Please check your connection and try again.";
    QTest::newRow("valid") << "VQ-1" << 200
                           << Json{{"verified", true}, {"status", "valid"}, {"certificate", certificate("VQ-1")}}
                           << QString() << "certs_verified_authentic";
    QTest::newRow("revoked with its certificate")
        << "VQ-1" << 200
        << Json{{"verified", false}, {"status", "revoked"},
               {"certificate", revokedCertificateJson("VQ-1", "Amira", "Course")}}
        << QString() << "certs_revoked_banner";
    // The status is the same as in the row above, but with no certificate there is nothing for the
    // dialog to show, so the server's message goes to the page's banner.
    QTest::newRow("revoked without a certificate")
        << "VQ-1" << 200
        << Json{{"verified", false}, {"status", "revoked"}, {"message", "This credential was revoked."}}
        << "This credential was revoked." << QString();
    // The body of a 404 answer is still read: its message is shown, not a general text about the
    // HTTP status.
    QTest::newRow("not found") << "VQ-404" << 404
                               << Json{{"verified", false}, {"status", "not_found"},
                                      {"message", "No credential with this id."}}
                               << "No credential with this id." << QString();
    QTest::newRow("offline") << "VQ-1" << 0 << Json() << offline << QString();
    // Three spaces count as an empty id. The field's hint serves as the error, and the page
    // answers without asking the server.
    QTest::newRow("empty id") << "   " << -1 << Json() << AppLocalizations(u"en").translate(u"certs_verify_placeholder")
                              << QString();
}

void TestExamAndCertificationView::verification()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(Json, answer);
    QFETCH(QString, error);
    QFETCH(QString, banner);
    ExamAndCertificationView *page = makePage();
    // The registry load must be finished first. Otherwise closing the server would also hit that
    // load, and the count of one request for an empty id would not be settled.
    QTRY_VERIFY(page->state().registry.isReady());
    // The delay leaves time to see the running state. Status 0 closes the server instead, and for
    // -1 no route is registered because no request is expected.
    if (status > 0)
        m_fx.server->on("GET", "/api/certificates/verify/{code}").reply(status, answer).delay(100);
    else if (status == 0)
        m_fx.server->close();

    auto *field = key<QLineEdit>(page, "registry_verify_code_input");
    auto *button = key<BusyButton>(page, "registry_verify_code_btn");
    auto *bannerView = key<InlineBanner>(page, "registry_verify_error_banner");
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return); // Enter verifies, as the button does
    // This includes the offline row: the attempt counts as running until the connection fails, and
    // the longer timeout leaves room for that.
    if (status >= 0) {
        QVERIFY(page->state().verifyingCode.isRunning());
        QCOMPARE(button->text(), QStringLiteral("..."));
        QVERIFY(!button->isEnabled());
        QVERIFY(!bannerView->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!page->state().verifyingCode.isRunning(), 10000);
    }
    QCOMPARE(button->text(), buttonText(AppLocalizations::text(u"certs_verify_btn")));
    QVERIFY(button->isEnabled());
    if (status < 0)
        QCOMPARE(m_fx.server->requests().size(), 1); // the registry only

    if (error.isEmpty()) {
        QVERIFY(!bannerView->isVisible());
        OfficialCertificateDialog *dialog = openDialog(page);
        QVERIFY(dialog);
        QVERIFY(!dialog->isVerifying()); // no live check: the certificate decides
        QCOMPARE(key<QLabel>(dialog, "certificate_live_status_text")->text(), AppLocalizations::text(banner));
        // Still one request after the dialog has opened, so the dialog did not repeat the check
        // the page had just made.
        QCOMPARE(m_fx.server->requestsTo("GET", "/api/certificates/verify/VQ-1").size(), 1);
    } else {
        QVERIFY(bannerView->isVisible());
        QCOMPARE(bannerView->message(), std::optional<QString>(error));
        QVERIFY(!openDialog(page));
    }
}

void TestExamAndCertificationView::verificationTrimsAndSendsOneSegment()
{
    m_fx.server->on("GET", "/api/certificates/verify/{code}")
        .reply(404, Json{{"verified", false}, {"status", "not_found"}, {"message", "No credential."}});
    ExamAndCertificationView *page = makePage();
    // The outer spaces are to be trimmed, while the slash and the inner space belong to the id and
    // must survive the trip.
    key<QLineEdit>(page, "registry_verify_code_input")->setText("  ABC/2024 01  ");
    QTest::mouseClick(key(page, "registry_verify_code_btn"), Qt::LeftButton);
    QTRY_VERIFY(page->state().verifyError.has_value());
    const auto sent = m_fx.server->requestsTo("GET", "/api/certificates/verify/ABC/2024 01");
    QCOMPARE(sent.size(), 1);
    // The slash travels as %2F and the space as %20. A bare slash would split the id into two path
    // segments, and the {code} placeholder, which stands for one, could not hold all of it.
    QCOMPARE(sent.first().rawPath, QByteArray("/api/certificates/verify/ABC%2F2024%2001"));
    QCOMPARE(sent.first().params.value("code"), QStringLiteral("ABC/2024 01"));
}

ORVANA_TEST(TestExamAndCertificationView)
#include "tst_exam_and_certification_view.moc"
