// End to end: the certification centre and the certificate dialog against the real demo academy
// process: the public registry and its search, verification by id (valid, revoked, unknown), a
// student's own certificates and the dialog's live check.

#include "core/constants/api_constants.h"
#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/certificate_samples.h"
#include "support/demo_academy.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using testsupport::await;
using testsupport::DemoAcademy;

namespace {

QStringList codes(const CertificateList &list)
{
    QStringList out;
    for (const VerifiedCertificateModel &certificate : *list)
        out << certificate.certificateId();
    return out;
}

QString bannerText(QWidget *dialog)
{
    return dialog->findChild<QLabel *>("certificate_live_status_text")->text();
}

} // namespace

class TestCertificationCentreEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void guestSearchesTheRegistryAndVerifiesIds();
    void studentOpensTheirCertificateWithALiveCheck();

private:
    ExamAndCertificationView *open(std::shared_ptr<const UserModel> user);
    void verify(const QString &id);

    DemoAcademy m_academy;
    std::unique_ptr<ExamAndCertificationView> m_page;
};

void TestCertificationCentreEndToEnd::initTestCase()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output()));
}

void TestCertificationCentreEndToEnd::init()
{
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(m_academy.baseUrl()));
    testsupport::resetClientState();
}

void TestCertificationCentreEndToEnd::cleanup()
{
    testsupport::deleteTopLevelWidgets<OfficialCertificateDialog>();
    m_page.reset();
    testsupport::resetClientState();
}

void TestCertificationCentreEndToEnd::cleanupTestCase()
{
    m_academy.stop();
}

ExamAndCertificationView *TestCertificationCentreEndToEnd::open(std::shared_ptr<const UserModel> user)
{
    m_page = testsupport::showCertificationCentre(std::move(user));
    return m_page.get();
}

void TestCertificationCentreEndToEnd::verify(const QString &id)
{
    m_page->findChild<QLineEdit *>("registry_verify_code_input")->setText(id);
    QTest::mouseClick(m_page->findChild<QPushButton *>("registry_verify_code_btn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->state().verifyingCode.isRunning(), 30000);
}

void TestCertificationCentreEndToEnd::guestSearchesTheRegistryAndVerifiesIds()
{
    ExamAndCertificationView *page = open(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(page->state().registry.isReady(), 30000);
    // The registry lists the valid certificates only.
    QCOMPARE(codes(page->state().registry.value()), QStringList{"VQ-CERT-2025-0001"});
    page->findChild<QLineEdit *>("registry_search_input")->setText("layla");
    QTRY_VERIFY_WITH_TIMEOUT(page->state().registry.isReady(), 30000);
    QCOMPARE(codes(page->state().registry.value()), QStringList{"VQ-CERT-2025-0001"});
    page->findChild<QLineEdit *>("registry_search_input")->setText("no such alumnus");
    QTRY_VERIFY_WITH_TIMEOUT(page->state().registry.isReady(), 30000);
    QVERIFY(page->state().registry.value()->empty());
    QVERIFY(page->findChild<QWidget *>("registry_empty")->isVisible());

    // An unknown id: the academy's message.
    verify("VQ-CERT-2099-9999");
    QCOMPARE(page->state().verifyError, std::optional<QString>("No certificate matches this ID."));

    // A revoked certificate (the academy matches ids in any case): the dialog, red.
    verify("  vq-cert-2025-0002 ");
    QCOMPARE(page->state().verifyError, std::nullopt);
    auto *dialog = page->findChild<OfficialCertificateDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->state().displayCert.certificateId(), QStringLiteral("VQ-CERT-2025-0002"));
    QCOMPARE(bannerText(dialog), AppLocalizations::text(u"certs_revoked_banner"));
    QCOMPARE(dialog->card()->accentColor(), AppColors::accent);
}

void TestCertificationCentreEndToEnd::studentOpensTheirCertificateWithALiveCheck()
{
    const DemoAcademy::Session session = m_academy.signIn("student");
    QVERIFY(!session.token.isEmpty());
    const auto student = std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));
    ExamAndCertificationView *page = open(student);
    QTRY_VERIFY_WITH_TIMEOUT(page->state().myCertificates.isReady(), 30000);
    QCOMPARE(codes(page->state().myCertificates.value()), QStringList{"VQ-CERT-2025-0001"});

    page->findChild<KeyedTabBar *>("certifications_tab_bar")->tab(1)->click();
    QTest::mouseClick(page->findChild<QPushButton *>("my_cert_view_btn_VQ-CERT-2025-0001"), Qt::LeftButton);
    auto *dialog = page->findChild<OfficialCertificateDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVerifying(), 30000);
    QCOMPARE(dialog->state().verificationStatus, QStringLiteral("valid"));
    QCOMPARE(bannerText(dialog), AppLocalizations::text(u"certs_verified_authentic"));
    QCOMPARE(dialog->card()->certificate().studentName(), QStringLiteral("Layla Nasser"));
}

ORVANA_TEST(TestCertificationCentreEndToEnd)
#include "tst_certification_centre_e2e.moc"
