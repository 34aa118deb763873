// End to end: the whole app (as the program starts it) against the real demo academy process,
// driven with clicks and keys only. A guest opens the certification centre from the side
// navigation: the public registry and its search, verification by id (valid, revoked, unknown).
// Then the demo student signs in, finds their own certificates and opens one with its live check.

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/test_main.h"

#include <QColor>
#include <QTest>

#include <algorithm>
#include <memory>

using testsupport::AppJourney;
using testsupport::DemoAcademy;

namespace {

// The certificate ids of the shown widgets whose keys are `prefix` and the id, in order.
QStringList shownIds(const AppJourney &app, const QString &prefix)
{
    QStringList ids;
    for (const testsupport::ShownWidget &widget : app.findAll(prefix + QStringLiteral("VQ-")))
        ids << widget.key.mid(prefix.size());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestCertificationCentreEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void guestSearchesTheRegistryAndVerifiesIds();
    void studentOpensTheirCertificateWithALiveCheck();

private:
    // Types the id into the verification field and asks; true once the answer shows (the
    // certificate dialog or the error).
    bool verify(const QString &id);

    DemoAcademy m_academy;
    std::unique_ptr<AppJourney> m_app;
};

void TestCertificationCentreEndToEnd::initTestCase()
{
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
    m_app = std::make_unique<AppJourney>(m_academy.baseUrl());
    QVERIFY(m_app->start());
}

void TestCertificationCentreEndToEnd::cleanupTestCase()
{
    m_app.reset();
    m_academy.stop();
}

bool TestCertificationCentreEndToEnd::verify(const QString &id)
{
    return m_app->type(QStringLiteral("registry_verify_code_input"), id) &&
        m_app->click(QStringLiteral("registry_verify_code_btn")) && QTest::qWaitFor([this] {
            return m_app->find(QStringLiteral("official_certificate_dialog")).has_value() ||
                m_app->find(QStringLiteral("registry_verify_error_banner")).has_value();
        }, 30000);
}

void TestCertificationCentreEndToEnd::guestSearchesTheRegistryAndVerifiesIds()
{
    AppJourney &app = *m_app;
    QVERIFY(app.click(QStringLiteral("sidebar_nav_2")));
    QVERIFY(app.waitFor(QStringLiteral("registry_section")));
    // The registry lists the valid certificates only.
    const QString rows = QStringLiteral("registry_row_");
    QTRY_COMPARE_WITH_TIMEOUT(shownIds(app, rows), QStringList{"VQ-CERT-2025-0001"}, 30000);
    QVERIFY(app.type(QStringLiteral("registry_search_input"), QStringLiteral("layla")));
    QTRY_COMPARE_WITH_TIMEOUT(shownIds(app, rows), QStringList{"VQ-CERT-2025-0001"}, 30000);
    QVERIFY(app.type(QStringLiteral("registry_search_input"), QStringLiteral("no such alumnus")));
    QVERIFY(app.waitFor(QStringLiteral("registry_empty")));
    QVERIFY(shownIds(app, rows).isEmpty());

    // An unknown id: the academy's message.
    QVERIFY(verify(QStringLiteral("VQ-CERT-2099-9999")));
    QVERIFY(app.waitForText(QStringLiteral("registry_verify_error_banner"), QStringLiteral("No certificate matches this ID.")));

    // A revoked certificate (the academy matches ids in any case): the dialog, red.
    QVERIFY(verify(QStringLiteral("  vq-cert-2025-0002 ")));
    QVERIFY(app.waitFor(QStringLiteral("official_certificate_dialog")));
    QVERIFY(!app.find(QStringLiteral("registry_verify_error_banner")));
    QCOMPARE(app.text("certificate_code_value"), QStringLiteral("VQ-CERT-2025-0002"));
    QVERIFY(app.waitForText(
        QStringLiteral("certificate_live_status_text"), AppLocalizations::text(u"certs_revoked_banner")));
    const testsupport::Shown dialog = app.find(QStringLiteral("official_certificate_dialog"));
    QVERIFY(dialog && dialog->has(QStringLiteral("official_certificate_card")));
    const testsupport::Shown card = app.find(QStringLiteral("official_certificate_card"));
    QVERIFY(card);
    QCOMPARE(QColor(card->property("accentColor").toString()), AppColors::accent);
    QVERIFY(app.click(QStringLiteral("certificate_dialog_close_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("official_certificate_dialog")));
}

void TestCertificationCentreEndToEnd::studentOpensTheirCertificateWithALiveCheck()
{
    AppJourney &app = *m_app;
    QVERIFY(app.signIn(QStringLiteral("student")));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_2")));
    QVERIFY(app.click(QStringLiteral("certs_tab_mine")));
    QVERIFY(app.waitFor(QStringLiteral("my_certificates_section")));
    QTRY_COMPARE_WITH_TIMEOUT(shownIds(app, QStringLiteral("my_cert_view_btn_")), QStringList{"VQ-CERT-2025-0001"}, 30000);

    QVERIFY(app.click(QStringLiteral("my_cert_view_btn_VQ-CERT-2025-0001")));
    QVERIFY(app.waitFor(QStringLiteral("official_certificate_dialog")));
    // The live check: the academy says it is valid.
    QVERIFY(app.waitForText(
        QStringLiteral("certificate_live_status_text"), AppLocalizations::text(u"certs_verified_authentic")));
    QCOMPARE(app.text("certificate_student_name"), QStringLiteral("Layla Nasser"));
    QVERIFY(app.click(QStringLiteral("certificate_dialog_close_btn")));
    QVERIFY(app.waitUntilGone(QStringLiteral("official_certificate_dialog")));
}

ORVANA_TEST(TestCertificationCentreEndToEnd)
#include "tst_certification_centre_e2e.moc"
