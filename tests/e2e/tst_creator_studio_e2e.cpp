// End to end: the whole app as the program starts it, against the demo academy process, driven
// with clicks and keys only. The demo instructor signs in, lands in the studio's overview with the
// academy's figures and courses, finds the declined course with its auditor feedback, resubmits it
// and sees it pending review after the reload; requests a payout from the earnings destination
// and finds it in the history, and gets the academy's refusal for more than is left. An
// administrator sees every course of the academy in the studio.

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/services/system_menu_service.h"
#include "main/app_engine_impl.h"
#include "main/engine_view.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/widgets/fit_text_label.h"
#include "support/api_test_fixture.h"
#include "support/demo_academy.h"
#include "support/requests_under_way.h"
#include "support/shown_notice.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::DemoAcademy;

namespace {

// A wait whose outcome the caller reads from what it waited for.
void discardResult(bool) { }

QString textOfJson(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The app as the program starts it (the engine, its start-up steps, its view as the main window),
// with in-memory stores for the user's settings and the system secret store; the academy's
// address reaches it as the user's own server setting does.
class StudioAppUnderTest {
public:
    explicit StudioAppUnderTest(const QString &baseUrl)
        : m_preferences(std::make_shared<MemoryPreferenceStore>())
    {
        ApiConstants::resetForTesting();
        ApiConstants::setSidecarFoldersForTesting(QStringList());
        ApiConstants::setLoopbackProbeUrlForTesting(baseUrl);
        m_preferences->writeString(ApiConstants::overridePreferenceKey, baseUrl);
        ApiConstants::setPreferenceStore(m_preferences);
        testsupport::resetClientState();
        m_engine = std::make_unique<AppEngineImpl>(engine::EngineProject{}, AppMainSteps::standard(),
            AppRoot::Services{m_preferences, std::make_shared<MemorySecretStore>(), {}});
    }

    ~StudioAppUnderTest()
    {
        m_engine.reset();
        ApiConstants::setSidecarFoldersForTesting(std::nullopt);
        ApiConstants::setLoopbackProbeUrlForTesting(std::nullopt);
        testsupport::resetClientState();
    }

    bool start()
    {
        m_view = m_engine->createView(1440, 900);
        m_view->show();
        m_engine->run();
        // Its first frame is on screen: the gate has built its scaffold with the guest's actions.
        return QTest::qWaitFor(
            [this] { return m_engine->root() != nullptr && m_engine->view()->framesPainted() > 0; }, 30000);
    }

    QWidget *view() const { return m_view; }

    // The shown widget with that key (the view's window and its dialogs), or null.
    QWidget *find(const QString &key) const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (top->objectName() == key)
                return top;
            for (QWidget *widget : top->findChildren<QWidget *>(key)) {
                if (widget->isVisible())
                    return widget;
            }
        }
        return nullptr;
    }
    QWidget *waitFor(const QString &key, int ms = 30000) const
    {
        QWidget *found = nullptr;
        discardResult(QTest::qWaitFor([&] { return (found = find(key)) != nullptr; }, ms));
        return found;
    }
    template <typename T>
    T *waitFor(const QString &key, int ms = 30000) const
    {
        return qobject_cast<T *>(waitFor(key, ms));
    }
    QString text(const QString &key) const
    {
        QWidget *widget = find(key);
        if (auto *label = qobject_cast<QLabel *>(widget))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text();
        if (auto *value = qobject_cast<FitTextLabel *>(widget))
            return value->text();
        return QStringLiteral("<no %1>").arg(key);
    }
    bool waitForText(const QString &key, const QString &expected, int ms = 30000) const
    {
        return QTest::qWaitFor([&] { return text(key) == expected; }, ms);
    }

