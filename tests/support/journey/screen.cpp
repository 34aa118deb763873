/*
 * Drives the running program's widgets through Qt's event loop and reports what they show. Lookups
 * go through find(), which searches the windows in the order windowsNewestFirst() gives and
 * accepts visible widgets only. Actions wait for their target with waitUntil(), send QTest input
 * to it and then pump events, so the program has reacted before the caller goes on. Widget
 * pointers hold only until events run, since a page can rebuild itself, so the actions look a key
 * up again after pumping. read() gathers one widget's state into a ShownWidget, using the same
 * rawText() that text() compares.
 */
#include "support/journey/screen.h"

#include "core/platform/keychain_secret_store.h"
#include "data/services/network_image_loader.h"
#include "data/services/requests_under_way.h"
#include "presentation/widgets/badge_chip.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "presentation/widgets/eliding_button.h"
#include "presentation/widgets/fit_text_label.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/line_clamp_label.h"
#include "presentation/widgets/official_certificate_card.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <cstdlib>
#include <functional>

namespace testsupport::screen {

namespace {

bool shown(const QWidget *widget)
{
    // A null widget counts as not shown, so callers can pass a pointer unchecked.
    return widget && widget->isVisible() && widget->window()->isVisible();
}

// The app's windows, the newest (last shown, a dialog or menu over the page) first.
QList<QWidget *> windowsNewestFirst()
{
    // An open popup goes in front of an active modal dialog, because a menu or drop-down list lies
    // over the dialog that opened it. The remaining visible windows follow in the reverse of Qt's
    // list, and contains() keeps the active one from being listed twice.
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
    // The window's own key is tested first, because findChildren() does not return the object it
    // is called on.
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
    // Handles the events that are waiting and returns when none are left or after about 20 ms, so
    // a busy event queue cannot hold an action up for long.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Into view, as a user scrolls: every scroll area around the widget shows it.
void bringIntoView(QWidget *widget)
{
    // Goes from the innermost scroll area outwards, so a list nested in a page is scrolled first
    // and the page after it. Areas whose content does not hold the widget are passed over.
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
    // The condition is tested before the deadline, so it gets one try even with 0 ms. qWait() runs
    // the event loop between tries; without that the interface could not change while this waits.
    // The condition may run many times and must bear repeating.
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

QString rawText(QWidget *widget)
{
    // The first matching type decides, so the order matters: ElidingButton has to come before
    // QAbstractButton for its full text to be reported. A widget of none of these types gives an
    // empty string, which callers treat as showing no text.
    if (auto *banner = qobject_cast<InlineBanner *>(widget))
        return banner->message().value_or(QString());
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *eliding = qobject_cast<ElidingButton *>(widget))
        return eliding->fullText();
    // Button texts write a literal ampersand doubled, so "Save && close" is reported as "Save &
    // close". A single ampersand, which marks a shortcut letter, stays in the text.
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
    if (auto *chip = qobject_cast<BadgeChip *>(widget))
        return chip->text();
    return {};
}

// What the widgets that paint it themselves show beside a text: a course picture (loading, shown
// or the fallback; the address and the size of the picture), a certificate's accent colour. A
// window also tells what the system clipboard holds (its text and formats: what a paste gives).
QVariantMap paintedState(QWidget *widget)
{
    QVariantMap state;
    if (auto *thumb = qobject_cast<CourseThumbnailImage *>(widget)) {
        // Indexed by the status enum's number, so the names must stay in the enum's order, and a
        // new status needs an entry here.
        static const char *const statuses[] = {"Loading", "Picture", "Fallback"};
        state.insert(QStringLiteral("status"), QString::fromLatin1(statuses[int(thumb->status())]));
        state.insert(QStringLiteral("resolvedUrl"), thumb->resolvedUrl());
        state.insert(QStringLiteral("pictureSize"), thumb->picture().size());
    }
    if (auto *certificate = qobject_cast<OfficialCertificateCard *>(widget))
        state.insert(QStringLiteral("accentColor"), certificate->accentColor().name(QColor::HexArgb));
    // The clipboard belongs to the whole program, so it is reported with windows only and not
    // repeated for each widget inside them.
    if (widget->isWindow()) {
        if (const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData()) {
            state.insert(QStringLiteral("clipboardText"), clipboard->text());
            state.insert(QStringLiteral("clipboardFormats"), clipboard->formats());
        }
    }
    return state;
}

// The direction isolates around amounts and names are not seen.
QString withoutIsolates(QString text)
{
    for (const char16_t isolate : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(isolate));
    return text;
}

bool plainKind(const QVariant &value)
{
    // The type must match exactly: sizes, colours, float and other custom types are left out,
    // which keeps the map to values the receiving side can stream without registering types of its
    // own.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

// The properties a widget's own classes declare (not QWidget's), and its dynamic ones.
QVariantMap plainProperties(const QWidget *widget)
{
    QVariantMap properties;
    const QMetaObject *meta = widget->metaObject();
    // Qt numbers inherited properties before a class's own, so starting at QWidget's count skips
    // those of QWidget and QObject and leaves what the subclasses add.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(widget);
        if (plainKind(value))
            properties.insert(QString::fromLatin1(property.name()), value);
    }
    for (const QByteArray &name : widget->dynamicPropertyNames()) {
        const QVariant value = widget->property(name.constData());
        if (plainKind(value))
            properties.insert(QString::fromLatin1(name), value);
    }
    return properties;
}

} // namespace

QWidget *find(const QString &key)
{
    // The first window with a match wins, so a key used both in a dialog and on the page under it
    // means the dialog's widget.
    for (QWidget *window : windowsNewestFirst()) {
        if (QWidget *found = findIn(window, key))
            return found;
    }
    return nullptr;
}

QList<QWidget *> findAll(const QString &prefix)
{
    QList<QWidget *> found;
    for (QWidget *window : windowsNewestFirst()) {
        // A dialog parented to the main window is reached from both windows, so contains() keeps
        // its children from being listed twice. The result follows window order, then the order of
        // the children within each window.
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->objectName().startsWith(prefix) && shown(child) && !found.contains(child))
                found.append(child);
        }
    }
    return found;
}

