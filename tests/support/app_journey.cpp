#include "support/app_journey.h"

#include "core/constants/api_constants.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "main/app_engine_impl.h"
#include "main/app_root.h"
#include "presentation/widgets/eliding_button.h"
#include "presentation/widgets/fit_text_label.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/line_clamp_label.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/requests_under_way.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>

namespace testsupport {

namespace {

bool shown(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->window()->isVisible();
}

// The app's windows, the newest (last shown, a dialog or menu over the page) first.
QList<QWidget *> windowsNewestFirst()
{
    QList<QWidget *> windows;
    const QWidget *active = QApplication::activePopupWidget();
    if (!active)
        active = QApplication::activeModalWidget();
    if (active)
        windows.append(const_cast<QWidget *>(active));
    const QList<QWidget *> all = QApplication::topLevelWidgets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->isVisible() && !windows.contains(*it))
            windows.append(*it);
    }
    return windows;
}

// A visible widget of that key: in a window's children, also those of windows that are children
// (dialogs parented to the main window).
QWidget *findIn(QWidget *window, const QString &key)
{
    if (window->objectName() == key && shown(window))
        return window;
    QWidget *found = nullptr;
    // Children found later were added later: the last visible one is the newest (a dialog's).
    for (QWidget *child : window->findChildren<QWidget *>(key)) {
        if (shown(child))
            found = child;
    }
    return found;
}

void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Into view, as a user scrolls: every scroll area around the widget shows it.
void bringIntoView(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            if (area->widget() && area->widget()->isAncestorOf(widget))
                area->ensureWidgetVisible(widget, 8, 8);
        }
    }
    pump();
}

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace

AppJourney::AppJourney(QString baseUrl, QSize size)
    : m_baseUrl(std::move(baseUrl)), m_size(size), m_preferences(std::make_shared<MemoryPreferenceStore>()),
      m_secrets(std::make_shared<MemorySecretStore>())
{
}

AppJourney::~AppJourney()
{
    stop();
}

void AppJourney::stop()
{
    if (m_engine) {
        m_engine.reset();
        QCoreApplication::processEvents();
        // A program that ended has no request left: a read of this one must not meet (and hand its
        // answer to) the next start's.
        waitForRequestsToEnd();
    }
    ApiConstants::setSidecarFoldersForTesting(std::nullopt);
    ApiConstants::setLoopbackProbeUrlForTesting(std::nullopt);
    resetClientState();
}

bool AppJourney::start()
{
    stop(); // a program that runs ends first
    // The user's own address setting, read by the start-up's base-address step; no configuration
    // file of the test's folders, and no server probed but the academy.
    ApiConstants::resetForTesting();
    ApiConstants::setSidecarFoldersForTesting(QStringList());
    ApiConstants::setLoopbackProbeUrlForTesting(m_baseUrl);
    resetClientState();
    ApiConstants::setPreferenceStore(m_preferences);
    await(ApiConstants::setRuntimeOverride(m_baseUrl));
    ApiConstants::resetForTesting();
    ApiConstants::setPreferenceStore(m_preferences);

    m_engine = std::make_unique<AppEngineImpl>(engine::EngineProject{"data", "", {}}, AppMainSteps::standard(),
        AppRoot::Services{m_preferences, m_secrets, {}});
    QWidget *view = m_engine->createView(m_size.width(), m_size.height());
    if (!view)
        return false;
    view->setObjectName(QStringLiteral("journey_window"));
    view->show();
    m_engine->run();
    return waitUntil([this] { return m_engine->root() != nullptr && m_engine->view()->framesPainted() > 0; }, 30000);
}

QWidget *AppJourney::window() const
{
    return m_engine ? m_engine->view() : nullptr;
}

AppRoot *AppJourney::root() const
{
    return m_engine ? m_engine->root() : nullptr;
}

QWidget *AppJourney::find(const QString &key) const
{
    for (QWidget *window : windowsNewestFirst()) {
        if (QWidget *found = findIn(window, key))
            return found;
    }
    return nullptr;
}

