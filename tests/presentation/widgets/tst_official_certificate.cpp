// The certificate card and dialog against the fake academy server: the colour rules of the card
// and the banner, the live verification on opening, the QR tile, the clipboard buttons and the
// PNG export (file name, folder choice, image size, and failures that leave no file behind).

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/certificate_image_export.h"
#include "presentation/widgets/certificate_qr_tile.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "support/api_test_fixture.h"
#include "support/certificate_samples.h"
#include "support/test_main.h"
#include "support/top_level_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace testsupport;

namespace {

// Shared by most tests. It also ends up in the verification path and in the exported file name,
// where its hyphens are kept.
const QString code = QStringLiteral("VQ-CERT-2026-0412");

VerifiedCertificateModel certificate(const Json &json)
{
    return VerifiedCertificateModel::fromJson(json);
}

VerifiedCertificateModel verified()
{
    return certificate(certificateJson(code, "Amira Nasser", "Advanced Color Grading"));
}

// Finds a descendant by object name. The result is null when no widget of type T has that name,
// and callers use it unchecked, so a renamed widget crashes the test instead of failing a
// comparison.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

QColor textColour(QWidget *label)
{
    // Colours from a style sheet reach the palette when the widget is polished, so reading it
    // earlier could give the default colour.
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

QString bannerText(OfficialCertificateDialog *dialog)
{
    return key<QLabel>(dialog, "certificate_live_status_text")->text();
}

QColor bannerColour(OfficialCertificateDialog *dialog)
{
    return textColour(key<QLabel>(dialog, "certificate_live_status_text"));
}

QString tableText(const char *k)
{
    // Looks the key up in the current language, so expectations follow the language the widgets
    // use.
    return AppLocalizations::text(QString::fromLatin1(k));
}

// The notice shown over the dialog: its text and whether it is drawn on `fill`.
QString noticeText(QWidget *over)
{
    // Without a notice the text is empty, so a comparison fails with a readable message instead of
    // a null access.
    QFrame *notice = NoticeHost::of(over)->currentNotice();
    return notice ? notice->accessibleName() : QString();
}
bool noticeOn(QWidget *over, const QColor &fill)
{
    QFrame *notice = NoticeHost::of(over)->currentNotice();
    // The fill is recognised by its CSS text in the notice's style sheet, so both sides have to
    // format the colour with AppColors::css().
    return notice && notice->styleSheet().contains(AppColors::css(fill));
}

// Every file in a folder (temporary files of a failed write included).
QStringList filesIn(const QString &folder)
{
    // Without the Hidden and System flags, entryList() would skip such files and a leftover could
    // go unnoticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Points the profile variables at `folder` for the test's lifetime.
class ProfileAt {
public:
    // The old values are read in the initialiser list, before the body replaces the profile
    // folder. The separate flag is needed because qgetenv() returns an empty array both for an
    // unset variable and for an empty one.
    explicit ProfileAt(const QString &folder)
        : m_profile(qgetenv("USERPROFILE")), m_home(qgetenv("HOME")),
          m_hadProfile(qEnvironmentVariableIsSet("USERPROFILE"))
    {
        qputenv("USERPROFILE", folder.toLocal8Bit());
    }
    ~ProfileAt()
    {
        // A variable that did not exist before is removed again rather than left behind empty.
        if (m_hadProfile)
            qputenv("USERPROFILE", m_profile);
        else
            qunsetenv("USERPROFILE");
        qputenv("HOME", m_home);
    }

private:
    QByteArray m_profile;
    QByteArray m_home;
    bool m_hadProfile;
};

// Files larger than `bytes` cannot be written while it lives (the disk refuses the rest).
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because exceeding the limit raises SIGXFSZ and
    // its default action ends the process. The limit holds for the whole process, so keep the
    // object's lifetime short.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // a refused write fails instead of ending the process
        // Starting from the previous values keeps the hard limit as it was. Only the soft limit is
        // lowered, which an ordinary process may raise again afterwards.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit goes back up while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// Each test function and data row gets its own fake server and host window from init(). Tests set
// the server's answers first, then open a card or dialog and compare its widgets, found by object
// name, with the expected texts and colours.
class TestOfficialCertificate : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cardColoursFollowTheCertificate_data();
    void cardColoursFollowTheCertificate();
    void emptyDateAndUniversity();
    void arabicCapitalsAreNotSpacedOut();
    void qrTile_data();
    void qrTile();

    void bannerAtOpening_data();
    void bannerAtOpening();
    void liveVerification_data();
    void liveVerification();
    void closingDuringTheLiveVerificationIsSafe();
    void aClickOutsideCloses();
    void fitsANarrowLowWindow();

    void copyButtonsFillTheClipboard_data();
    void copyButtonsFillTheClipboard();

    void fileNames_data();
    void fileNames();
    void savePngChoosesTheFolder_data();
    void savePngChoosesTheFolder();
    void exportFailureLeavesNoFile_data();
    void exportFailureLeavesNoFile();

private:
    // Shows a dialog over m_window and returns once it is exposed. The wait runs the event loop,
    // so with liveVerify set the check may already have progressed by the time this returns.
    OfficialCertificateDialog *open(const VerifiedCertificateModel &certificate, bool liveVerify);

    ApiTestFixture m_fx;
    std::unique_ptr<QWidget> m_window;
};

void TestOfficialCertificate::init()
{
    m_fx.start();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 1000);
    m_window->show();
}

void TestOfficialCertificate::cleanup()
{
    // Dialogs go before the window they were opened over and before the server they may still be
    // asking. This also clears those left by a test that stopped at a failed check.
    deleteTopLevelWidgets<OfficialCertificateDialog>();
    m_window.reset();
    m_fx.stop();
    // The language outlives a single test, so it is put back even when a test failed halfway.
    // Processing events lets the change be delivered before the next test starts.
    if (AppLocalizations::currentLanguageCode() != QLatin1String("en")) {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        QCoreApplication::processEvents();
    }
}

OfficialCertificateDialog *TestOfficialCertificate::open(const VerifiedCertificateModel &certificate, bool liveVerify)
{
    OfficialCertificateDialog *dialog = OfficialCertificateDialog::show(m_window.get(), certificate, liveVerify);
    // QVERIFY cannot be used here, as it expands to a return without a value and this function
    // returns a pointer.
    if (!QTest::qWaitForWindowExposed(dialog))
        qWarning("the dialog was not exposed");
    return dialog;
}

// ----- Card ----------------------------------------------------------------------------------

void TestOfficialCertificate::cardColoursFollowTheCertificate_data()
{
    QTest::addColumn<Json>("record");
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<QColor>("grade");
    const Json valid = certificateJson(code, "Amira", "Course");
    // The rows vary one field at a time from a valid record. Gold needs both is_verified and a
    // status other than "revoked": "suspended" with is_verified stays gold, while "valid" without
    // it turns to the accent colour. The grade colour follows the same rule.
    Json revokedStatus = valid;
    revokedStatus["status"] = "revoked";
    revokedStatus["is_verified"] = true;
    Json unverified = valid;
    unverified["is_verified"] = false;
    Json otherStatus = valid;
    otherStatus["status"] = "suspended";
    QTest::newRow("valid") << valid << AppColors::gold << AppColors::success;
    QTest::newRow("status revoked though verified") << revokedStatus << AppColors::accent << AppColors::danger;
    QTest::newRow("not verified though valid") << unverified << AppColors::accent << AppColors::danger;
    QTest::newRow("another status, verified") << otherStatus << AppColors::gold << AppColors::success;
}

void TestOfficialCertificate::cardColoursFollowTheCertificate()
{
    QFETCH(Json, record);
    QFETCH(QColor, accent);
    QFETCH(QColor, grade);
    // The card works without a dialog, so its colours are checked on it alone.
    OfficialCertificateCard card(certificate(record));
    card.resize(800, 600);
    card.show();
    QCOMPARE(card.accentColor(), accent);
    QCOMPARE(textColour(key(&card, "certificate_grade_value")), grade);
    QCOMPARE(key<QLabel>(&card, "certificate_grade_value")->text(), QStringLiteral("92%"));
    // The rule's colour is set through its style sheet, so it is looked for there and not in the
    // palette.
    QVERIFY(key(&card, "certificate_rule")->styleSheet().contains(AppColors::css(accent)));
}

void TestOfficialCertificate::emptyDateAndUniversity()
{
    Json record = certificateJson(code, "Amira", "Course");
    // Both fields are present but empty. The date then shows a dash in its place, while the
    // university line disappears.
    record["issue_date_formatted"] = "";
    record["student_university"] = "";
    OfficialCertificateCard card(certificate(record));
    card.resize(800, 600);
    card.show();
    QCOMPARE(key<QLabel>(&card, "certificate_issue_date_value")->text(), QStringLiteral("—"));
    QVERIFY(!key(&card, "certificate_university")->isVisible());
    // Measured while the university line is hidden, to compare with the height once it is filled.
    const int without = card.heightForWidth(800);

    record["student_university"] = "University of Jordan";
    // The same card is refilled, so setCertificate() must also bring back a line it had hidden
    // earlier.
    card.setCertificate(certificate(record));
    QVERIFY(key(&card, "certificate_university")->isVisible());
    QVERIFY(card.heightForWidth(800) > without); // no empty line was kept for it before
}

void TestOfficialCertificate::arabicCapitalsAreNotSpacedOut()
{
    OfficialCertificateCard card(verified());
    card.show();
    auto *heading = key<QLabel>(&card, "certificate_heading");
    // Establishes that English does use spacing; otherwise the zeros below would say nothing about
    // the switch.
    QVERIFY(heading->font().letterSpacing() > 0);
    AppLocalizations::setCurrentLanguage(QStringLiteral("ar"));
    // The labels pick up the new language through the event loop, so they are read only after it
    // has run.
    QCoreApplication::processEvents();
    QCOMPARE(heading->text(), AppLocalizations(u"ar").translate(u"certs_diploma_heading"));
    // Arabic letters join within a word, and extra spacing would pull them apart.
    for (const char *name : {"certificate_heading", "certificate_awarded_to", "certificate_completed_course"})
        QCOMPARE(key<QLabel>(&card, name)->font().letterSpacing(), 0.0);
}

void TestOfficialCertificate::qrTile_data()
{
    QTest::addColumn<QString>("path"); // on the fake server; empty: `address` as given
    // Used only when `path` is empty. The fake server's base address is known only once it runs,
    // so the table holds paths and the test adds the base.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("image");
    QTest::addColumn<int>("requests");
    QTest::newRow("a picture") << "/storage/qr.png" << QString() << true << 1;
    QTest::newRow("missing picture") << "/storage/missing.png" << QString() << false << 1;
    // The server labels this text as image/png, so the failure has to come from decoding and not
    // from the content type.
    QTest::newRow("not a picture") << "/storage/qr.txt" << QString() << false << 1;
    QTest::newRow("no address") << QString() << QString() << false << 0;
    // An address that is not http is dropped without a request, even though it claims to hold a
    // picture.
    QTest::newRow("not http") << QString() << "data:image/png;base64,AAAA" << false << 0;
}

void TestOfficialCertificate::qrTile()
{
    QFETCH(QString, path);
    QFETCH(QString, address);
    QFETCH(bool, image);
    QFETCH(int, requests);
    m_fx.server->serveFile("/storage/qr.png", sampleQrPng(), "image/png");
    m_fx.server->on("GET", "/storage/qr.txt").reply(200, QByteArray("not a picture"), "image/png");
    const QString url = path.isEmpty() ? address : m_fx.server->baseUrl() + path;
    OfficialCertificateCard card(certificate(certificateJson(code, "Amira", "Course", url)));
    // The constructor has already been given the address. The spy is attached before the event
    // loop runs again, and before the address is set a second time.
    QSignalSpy finished(card.qrTile(), &CertificateQrTile::loadFinished);
    card.setCertificate(certificate(certificateJson(code, "Amira", "Course", url))); // the same address: one load
    // Rows that send no request have no load to wait for; their result is checked at once.
    if (requests > 0)
        QVERIFY(finished.wait(10000));
    QCOMPARE(card.qrTile()->showsImage(), image);
    // Counts every request the server saw, so a second load of the same address would make it 2.
    QCOMPARE(m_fx.server->requests().size(), requests);
}

// ----- Dialog: banner and live verification ---------------------------------------------------

void TestOfficialCertificate::bannerAtOpening_data()
{
    QTest::addColumn<Json>("record");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("verified") << certificateJson(code, "Amira", "Course") << "certs_verified_authentic"
                              << AppColors::success;
    QTest::newRow("revoked") << revokedCertificateJson(code, "Amira", "Course") << "certs_revoked_banner"
                             << AppColors::danger;
}

void TestOfficialCertificate::bannerAtOpening()
{
    QFETCH(Json, record);
    QFETCH(QString, banner);
    QFETCH(QColor, colour);
    // With live verification off, the banner depends on the record alone.
    OfficialCertificateDialog *dialog = open(certificate(record), false);
    QCOMPARE(dialog->objectName(), QStringLiteral("official_certificate_dialog"));
    QCOMPARE(bannerText(dialog), AppLocalizations::text(banner));
    QCOMPARE(bannerColour(dialog), colour);
    // The 1100 wide window from init() leaves enough room for the panel to reach its full width.
    QCOMPARE(key(dialog, "dialogPanel")->width(), OfficialCertificateDialog::maximumWidth);
    QCOMPARE(m_fx.server->requests().size(), 0); // no live check asked for
    QTest::mouseClick(key(dialog, "certificate_dialog_close_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
}

void TestOfficialCertificate::liveVerification_data()
{
    QTest::addColumn<Json>("shown"); // the certificate the dialog opens with
    QTest::addColumn<int>("status"); // the server's answer; 0: the server cannot be reached
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QColor>("bannerColour");
    QTest::addColumn<QColor>("cardAccent");
    QTest::addColumn<QString>("student"); // the holder the card shows afterwards

    const Json valid = certificateJson(code, "Amira Nasser", "Course");
    const Json revoked = revokedCertificateJson(code, "Amira Nasser", "Course");
    // The banner and the card are updated separately. An answer without a certificate changes only
    // the banner, so here a green banner stands over a card that keeps its revoked accent.
    QTest::newRow("valid without a certificate, on a revoked card")
        << revoked << 200 << Json{{"verified", true}, {"status", "valid"}} << "certs_verified_authentic"
        << AppColors::success << AppColors::accent << "Amira Nasser";
    // A 404 with a readable body counts as an answer, unlike an unreachable server: the banner
    // changes, and the card stays gold.
    QTest::newRow("not found keeps the card")
        << valid << 404 << Json{{"verified", false}, {"status", "not_found"}, {"message", "No such credential."}}
        << "certs_not_found_banner" << AppColors::danger << AppColors::gold << "Amira Nasser";
    // The certificate in the answer replaces the one shown, which the changed holder name makes
    // visible.
    QTest::newRow("revoked with its certificate")
        << valid << 200
        << Json{{"verified", false}, {"status", "revoked"},
               {"certificate", revokedCertificateJson(code, "Amira N. Nasser", "Course")}}
        << "certs_revoked_banner" << AppColors::danger << AppColors::accent << "Amira N. Nasser";
    // Whatever status comes with verified false, other than "not_found", gets the revoked banner;
    // the card is untouched, as no certificate came along.
    QTest::newRow("another status reads as revoked")
        << valid << 200 << Json{{"verified", false}, {"status", "suspended"}} << "certs_revoked_banner"
        << AppColors::danger << AppColors::gold << "Amira Nasser";
    // Without an answer nothing is known to have changed, so both the banner and the card stay as
    // they opened.
    QTest::newRow("offline keeps the banner") << valid << 0 << Json() << "certs_verified_authentic"
                                              << AppColors::success << AppColors::gold << "Amira Nasser";
}

void TestOfficialCertificate::liveVerification()
{
    QFETCH(Json, shown);
    QFETCH(int, status);
    QFETCH(Json, answer);
    QFETCH(QString, banner);
    QFETCH(QColor, bannerColour);
    QFETCH(QColor, cardAccent);
    QFETCH(QString, student);
    // The server is prepared before the dialog opens, because the check starts as part of showing
    // it.
    if (status == 0)
        m_fx.server->close(); // refused
    else
        m_fx.server->on("GET", "/api/certificates/verify/{code}").reply(status, answer).delay(200);

    // Looked at before the event loop runs: the check has started and cannot have ended.
    OfficialCertificateDialog *dialog = OfficialCertificateDialog::show(m_window.get(), certificate(shown), true);
    // The dialog is shown directly because the open() helper waits for exposure, which runs the
    // event loop and could let the check end first.
    QVERIFY(dialog->isVerifying());
    // isVisibleTo() tells whether the widget would show together with the dialog, so it works
    // before the dialog is on screen.
    QVERIFY(key(dialog, "certificate_live_status_spinner")->isVisibleTo(dialog)); // in place of the icon
    QVERIFY(!key(dialog, "certificate_live_status_icon")->isVisibleTo(dialog));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVerifying(), 10000);
    QVERIFY(!key(dialog, "certificate_live_status_spinner")->isVisible());
    // Exactly one request for an answered check; a closed server records none.
    QCOMPARE(m_fx.server->requestsTo("GET", "/api/certificates/verify/" + code).size(), status == 0 ? 0 : 1);
    QCOMPARE(bannerText(dialog), AppLocalizations::text(banner));
    // The scope operator is needed because the fetched column of the same name hides the helper
    // function.
    QCOMPARE(::bannerColour(dialog), bannerColour);
    QCOMPARE(dialog->card()->accentColor(), cardAccent);
    QCOMPARE(key<QLabel>(dialog, "certificate_student_name")->text(), student);
}

void TestOfficialCertificate::closingDuringTheLiveVerificationIsSafe()
{
    // The server takes the request but gives no answer, so the check is certain to be still
    // running when the dialog closes.
    m_fx.server->on("GET", "/api/certificates/verify/{code}").stall();
    QPointer<OfficialCertificateDialog> dialog = open(verified(), true);
    // Closing before the request has arrived would test a different case, so its arrival is
    // awaited first.
    QVERIFY(m_fx.server->waitForRequests(1));
    QTest::mouseClick(key(dialog, "certificate_dialog_close_btn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog); // deleted on close
    m_fx.server->close(); // the request fails now and finds the dialog gone
    // Leaves time for the late failure to be delivered. There is nothing left to compare: the test
    // passes if handling it does not touch the deleted dialog.
    QTest::qWait(100);
}

void TestOfficialCertificate::aClickOutsideCloses()
{
    QPointer<OfficialCertificateDialog> dialog = open(verified(), false);
    QWidget *panel = key(dialog, "dialogPanel");
    // The point is 40 from the panel's left edge at half its height, in the panel's own
    // coordinates.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(40, panel->height() / 2)); // inside: stays
    // The pointer is checked first, as a dialog that had wrongly closed might already be deleted.
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4)); // on the barrier
    QTRY_VERIFY(!dialog);
}

void TestOfficialCertificate::fitsANarrowLowWindow()
{
    // Resized before the dialog opens, so the panel has to fit 600 by 500 from the start.
    m_window->resize(600, 500);
    OfficialCertificateDialog *dialog = open(verified(), false);
    QWidget *panel = key(dialog, "dialogPanel");
    QTRY_VERIFY(panel->width() < 600 && panel->height() <= 500);
    // The card keeps its whole height and scrolls inside the panel.
    auto *scroll = key<QScrollArea>(dialog, "certificate_dialog_scroll");
    // The scroll area being lower than the card shows that the card was not squeezed to fit.
    QVERIFY(scroll->height() < dialog->cardBoundary()->height());
    QVERIFY(key(dialog, "certificate_save_png_btn")->isVisible());
}

// ----- Dialog: clipboard ------------------------------------------------------------------------

void TestOfficialCertificate::copyButtonsFillTheClipboard_data()
{
    QTest::addColumn<Json>("record");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("notice");
    const Json record = certificateJson(code, "Amira", "Course");
    Json withoutLink = record;
    // Leaves a record without the verification link; the link button then copies the identifier
    // instead of nothing.
    withoutLink.erase("verify_url");
    const QString link = "https://academy.example.com/verify/" + code;
    // Only the identifier button puts a caption in front of the notice; the copied text itself is
    // without it. The link button's notice is exactly what was copied.
    QTest::newRow("id") << record << "certificate_copy_id_btn" << code << "CREDENTIAL ID: " + code;
    QTest::newRow("verify link") << record << "certificate_copy_link_btn" << link << link;
    QTest::newRow("no verify link: the id") << withoutLink << "certificate_copy_link_btn" << code << code;
}

void TestOfficialCertificate::copyButtonsFillTheClipboard()
{
    QFETCH(Json, record);
    QFETCH(QString, button);
    QFETCH(QString, copied);
    QFETCH(QString, notice);
    // The clipboard is shared by all rows, so text left by an earlier one could otherwise pass for
    // a fresh copy.
    QGuiApplication::clipboard()->clear();
    OfficialCertificateDialog *dialog = open(certificate(record), false);
    QTest::mouseClick(key(dialog, button), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(noticeText(dialog), notice);
    QVERIFY(noticeOn(dialog, AppColors::successDeep));
}

// ----- Dialog: Save PNG -------------------------------------------------------------------------

void TestOfficialCertificate::fileNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("file");
    // Letters, digits, hyphens and underscores of ASCII stay; each other character becomes one
    // underscore. Here the slash and the blank are replaced, giving ABC_2024_01.
    QTest::newRow("slash and blank") << "ABC/2024 01"
                                     << "VQ_Certificate_ABC_2024_01.png";
    QTest::newRow("kept as it is") << "VQ-CERT_2026-0412"
                                   << "VQ_Certificate_VQ-CERT_2026-0412.png";
    // Four dots, one slash and one backslash become six underscores. With the one that ends the
    // prefix, seven stand before the x, and no path separator is left.
    QTest::newRow("no way out of the folder") << "../..\\x"
                                              << "VQ_Certificate_______x.png";
    // Five Arabic letters become five underscores, after the one that belongs to the prefix; the
    // hyphen and the 7 remain.
    QTest::newRow("other scripts") << QString::fromUtf8("شهادة-7") << "VQ_Certificate______-7.png";
}

void TestOfficialCertificate::fileNames()
{
    QFETCH(QString, id);
    QFETCH(QString, file);
    QCOMPARE(CertificateImageExport::fileName(id), file);
}

void TestOfficialCertificate::savePngChoosesTheFolder_data()
{
    QTest::addColumn<bool>("downloads");
    QTest::addColumn<bool>("earlierFile"); // an image of the same name is there already
    QTest::newRow("into Downloads") << true << false;
    QTest::newRow("no Downloads: the profile folder") << false << false;
    QTest::newRow("replaces an earlier image") << true << true;
}

void TestOfficialCertificate::savePngChoosesTheFolder()
{
    QFETCH(bool, downloads);
    QFETCH(bool, earlierFile);
    QTemporaryDir profile;
    // Declared after the temporary folder and therefore destroyed before it: the variable is
    // restored first, then the folder is removed.
    ProfileAt at(profile.path());
    if (downloads)
        QVERIFY(QDir(profile.path()).mkdir("Downloads"));
    const QString folder = downloads ? profile.filePath("Downloads") : profile.path();
    // The notice shows the path with the platform's separators, so the expected path is converted
    // as well.
    const QString expected = QDir::toNativeSeparators(folder + "/VQ_Certificate_ABC_2024_01.png");
    if (earlierFile) {
        // The file object ends with this block, which flushes and closes the file before the
        // export replaces it.
        QFile old(expected);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier image");
    }

    Json record = certificateJson("ABC/2024 01", "Amira", "Course");
    OfficialCertificateDialog *dialog = open(certificate(record), false);
    auto *save = key<BusyButton>(dialog, "certificate_save_png_btn");
    QTest::mouseClick(save, Qt::LeftButton);
    // The click only starts the export. These checks come before the event loop runs again, while
    // the button is still busy and disabled against a second click.
    QVERIFY(dialog->isExporting());
    QCOMPARE(save->text(), QStringLiteral("..."));
    QVERIFY(!save->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isExporting(), 20000);

    QCOMPARE(noticeText(dialog), "Official certificate saved to: " + expected);
    QVERIFY(noticeOn(dialog, AppColors::successDeep));
    // Exactly one file: no temporary file remains, and an earlier image is replaced instead of
    // getting a numbered neighbour.
    QCOMPARE(filesIn(folder), QStringList{"VQ_Certificate_ABC_2024_01.png"});
    QImageReader reader(expected);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QSize logical = dialog->cardBoundary()->size();
    // The image is 2.5 times the card's logical size, each side rounded up: a side of 333 gives
    // 832.5 and so 833 pixels. The size comes from the whole card, not from the part scrolled into
    // view.
    QCOMPARE(reader.size(), QSize(qCeil(logical.width() * 2.5), qCeil(logical.height() * 2.5)));
    QVERIFY(save->isEnabled());
    QCOMPARE(save->text(), tableText("certs_save_png"));
}

void TestOfficialCertificate::exportFailureLeavesNoFile_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("the profile folder is missing") << "missing folder";
    QTest::newRow("the disk refuses the bytes") << "refused bytes";
}

void TestOfficialCertificate::exportFailureLeavesNoFile()
{
    QFETCH(QString, cause);
    QTemporaryDir profile;
    const bool missing = cause == "missing folder";
    // The folder "gone" is named but not created, so the export has no place to write to.
    ProfileAt at(missing ? profile.filePath("gone") : profile.path());
    const QString target = profile.filePath("VQ_Certificate_" + code + ".png");
    const QByteArray earlier = "an earlier good image";
    // Only the second cause starts with an image in place, to show that a failed write does not
    // damage it.
    if (!missing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }

    OfficialCertificateDialog *dialog = open(verified(), false);
    auto *save = key<BusyButton>(dialog, "certificate_save_png_btn");
    {
        // The limit lives only in this block, around the first export, so the retry at the end can
        // write freely. It stays null when the missing folder is the cause.
        std::unique_ptr<FileSizeLimit> limit;
        if (!missing)
            limit = std::make_unique<FileSizeLimit>(4096);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isExporting(), 20000);
    }

