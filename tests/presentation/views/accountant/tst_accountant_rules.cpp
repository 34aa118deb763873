// The staff logs' words and colours, the auditor's certificate rows, and the accountant's rules on
// what is typed: the tax breakdown and save, the coupon form, the wallet adjustment.

#include "data/models/accountant_coupon.h"
#include "data/models/activity_log_entry.h"
#include "data/models/audit_certificate.h"
#include "data/models/json_read.h"
#include "presentation/views/accountant/accountant_tax_form.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "support/test_main.h"

#include <QColor>
#include <QTest>

namespace {

// Removes the invisible direction marks U+2066, U+2068 and U+2069, which isolate a piece of text
// inside a line of the other direction. The expected texts can then be written without them.
// U+2067 is not removed, so it would show up as a mismatch.
QString plain(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    return text;
}

// Dereferences the parse result without a check, so it is meant only for the literals in the rows,
// which must be valid JSON.
Json parsed(const QByteArray &text)
{
    return *jsonread::parse(text);
}

} // namespace

// These tests need neither a window nor a server: they pass JSON records or typed text to the
// models, the text functions and AccountantTaxForm, and compare what comes back. Each _data slot
// fills the table for the test it is named after. The accountanttexts and auditortexts functions
// take a flag that selects Arabic when true, so most rows carry an English and an Arabic
// expectation.
class TestAccountantRules : public QObject {
    Q_OBJECT

private slots:
    void certificateRows_data();
    void certificateRows();
    void logActions_data();
    void logActions();
    void logRoles_data();
    void logRoles();
    void taxBreakdown_data();
    void taxBreakdown();
    void taxSaveChecksTheRate_data();
    void taxSaveChecksTheRate();
    void taxSaveBody();
    void couponInput_data();
    void couponInput();
    void couponChips_data();
    void couponChips();
    void walletAdjustment_data();
    void walletAdjustment();
};

// The rows pin down that only the JSON value true makes a certificate VERIFIED; false, a missing
// entry, 1 and the text "true" all give REVOKED.
void TestAccountantRules::certificateRows_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("pill");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    // Holds the shared fields without the braces, so each row can add its own entries before
    // closing the object.
    const QByteArray layla = R"("student_name": "Layla", "course_title": "AI Agents", "certificate_code": "VQ-1", "issue_date": "2026-11-02")";
    // No score is sent, and a missing score is shown as 100%.
    QTest::newRow("false") << QByteArray("{" + layla + R"(, "is_public": false})") << "REVOKED"
                           << "Layla — AI Agents\nCode: VQ-1  •  Score: 100%  •  Issued: 2026-11-02"
                           << "Layla — AI Agents\nالرمز: VQ-1  •  الدرجة: 100%  •  تاريخ الإصدار: 2026-11-02";
    // A fractional score keeps its decimal, while whole scores are shown without one.
    QTest::newRow("absent, score 87.5") << QByteArray("{" + layla + R"(, "score_percentage": 87.5})") << "REVOKED"
                                        << "Layla — AI Agents\nCode: VQ-1  •  Score: 87.5%  •  Issued: 2026-11-02"
                                        << "Layla — AI Agents\nالرمز: VQ-1  •  الدرجة: 87.5%  •  تاريخ الإصدار: 2026-11-02";
    // The missing names fall back to the words for student and course in the chosen language. The
    // missing code and date have no fallback and leave their places empty, which is why three
    // blanks follow "Code:".
    QTest::newRow("1") << QByteArray(R"({"is_public": 1})") << "REVOKED" << "Student — Course\nCode:   •  Score: 100%  •  Issued: "
                       << "طالب — دورة\nالرمز:   •  الدرجة: 100%  •  تاريخ الإصدار: ";
    QTest::newRow("\"true\"") << QByteArray(R"({"is_public": "true"})") << "REVOKED" << "Student — Course\nCode:   •  Score: 100%  •  Issued: "
                              << "طالب — دورة\nالرمز:   •  الدرجة: 100%  •  تاريخ الإصدار: ";
    // Unlike is_public, the score is also accepted as text: "92" is read as 92 and shown as 92%.
    QTest::newRow("true") << QByteArray("{" + layla + R"(, "is_public": true, "score_percentage": "92"})") << "VERIFIED"
                          << "Layla — AI Agents\nCode: VQ-1  •  Score: 92%  •  Issued: 2026-11-02"
                          << "Layla — AI Agents\nالرمز: VQ-1  •  الدرجة: 92%  •  تاريخ الإصدار: 2026-11-02";
}

