// The Arabic category names: every name of the table in Arabic, an exact lookup (case and spacing
// count), and every name unchanged in English.

#include "core/localization/category_names.h"
#include "support/test_main.h"

#include <QTest>

class CategoryNamesTest : public QObject {
    Q_OBJECT

private slots:
    void localizes_data();
    void localizes();
};

void CategoryNamesTest::localizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("arabic");
    QTest::newRow("General") << "General" << "عام";
    QTest::newRow("first of the list") << "3D, VFX & Animation" << "التصميم ثلاثي الأبعاد والمؤثرات والرسوم المتحركة";
    QTest::newRow("Game Development") << "Game Development" << "تطوير الألعاب";
    QTest::newRow("General & Other") << "General & Other" << "عام وأخرى";
    QTest::newRow("not in the table") << "Photography" << "Photography";
    QTest::newRow("case counts") << "game development" << "game development";
    QTest::newRow("spacing counts") << "General " << "General ";
    QTest::newRow("empty") << "" << "";
}

void CategoryNamesTest::localizes()
{
    QFETCH(QString, name);
    QFETCH(QString, arabic);
    QCOMPARE(localizeCategoryName(name, true), arabic);
    QCOMPARE(localizeCategoryName(name, false), name);
}

ORVANA_GUILESS_TEST(CategoryNamesTest)
#include "tst_category_names.moc"
