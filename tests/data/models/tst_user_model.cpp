/*
 * Checks how a UserModel is read from JSON, which defaults stand in for absent fields, which
 * wrongly typed fields make the reading fail, and which rights follow from role, superadmin flag
 * and suspension. Each JSON text goes through j into UserModel::fromJson. Three tests are driven
 * by tables whose rows are independent of each other, and writingAndCopying follows a single user
 * through toJson, back through fromJson and through copyWith.
 */
#include "data/models/json_read.h"
#include "data/models/user_model.h"
#include "support/test_main.h"

#include <QTest>

namespace {
Json j(const QString &text)
{
    return Json::parse(text.toStdString());
}
} // namespace

class UserModelTest : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("studentNumber");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("referralCode");
        QTest::addColumn<double>("walletBalance");

        // Without an id the student number falls back to the fixed "#VQ-0000", and the name and
        // role get defaults instead of staying empty.
        QTest::newRow("empty object") << "{}"
                                      << ""
                                      << "User"
                                      << "#VQ-0000"
                                      << "student"
                                      << "" << 0.0;
        // The number becomes the text "42", and the missing student number is built from it as
        // "#VQ-" followed by the id.
        QTest::newRow("numeric id") << R"({"id":42})"
                                    << "42"
                                    << "User"
                                    << "#VQ-42"
                                    << "student"
                                    << "" << 0.0;
        // Null behaves like a missing key, so the result equals that of the empty object; a value
        // of the wrong type throws instead, as wrongTypesFail shows.
        QTest::newRow("nulls are absent")
            << R"({"id":null,"name":null,"studentNumber":null,"role":null,"referral_code":null,"wallet_balance":null})"
            << ""
            << "User"
            << "#VQ-0000"
            << "student"
            << "" << 0.0;
        QTest::newRow("camel case fallbacks") << R"({"id":"u1","referralCode":"REF","walletBalance":7})"
                                              << "u1"
                                              << "User"
                                              << "#VQ-u1"
                                              << "student"
                                              << "REF" << 7.0;
        // With both spellings present the snake case one is taken: "A" over "B" and 1.5 over 9.
        QTest::newRow("snake case wins")
            << R"({"referral_code":"A","referralCode":"B","wallet_balance":1.5,"walletBalance":9})"
            << ""
            << "User"
            << "#VQ-0000"
            << "student"
            << "A" << 1.5;
        // A student number that was sent is kept, so this is "S-1" and not "#VQ-7" built from the
        // id.
        QTest::newRow("given values") << R"({"id":"7","name":"Mona","studentNumber":"S-1","role":"instructor"})"
                                      << "7"
                                      << "Mona"
                                      << "S-1"
                                      << "instructor"
                                      << "" << 0.0;
    }
    void reading()
    {
        QFETCH(QString, json);
        const UserModel user = UserModel::fromJson(j(json));
        // QTEST fetches the expected column by the name given, so only the input needs a QFETCH.
        QTEST(user.id(), "id");
        QTEST(user.name(), "name");
        QTEST(user.studentNumber(), "studentNumber");
        QTEST(user.role(), "role");
        QTEST(user.referralCode(), "referralCode");
        QTEST(user.walletBalance(), "walletBalance");
    }

    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("json");
        // Each row but the last holds a single wrongly typed key, so a failing row points at the
        // reading of that one field.
        QTest::newRow("name number") << R"({"name":5})";
        QTest::newRow("email bool") << R"({"email":true})";
        QTest::newRow("studentNumber number") << R"({"studentNumber":1})";
        QTest::newRow("token object") << R"({"token":{}})";
        QTest::newRow("role list") << R"({"role":[]})";
        QTest::newRow("is_superadmin text") << R"({"is_superadmin":"true"})";
        // Stricter than the administrator list of SuperAdminOverview, where the same 1 is read as
        // not suspended: here it makes the whole user fail.
        QTest::newRow("is_suspended number") << R"({"is_suspended":1})";
        QTest::newRow("referral_code number") << R"({"referral_code":12})";
        // The camel case spelling is type checked too when it is the one that gets used.
        QTest::newRow("chosen referralCode number") << R"({"referralCode":12})";
        QTest::newRow("wallet_balance text") << R"({"wallet_balance":"3"})";
        QTest::newRow("walletBalance text") << R"({"walletBalance":"3"})";
        QTest::newRow("not an object") << R"([1])";
    }
    void wrongTypesFail()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(jsonread::JsonTypeError, UserModel::fromJson(j(json)));
    }

    void roles_data()
    {
        QTest::addColumn<QString>("json");
        // superAdminUser, admin, instructor, accountant, auditor, canAdmin, canAccountant, canAuditor, canStudio
        QTest::addColumn<QString>("flags");
        QTest::newRow("student") << R"({"role":"student"})"
                                 << "000000000";
        // Digits 1 and 2 show that a superadmin also counts as admin, and the last four open every
        // area, while the instructor, accountant and auditor digits stay 0 because those follow
        // the role itself.
        QTest::newRow("superadmin role") << R"({"role":"superadmin"})"
                                         << "110001111";
        // The flag alone is enough whatever the role says, and suspension takes nothing away from
        // a superadmin.
        QTest::newRow("superadmin flag on student, suspended")
            << R"({"role":"student","is_superadmin":true,"is_suspended":true})"
            << "110001111";
        // The role alone is enough as well: a false flag does not cancel it.
        QTest::newRow("superadmin role, flag false") << R"({"role":"superadmin","is_superadmin":false})"
                                                     << "110001111";
        QTest::newRow("admin") << R"({"role":"admin"})"
                               << "010001111";
        // isAdmin still tells the role, but all four access rights are lost, so a page must ask
        // the canAccess methods and not the role.
        QTest::newRow("suspended admin") << R"({"role":"admin","is_suspended":true})"
                                         << "010000000";
        QTest::newRow("instructor") << R"({"role":"instructor"})"
                                    << "001000001";
        // Suspension leaves an instructor's studio access in place, unlike an accountant's below,
        // which goes from 000100101 to 000100000.
        QTest::newRow("suspended instructor") << R"({"role":"instructor","is_suspended":true})"
                                              << "001000001";
        QTest::newRow("accountant") << R"({"role":"accountant"})"
                                    << "000100101";
        QTest::newRow("suspended accountant") << R"({"role":"accountant","is_suspended":true})"
                                              << "000100000";
        QTest::newRow("auditor") << R"({"role":"auditor"})"
                                 << "000010011";
        // Roles are compared exactly, so "Admin" matches none of them and gets no rights at all.
        QTest::newRow("role case matters") << R"({"role":"Admin"})"
                                           << "000000000";
        QTest::newRow("role not trimmed") << R"({"role":" admin"})"
                                          << "000000000";
    }
    void roles()
    {
        QFETCH(QString, json);
        QFETCH(QString, flags);
        const UserModel u = UserModel::fromJson(j(json));
        // The order must match the comment above the flags column, since each digit is told apart
        // only by its position.
        const bool actual[] = {u.isSuperAdminUser(), u.isAdmin(), u.isInstructor(), u.isAccountant(), u.isAuditor(),
            u.canAccessAdmin(), u.canAccessAccountant(), u.canAccessAuditor(), u.canAccessInstructorStudio()};
        QString got;
        for (bool b : actual)
            got += b ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, flags);
    }

    void writingAndCopying()
    {
        const UserModel user = UserModel::fromJson(j(
            R"({"id":9,"name":"N","email":"e@x","token":"t","role":"admin","is_superadmin":false,"is_suspended":true,"referral_code":"R","wallet_balance":7})"));
        const Json out = user.toJson();
        QStringList keys;
        for (const auto &item : out.items())
            keys << QString::fromStdString(item.key());
        // The keys are not in alphabetical order, so this also checks that they are written, and
        // kept, in the order listed.
        QCOMPARE(keys,
            (QStringList{"id", "name", "email", "studentNumber", "token", "role", "is_superadmin", "is_suspended",
                "referral_code", "wallet_balance"}));
        // The wallet balance was read from the integer 7 but must be written as a floating-point
        // number.
        QVERIFY(out["wallet_balance"].is_number_float());
        // The input had no student number; the one derived from id 9 is written out, so reading
        // the output again gives an equal user.
        QCOMPARE(out["studentNumber"].get<std::string>(), std::string("#VQ-9"));
        QCOMPARE(UserModel::fromJson(out), user);

        // Only the token is replaced. Putting "t" back must give a user equal to the first, which
        // shows that the copy changed no other compared field.
        const UserModel copy = user.copyWith(QStringLiteral("other"));
        QCOMPARE(copy.token(), QStringLiteral("other"));
        QCOMPARE(copy.copyWith(QStringLiteral("t")), user);
    }
};

ORVANA_GUILESS_TEST(UserModelTest)
#include "tst_user_model.moc"
