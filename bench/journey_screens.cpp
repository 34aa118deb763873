// Renders the whole app, started as the program starts it, against the demo academy process (with
// the sample media), at 1440 x 900, in English and in Arabic, to PNG files for a look by eye: the
// guest's home page and sidebar, the free course's page (teaser, curriculum, exam card), the
// catalogue with its chip rows, an administrator's sidebar, and a student's sidebar with the lecture
// forum and instructor chat page. Everything is reached with clicks.
// Usage: bench_journey_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/localization/app_localizations.h"
#include "core/theme/app_fonts.h"
#include "support/app_journey.h"
#include "support/demo_academy.h"
#include "support/sample_media.h"
#include "support/spin.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

using testsupport::AppJourney;
using testsupport::DemoAcademy;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"journey_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    DemoAcademy academy;
    if (!academy.start({}, testsupport::sampleMediaPath({}))) {
        console << "the demo academy did not start:\n" << academy.output() << "\n";
        return 1;
    }

    QStringList written;
    QStringList missed;
    const auto shoot = [&](AppJourney &journey, const QString &name) {
        testsupport::settle(400); // images and the teaser's first picture
        const QString path = out + u'/' + name + u".png"_s;
        if (journey.picture().save(path))
            written << path;
        else
            missed << name;
    };
    const auto step = [&](bool done, const QString &what) {
        if (!done)
            missed << what;
        return done;
    };

    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppLocalizations::setCurrentLanguage(u"en"_s);
        {
            AppJourney journey(academy.baseUrl(), QSize(1440, 900));
            if (!step(journey.start(), u"start"_s))
                break;
            if (lang == u"ar"_s)
                step(journey.click(u"desktop_lang_toggle_btn"_s), u"language"_s);
            step(journey.waitFor(u"home_course_inkwell_recommended_3"_s).has_value(), u"home"_s);
            shoot(journey, u"home_guest_"_s + lang);
            if (step(journey.click(u"home_course_inkwell_recommended_3"_s), u"course page"_s)) {
                shoot(journey, u"course_page_free_"_s + lang);
                step(journey.click(u"course_detail_back_btn"_s), u"back"_s);
                journey.waitUntilGone(u"course_detail_view"_s);
            }
            if (step(journey.click(u"sidebar_nav_1"_s), u"catalogue"_s)) {
                step(journey.waitFor(u"course_card_inkwell_1"_s).has_value(), u"catalogue cards"_s);
                shoot(journey, u"catalog_guest_"_s + lang);
                if (journey.click(u"catalog_category_chips_scroll_forward"_s, QPoint(-1, -1), 3000))
                    shoot(journey, u"catalog_guest_chips_scrolled_"_s + lang);
                // A course with a certificate: its page ends with the exam card.
                if (step(journey.click(u"course_card_inkwell_1"_s), u"certified course"_s)) {
                    if (journey.scrollToFind(u"course_detail_exam_section"_s)) {
                        shoot(journey, u"course_page_exam_card_"_s + lang);
                    } else {
                        missed << u"exam card"_s;
                    }
                }
            }
        }
        {
            AppJourney journey(academy.baseUrl(), QSize(1440, 900));
            if (!step(journey.start(), u"start"_s))
                break;
            if (lang == u"ar"_s)
                step(journey.click(u"desktop_lang_toggle_btn"_s), u"language"_s);
            step(journey.click(u"sidebar_sign_in_btn"_s), u"sign-in"_s);
            step(journey.type(u"login_email_field"_s, DemoAcademy::email(u"administrator"_s)), u"email"_s);
            step(journey.type(u"login_password_field"_s, DemoAcademy::password(u"administrator"_s)), u"password"_s);
            step(journey.click(u"login_submit_btn"_s), u"submit"_s);
            step(journey.waitFor(u"admin_command_center_view"_s).has_value(), u"console"_s);
            journey.waitUntilGone(u"auth_dialog"_s);
            shoot(journey, u"admin_console_"_s + lang);
        }
        {
            // A student's sidebar, and the lecture forum and instructor chat page it leads to.
            AppJourney journey(academy.baseUrl(), QSize(1440, 900));
            if (!step(journey.start(), u"start"_s))
                break;
            if (lang == u"ar"_s)
                step(journey.click(u"desktop_lang_toggle_btn"_s), u"language"_s);
            step(journey.signIn(u"student"_s), u"student sign-in"_s);
            if (step(journey.click(u"sidebar_nav_7"_s), u"mentor page"_s)) {
                step(journey.waitFor(u"mentor_question_3"_s).has_value(), u"mentor questions"_s);
                shoot(journey, u"mentor_chat_student_"_s + lang);
            }
        }
    }
    AppLocalizations::setCurrentLanguage(u"en"_s);

    for (const QString &path : std::as_const(written))
        console << path << "\n";
    for (const QString &name : std::as_const(missed))
        console << "missed: " << name << "\n";
    return missed.isEmpty() ? 0 : 1;
}
