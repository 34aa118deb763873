#pragma once
// The whole app as the program starts it, for journeys through its screens: the app library's
// engine with the program's own start-up steps (fonts, the server address, the video component,
// the host's two channels), its view shown as the main window, against an academy (usually the
// demo academy process, demo_academy.h). The address reaches the app the way a user's own
// setting does: as the override in the preference store, read by the start-up. In-memory stores
// stand in for the user's settings and the system secret store.
//
//   DemoAcademy academy;  academy.start();
//   AppJourney app(academy.baseUrl());
//   QVERIFY(app.start());
//   QVERIFY(app.click("desktop_sign_in_btn"));           // waits until shown and enabled
//   QVERIFY(app.type("login_email_field", "student@orvana.test"));
//   QVERIFY(app.waitFor("course_detail_view"));
//
// Widgets are found by their keys (objectName) among the visible widgets of every window of the
// app, the newest window first (a dialog over the page, a menu over the bar). Everything is done
// with clicks and keys.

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
    ~AppJourney(); // the app goes, then its window
    AppJourney(const AppJourney &) = delete;
    AppJourney &operator=(const AppJourney &) = delete;

    // Starts the app and waits for its first frame on screen.
    bool start();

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
    // Waits until no visible widget has that key.
    bool waitUntilGone(const QString &key, int ms = 30000) const;

    // Waits for the widget to be shown and enabled, scrolls it into view, and clicks it (at
    // `at`, else its centre). False when it never came.
    bool click(const QString &key, QPoint at = QPoint(-1, -1), int ms = 30000);
    bool click(QWidget *widget, QPoint at = QPoint(-1, -1));
    // Clicks into the field, selects what it holds and types `text` key by key.
    bool type(const QString &key, const QString &text, int ms = 30000);
    // A key press on the widget that has the keyboard focus (else the window).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // What the texts of the visible labels and buttons under the widget say, for messages.
    static QString describe(QWidget *widget);

private:
    QString m_baseUrl;
    QSize m_size;
    std::shared_ptr<MemoryPreferenceStore> m_preferences;
    std::shared_ptr<MemorySecretStore> m_secrets;
    std::unique_ptr<AppEngineImpl> m_engine;
};

} // namespace testsupport