QList<QWidget *> AppJourney::findAll(const QString &prefix) const
{
    QList<QWidget *> found;
    for (QWidget *window : windowsNewestFirst()) {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->objectName().startsWith(prefix) && shown(child) && !found.contains(child))
                found.append(child);
        }
    }
    return found;
}

QWidget *AppJourney::waitFor(const QString &key, int ms) const
{
    QWidget *found = nullptr;
    if (!waitUntil([&] { return (found = find(key)) != nullptr; }, ms))
        qWarning("%s never showed; shown: %s", qPrintable(key), qPrintable(shownKeys()));
    return found;
}

bool AppJourney::waitUntilGone(const QString &key, int ms) const
{
    if (waitUntil([&] { return find(key) == nullptr; }, ms))
        return true;
    qWarning("%s stayed; shown: %s", qPrintable(key), qPrintable(shownKeys()));
    return false;
}

QString AppJourney::text(const QString &key) const
{
    QString shown = _rawText(key);
    // The direction isolates around amounts and names are not seen.
    for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        shown.remove(QChar(isolate));
    return shown;
}

QString AppJourney::_rawText(const QString &key) const
{
    QWidget *widget = find(key);
    if (auto *banner = qobject_cast<InlineBanner *>(widget))
        return banner->message().value_or(QString());
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *eliding = qobject_cast<ElidingButton *>(widget))
        return eliding->fullText();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (auto *fit = qobject_cast<FitTextLabel *>(widget))
        return fit->text();
    if (auto *clamped = qobject_cast<LineClampLabel *>(widget))
        return clamped->text();
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return rich->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    return QStringLiteral("<no %1>").arg(key);
}

bool AppJourney::waitForText(const QString &key, const QString &expected, int ms) const
{
    if (waitUntil([&] { return text(key) == expected; }, ms))
        return true;
    qWarning("%s shows \"%s\", not \"%s\"", qPrintable(key), qPrintable(text(key)), qPrintable(expected));
    return false;
}

bool AppJourney::click(const QString &key, QPoint at, int ms)
{
    QWidget *widget = nullptr;
    const auto ready = [&] { return (widget = find(key)) != nullptr && widget->isEnabled(); };
    if (!waitUntil(ready, ms)) {
        qWarning("%s never came to be clicked; shown: %s", qPrintable(key), qPrintable(shownKeys()));
        return false;
    }
    bringIntoView(widget);
    // The page may have built its widgets anew meanwhile: the one with that key now.
    if (!waitUntil(ready, ms))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() >= 0 ? at : widget->rect().center());
    pump();
    return true;
}

bool AppJourney::click(QWidget *widget, QPoint at)
{
    const QPointer<QWidget> target = widget;
    if (!target)
        return false;
    bringIntoView(target);
    if (!target || !shown(target)) // gone while the page scrolled
        return false;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at.x() >= 0 ? at : target->rect().center());
    pump();
    return true;
}

bool AppJourney::type(const QString &key, const QString &text, int ms)
{
    if (!click(key, QPoint(-1, -1), ms))
        return false;
    const QPointer<QWidget> field = find(key);
    if (!field)
        return false;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    pump();
    return true;
}

void AppJourney::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (const QList<QWidget *> windows = windowsNewestFirst(); !target && !windows.isEmpty())
        target = windows.first()->focusWidget() ? windows.first()->focusWidget() : windows.first();
    if (!target)
        target = window();
    QTest::keyClick(target, key, modifiers);
    pump();
}

bool AppJourney::choose(const QString &key, const QString &entry, int ms)
{
    if (!click(key, QPoint(-1, -1), ms))
        return false;
    auto *combo = find<QComboBox>(key);
    if (!combo)
        return false;
    const int wanted = combo->findText(entry);
    if (wanted < 0)
        return false;
    // The open list takes the keys: down or up to the entry, then Return.
    QWidget *list = combo->view();
    if (!waitUntil([list] { return shown(list); }, ms))
        return false;
    const int steps = wanted - combo->view()->currentIndex().row();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    pump();
    return combo->currentIndex() == wanted;
}