    // Only the start of the message is compared; the text is passed on so that a failure prints
    // the whole notice.
    QVERIFY2(noticeText(dialog).startsWith("Could not export certificate PNG: Cannot write "),
        qPrintable(noticeText(dialog)));
    QVERIFY(noticeOn(dialog, AppColors::primary));
    if (missing) {
        QVERIFY(!QFileInfo::exists(profile.filePath("gone"))); // no folder is created
        QCOMPARE(filesIn(profile.path()), QStringList());
    } else {
        QCOMPARE(filesIn(profile.path()), QStringList{QFileInfo(target).fileName()}); // no partial file
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The earlier bytes must survive unchanged, which means the target may be replaced only
        // after the new image was written completely.
        QCOMPARE(old.readAll(), earlier);
    }

    // The dialog stays usable: the next export writes the image.
    QVERIFY(save->isEnabled());
    QCOMPARE(save->text(), tableText("certs_save_png"));
    // Removes the first cause by creating the folder; for the second cause, the end of the block
    // above has already lifted the limit.
    if (missing)
        QVERIFY(QDir().mkpath(profile.filePath("gone")));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isExporting(), 20000);
    QVERIFY2(noticeText(dialog).startsWith("Official certificate saved to: "), qPrintable(noticeText(dialog)));
    // The retry writes to the new folder in the first case and over the earlier text in the
    // second, so a PNG format proves that a new image arrived.
    QCOMPARE(QImageReader(missing ? profile.filePath("gone/VQ_Certificate_" + code + ".png") : target).format(),
        QByteArray("png"));
}

ORVANA_TEST(TestOfficialCertificate)
#include "tst_official_certificate.moc"