void TestAccountantRules::certificateRows()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, pill);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    const AuditCertificate certificate = AuditCertificate::fromJson(parsed(record));
    QCOMPARE(auditortexts::certificatePill(certificate, false), pill);
    // The Arabic pill follows from the English one, so the rows need no column for it.
    QCOMPARE(auditortexts::certificatePill(certificate, true), pill == "VERIFIED" ? QString("موثّقة") : QString("ملغاة"));
    // Title and details are joined by a line break so that one expected text covers both.
    QCOMPARE(plain(auditortexts::certificateTitle(certificate, false) + "\n" + auditortexts::certificateDetails(certificate, false)), english);
    QCOMPARE(plain(auditortexts::certificateTitle(certificate, true) + "\n" + auditortexts::certificateDetails(certificate, true)), arabic);
}

// Each action is checked against two separate sets of rules. The auditor's log translates and
// colours three course actions by exact name and shows all others in amber. The accountant's log
// translates its own payout, tax, wallet, coupon and export actions, and its default colour is
// green.
void TestAccountantRules::logActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("auditorLabel");
    QTest::addColumn<QString>("auditorArabic");
    QTest::addColumn<QColor>("auditorColour");
    QTest::addColumn<QString>("accountantLabel");
    QTest::addColumn<QString>("accountantArabic");
    QTest::addColumn<QColor>("accountantColour");
    using namespace accountanttexts;
    QTest::newRow("course_approved") << "course_approved" << "COURSE APPROVED" << "اعتماد الدورة" << green << "COURSE APPROVED" << "COURSE APPROVED" << green;
    // The same action is red for the auditor and green for the accountant, whose rules do not
    // treat "declined" as a warning.
    QTest::newRow("course_declined") << "course_declined" << "COURSE DECLINED" << "رفض الدورة" << red << "COURSE DECLINED" << "COURSE DECLINED" << green;
    QTest::newRow("course_resubmitted") << "course_resubmitted" << "COURSE RESUBMITTED" << "إعادة تقديم الدورة" << amber
                                        << "COURSE RESUBMITTED" << "COURSE RESUBMITTED" << green;
    // An action without a translation is shown in capitals with blanks for the underscores, in
    // Arabic too.
    QTest::newRow("course_archived") << "course_archived" << "COURSE ARCHIVED" << "COURSE ARCHIVED" << amber << "COURSE ARCHIVED" << "COURSE ARCHIVED" << green;
    QTest::newRow("my_custom_action") << "my_custom_action" << "MY CUSTOM ACTION" << "MY CUSTOM ACTION" << amber
                                      << "MY CUSTOM ACTION" << "MY CUSTOM ACTION" << green;
    // An empty action gives an empty label and the default colour of each log.
    QTest::newRow("empty") << "" << "" << "" << amber << "" << "" << green;
    // In capitals the label looks the same as for course_approved, but the lookup uses the name as
    // received. The Arabic label and the green colour are therefore lost.
    QTest::newRow("Course_Approved: exact only") << "Course_Approved" << "COURSE APPROVED" << "COURSE APPROVED" << amber
                                                 << "COURSE APPROVED" << "COURSE APPROVED" << green;
    QTest::newRow("payout_paid") << "payout_paid" << "PAYOUT PAID" << "PAYOUT PAID" << amber << "PAYOUT PAID" << "صرف مستحقات" << green;
    QTest::newRow("payout_approved") << "payout_approved" << "PAYOUT APPROVED" << "PAYOUT APPROVED" << amber << "PAYOUT APPROVED" << "اعتماد مستحقات" << green;
    // Rejected, debited and deleted actions are red in the accountant's log; the auditor's log
    // keeps them amber.
    QTest::newRow("payout_rejected") << "payout_rejected" << "PAYOUT REJECTED" << "PAYOUT REJECTED" << amber << "PAYOUT REJECTED" << "رفض مستحقات" << red;
    // The one accountant row in amber: a change of tax settings is neither an income nor a
    // refusal.
    QTest::newRow("tax_settings_updated") << "tax_settings_updated" << "TAX SETTINGS UPDATED" << "TAX SETTINGS UPDATED" << amber
                                          << "TAX SETTINGS UPDATED" << "تحديث إعدادات الضريبة" << amber;
    QTest::newRow("wallet_credited") << "wallet_credited" << "WALLET CREDITED" << "WALLET CREDITED" << amber << "WALLET CREDITED" << "إيداع في المحفظة" << green;
    QTest::newRow("wallet_debited") << "wallet_debited" << "WALLET DEBITED" << "WALLET DEBITED" << amber << "WALLET DEBITED" << "خصم من المحفظة" << red;
    QTest::newRow("coupon_created") << "coupon_created" << "COUPON CREATED" << "COUPON CREATED" << amber << "COUPON CREATED" << "إنشاء كوبون" << green;
    QTest::newRow("coupon_deleted") << "coupon_deleted" << "COUPON DELETED" << "COUPON DELETED" << amber << "COUPON DELETED" << "حذف كوبون" << red;
    QTest::newRow("csv_exported") << "csv_exported" << "CSV EXPORTED" << "CSV EXPORTED" << amber << "CSV EXPORTED" << "تصدير CSV" << green;
    // Has no translation and is still red, so the accountant's colour does not depend on a known
    // name. The name fits both the tax and the rejected case, and the rejected one must be tested
    // first, or the row would turn amber.
    QTest::newRow("tax_rejected: red first") << "tax_rejected" << "TAX REJECTED" << "TAX REJECTED" << amber << "TAX REJECTED" << "TAX REJECTED" << red;
    // With capitals the name no longer matches the debited case, so the colour falls back to green
    // instead of red.
    QTest::newRow("Wallet_Debited: case-sensitive") << "Wallet_Debited" << "WALLET DEBITED" << "WALLET DEBITED" << amber
                                                    << "WALLET DEBITED" << "WALLET DEBITED" << green;
}

