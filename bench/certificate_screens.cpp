// Renders the certification centre (registry, search without results, a failed verification, my
// certificates, a narrow window) and the certificate dialog (verified with its QR code, revoked)
// in English and in Arabic to PNG files, exports a demo certificate through "Save PNG" into a
// temporary profile folder, and times the image export: the card rendered at 2.5 pixels per
// logical pixel, its PNG encoding and the file write, each over several runs.
// Usage: bench_certificate_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/verified_certificate_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/widgets/certificate_image_export.h"
#include "presentation/widgets/certificate_qr_tile.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "support/academy_scenario.h"
#include "support/await.h"
#include "support/certificate_samples.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

// Finds a descendant by object name and type, at any depth. The result is null if the name is
// absent or belongs to another type, and the calls in main() use it unchecked, so a renamed widget
// has to be renamed here as well.
template <typename T = QWidget>
T *key(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// The dialog's panel (the dialog itself covers the window with its barrier).
QWidget *panelOf(QWidget *dialog)
{
    return dialog->findChild<QWidget *>(QStringLiteral("dialogPanel"));
}

// The median of `runs` timings of `work`, in milliseconds.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // A new timer for each run keeps the push_back and the earlier runs out of the figure.
        // Whatever the work assigns to captured variables is left over from the last run.
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Needs at least one run. With 7 runs this is index 3, the fourth smallest; with an even count
    // such as 4 it is index 2, the upper of the two middle values.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("certificate_screens");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    // Declared before the pages and dialogs, so it is destroyed after them and can answer for as
    // long as they exist.
    FakeAcademyServer server;
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    await(ApiConstants::setRuntimeOverride(server.baseUrl()));
    // The address is built at run time because it contains the server's own base URL. Its path
    // must equal the one passed to serveFile below, or the waits for the QR image run to their
    // limit.
    const QString qr = server.baseUrl() + QStringLiteral("/storage/qr/VQ-CERT-2026-0412.png");
    server.serveFile("/storage/qr/VQ-CERT-2026-0412.png", sampleQrPng(), "image/png");
    const Json verified = certificateJson(QStringLiteral("VQ-CERT-2026-0412"), QStringLiteral("Amira Nasser"),
        QStringLiteral("Advanced Color Grading for Film"), qr);
    const Json revoked = revokedCertificateJson(
        QStringLiteral("VQ-CERT-2025-0087"), QStringLiteral("Omar Khalil"), QStringLiteral("Sound Design Essentials"));
    Json bare = certificateJson(
        QStringLiteral("VQ-CERT-2026-0519"), QStringLiteral("Lea Martin"), QStringLiteral("Motion Graphics Studio"));
    // Blanks two fields of an otherwise valid certificate, which shows how the registry row and
    // the small dialog look without a university and an issue date.
    bare["student_university"] = "";
    bare["issue_date_formatted"] = "";
    // The handler runs later, on each request, so it captures the JSON values by copy. It does no
    // real searching: "zzz" gives an empty list and any other search, or none, gives all three
    // certificates.
    server.on("GET", "/api/certificates").handle([=](const RecordedRequest &request) {
        if (request.query.queryItemValue(QStringLiteral("search")) == QStringLiteral("zzz"))
            return FakeReply::json(200, certificateList({}));
        return FakeReply::json(200, certificateList({verified, revoked, bare}));
    });
    server.on("GET", "/api/user/certificates").reply(200, certificateList({verified}));
    // Every code is answered with 404, so the verification below fails whatever is typed.
    server.on("GET", "/api/certificates/verify/{code}")
        .reply(404,
            Json{{"verified", false}, {"status", "not_found"},
                {"message", "No matching credential found in the RO Roded Registry."}});

    AcademyScenario academy(server);
    // The sign-in comes before academy.context() is read in the loop.
    const auto student = academy.signedInAs(QStringLiteral("student"));

    QStringList written;
    // Captures the widget at its current size after letting pending events run. A failed save adds
    // nothing to the list, which shows up in the count at the end.
    const auto save = [&](QWidget *widget, const QString &name) {
        settle(80);
        const QString path = out + QLatin1Char('/') + name;
        if (widget->grab().save(path))
            written << path;
    };

    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(80);

        {
            PageContext context = academy.context();
            ExamAndCertificationView page(context);
            page.resize(1180, 980);
            page.show();
            // The registry and the student's own certificates come from separate requests, so both
            // must be ready before the first picture.
            waitFor([&] { return page.state().registry.isReady() && page.state().myCertificates.isReady(); }, 5000);
            save(&page, QStringLiteral("centre_registry_%1.png").arg(lang));

            // The slash and the space in this code need percent-encoding to stay within the single
            // {code} segment of the route.
            key<QLineEdit>(&page, QStringLiteral("registry_verify_code_input"))->setText(QStringLiteral("ABC/2024 01"));
            key<QPushButton>(&page, QStringLiteral("registry_verify_code_btn"))->click();
            waitFor([&] { return page.state().verifyError.has_value(); }, 5000);
            // The search is typed while the verification error is still set, so one picture can
            // show both states.
            key<QLineEdit>(&page, QStringLiteral("registry_search_input"))->setText(QStringLiteral("zzz"));
            waitFor([&] { return page.state().registry.isReady(); }, 5000);
            save(&page, QStringLiteral("centre_verify_failed_empty_search_%1.png").arg(lang));

            key<KeyedTabBar>(&page, QStringLiteral("certifications_tab_bar"))->tab(1)->click();
            save(&page, QStringLiteral("centre_mine_%1.png").arg(lang));

            // The same page is resized, not rebuilt, so the narrow pictures also show how the
            // layout adapts to a change of width.
            page.resize(560, 1100);
            key<KeyedTabBar>(&page, QStringLiteral("certifications_tab_bar"))->tab(0)->click();
            // Without "zzz" in the query the handler returns all three certificates again, which
            // fills the narrow registry.
            key<QLineEdit>(&page, QStringLiteral("registry_search_input"))->clear();
            waitFor([&] { return page.state().registry.isReady(); }, 5000);
            save(&page, QStringLiteral("centre_narrow_registry_%1.png").arg(lang));
            key<KeyedTabBar>(&page, QStringLiteral("certifications_tab_bar"))->tab(1)->click();
            save(&page, QStringLiteral("centre_narrow_mine_%1.png").arg(lang));
        }
        {
            // A default context carries nothing from the scenario's sign-in, so the second tab is
            // shown as a guest sees it.
            PageContext guest;
            ExamAndCertificationView page(guest);
            page.resize(900, 700);
            page.show();
            key<KeyedTabBar>(&page, QStringLiteral("certifications_tab_bar"))->tab(1)->click();
            save(&page, QStringLiteral("centre_guest_mine_%1.png").arg(lang));
        }
        {
            QWidget window;
            window.resize(1100, 1000);
            window.show();
            auto *dialog =
                OfficialCertificateDialog::show(&window, VerifiedCertificateModel::fromJson(verified), false);
            // The QR image arrives through the server after the dialog opens, so a picture taken
            // at once could lack it. The revoked certificate is given no QR address here and has
            // no such wait.
            waitFor([&] { return dialog->card()->qrTile()->showsImage(); }, 5000);
            save(panelOf(dialog), QStringLiteral("dialog_verified_%1.png").arg(lang));
            // Each dialog is closed before the next one opens on the same window, so that they do
            // not overlap in the pictures.
            dialog->close();

            auto *revokedDialog =
                OfficialCertificateDialog::show(&window, VerifiedCertificateModel::fromJson(revoked), false);
            save(panelOf(revokedDialog), QStringLiteral("dialog_revoked_%1.png").arg(lang));
            revokedDialog->close();

            window.resize(700, 600);
            auto *small = OfficialCertificateDialog::show(&window, VerifiedCertificateModel::fromJson(bare), false);
            save(small, QStringLiteral("dialog_small_window_%1.png").arg(lang)); // with its barrier
            small->close();
            // Lets events queued by the close run while the window still exists; it is destroyed
            // at the end of this block.
            settle(80);
        }
    }

    // Save PNG of the demo certificate into a temporary profile with a Downloads folder.
    AppTheme::forLanguage(QStringLiteral("en")).applyTo(app);
    // The loop ends in Arabic, so the theme and the language are both set back to English before
    // the export.
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    // The folder is deleted with this object when main() returns, which is why the exported file
    // is copied to the output folder further down.
    QTemporaryDir profile;
    QDir(profile.path()).mkpath(QStringLiteral("Downloads"));
    // Must be set before the button is clicked and before targetPath() is called, so that both
    // work out the same Downloads folder.
    qputenv("USERPROFILE", profile.path().toLocal8Bit());
    QWidget window;
    window.resize(1100, 1000);
    window.show();
    auto *dialog = OfficialCertificateDialog::show(&window, VerifiedCertificateModel::fromJson(verified), false);
    waitFor([&] { return dialog->card()->qrTile()->showsImage(); }, 5000);
    settle(80);
    key<QPushButton>(dialog, QStringLiteral("certificate_save_png_btn"))->click();
    waitFor([&] { return !dialog->isExporting(); }, 20000);
    // The code has to be that of the certificate in the dialog, since the path is worked out again
    // here and not reported by the export.
    const QString exported = CertificateImageExport::targetPath(QStringLiteral("VQ-CERT-2026-0412"));
    const QSize logical = dialog->cardBoundary()->size();
    // Reads the size through the image reader without decoding the pixels. If the file is absent,
    // the size is invalid and prints as -1x-1.
    const QSize pixels = QImageReader(exported).size();
    // The two sizes are printed side by side for comparison by eye; the exit code does not depend
    // on them. A card of 800 x 560 should give 2000 x 1400 pixels.
    console << "exported: " << exported << " " << pixels.width() << "x" << pixels.height() << " px for a card of "
            << logical.width() << "x" << logical.height() << " (x2.5 = " << logical.width() * 2.5 << "x"
            << logical.height() * 2.5 << "), " << QFileInfo(exported).size() << " bytes\n";
    // QFile::copy does not overwrite, so a copy left by an earlier run would make this one fail
    // and the final count come out one short.
    QFile::remove(out + QStringLiteral("/exported_certificate.png"));
    if (QFile::copy(exported, out + QStringLiteral("/exported_certificate.png")))
        written << out + QStringLiteral("/exported_certificate.png");

    // Export timings (median of 7): render at 2.5, PNG encoding, atomic write.
    QImage image;
    QByteArray png;
    // The three timings form a chain: the image of the last render is encoded, and the bytes of
    // the last encoding are written. The render draws the live card, so the dialog has to stay
    // open until they are done.
    const double render = medianMs(7, [&] { image = CertificateImageExport::render(dialog->cardBoundary()); });
    const double encode = medianMs(7, [&] { png = CertificateImageExport::encodePng(image); });
    const QString target = profile.filePath(QStringLiteral("timing.png"));
    // All runs write to the same path, so the first creates the file and the other six replace it.
    const double write = medianMs(7, [&] { CertificateImageExport::writeFile(target, png); });
    console << "render x2.5: " << render << " ms, encode PNG: " << encode << " ms, write: " << write << " ms ("
            << png.size() << " bytes)\n";
    dialog->close();
    settle(80);

    for (const QString &path : written)
        console << path << "\n";
    // Nine pictures per language make 18, and the copy of the exported certificate is the 19th.
    // Adding or removing a picture means changing this number.
    return written.size() == 19 ? 0 : 1;
}