QWidget *AppJourney::scrollToFind(const QString &key, const QString &within, int ms)
{
    QDeadlineTimer deadline(ms);
    QWidget *anchor = nullptr;
    if (!within.isEmpty() && !(anchor = waitFor(within, ms)))
        return nullptr;
    // The page: the scroll area around the anchor, else the largest of the newest window.
    QScrollArea *area = nullptr;
    if (anchor) {
        for (QWidget *up = anchor->parentWidget(); up && !area; up = up->parentWidget()) {
            auto *candidate = qobject_cast<QScrollArea *>(up);
            if (candidate && candidate->widget() && candidate->widget()->isAncestorOf(anchor))
                area = candidate;
        }
    } else if (const QList<QWidget *> windows = windowsNewestFirst(); !windows.isEmpty()) {
        int largest = 0;
        for (QScrollArea *candidate : windows.first()->findChildren<QScrollArea *>()) {
            const int size = candidate->viewport()->width() * candidate->viewport()->height();
            if (shown(candidate) && size > largest) {
                largest = size;
                area = candidate;
            }
        }
    }
    if (area && anchor) {
        const QPoint top = anchor->mapTo(area->widget(), QPoint(0, 0));
        area->verticalScrollBar()->setValue(top.y());
        pump();
    }
    while (true) {
        if (QWidget *found = find(key)) {
            if (area && area->widget() && area->widget()->isAncestorOf(found))
                area->ensureWidgetVisible(found, 8, 8);
            pump();
            return found;
        }
        if (deadline.hasExpired())
            return nullptr;
        // A page further down; at the end, the rows may still be coming.
        if (area && area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum())
            area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QTest::qWait(10);
    }
}

bool AppJourney::signIn(const QString &role)
{
    const auto step = [](bool done, const char *what) {
        if (!done)
            qWarning("sign-in stopped at %s; shown keys: %s", what, qPrintable(shownKeys()));
        return done;
    };
    return step(click(QStringLiteral("sidebar_sign_in_btn")), "the sign-in button") &&
        step(waitFor(QStringLiteral("auth_dialog")) != nullptr, "the sign-in dialog") &&
        step(type(QStringLiteral("login_email_field"), DemoAcademy::email(role)), "the e-mail") &&
        step(type(QStringLiteral("login_password_field"), DemoAcademy::password(role)), "the password") &&
        step(click(QStringLiteral("login_submit_btn")), "the submit button") &&
        step(waitUntilGone(QStringLiteral("auth_dialog")), "the dialog closing") &&
        step(waitFor(QStringLiteral("sidebar_persona_card")) != nullptr, "the signed-in sidebar");
}

bool AppJourney::signOut()
{
    return click(QStringLiteral("desktop_profile_menu_btn")) && click(QStringLiteral("desktop_menu_signout")) &&
        waitFor(QStringLiteral("sidebar_guest_card")) != nullptr;
}

QList<DemoAcademy::LoggedRequest> AppJourney::requestsSince(const DemoAcademy &academy, qsizetype mark)
{
    [[maybe_unused]] const bool ended = waitForRequestsToEnd();
    return academy.requestLog().mid(mark);
}

QString AppJourney::describe(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nothing)");
    QStringList texts;
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        if (!shown(child))
            continue;
        if (auto *label = qobject_cast<QLabel *>(child); label && !label->text().isEmpty())
            texts << child->objectName() + QStringLiteral("=") + label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(child); button && !button->text().isEmpty())
            texts << child->objectName() + QStringLiteral("=[") + button->text() + QStringLiteral("]");
    }
    return texts.join(QStringLiteral(" | "));
}

QString AppJourney::shownKeys()
{
    QStringList keys;
    for (QWidget *window : windowsNewestFirst()) {
        keys << QStringLiteral("[%1 %2]").arg(QString::fromLatin1(window->metaObject()->className()), window->objectName());
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (shown(widget) && !widget->objectName().isEmpty() &&
                (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)))
                keys << widget->objectName();
        }
    }
    return keys.join(u' ');
}

} // namespace testsupport
