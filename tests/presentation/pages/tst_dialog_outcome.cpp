// DialogOutcome: a page's action that runs a dialog awaits the dialog's outcome until the dialog is
// gone, however it goes, and the outcome arrives once, from the event loop, through trackAction.

#include "presentation/pages/dialog_outcome.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_task.h"
#include "support/test_main.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// Runs a dialog as a page's action and checks that one outcome reaches the page for each ending
// listed here. A data row pairs an ending with the value it should give; runDialog records a value
// on acceptance and waits, trackAction hands the result to DialogPage, and the test then ends the
// dialog. A second test asks for the outcome of a null dialog.
enum class Ending { acceptedAndDeletedOnClose, rejectedAndDeletedOnClose, deletedWithItsWindow, deletedDirectly };

// A page in miniature that runs a dialog as its action.
struct DialogPage : QObject {
    ActionState dialogShown;
    std::optional<int> outcome;
    int done = 0;
};

QCoro::Task<int> runDialog(QDialog *dialog, int onAccept)
{
    // -1 stands until something is recorded, so a rejected or deleted dialog answers -1 and an
    // accepted one 7.
    const DialogOutcome<int> outcome(-1);
    QObject::connect(dialog, &QDialog::accepted, dialog, [record = outcome.recorder(), onAccept] { record(onAccept); });
    auto closed = outcome.once(dialog);
    co_return co_await std::move(closed);
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestDialogOutcome : public QObject {
    Q_OBJECT

private slots:
    void outcomeArrivesOnceTheDialogIsGone_data();
    void outcomeArrivesOnceTheDialogIsGone();
    void aDialogAlreadyGoneCompletesAtOnce();
};

void TestDialogOutcome::outcomeArrivesOnceTheDialogIsGone_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("expected");
    QTest::newRow("accepted, deleted on close") << Ending::acceptedAndDeletedOnClose << 7;
    QTest::newRow("rejected, deleted on close") << Ending::rejectedAndDeletedOnClose << -1;
    QTest::newRow("deleted with its window") << Ending::deletedWithItsWindow << -1;
    QTest::newRow("deleted directly") << Ending::deletedDirectly << -1;
}

void TestDialogOutcome::outcomeArrivesOnceTheDialogIsGone()
{
    QFETCH(Ending, ending);
    QFETCH(int, expected);
    auto window = std::make_unique<QWidget>();
    window->show();
    auto *dialog = new QDialog(window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    DialogPage page;
    // -2 marks a failed result, a value no row expects, so a failure cannot pass for a rejection's
    // -1.
    trackAction(&page, page.dialogShown, runDialog(dialog, 7), [&page](const Result<int> &result) {
        ++page.done;
        page.outcome = result.ok() ? result.value() : -2;
    });
    QVERIFY(page.dialogShown.isRunning());
    QCoreApplication::processEvents();
    QCOMPARE(page.done, 0); // nothing before the dialog goes

    // Turns null when the dialog is destroyed, so the wait below need not read through the raw
    // pointer. Closing deletes the dialog later, from the event loop, hence a wait and not a plain
    // check.
    QPointer<QDialog> guard(dialog);
    switch (ending) {
    case Ending::acceptedAndDeletedOnClose:
        dialog->accept();
        break;
    case Ending::rejectedAndDeletedOnClose:
        dialog->reject();
        break;
    case Ending::deletedWithItsWindow:
        // The window is the dialog's parent, so destroying it destroys the dialog without accept()
        // or reject() running.
        window.reset();
        break;
    case Ending::deletedDirectly:
        delete dialog;
        break;
    }
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(page.done, 1);
    QCOMPARE(page.outcome, expected);
    QVERIFY(!page.dialogShown.isRunning());
    QCoreApplication::processEvents();
    QCOMPARE(page.done, 1);
}

void TestDialogOutcome::aDialogAlreadyGoneCompletesAtOnce()
{
    const DialogOutcome<QString> outcome(QStringLiteral("closed"));
    // Recorded before once() is called, so the answer must be this text and not the initial one.
    outcome.recorder()(QStringLiteral("chosen"));
    std::optional<QString> got;
    auto finishing = [&got](QCoro::Task<QString> task) -> QCoro::Task<void> { got = co_await std::move(task); };
    // A QCoro task starts when called and no event loop runs here, so got is filled only if the
    // null dialog completes without suspending.
    auto running = finishing(outcome.once(nullptr));
    Q_UNUSED(running);
    QCOMPARE(got, std::optional<QString>(QStringLiteral("chosen")));
}

ORVANA_TEST(TestDialogOutcome)
#include "tst_dialog_outcome.moc"