void TestAccountantRules::logActions()
{
    QFETCH(QString, action);
    // QTEST compares with the named column of the current row directly, so only the input needs a
    // QFETCH.
    QTEST(auditortexts::actionLabel(action, false), "auditorLabel");
    QTEST(auditortexts::actionLabel(action, true), "auditorArabic");
    QTEST(auditortexts::actionColor(action), "auditorColour");
    QTEST(accountanttexts::changeLogActionLabel(action, false), "accountantLabel");
    QTEST(accountanttexts::changeLogActionLabel(action, true), "accountantArabic");
    QTEST(accountanttexts::changeLogActionColor(action), "accountantColour");
}

void TestAccountantRules::logRoles_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    // The model reports a missing role as an empty optional; the word "staff" is put in by the
    // test itself.
    QTest::newRow("role missing") << QByteArray(R"({"actor_name": "Huda"})") << "STAFF" << "موظف";
    // Role names are matched without regard to case, unlike the actions above: "Auditor" still
    // finds its Arabic name.
    QTest::newRow("Auditor") << QByteArray(R"({"actor_role": "Auditor"})") << "AUDITOR" << "مدقق الجودة";
    // An unknown role is shown in capitals in both languages.
    QTest::newRow("unknown") << QByteArray(R"({"actor_role": "bookkeeper"})") << "BOOKKEEPER" << "BOOKKEEPER";
}

