// A path named from outside opens as a local file only when it is an absolute path on a local
// drive: the text decides first, so a network path is never looked at on disk.

#include "core/platform/local_drive_path.h"
#include "support/test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using localdrive::Rules;

class TestLocalDrivePath : public QObject {
    Q_OBJECT

private slots:
    void localForm_data();
    void localForm();
    void linksCountByTheirTarget();
    void regularFileOfAPathOrAFileAddress();
};

void TestLocalDrivePath::localForm_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rules");
    QTest::addColumn<bool>("local");
    const int windows = int(Rules::Windows);
    const int posix = int(Rules::Posix);
    QTest::newRow("drive letter") << "C:\\videos\\a.mp4" << windows << true;
    QTest::newRow("drive letter, forward slashes") << "d:/videos/a.mp4" << windows << true;
    QTest::newRow("UNC") << "\\\\host\\share\\a.mp4" << windows << false;
    QTest::newRow("UNC with forward slashes") << "//host/share/a.mp4" << windows << false;
    QTest::newRow("mixed separators UNC") << "\\/host/share/a.mp4" << windows << false;
    QTest::newRow("device path") << "\\\\?\\C:\\a.mp4" << windows << false;
    QTest::newRow("device namespace") << "\\\\.\\PhysicalDrive0" << windows << false;
    QTest::newRow("drive-relative") << "C:a.mp4" << windows << false;
    QTest::newRow("rooted without a drive") << "\\videos\\a.mp4" << windows << false;
    QTest::newRow("relative") << "videos\\a.mp4" << windows << false;
    QTest::newRow("non-ASCII drive letter") << QString::fromUtf8("\u00c9:\\a.mp4") << windows << false;
    QTest::newRow("empty") << "" << windows << false;
    QTest::newRow("root path") << "/home/u/a.mp4" << posix << true;
    QTest::newRow("double slash") << "//host/share/a.mp4" << posix << false;
    QTest::newRow("relative on Linux") << "a.mp4" << posix << false;
    QTest::newRow("drive letter on Linux") << "C:/a.mp4" << posix << false;
    QTest::newRow("NUL inside") << QString("/home/u/a") + QChar(0) + ".mp4" << posix << false;
}

void TestLocalDrivePath::localForm()
{
    QFETCH(QString, path);
    QFETCH(int, rules);
    QFETCH(bool, local);
    QCOMPARE(localdrive::hasLocalForm(path, Rules(rules)), local);
}

void TestLocalDrivePath::linksCountByTheirTarget()
{
#ifdef Q_OS_WIN
    QSKIP("symbolic links need a privilege on Windows");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("a.mp4");
    QFile created(file);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    QVERIFY(localdrive::isLocalDrivePath(file));
    // A link to the local file counts. (A link's target is checked by the same rules: on Windows a
    // link into a UNC path is refused; Linux reads a target of "//host" as "/host".)
    QVERIFY(QFile::link(file, dir.filePath("local.mp4")));
    QVERIFY(localdrive::isLocalDrivePath(dir.filePath("local.mp4")));
    // A chain of links that never ends is refused.
    QVERIFY(QFile::link(dir.filePath("loop2"), dir.filePath("loop1")));
    QVERIFY(QFile::link(dir.filePath("loop1"), dir.filePath("loop2")));
    QVERIFY(!localdrive::isLocalDrivePath(dir.filePath("loop1")));
}

void TestLocalDrivePath::regularFileOfAPathOrAFileAddress()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("a b.mp4");
    QFile created(file);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    QCOMPARE(localdrive::regularFileOf(file), std::optional(file));
    QCOMPARE(localdrive::regularFileOf(QUrl::fromLocalFile(file).toString()), std::optional(file));
    QCOMPARE(localdrive::regularFileOf(QUrl::fromLocalFile(file).toString().toUpper().left(5) +
                 QUrl::fromLocalFile(file).toString().mid(5)),
        std::optional(file)); // "FILE:" as well
    // Nothing else: a folder, a missing file, another machine's share, a device, no text.
    for (const QString &refused : {dir.path(), dir.filePath("missing.mp4"), QString("file://fileserver/share/a.mp4"),
             QString("//fileserver/share/a.mp4"), QString("file:///dev/zero"), QString()})
        QVERIFY2(!localdrive::regularFileOf(refused), qPrintable(refused));
}

ORVANA_GUILESS_TEST(TestLocalDrivePath)
#include "tst_local_drive_path.moc"