    // Scrolls the page to the widget, as a user does (the rows of a long list are built when they
    // come into view).
    bool scrollTo(const QString &key)
    {
        QWidget *widget = waitFor(key);
        if (!widget)
            return false;
        _bringIntoView(widget);
        // A card taller than the window: on to its end, where its last rows are (the rows of a
        // long list exist only while they are on screen).
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up); scroll && scroll->widget() &&
                scroll->widget()->isAncestorOf(widget)) {
                const QPoint end = widget->mapTo(scroll->widget(), QPoint(0, widget->height()));
                scroll->ensureVisible(end.x(), end.y(), 0, 20);
            }
        }
        QCoreApplication::processEvents();
        return true;
    }

    // Waits for the widget to be shown and enabled, brings it into view and clicks it.
    bool click(const QString &key, int ms = 30000)
    {
        QWidget *widget = nullptr;
        discardResult(QTest::qWaitFor([&] { return (widget = find(key)) && widget->isEnabled(); }, ms));
        if (!widget || !widget->isEnabled())
            return false;
        _bringIntoView(widget);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        return true;
    }
    // Clicks into the field, selects what it holds and types `typed` key by key.
    bool type(const QString &key, const QString &typed)
    {
        if (!click(key))
            return false;
        auto *edit = qobject_cast<QLineEdit *>(find(key));
        if (!edit)
            return false;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        return edit->text() == typed;
    }

    bool signIn(const QString &role)
    {
        const auto step = [this](bool done, const char *what) {
            if (!done)
                qWarning("sign-in stopped at %s; shown keys: %s", what, qPrintable(shownKeys()));
            return done;
        };
        return step(click(QStringLiteral("sidebar_sign_in_btn")), "the sign-in button") &&
            step(type(QStringLiteral("login_email_field"), DemoAcademy::email(role)), "the e-mail") &&
            step(type(QStringLiteral("login_password_field"), DemoAcademy::password(role)), "the password") &&
            step(click(QStringLiteral("login_submit_btn")), "the submit button");
    }

    // The keys of the shown buttons and fields, for failure messages.
    QString shownKeys() const
    {
        QStringList keys;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            keys << QStringLiteral("[%1 %2 %3]").arg(QString::fromLatin1(top->metaObject()->className()),
                        top->objectName(), top->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            if (!top->isVisible())
                continue;
            for (QWidget *widget : top->findChildren<QWidget *>()) {
                if (widget->isVisible() && !widget->objectName().isEmpty() &&
                    (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)))
                    keys << widget->objectName();
            }
        }
        return keys.join(u' ');
    }

    CreatorStudioView *studio() const
    {
        return m_view ? m_view->findChild<CreatorStudioView *>() : nullptr;
    }
    // The studio has loaded (its first load, or the one after an action) and shows it.
    bool waitForStudioLoaded(int ms = 30000) const
    {
        return QTest::qWaitFor(
            [this] {
                CreatorStudioView *page = studio();
                return page && page->isVisible() && page->state().figures.hasLoaded() &&
                    !page->state().figures.isLoading();
            },
            ms);
    }

private:
    static void _bringIntoView(QWidget *widget)
    {
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                if (scroll->widget() && scroll->widget()->isAncestorOf(widget))
                    scroll->ensureWidgetVisible(widget);
            }
        }
        QCoreApplication::processEvents();
    }

    std::shared_ptr<MemoryPreferenceStore> m_preferences;
    std::unique_ptr<AppEngineImpl> m_engine;
    QWidget *m_view = nullptr;
};

} // namespace

class TestCreatorStudioEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void instructorResubmitsTheDeclinedCourse();
    void instructorRequestsAPayout();
    void administratorSeesEveryCourse();

private:
    DemoAcademy m_academy;
};

void TestCreatorStudioEndToEnd::init()
{
    QVERIFY2(m_academy.start(), qPrintable(m_academy.output())); // a fresh academy for every journey
}

void TestCreatorStudioEndToEnd::cleanup()
{
    QVERIFY(testsupport::waitForRequestsToEnd());
    m_academy.stop();
    AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    SystemMenuService::onLanguageSelected = {};
}

