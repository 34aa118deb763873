#pragma once
// The whole app as the program starts it, for end-to-end tests: the app library's engine with the
// program's own start-up steps (fonts, the server address, the video component, the host's two
// channels), its view shown as the main window, against the demo academy process
// (demo_academy.h). The address reaches the app the way a user's own setting does: as the
// override in the preference store, read by the start-up (no configuration file beside the
// program counts). In-memory stores stand in for the user's settings and the system secret store.
//
//   DemoAcademy academy;  academy.start();
//   AppJourney app(academy.baseUrl());
//   QVERIFY(app.start());
//   QVERIFY(app.signIn("student"));                         // the sidebar's sign-in, typed
//   QVERIFY(app.click("sidebar_nav_1"));                    // waits until shown and enabled
//   QVERIFY(app.click("course_card_inkwell_1"));              // a course the student lacks
//   QVERIFY(app.waitForText("course_detail_primary_btn", "Enroll Now"));
//   QVERIFY(app.scrollToFind("studio_payout_row_3_status", "studio_payout_history_card"));
//
// Widgets are found by their keys (objectName) among the visible widgets of every window of the
// app, the newest window first (a dialog over the page, a menu over the bar). Everything is done
// with clicks, keys and scrolling, as a user does; what the user sees is read back with text().
// What the app asked of the academy is in DemoAcademy::requestLog(); requestsSince() reads it once
// the app has no request under way.

#include "support/demo_academy.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class AppEngineImpl;
class MemoryPreferenceStore;
class MemorySecretStore;
class AppRoot;

namespace testsupport {

class AppJourney {
public:
    explicit AppJourney(QString baseUrl, QSize size = QSize(1440, 900));
    ~AppJourney(); // the app goes, then its window; the client's shared state is reset
    AppJourney(const AppJourney &) = delete;
    AppJourney &operator=(const AppJourney &) = delete;

    // Starts the app and waits for its first frame on screen.
    bool start();
    // Ends the app and closes its window, as the user quitting it. The user's settings and secret
    // store stay: a start() after it is the program started again (a signed-in user's session is
    // restored from them).
    void stop();

    QWidget *window() const;
    AppRoot *root() const;
    std::shared_ptr<MemoryPreferenceStore> preferences() const { return m_preferences; }

    // The visible widget with that key, or null.
    QWidget *find(const QString &key) const;
    template <typename T>
    T *find(const QString &key) const
    {
        return qobject_cast<T *>(find(key));
    }
    // Every visible widget whose key starts with `prefix`, newest window first.
    QList<QWidget *> findAll(const QString &prefix) const;
    // Waits until a visible widget with that key is there (null after `ms`).
    QWidget *waitFor(const QString &key, int ms = 30000) const;
    template <typename T>
    T *waitFor(const QString &key, int ms = 30000) const
    {
        return qobject_cast<T *>(waitFor(key, ms));
    }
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
    bool click(QWidget *widget, QPoint at = QPoint(-1, -1));
    // Clicks into the field, selects what it holds and types `text` key by key.
    bool type(const QString &key, const QString &text, int ms = 30000);
    // A key press on the widget that has the keyboard focus (else the window).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens the drop-down list with that key and picks the entry that shows `entry`, by keys.
    bool choose(const QString &key, const QString &entry, int ms = 30000);

    // Scrolls the page page by page, as a user does, until a widget with `key` is shown (the rows
    // of a long list are built only while they are in view), and brings it into view. The page is
    // the scroll area around `within` (a key), scrolled from its top; without it, the largest one
    // of the newest window. Null when it never came.
    QWidget *scrollToFind(const QString &key, const QString &within = {}, int ms = 30000);

    // Signs in as a demo role (demo_academy.h) the way a user does: the sidebar's sign-in button,
    // the e-mail and password typed, the submit button; true once the dialog has gone and the
    // sidebar shows the signed-in user.
    bool signIn(const QString &role);
    // Signs out from the account menu; true once the sidebar shows the guest again.
    bool signOut();

    // The requests the academy answered since `mark` (an earlier requestLog().size()), read once
    // the app has no request under way.
    static QList<DemoAcademy::LoggedRequest> requestsSince(const DemoAcademy &academy, qsizetype mark);

    // What the texts of the visible labels and buttons under the widget say, for messages.
    static QString describe(QWidget *widget);
    // The keys of the shown buttons and fields of every window, for messages.
    static QString shownKeys();

private:
    QString _rawText(const QString &key) const;

    QString m_baseUrl;
    QSize m_size;
    std::shared_ptr<MemoryPreferenceStore> m_preferences;
    std::shared_ptr<MemorySecretStore> m_secrets;
    std::unique_ptr<AppEngineImpl> m_engine;
};

} // namespace testsupport
