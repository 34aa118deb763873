/*
 * Builds certificate records as JSON, a QR-like PNG and a certification page already on screen.
 * The revoked record starts as a verified one, so the two differ in two fields, and the list wraps
 * the records it is handed. Apart from the arguments the values are fixed, which gives a test the
 * same data on each run.
 */
#include "support/certificate_samples.h"

#include "presentation/pages/page_context.h"
#include "presentation/views/exams/exam_and_certification_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace testsupport {

Json certificateJson(const QString &code, const QString &student, const QString &course, const QString &qrUrl)
{
    Json certificate = {
        {"certificate_code", code.toStdString()},
        {"student_name", student.toStdString()},
        {"course_title", course.toStdString()},
        {"category_name", "Cinematic Post-Production"},
        {"instructor_name", "Dr. Lina Haddad"},
        {"student_university", "University of Jordan"},
        {"issue_date_formatted", "March 14, 2026"},
        {"score_percentage", 92},
        {"verification_hash", "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"},
        {"verify_url", QString("https://academy.example.com/verify/" + code).toStdString()},
        {"status", "valid"},
        {"is_verified", true},
    };
    // Without an address the key is left out, not sent as an empty string, so a reader meets a
    // record that lacks it.
    if (!qrUrl.isEmpty())
        certificate["qr_code_url"] = qrUrl.toStdString();
    return certificate;
}

Json revokedCertificateJson(const QString &code, const QString &student, const QString &course)
{
    Json certificate = certificateJson(code, student, course);
    certificate["status"] = "revoked";
    certificate["is_verified"] = false;
    return certificate;
}

Json certificateList(std::initializer_list<Json> certificates)
{
    // Made an array explicitly: with no certificates the answer still holds [], where a default
    // Json would be null.
    Json list = Json::array();
    for (const Json &certificate : certificates)
        list.push_back(certificate);
    return Json{{"certificates", list}};
}

QByteArray sampleQrPng(int pixels)
{
    constexpr int modules = 29;
    QImage code(modules, modules, QImage::Format_RGB32);
    code.fill(Qt::white);
    // The fixed seed repeats the same pattern, so pictures of the tile can be compared between
    // runs.
    QRandomGenerator random(2026);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (random.bounded(2) == 1)
                code.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    QPainter painter(&code);
    for (const QPoint corner : {QPoint(0, 0), QPoint(modules - 7, 0), QPoint(0, modules - 7)}) {
        // Clears the random modules under and beside the finder square. At column 22 eight modules
        // would reach column 29, past the last one (28), so the rectangle is cut to the picture.
        painter.fillRect(QRect(corner, QSize(8, 8)).intersected(code.rect()), Qt::white);
        painter.fillRect(QRect(corner, QSize(7, 7)), Qt::black);
        painter.fillRect(QRect(corner + QPoint(1, 1), QSize(5, 5)), Qt::white);
        painter.fillRect(QRect(corner + QPoint(2, 2), QSize(3, 3)), Qt::black);
    }
    painter.end();
    // Fast scaling keeps the module edges hard instead of blurring them to grey; the default 174
    // pixels give exactly 6 per module (174 / 29).
    const QImage scaled = code.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "PNG");
    return bytes;
}

std::unique_ptr<ExamAndCertificationView> showCertificationCentre(std::shared_ptr<const UserModel> user)
{
    PageContext context;
    context.user = std::move(user);
    auto page = std::make_unique<ExamAndCertificationView>(context);
    page->resize(1000, 900);
    page->show();
    return page;
}

} // namespace testsupport