void TestCreatorStudioEndToEnd::instructorResubmitsTheDeclinedCourse()
{
    const QString token = m_academy.signIn("instructor").token;
    const Json stats = m_academy.get("/api/instructor/stats", token).json()["data"];
    const Json analytics = m_academy.get("/api/instructor/analytics", token).json()["analytics"];

    StudioAppUnderTest app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn("instructor"));
    // An instructor lands in the studio's overview.
    QVERIFY(app.waitFor(QStringLiteral("studio_overview_section")));
    QVERIFY(app.waitForStudioLoaded());
    QCOMPARE(app.text("studio_kpi_students_value"), QString::number(analytics["total_students"].get<int>()));
    QCOMPARE(app.text("studio_kpi_satisfaction_sub_label").startsWith(
                 QString::number(analytics["reviews_count"].get<int>()) + " verified reviews"),
        true);
    QVERIFY(app.find("studio_unanswered_notice"));
    QCOMPARE(app.text("studio_performance_count"), QStringLiteral("%1 Active Courses").arg(stats["courses"].size()));
    // The table's rows are made once the list is laid out.
    QVERIFY(app.waitFor(QStringLiteral("studio_performance_row_0_title")));
    QCOMPARE(app.text("studio_performance_row_0_title"), textOfJson(stats["courses"][0]["title"]));

    // The courses destination: the declined course with its feedback.
    QVERIFY(app.click(QStringLiteral("sidebar_nav_13")));
    QVERIFY(app.waitFor(QStringLiteral("studio_course_card_7")));
    QCOMPARE(app.text("studio_course_status_7"), QStringLiteral("DECLINED"));
    QVERIFY(app.find("studio_course_feedback_7"));
    const QString notes = textOfJson(stats["courses"][3]["review_notes"]);
    QVERIFY(!notes.isEmpty());
    bool feedbackShown = false;
    for (QLabel *label : app.find("studio_course_feedback_7")->findChildren<QLabel *>())
        feedbackShown = feedbackShown || label->text() == "Auditor Feedback: " + notes;
    QVERIFY(feedbackShown);

    // Resubmitting it: the notice, then the reload shows it pending review.
    QVERIFY(app.click(QStringLiteral("studio_resubmit_course_7")));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::shownNotice(app.studio(), QStringLiteral("studio_resubmit_notice")),
        QStringLiteral("Course resubmitted to the Auditor review queue."), 30000);
    QVERIFY(app.waitForText(QStringLiteral("studio_course_status_7"), QStringLiteral("PENDING AUDIT")));
    QVERIFY(!app.find("studio_resubmit_course_7"));

    // Refresh reloads; the four destinations switch at once, without a load.
    QVERIFY(app.click(QStringLiteral("studio_refresh_btn")));
    QVERIFY(app.waitForStudioLoaded());
    for (const char *destination : {"sidebar_nav_15", "sidebar_nav_35", "sidebar_nav_10", "sidebar_nav_13"}) {
        QVERIFY(app.click(QString::fromLatin1(destination)));
        QVERIFY(!app.studio()->state().figures.isLoading());
    }
    QVERIFY(app.find("studio_courses_section"));
}

