// Outside text (a server's ids, hashes, titles and messages) that carries markup reaches the
// user as the characters it is, never as rich text: tooltips, notices and banners, table by table.

#include "data/models/lesson_model.h"
#include "data/models/verified_certificate_model.h"
#include "presentation/widgets/custom_video_controls.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/player_controls_state.h"
#include "presentation/widgets/text_label.h"
#include "support/certificate_samples.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// What a user reads from a text that Qt may render as rich text.
QString shown(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    // Follows Qt's own rule for labels and tooltips: RichText is always parsed, while AutoText is
    // parsed only when Qt::mightBeRichText takes the string for markup. A label set to PlainText
    // therefore gives its text back untouched, which is what the tests hope to see.
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    // Parsing and reading back drops the tags, so "<b>bold</b> & <i>x</i>" comes out as "bold & x"
    // and no longer equals what was sent.
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Builds the widget inside `window` from the outside text and gives what the user reads.
using Carrier = std::function<QString(QWidget &window, const QString &outside)>;

// A tooltip has no format property of its own, so it is judged as AutoText. A missing widget
// yields a readable marker with its key, so the comparison fails with a clear message instead of a
// null dereference.
QString toolTipOf(QWidget &window, const char *key)
{
    auto *widget = window.findChild<QWidget *>(QLatin1String(key));
    return widget ? shown(widget->toolTip()) : QStringLiteral("<no widget %1>").arg(QLatin1String(key));
}

// Unlike a tooltip, a label carries its own text format, and that format decides whether its
// markup counts.
QString labelText(QWidget &window, const QString &key)
{
    auto *label = window.findChild<QLabel *>(key);
    return label ? shown(label->text(), label->textFormat()) : QStringLiteral("<no label %1>").arg(key);
}

// Overwrites one JSON key of a sample certificate and parses the whole again, so the outside text
// reaches the model by way of fromJson.
VerifiedCertificateModel certificateWith(const QString &field, const QString &value)
{
    Json json = certificateJson(QStringLiteral("CERT-1"), QStringLiteral("Sam"), QStringLiteral("Course"));
    json[field.toStdString()] = value.toStdString();
    return VerifiedCertificateModel::fromJson(json);
}

// Both neighbours get the same lesson, so one helper serves the previous and the next row. The
// controls belong to the window, which is also where toolTipOf looks for the buttons.
CustomVideoControls *controlsAround(QWidget &window, const QString &title)
{
    auto *controls = new CustomVideoControls(&window);
    PlayerControlsState state;
    LessonModel::Fields lesson;
    lesson.id = QStringLiteral("2");
    lesson.titleEn = title;
    state.previousLesson = LessonModel(lesson);
    state.nextLesson = LessonModel(lesson);
    controls->setState(state);
    return controls;
}

} // namespace

// Needed before addColumn<Carrier>, so that the test table can store the function as a typed
// value.
Q_DECLARE_METATYPE(Carrier)

class OutsideTextMarkupTest : public QObject {
    Q_OBJECT

private slots:
    void shownAsWritten_data()
    {
        QTest::addColumn<Carrier>("carrier");
        QTest::addColumn<QString>("expected"); // "%1" stands for the outside text

        // The explicit Carrier matters: a bare lambda has its own closure type and would not match
        // the column. The card is found again only through the window.
        QTest::newRow("certificate id tooltip") << Carrier([](QWidget &window, const QString &text) {
            new OfficialCertificateCard(certificateWith(QStringLiteral("certificate_code"), text), false, &window);
            return toolTipOf(window, "certificate_code_value");
        }) << QStringLiteral("%1");
        QTest::newRow("verification hash tooltip") << Carrier([](QWidget &window, const QString &text) {
            new OfficialCertificateCard(certificateWith(QStringLiteral("verification_hash"), text), false, &window);
            return toolTipOf(window, "certificate_hash_value");
        }) << QStringLiteral("%1");
        QTest::newRow("previous lesson tooltip") << Carrier([](QWidget &window, const QString &text) {
            controlsAround(window, text);
            return toolTipOf(window, "player_prev_lesson_button");
        }) << QStringLiteral("Previous Lesson: %1");
        QTest::newRow("next lesson tooltip") << Carrier([](QWidget &window, const QString &text) {
            controlsAround(window, text);
            return toolTipOf(window, "player_next_lesson_button");
        }) << QStringLiteral("Next Lesson: %1");
        // The notice's key also names its parts, so "markup_notice" gives a label called
        // "markup_notice_text".
        QTest::newRow("notice") << Carrier([](QWidget &window, const QString &text) {
            NoticeHost::show(&window, Notice(text).withKey(QStringLiteral("markup_notice")));
            return labelText(window, QStringLiteral("markup_notice_text"));
        }) << QStringLiteral("%1");
        QTest::newRow("banner") << Carrier([](QWidget &window, const QString &text) {
            auto *banner = new InlineBanner(&window);
            banner->setMessage(text);
            return shown(banner->textLabel()->text(), banner->textLabel()->textFormat());
        }) << QStringLiteral("%1");
    }

    void shownAsWritten()
    {
        QFETCH(Carrier, carrier);
        QFETCH(QString, expected);
        for (const QString &outside : {QStringLiteral("<img src=x>"), QStringLiteral("<b>bold</b> & <i>x</i>"),
                 QStringLiteral("a < b && c > d")}) {
            // A new window for each text: findChild would otherwise find the widget left by the
            // previous one.
            QWidget window;
            window.resize(900, 600);
            // For the next lesson row, "Next Lesson: %1" with "<img src=x>" must read "Next
            // Lesson: <img src=x>". The first mismatch ends the row, leaving its later texts
            // untried.
            QCOMPARE(carrier(window, outside), expected.arg(outside));
        }
    }
};

ORVANA_TEST(OutsideTextMarkupTest)
#include "tst_outside_text_markup.moc"
