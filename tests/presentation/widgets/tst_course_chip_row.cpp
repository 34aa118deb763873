// The course chip row: chips made while the row is on screen can be clicked at once, before any
// layout pass has run (the row was measured without chips and laid them out into no height).

#include "presentation/widgets/course_chip_row.h"
#include "support/test_main.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestCourseChipRow : public QObject {
    Q_OBJECT

private slots:
    void chipsMadeOnScreenTakeTheirHeightAtOnce_data();
    void chipsMadeOnScreenTakeTheirHeightAtOnce();
};

void TestCourseChipRow::chipsMadeOnScreenTakeTheirHeightAtOnce_data()
{
    QTest::addColumn<bool>("chipsFirst");
    QTest::newRow("the row shows, then gets its chips") << false;
    QTest::newRow("the row gets its chips, then shows") << true;
}

void TestCourseChipRow::chipsMadeOnScreenTakeTheirHeightAtOnce()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *body = new QWidget(&page);
    auto *inner = new QVBoxLayout(body);
    auto *chips = new CourseChipRow(QStringLiteral("chip_"), body);
    inner->addWidget(chips);
    inner->addStretch(1);
    column->addWidget(body);
    body->hide();
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The row shows and gets its chips in one pass of the page, as a page applies a loaded state.
    QFETCH(bool, chipsFirst);
    if (!chipsFirst)
        body->show();
    chips->setChips({{QStringLiteral("3"), QStringLiteral("Introduction to Virtual Production")},
                        {QStringLiteral("4"), QStringLiteral("Houdini Dynamics & Simulation")}},
        QStringLiteral("3"));
    if (chipsFirst)
        body->show();
    QPushButton *chip = chips->chip(QStringLiteral("4"));
    QVERIFY(chip);
    QVERIFY2(chip->height() >= chip->minimumSizeHint().height(), qPrintable(QString::number(chip->height())));
    QVERIFY(chips->height() >= chip->height());

    // No layout pass in between: the click lands.
    QSignalSpy chosen(chips, &CourseChipRow::chosen);
    QTest::mouseClick(chip, Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.front().front().toString(), QStringLiteral("4"));

    // Chips made while the row is shown.
    chips->setChips({{QStringLiteral("5"), QStringLiteral("Leading Technical Teams")}}, QStringLiteral("5"));
    QVERIFY(chips->chip(QStringLiteral("5"))->height() >= chips->chip(QStringLiteral("5"))->minimumSizeHint().height());
}

ORVANA_TEST(TestCourseChipRow)
#include "tst_course_chip_row.moc"