void TestCreatorStudioEndToEnd::instructorRequestsAPayout()
{
    StudioAppUnderTest app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn("instructor"));
    QVERIFY(app.waitForStudioLoaded());
    QVERIFY(app.click(QStringLiteral("sidebar_nav_15")));
    QVERIFY(app.waitFor(QStringLiteral("studio_earnings_section")));
    // The academy's balance less the request that waits: $740.50, so $700.00 may be asked for.
    QCOMPARE(app.text("studio_kpi_available_balance_value"), QStringLiteral("$740.50"));
    QCOMPARE(app.text("studio_request_payout_btn"), QStringLiteral("Request Payout ($700.00)"));
    QCOMPARE(app.text("studio_payout_history_count"), QStringLiteral("3 Requests"));
    QVERIFY(app.scrollTo(QStringLiteral("studio_payout_history_card")));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_row_2_status"), QStringLiteral("REJECTED")));
    QCOMPARE(app.text("studio_payout_row_2_amount"), QStringLiteral("$200.00 USD · Wire"));

    // The eligible amount, as the dialog starts.
    QVERIFY(app.click(QStringLiteral("studio_request_payout_btn")));
    QVERIFY(app.waitFor(QStringLiteral("studio_payout_dialog")));
    QCOMPARE(qobject_cast<QLineEdit *>(app.find("studio_payout_amount_field"))->text(), QStringLiteral("700"));
    QVERIFY(app.type(QStringLiteral("studio_payout_details_field"), QStringLiteral("JO71 CBJO 0000 1234")));
    QTest::keyClick(app.find("studio_payout_details_field"), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::shownNotice(app.studio(), QStringLiteral("studio_payout_notice")),
        QStringLiteral("Payout request submitted for admin approval."), 30000);
    QVERIFY(!app.find("studio_payout_dialog"));
    QCOMPARE(app.text("studio_payout_history_count"), QStringLiteral("4 Requests"));
    QVERIFY(app.scrollTo(QStringLiteral("studio_payout_history_card")));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_row_3_status"), QStringLiteral("PENDING")));
    QCOMPARE(app.text("studio_payout_row_3_amount"), QStringLiteral("$700.00 USD · Bank Wire (IBAN)"));
    QCOMPARE(app.text("studio_kpi_available_balance_value"), QStringLiteral("$40.50"));

    // More than is left: the academy's refusal in the dialog, the fields as typed.
    QVERIFY(app.click(QStringLiteral("studio_request_payout_btn")));
    QVERIFY(app.waitFor(QStringLiteral("studio_payout_dialog")));
    QCOMPARE(qobject_cast<QLineEdit *>(app.find("studio_payout_amount_field"))->text(), QStringLiteral("100"));
    QVERIFY(app.type(QStringLiteral("studio_payout_details_field"), QStringLiteral("omar@paypal.test")));
    QVERIFY(app.click(QStringLiteral("studio_payout_submit_btn")));
    QVERIFY(app.waitForText(QStringLiteral("studio_payout_error_text"),
        QStringLiteral("The amount exceeds your available balance of $40.50.")));
    QCOMPARE(qobject_cast<QLineEdit *>(app.find("studio_payout_details_field"))->text(), QStringLiteral("omar@paypal.test"));
    QVERIFY(app.click(QStringLiteral("studio_payout_cancel_btn")));
    QVERIFY(QTest::qWaitFor([&] { return !app.find("studio_payout_dialog"); }, 30000));
}

void TestCreatorStudioEndToEnd::administratorSeesEveryCourse()
{
    const std::size_t everyCourse = DemoAcademy::seed()["courses"].size();
    StudioAppUnderTest app(m_academy.baseUrl());
    QVERIFY(app.start());
    QVERIFY(app.signIn("administrator"));
    // The administration console first; the account menu switches to the instructor workspace.
    QVERIFY(app.waitFor(QStringLiteral("sidebar_nav_11")));
    QVERIFY(app.click(QStringLiteral("desktop_profile_menu_btn")));
    QVERIFY(app.click(QStringLiteral("desktop_menu_switch_mode_instructor")));
    QVERIFY(app.waitForStudioLoaded());
    QCOMPARE(app.text("studio_performance_count"), QStringLiteral("%1 Active Courses").arg(everyCourse));
    QVERIFY(app.click(QStringLiteral("sidebar_nav_13")));
    QVERIFY(app.waitFor(QStringLiteral("studio_course_card_3"))); // another instructor's course
}

ORVANA_TEST(TestCreatorStudioEndToEnd)
#include "tst_creator_studio_e2e.moc"
