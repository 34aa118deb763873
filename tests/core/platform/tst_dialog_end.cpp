// Awaiting a dialog's end: its result when it finishes (also when the dialog is deleted right
// after), none when it is destroyed before it finishes; the coroutine resumes from the event loop.

#include "core/platform/dialog_end.h"
#include "support/await.h"
#include "support/test_main.h"

#include <QDialog>
#include <QTest>

using testsupport::await;

class DialogEndTest : public QObject {
    Q_OBJECT

private slots:
    void givesTheResult_data();
    void givesTheResult();
    void givesNoneWhenTheDialogGoesFirst();
};

void DialogEndTest::givesTheResult_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("deleteAtOnce");
    QTest::newRow("accepted") << int(QDialog::Accepted) << false;
    QTest::newRow("rejected") << int(QDialog::Rejected) << false;
    QTest::newRow("deleted right after finishing") << 7 << true;
}

void DialogEndTest::givesTheResult()
{
    QFETCH(int, result);
    QFETCH(bool, deleteAtOnce);
    auto *dialog = new QDialog;
    dialog->open();
    bool resumed = false;
    auto waiting = [&]() -> QCoro::Task<std::optional<int>> {
        auto ending = awaitDialogEnd(dialog);
        const std::optional<int> end = co_await std::move(ending);
        resumed = true;
        co_return end;
    }();
    dialog->done(result);
    QVERIFY(!resumed); // not inside the dialog's own signal
    if (deleteAtOnce)
        delete dialog;
    QCOMPARE(await(std::move(waiting)), std::optional<int>(result));
    if (!deleteAtOnce)
        delete dialog;
}

void DialogEndTest::givesNoneWhenTheDialogGoesFirst()
{
    auto *dialog = new QDialog;
    dialog->open();
    auto waiting = awaitDialogEnd(dialog);
    delete dialog;
    QCOMPARE(await(std::move(waiting)), std::nullopt);
    // A dialog that is already gone ends at once.
    QCOMPARE(await(awaitDialogEnd(nullptr)), std::nullopt);
}

ORVANA_TEST(DialogEndTest)
#include "tst_dialog_end.moc"