QWidget *waitFor(const QString &key, int ms)
{
    // The condition stores each lookup in found, so the pointer returned is the one from the last
    // try, and null after a timeout.
    QWidget *found = nullptr;
    if (!waitUntil([&] { return (found = find(key)) != nullptr; }, ms))
        qWarning("%s never showed; shown: %s", qPrintable(key), qPrintable(shownKeys()));
    return found;
}

bool waitUntilGone(const QString &key, int ms)
{
    if (waitUntil([&] { return find(key) == nullptr; }, ms))
        return true;
    qWarning("%s stayed; shown: %s", qPrintable(key), qPrintable(shownKeys()));
    return false;
}

QString text(const QString &key)
{
    // A missing widget gives a marker such as "<no title>" instead of an empty string, so a
    // comparison can tell it from a widget that shows nothing. waitForText() relies on this to
    // keep polling until the widget appears, and its warning then names the missing key.
    QWidget *widget = find(key);
    if (!widget)
        return QStringLiteral("<no %1>").arg(key);
    return withoutIsolates(rawText(widget));
}

bool waitForText(const QString &key, const QString &expected, int ms)
{
    if (waitUntil([&] { return text(key) == expected; }, ms))
        return true;
    qWarning("%s shows \"%s\", not \"%s\"", qPrintable(key), qPrintable(text(key)), qPrintable(expected));
    return false;
}

bool click(const QString &key, QPoint at, int ms)
{
    QWidget *widget = nullptr;
    // Each try also refreshes widget, so once the wait succeeds it points to the widget that has
    // the key now. Disabled widgets are waited for as well, up to the time limit.
    const auto ready = [&] { return (widget = find(key)) != nullptr && widget->isEnabled(); };
    if (!waitUntil(ready, ms)) {
        qWarning("%s never came to be clicked; shown: %s", qPrintable(key), qPrintable(shownKeys()));
        return false;
    }
    bringIntoView(widget);
    // The page may have built its widgets anew meanwhile: the one with that key now.
    if (!waitUntil(ready, ms))
        return false;
    // A negative x means the middle of the widget, which is why type() and choose() pass (-1, -1).
    // Any other point is taken in the widget's own coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() >= 0 ? at : widget->rect().center());
    pump();
    return true;
}