void TestAccountantRules::logRoles()
{
    QFETCH(QByteArray, entry);
    const ActivityLogEntry log = ActivityLogEntry::fromJson(parsed(entry));
    const QString role = log.actorRole().value_or(QStringLiteral("staff"));
    QTEST(auditortexts::roleLabel(role, false), "english");
    QTEST(auditortexts::roleLabel(role, true), "arabic");
}

// The breakdown is worked out for a sample price of $100. Inclusive tax is taken out of the price,
// exclusive tax is added on top.
void TestAccountantRules::taxBreakdown_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("exclusive");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("english");
    // 100 / 1.16 is 86.207, shown as 86.21; the remaining 13.79 is the tax, so the parts add up to
    // 100.00 again.
    QTest::newRow("16 inclusive") << true << false << "VAT" << "16"
                                  << "Subtotal: $86.21  •  VAT (16.00%): $13.79  •  Total Charged: $100.00";
    QTest::newRow("16 exclusive") << true << true << "VAT" << "16"
                                  << "Subtotal: $100.00  •  VAT (16.00%): $16.00  •  Total Charged: $116.00";
    // The typed rate is trimmed first. 100 / 1.075 is 93.023, which gives 93.02 and a tax of 6.98.
    QTest::newRow("7.5 inclusive, blanks around") << true << false << "VAT" << "  7.5  "
                                                  << "Subtotal: $93.02  •  VAT (7.50%): $6.98  •  Total Charged: $100.00";
    QTest::newRow("50 exclusive") << true << true << "GST" << "50"
                                  << "Subtotal: $100.00  •  GST (50.00%): $50.00  •  Total Charged: $150.00";
    // The preview limits the rate to 50, so 100 / 1.5 gives 66.67. Saving the same 60 is refused,
    // as taxSaveChecksTheRate() shows.
    QTest::newRow("60 shown as 50") << true << false << "VAT" << "60"
                                    << "Subtotal: $66.67  •  VAT (50.00%): $33.33  •  Total Charged: $100.00";
    // While the rate cannot be read, the preview counts it as 0 instead of showing an error.
    QTest::newRow("not a number") << true << true << "VAT" << "abc"
                                  << "Subtotal: $100.00  •  VAT (0.00%): $0.00  •  Total Charged: $100.00";
    // Number parsing may accept "nan" as a value, so it needs its own row: it must end as 0 and
    // not spread into the amounts.
    QTest::newRow("nan") << true << true << "VAT" << "nan" << "Subtotal: $100.00  •  VAT (0.00%): $0.00  •  Total Charged: $100.00";
    // The switch overrides the typed rate: 16 is ignored and shown as 0.00%.
    QTest::newRow("switch off") << false << true << "VAT" << "16"
                                << "Subtotal: $100.00  •  VAT (0.00%): $0.00  •  Total Charged: $100.00";
    QTest::newRow("empty label") << true << true << "" << "10"
                                 << "Subtotal: $100.00  •  VAT (10.00%): $10.00  •  Total Charged: $110.00";
    // Only a truly empty label becomes "VAT" in the preview; blanks are kept as typed. When
    // saving, the same blanks are replaced by "VAT".
    QTest::newRow("label of blanks") << true << true << "   " << "10"
                                     << "Subtotal: $100.00  •  " "   " " (10.00%): $10.00  •  Total Charged: $110.00";
}

void TestAccountantRules::taxBreakdown()
{
    QFETCH(bool, enabled);
    QFETCH(bool, exclusive);
    QFETCH(QString, label);
    QFETCH(QString, rate);
    QFETCH(QString, english);
    AccountantTaxForm form;
    form.enabled = enabled;
    form.exclusive = exclusive;
    form.label = label;
    form.rate = rate;
    QCOMPARE(plain(form.breakdownText(false)), english);
    // The Arabic text is derived from the English one: just the two captions change, while the tax
    // label, the amounts and their order stay the same.
    QString arabic = english;
    arabic.replace("Subtotal: ", "المجموع الفرعي: ").replace("Total Charged: ", "الإجمالي المستحق: ");
    QCOMPARE(plain(form.breakdownText(true)), arabic);
}

