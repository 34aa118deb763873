// The app services pages use: the navigation stack (push, close to pop, a refused close, the back
// key, focus coming back), the modal dialog over the window and the modal progress.

#include "presentation/widgets/modal_dialog.h"
#include "presentation/widgets/modal_progress.h"
#include "presentation/widgets/navigation_stack.h"
#include "support/test_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page that refuses to close while `keep` is set.
class StubbornPage : public QWidget {
public:
    bool keep = false;

protected:
    // An ignored close event makes QWidget::close() return false and leaves the widget shown; an
    // accepted one lets the close go through.
    void closeEvent(QCloseEvent *event) override
    {
        if (keep)
            event->ignore();
        else
            event->accept();
    }
};

// A page with a field that takes focus.
QWidget *pageWithField(const QString &name)
{
    // The page has no parent here; the test hands it to the stack with setBase() or push(). The
    // field's name derives from the page's, so "first" gives "first_field".
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    auto *field = new QLineEdit(page);
    field->setObjectName(name + "_field");
    layout->addWidget(field);
    return page;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so every
// case starts with a fresh window and an empty stack over the base page.
class TestNavigationStack : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pushShowsThePageOverTheBaseAndCloseTakesItAway();
    void aPageThatRefusesToCloseStays();
    void pagesGoneByOtherMeansLeaveTheStack();
    void backKeyClosesTheTopPage();
    void focusMovesIntoAPushedPageAndComesBack();

    void modalDialogCoversTheWindowAndCentresItsContent();
    void dismissibleDialogClosesOnAClickOutsideAndEscape_data();
    void dismissibleDialogClosesOnAClickOutsideAndEscape();
    void modalProgressStaysUntilFinished();

private:
    // Owns the widgets below it. Once it is deleted, m_stack and m_baseField point to destroyed
    // objects until the next init().
    QWidget *m_window = nullptr;
    NavigationStack *m_stack = nullptr;
    QLineEdit *m_baseField = nullptr;
};

