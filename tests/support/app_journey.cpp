#include "support/app_journey.h"

#include "core/constants/api_constants.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "main/app_engine_impl.h"
#include "main/app_root.h"
#include "support/await.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>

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
    if (m_engine) {
        m_engine.reset();
        QCoreApplication::processEvents();
    }
}

bool AppJourney::start()
{
    // The user's own address setting, read by the start-up's base-address step.
    ApiConstants::resetForTesting();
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
    waitUntil([&] { return (found = find(key)) != nullptr; }, ms);
    return found;
}

bool AppJourney::waitUntilGone(const QString &key, int ms) const
{
    return waitUntil([&] { return find(key) == nullptr; }, ms);
}

bool AppJourney::click(const QString &key, QPoint at, int ms)
{
    QWidget *widget = nullptr;
    if (!waitUntil([&] { return (widget = find(key)) != nullptr && widget->isEnabled(); }, ms))
        return false;
    return click(widget, at);
}

bool AppJourney::click(QWidget *widget, QPoint at)
{
    if (!widget)
        return false;
    // Into view, as a user scrolls: every scroll area around it shows it.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            if (area->widget() && area->widget()->isAncestorOf(widget))
                area->ensureWidgetVisible(widget, 8, 8);
        }
    }
    pump();
    const QPoint point = at.x() >= 0 ? at : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    pump();
    return true;
}

bool AppJourney::type(const QString &key, const QString &text, int ms)
{
    QWidget *field = nullptr;
    if (!waitUntil([&] { return (field = find(key)) != nullptr && field->isEnabled(); }, ms))
        return false;
    if (!click(field))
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
    if (!target)
        target = window();
    QTest::keyClick(target, key, modifiers);
    pump();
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

} // namespace testsupport