bool type(const QString &key, const QString &text, int ms)
{
    if (!click(key, QPoint(-1, -1), ms))
        return false;
    // Looked up again because click() has run events that may have replaced the field. The
    // QPointer turns null if the field is deleted between the key strokes.
    const QPointer<QWidget> field = find(key);
    if (!field)
        return false;
    // Selects and deletes the old content first, so the text replaces it instead of being added to
    // it. An empty text therefore just clears the field.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    pump();
    return true;
}

namespace {

// The widget that takes the keys: the one with the keyboard focus, else the newest window.
QWidget *keyTarget()
{
    // Without a focused widget in the application, the newest window's remembered focus child
    // takes the keys, then the window itself. With no visible window the result is null, and
    // press() and typeHere() do nothing.
    QWidget *target = QApplication::focusWidget();
    if (const QList<QWidget *> windows = windowsNewestFirst(); !target && !windows.isEmpty())
        target = windows.first()->focusWidget() ? windows.first()->focusWidget() : windows.first();
    return target;
}

} // namespace

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *target = keyTarget()) {
        QTest::keyClick(target, key, modifiers);
        pump();
    }
}

void typeHere(const QString &text)
{
    if (QWidget *target = keyTarget()) {
        QTest::keyClicks(target, text);
        pump();
    }
}

bool choose(const QString &key, const QString &entry, int ms)
{
    if (!click(key, QPoint(-1, -1), ms))
        return false;
    auto *combo = qobject_cast<QComboBox *>(find(key));
    if (!combo)
        return false;
    // findText() matches the whole entry and its case by default, and gives -1 when there is none.
    const int wanted = combo->findText(entry);
    if (wanted < 0)
        return false;
    // The open list takes the keys: down or up to the entry, then Return.
    QWidget *list = combo->view();
    if (!waitUntil([list] { return shown(list); }, ms))
        return false;
    // The sign gives the direction: from row 1 to entry 4 is 3 steps down, from row 3 to entry 0
    // is -3, so three steps up.
    const int steps = wanted - combo->view()->currentIndex().row();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    pump();
    // Success is judged by where the box ended up, not by the keys having been sent.
    return combo->currentIndex() == wanted;
}

QWidget *scrollToFind(const QString &key, const QString &within, int ms)
{
    // Started before the wait for the anchor, so the time spent there counts against the search as
    // well.
    QDeadlineTimer deadline(ms);
    QWidget *anchor = nullptr;
    if (!within.isEmpty() && !(anchor = waitFor(within, ms)))
        return nullptr;
    // The page: the scroll area around the anchor, else the largest of the newest window.
    QScrollArea *area = nullptr;
    if (anchor) {
        // The nearest scroll area whose content holds the anchor is taken, so an outer page does
        // not win over an inner list.
        for (QWidget *up = anchor->parentWidget(); up && !area; up = up->parentWidget()) {
            auto *candidate = qobject_cast<QScrollArea *>(up);
            if (candidate && candidate->widget() && candidate->widget()->isAncestorOf(anchor))
                area = candidate;
        }
    } else if (const QList<QWidget *> windows = windowsNewestFirst(); !windows.isEmpty()) {
        int largest = 0;
        for (QScrollArea *candidate : windows.first()->findChildren<QScrollArea *>()) {
            // Compares the visible surface: an 800 by 600 page (480000) wins over a 300 by 600
            // side list (180000). A hidden area or one without surface is never chosen.
            const int size = candidate->viewport()->width() * candidate->viewport()->height();
            if (shown(candidate) && size > largest) {
                largest = size;
                area = candidate;
            }
        }
    }
    if (area && anchor) {
        // Puts the anchor at the top of the view, so paging starts from its section. The scroll
        // bar limits the value when the anchor lies near the end.
        const QPoint top = anchor->mapTo(area->widget(), QPoint(0, 0));
        area->verticalScrollBar()->setValue(top.y());
        pump();
    }
    while (true) {
        // Qt counts a widget scrolled out of sight as visible, so one that already exists is found
        // without paging. The search comes before the deadline test, which gives even an expired
        // wait one last look. Without a scroll area the loop only waits.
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

QWidget *waitForMainWindow(int ms)
{
    QWidget *main = nullptr;
    waitUntil(
        [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                // The exact window type leaves out dialogs, menus and tool tips, and isExposed()
                // asks for a window that is really on screen, not merely marked visible. The
                // result stays null unless all of this holds for one window.
                if (window->isVisible() && window->windowType() == Qt::Window && window->windowHandle() &&
                    window->windowHandle()->isExposed()) {
                    main = window;
                    return true;
                }
            }
            return false;
        },
        ms);
    return main;
}

void closeWindows()
{
    // An active modal dialog goes first: the loop below closes plain windows only, and a dialog
    // has another window type.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    // Closing the main window deletes the windows it owns (its menus): each is looked at only while
    // it still exists.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget> &window : windows) {
        if (window && window->isVisible() && window->windowType() == Qt::Window)
            window->close();
    }
}