void TestNavigationStack::init()
{
    m_window = new QWidget;
    m_window->resize(900, 600);
    auto *layout = new QVBoxLayout(m_window);
    // Without margins the stack gets the whole 900 by 600 window.
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new NavigationStack(m_window);
    QWidget *base = pageWithField("base");
    m_baseField = base->findChild<QLineEdit *>();
    m_stack->setBase(base);
    layout->addWidget(m_stack);
    m_window->show();
    // The visibility and focus checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestNavigationStack::cleanup()
{
    // A test may have deleted the window itself and set the pointer to null; deleting null does
    // nothing.
    delete m_window;
    m_window = nullptr;
}

void TestNavigationStack::pushShowsThePageOverTheBaseAndCloseTakesItAway()
{
    // Attached before the first push so that every change of depth is counted.
    QSignalSpy depth(m_stack, &NavigationStack::depthChanged);
    // A QPointer turns null when its widget is destroyed, which is how the deletions below are
    // seen.
    QPointer<QWidget> first = pageWithField("first");
    QPointer<QWidget> second = pageWithField("second");
    m_stack->push(first);
    m_stack->push(second);
    QCOMPARE(m_stack->depth(), 2);
    QCOMPARE(m_stack->top(), second.data());
    QVERIFY(second->isVisible());
    // Only the top page shows; the page under it and the base are hidden, not removed.
    QVERIFY(!first->isVisible());
    QVERIFY(!m_stack->base()->isVisible());
    // The lookup starts from a widget nested inside the page, not from the page itself.
    QCOMPARE(NavigationStack::of(second->findChild<QLineEdit *>()), m_stack);

    // The page is closed directly and not through the stack, which still has to drop it and show
    // the one below.
    second->close();
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(first->isVisible());
    QTRY_VERIFY(!second); // deleted later
    QVERIFY(m_stack->pop());
    QCOMPARE(m_stack->depth(), 0);
    QVERIFY(m_stack->base()->isVisible());
    // The base is not a page that can be popped: at depth 0 pop() returns false and changes
    // nothing.
    QVERIFY(!m_stack->pop());
    QTRY_VERIFY(!first);
    // Two pushes, one close and one successful pop make four signals; the refused pop adds none.
    QCOMPARE(depth.size(), 4);
}

void TestNavigationStack::aPageThatRefusesToCloseStays()
{
    auto *page = new StubbornPage;
    page->keep = true;
    m_stack->push(page);
    QVERIFY(!page->close());
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(page->isVisible());
    page->keep = false;
    QVERIFY(page->close());
    QCOMPARE(m_stack->depth(), 0);

    // Pages still on the stack go with it.
    QPointer<QWidget> left = pageWithField("left");
    m_stack->push(left);
    // The window takes the stack and its remaining page along at once, so the check below needs no
    // waiting. The pointer is cleared for cleanup().
    delete m_window;
    m_window = nullptr;
    QVERIFY(!left);
}

void TestNavigationStack::pagesGoneByOtherMeansLeaveTheStack()
{
    auto *deletedOnClose = pageWithField("a");
    // Here Qt deletes the page on closing by itself, while the stack also disposes of closed
    // pages; the two must not collide.
    deletedOnClose->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(deletedOnClose);
    auto *deleted = pageWithField("b");
    m_stack->push(deletedOnClose);
    m_stack->push(deleted);
    // A plain delete sends no close event, so the stack has to notice the destruction itself and
    // bring the page below back.
    delete deleted;
    QCOMPARE(m_stack->depth(), 1);
    QCOMPARE(m_stack->top(), deletedOnClose);
    QVERIFY(deletedOnClose->isVisible());
    deletedOnClose->close();
    QCOMPARE(m_stack->depth(), 0);
    QTRY_VERIFY(!guard);
    QVERIFY(m_stack->base()->isVisible());
}

void TestNavigationStack::backKeyClosesTheTopPage()
{
    QWidget *page = pageWithField("page");
    m_stack->push(page);
    // A widget has keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(m_window);
    QTRY_VERIFY(page->findChild<QLineEdit *>()->hasFocus());
    // The key is sent to the window, not to the page or its field.
    QTest::keySequence(m_window, QKeySequence::Back);
    QCOMPARE(m_stack->depth(), 0);
}

void TestNavigationStack::focusMovesIntoAPushedPageAndComesBack()
{
    QApplication::setActiveWindow(m_window);
    m_baseField->setFocus();
    // The base field must really hold focus before the push, otherwise its return at the end would
    // prove nothing.
    QTRY_VERIFY(m_baseField->hasFocus());
    QWidget *page = pageWithField("page");
    m_stack->push(page);
    QTRY_VERIFY(page->findChild<QLineEdit *>()->hasFocus());
    page->close();
    QTRY_VERIFY(m_baseField->hasFocus());
}

void TestNavigationStack::modalDialogCoversTheWindowAndCentresItsContent()
{
    auto *content = new QWidget;
    // A bare widget has no preferred size of its own, so the minimum gives the dialog a height to
    // work with.
    content->setMinimumHeight(200);
    auto *dialog = new ModalDialog(content, {.maximumWidth = 480}, m_window);
    dialog->open();
    QTRY_VERIFY(dialog->isVisible());
    // Both are top-level widgets, so the two geometries are in the same screen coordinates.
    QCOMPARE(dialog->geometry(), m_window->geometry());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    const QRect place = dialog->contentGeometry();
    QCOMPARE(place.width(), 480);
    QCOMPARE(place.center().x(), dialog->rect().center().x());
    QVERIFY(place.height() < dialog->height());
    // A narrow window leaves the margins.
    m_window->resize(400, 600);
    // The width limit no longer decides: 400 - 2 * 16 = 368, which is below 480. At 900 the limit
    // of 480 did.
    QTRY_COMPARE(dialog->geometry().size(), m_window->size());
    QTRY_COMPARE(dialog->contentGeometry().width(), 400 - 2 * 16);
    delete dialog;

    auto *page = new QWidget;
    auto *full = new ModalDialog(page, {.maximumWidth = 480, .fillHeight = true, .cornerRadius = 16}, m_window);
    full->open();
    QTRY_VERIFY(full->isVisible());
    QTRY_COMPARE(full->contentGeometry().height(), full->height() - 2 * ModalDialog::fillMargin);
    // The rounded corners are cut with a mask on the content; a widget without one reports an
    // empty mask.
    QVERIFY(!page->mask().isEmpty());
    delete full;
}

void TestNavigationStack::dismissibleDialogClosesOnAClickOutsideAndEscape_data()
{
    QTest::addColumn<bool>("dismissible");
    QTest::newRow("dismissible") << true;
    QTest::newRow("not dismissible") << false;
}

void TestNavigationStack::dismissibleDialogClosesOnAClickOutsideAndEscape()
{
    QFETCH(bool, dismissible);
    auto *button = new QPushButton("inside");
    auto *dialog = new ModalDialog(button, {.maximumWidth = 300, .dismissible = dismissible}, m_window);
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->open();
    QTRY_VERIFY(dialog->isVisible());
    // The content is at most 300 wide and centred in a 900 wide window, so the point (5, 5) lies
    // well outside it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(dialog->isVisible(), !dismissible);
    // Shows the dismissible dialog again; the other one is still open.
    dialog->open();
    QTRY_VERIFY(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(dialog->isVisible(), !dismissible);
    // After Escape the dismissible dialog is already hidden, so this close() emits no further
    // finished(). The other dialog refuses it and stays.
    dialog->close();
    QCOMPARE(dialog->isVisible(), !dismissible);
    // Its owner always can.
    dialog->open();
    dialog->accept();
    QVERIFY(!dialog->isVisible());
    // A dialog that refuses dismissal reports only the accept.
    QCOMPARE(finished.size(), dismissible ? 3 : 1); // the click, Escape, accept
    delete dialog;
}

void TestNavigationStack::modalProgressStaysUntilFinished()
{
    // The progress deletes itself after finish(), hence the QPointer.
    QPointer<ModalProgress> progress = ModalProgress::open(m_window, "Loading the course…");
    QTRY_VERIFY(progress->isVisible());
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QTest::mouseClick(progress, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(progress, Qt::Key_Escape);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->findChild<QLabel *>("modal_progress_text")->text(), QString("Loading the course…"));
    progress->finish();
    QTRY_VERIFY(!progress);

    // It goes with the widget it was opened over.
    auto *owner = new QWidget(m_window);
    progress = ModalProgress::open(owner);
    QVERIFY(progress);
    // The owner is deleted directly, so the progress has to be gone at once, without a turn of the
    // event loop.
    delete owner;
    QVERIFY(!progress);
}

ORVANA_TEST(TestNavigationStack)
#include "tst_navigation_stack.moc"