// A rate can be saved only if it is a finite number from 0 to 50, both ends included. Unlike the
// preview, saving refuses other input rather than adjusting it.
void TestAccountantRules::taxSaveChecksTheRate_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("sent");
    QTest::newRow("60") << "60" << false;
    QTest::newRow("50") << "50" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("abc") << "abc" << false;
    QTest::newRow("nan") << "nan" << false;
    QTest::newRow("inf") << "inf" << false;
    // Too large for a double, so it must be refused like "inf" and not be limited to 50.
    QTest::newRow("1e999") << "1e999" << false;
    // Hexadecimal is not accepted; read as such it would be 16, a rate within the range.
    QTest::newRow("0x10") << "0x10" << false;
    // An empty field is refused and not taken as 0, which would silently save a tax rate of zero.
    QTest::newRow("empty") << "" << false;
    QTest::newRow(" 7.5 ") << " 7.5 " << true;
}

void TestAccountantRules::taxSaveChecksTheRate()
{
    QFETCH(QString, rate);
    QFETCH(bool, sent);
    AccountantTaxForm form;
    // Only the rate is set. The other fields keep their defaults, so the rate alone decides
    // whether a body is produced.
    form.rate = rate;
    QCOMPARE(form.settingsBody().has_value(), sent);
}

void TestAccountantRules::taxSaveBody()
{
    AccountantTaxForm form;
    form.enabled = false; // the rate is still saved
    form.exclusive = true;
    form.label = "   ";
    form.rate = " 16 ";
    form.registrationNumber = " TRN-9 ";
    form.legalName = "";
    const Json body = *form.settingsBody();
    // The dumped text is compared, so the order of the keys and the form of the numbers count as
    // well: the typed " 16 " must be sent as the number 16.0, not as text.
    QCOMPARE(QString::fromStdString(body.dump()),
        QString(R"({"tax_enabled":false,"tax_name":"VAT","tax_rate_percent":16.0,"tax_mode":"exclusive",)"
                R"("tax_registration_number":"TRN-9","company_legal_name":"RO Roded"})"));
    // The same form is used again. The fields left alone, enabled and registrationNumber, must
    // appear unchanged in the second body.
    form.label = " Sales Tax ";
    form.legalName = " Orvana LLC ";
    form.rate = "7.5";
    form.exclusive = false;
    QCOMPARE(QString::fromStdString(form.settingsBody()->dump()),
        QString(R"({"tax_enabled":false,"tax_name":"Sales Tax","tax_rate_percent":7.5,"tax_mode":"inclusive",)"
                R"("tax_registration_number":"TRN-9","company_legal_name":"Orvana LLC"})"));
}

// The percentage must be a whole number from 1 to 100 and the code must not be blank, or the input
// is refused. The maximum number of uses is optional and does not cause a refusal.
void TestAccountantRules::couponInput_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("maxUses");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("sentCode");
    QTest::addColumn<qint64>("sentMax"); // -1: none
    QTest::newRow("0") << "SAVE" << "0" << "100" << false << "" << qint64(-1);
    QTest::newRow("101") << "SAVE" << "101" << "100" << false << "" << qint64(-1);
    // Fractions are refused here, although a coupon received from the server may have one, as in
    // couponChips().
    QTest::newRow("15.5") << "SAVE" << "15.5" << "100" << false << "" << qint64(-1);
    QTest::newRow("0x10") << "SAVE" << "0x10" << "100" << false << "" << qint64(-1);
    QTest::newRow("empty code") << "   " << "15" << "100" << false << "" << qint64(-1);
    // The lowest accepted percentage. The code is trimmed before sending, and an empty maximum
    // means that no limit is sent.
    QTest::newRow("1, max empty") << " SAVE15 " << "1" << "" << true << "SAVE15" << qint64(-1);
    // A maximum that cannot be read is treated like an empty one, so the coupon is accepted
    // without a limit.
    QTest::newRow("100, max abc") << "SAVE" << " 100 " << "abc" << true << "SAVE" << qint64(-1);
    // Zero is a value of its own and is passed on; only a missing or unreadable maximum counts as
    // none.
    QTest::newRow("max 0 is sent") << "SAVE" << "15" << "0" << true << "SAVE" << qint64(0);
    QTest::newRow("max 250") << "SAVE" << "15" << " 250 " << true << "SAVE" << qint64(250);
}