bool waitForRequestsToEnd(int ms)
{
    // All three counts must be zero in the same look, so a request that ends by starting a picture
    // download keeps the wait going.
    return QTest::qWaitFor(
        [] {
            return apiRequestsUnderWay() == 0 && NetworkImageLoader::shared().pendingCount() == 0 &&
                KeychainSecretStore::jobsUnderWay() == 0;
        },
        ms);
}

ShownWidget read(QWidget *widget)
{
    // The widget must not be null. Everything is copied, so the result stays valid after the
    // widget changes or is deleted.
    ShownWidget seen;
    seen.key = widget->objectName();
    seen.className = QString::fromLatin1(widget->metaObject()->className());
    seen.text = withoutIsolates(rawText(widget));
    seen.accessibleName = widget->accessibleName();
    seen.accessibleDescription = widget->accessibleDescription();
    seen.toolTip = widget->toolTip();
    seen.enabled = widget->isEnabled();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        seen.checked = button->isChecked();
    seen.focused = widget->hasFocus();
    seen.rightToLeft = widget->layoutDirection() == Qt::RightToLeft;
    // Position in the window, not in the parent: a button at (10, 20) in a panel at (0, 100) of
    // the window is reported at (10, 120).
    seen.geometry = QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            seen.items << combo->itemText(i);
    }
    if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            seen.items << tabs->tabText(i);
            seen.itemAreas << tabs->tabRect(i);
        }
    }
    seen.labels = describe(widget);
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        if (!shown(child))
            continue;
        const QString text = withoutIsolates(rawText(child));
        // When visible children share a key, the first one found fills the part. A keyed child
        // without text still gets an entry, so has() can tell that it is there, while texts takes
        // non-empty ones only.
        if (!child->objectName().isEmpty() && !seen.parts.contains(child->objectName()))
            seen.parts.insert(child->objectName(), text);
        if (!text.isEmpty())
            seen.texts << text;
    }
    seen.properties = plainProperties(widget);
    // Added last, so a painted value replaces a property of the same name.
    seen.properties.insert(paintedState(widget));
    return seen;
}

QString describe(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nothing)");
    QStringList texts;
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        // Hidden children and those without text are skipped. Buttons stand in brackets to tell
        // them from labels, as in "title=Welcome | save=[Save]"; a child without a key starts with
        // the bare equals sign.
        const QString text = shown(child) ? withoutIsolates(rawText(child)) : QString();
        if (text.isEmpty())
            continue;
        if (qobject_cast<QAbstractButton *>(child))
            texts << child->objectName() + QStringLiteral("=[") + text + QStringLiteral("]");
        else
            texts << child->objectName() + QStringLiteral("=") + text;
    }
    return texts.join(QStringLiteral(" | "));
}

QString shownKeys()
{
    QStringList keys;
    for (QWidget *window : windowsNewestFirst()) {
        // Each window starts with its class and key in brackets, followed by the keys found in it,
        // so a failed lookup's message shows which window was open.
        keys << QStringLiteral("[%1 %2]").arg(QString::fromLatin1(window->metaObject()->className()), window->objectName());
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (shown(widget) && !widget->objectName().isEmpty() &&
                (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)))
                keys << widget->objectName();
        }
    }
    return keys.join(u' ');
}

} // namespace testsupport::screen
