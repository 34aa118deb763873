#pragma once
// The whole app for end-to-end tests: the Orvana program itself, started as a user starts it (its
// own main, its main window, its settings file and the system's secret store in a home of its
// own), against the demo academy process (demo_academy.h). The academy's address reaches the
// program the way a user's own setting does: in the program's settings file. The test drives it
// from outside through the journey driver, a library preloaded into the program
// (journey/journey_driver.cpp): widgets are found by their keys (objectName) among the visible
// widgets of every window of the app, the newest window first (a dialog over the page, a menu over
// the bar), everything is done with clicks, keys and scrolling, and what the user sees is read
// back (ShownWidget, text()).
//
//   DemoAcademy academy;  academy.start();
//   AppJourney app(academy.baseUrl());
//   QVERIFY(app.start());
//   QVERIFY(app.signIn("student"));                         // the sidebar's sign-in, typed
//   QVERIFY(app.click("sidebar_nav_1"));                    // waits until shown and enabled
//   QVERIFY(app.click("course_card_inkwell_1"));            // a course the student lacks
//   QVERIFY(app.waitForText("course_detail_primary_btn", "Enroll Now"));
//   QVERIFY(app.scrollToFind("studio_payout_row_3_status", "studio_payout_history_card"));
//
// What the app asked of the academy is in DemoAcademy::requestLog(); requestsSince() reads it once
// the app has no request under way. A program that crashes or ends badly fails the test.

#include "support/journey/shown_widget.h"
#include "support/demo_academy.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QTemporaryDir>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace testsupport {

// A widget as read at one moment; none when no visible widget had the key.
using Shown = std::optional<ShownWidget>;

class AppJourney {
public:
    // `size`: the main window's size (the program shows it maximized on a screen of that size).
    explicit AppJourney(QString baseUrl, QSize size = QSize(1440, 900));
    ~AppJourney(); // the program is quit as a user quits it
    AppJourney(const AppJourney &) = delete;
    AppJourney &operator=(const AppJourney &) = delete;

    // Starts the program and waits for its main window on screen.
    bool start();
    // Quits the program as the user does (its windows closed) once it has no request under way.
    // Its settings and secret store stay: a start() after it is the program started again (a
    // signed-in user's session is restored from them).
    void stop();

    // The main window.
    Shown window() const;

    // The visible widget with that key, or none.
    Shown find(const QString &key) const;
    // Every visible widget whose key starts with `prefix`, newest window first.
    QList<ShownWidget> findAll(const QString &prefix) const;
    // Waits until a visible widget with that key is there (none after `ms`).
    Shown waitFor(const QString &key, int ms = 30000) const;
    // Waits until no visible widget has that key.
    bool waitUntilGone(const QString &key, int ms = 30000) const;

    // What the visible widget with that key shows: a label's, button's, field's or message
    // banner's text, without the invisible direction isolates ("<no key>" when there is none).
    QString text(const QString &key) const;
    // Waits until text(key) is `expected` (false after `ms`).
    bool waitForText(const QString &key, const QString &expected, int ms = 30000) const;

    // Waits for the widget to be shown and enabled, scrolls it into view, and clicks it (at
    // `at`, else its centre). False when it never came.
    bool click(const QString &key, QPoint at = QPoint(-1, -1), int ms = 30000);
    // Clicks into the field, selects what it holds and types `text` key by key.
    bool type(const QString &key, const QString &text, int ms = 30000);
    // A key press on the widget that has the keyboard focus (else the newest window).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types `text` key by key into the widget that has the keyboard focus.
    void typeHere(const QString &text);
    // Opens the drop-down list with that key and picks the entry that shows `entry`, by keys.
    bool choose(const QString &key, const QString &entry, int ms = 30000);

    // What the visible widget with that key shows on screen, as a picture (the main window's
    // without a key; null when there is none).
    QImage picture(const QString &key = {}) const;

    // Waits until the video surface with that key shows a playing video: a colourful picture
    // (the test media's), then another one.
    bool waitForVideo(const QString &key, int ms = 30000) const;

    // Scrolls the page page by page, as a user does, until a widget with `key` is shown (the rows
    // of a long list are built only while they are in view), and brings it into view. The page is
    // the scroll area around `within` (a key), scrolled from its top; without it, the largest one
    // of the newest window. None when it never came.
    Shown scrollToFind(const QString &key, const QString &within = {}, int ms = 30000);

    // Signs in as a demo role (demo_academy.h) the way a user does: the sidebar's sign-in button,
    // the e-mail and password typed, the submit button; true once the dialog has gone and the
    // sidebar shows the signed-in user.
    bool signIn(const QString &role);
    // Signs out from the account menu; true once the sidebar shows the guest again.
    bool signOut();

    // The requests the academy answered since `mark` (an earlier requestLog().size()), read once
    // the app has no request under way.
    QList<DemoAcademy::LoggedRequest> requestsSince(const DemoAcademy &academy, qsizetype mark) const;

    // What the texts of the visible labels and buttons under the widget with that key say (the
    // main window's without a key), for messages.
    QString describe(const QString &key = {}) const;
    // The keys of the shown buttons and fields of every window, for messages.
    QString shownKeys() const;

private:
    class Program;
    QVariant _ask(const QVariantMap &step, int ms = 30000) const;
    Shown _shown(const QVariantMap &step, int ms = 30000) const;

    QString m_baseUrl;
    QSize m_size;
    std::unique_ptr<QTemporaryDir> m_home; // the user's home: settings and secret store
    std::unique_ptr<Program> m_program;
};

} // namespace testsupport