void TestAccountantRules::couponInput()
{
    QFETCH(QString, code);
    QFETCH(QString, percent);
    QFETCH(QString, maxUses);
    QFETCH(bool, accepted);
    const std::optional<accountanttexts::CouponInput> input = accountanttexts::couponInput(code, percent, maxUses);
    QCOMPARE(input.has_value(), accepted);
    // A refused row has no code or limit to compare, and dereferencing the empty optional would be
    // undefined.
    if (!input)
        return;
    QTEST(input->code, "sentCode");
    // The table cannot hold "none" in a qint64 column, so -1 stands for it. No row expects -1 as a
    // real limit.
    QTEST(input->maxUses.value_or(-1), "sentMax");
}

void TestAccountantRules::couponChips_data()
{
    QTest::addColumn<QByteArray>("coupon");
    QTest::addColumn<QString>("chip");
    // The discount is rounded to a whole percent, with the half going up: 12.5 is shown as 13%.
    QTest::newRow("12.5 → 13%") << QByteArray(R"({"code": "VQ20", "value": 12.5, "usage_count": 3, "usage_limit": 100})")
                                << "VQ20 • 13% (3/100)";
    // A null limit is shown as ∞, and a missing usage count as 0.
    QTest::newRow("no usage, no limit") << QByteArray(R"({"code": "FREE", "value": 100, "usage_limit": null})") << "FREE • 100% (0/∞)";
    // A discount sent as text counts as 0, so "15" gives 0%. This is stricter than the
    // certificate's score, which is read from text.
    QTest::newRow("limit as text") << QByteArray(R"({"code": "X", "value": "15", "usage_count": 1, "usage_limit": "∞"})")
                                   << "X • 0% (1/∞)";
}

void TestAccountantRules::couponChips()
{
    QFETCH(QByteArray, coupon);
    QTEST(plain(accountanttexts::couponChipText(AccountantCoupon::fromJson(parsed(coupon)))), "chip");
}

// An adjustment needs a finite amount above zero and a reason of at least three characters once
// trimmed.
void TestAccountantRules::walletAdjustment_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0") << "0" << "Refund" << false;
    // The sign cannot be used to turn the adjustment round; a negative amount is refused outright.
    QTest::newRow("-5") << "-5" << "Refund" << false;
    QTest::newRow("abc") << "abc" << "Refund" << false;
    QTest::newRow("inf") << "inf" << "Refund" << false;
    QTest::newRow("nan") << "nan" << "Refund" << false;
    QTest::newRow("1e999") << "1e999" << "Refund" << false;
    // The reason is three characters long as typed but two after trimming, so it is refused, while
    // "abc" in the next row just passes.
    QTest::newRow("reason 'ab '") << "10" << "ab " << false;
    QTest::newRow("0.01 with 'abc'") << "0.01" << "abc" << true;
    QTest::newRow("' 25 ' with a reason") << " 25 " << "  Promotional credit  " << true;
}

void TestAccountantRules::walletAdjustment()
{
    QFETCH(QString, amount);
    QFETCH(QString, reason);
    // Compares only whether an amount came back, not its value.
    QTEST(accountanttexts::adjustmentAmount(amount, reason).has_value(), "accepted");
}

ORVANA_TEST(TestAccountantRules)
#include "tst_accountant_rules.moc"
