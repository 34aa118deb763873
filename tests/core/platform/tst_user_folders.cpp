// The profile folder comes from USERPROFILE, else HOME, else the temporary folder. (Its Downloads
// folder is chosen through the certificate export in tst_official_certificate.)

#include "core/platform/user_folders.h"
#include "support/test_main.h"

#include <QDir>
#include <QTest>

// Runs one check per table row with USERPROFILE and HOME set to that row's values, and compares
// the folder returned with the expected one. Qt Test calls init before and cleanup after each row,
// so the process environment is saved and put back around every change.
class TestUserFolders : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void profileFolder_data();
    void profileFolder();

private:
    QByteArray m_profile;
    QByteArray m_home;
    bool m_hadProfile = false;
    bool m_hadHome = false;
};

void TestUserFolders::init()
{
    m_hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
    m_hadHome = qEnvironmentVariableIsSet("HOME");
    m_profile = qgetenv("USERPROFILE");
    m_home = qgetenv("HOME");
}

void TestUserFolders::cleanup()
{
    // The flag is needed besides the value: qgetenv gives an empty array both for an unset
    // variable and for an empty one, and the two must be restored differently.
    const auto restore = [](const char *name, bool had, const QByteArray &value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    restore("USERPROFILE", m_hadProfile, m_profile);
    restore("HOME", m_hadHome, m_home);
}

void TestUserFolders::profileFolder_data()
{
    QTest::addColumn<QByteArray>("userProfile"); // "-": not set
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected"); // "<temp>": the temporary folder
    QTest::newRow("USERPROFILE first") << QByteArray("/profiles/ada") << QByteArray("/home/ada") << "/profiles/ada";
    // A USERPROFILE that is set but empty counts as missing, so the result is /home/ada.
    QTest::newRow("empty USERPROFILE: HOME") << QByteArray("") << QByteArray("/home/ada") << "/home/ada";
    QTest::newRow("HOME") << QByteArray("-") << QByteArray("/home/ada") << "/home/ada";
    QTest::newRow("neither: the temporary folder") << QByteArray("-") << QByteArray("-") << "<temp>";
}

void TestUserFolders::profileFolder()
{
    QFETCH(QByteArray, userProfile);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    for (const auto &[name, value] : {std::pair{"USERPROFILE", userProfile}, std::pair{"HOME", home}}) {
        // The marker "-" stands for unset because an empty value is a case of its own in the
        // table.
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    const QString folder = expected == "<temp>" ? QDir::tempPath() : expected;
    // Expected paths are written with forward slashes and converted here, so on Windows /home/ada
    // is compared as \home\ada.
    QCOMPARE(UserFolders::profileFolder(), QDir::toNativeSeparators(folder));
}

ORVANA_GUILESS_TEST(TestUserFolders)
#include "tst_user_folders.moc"
