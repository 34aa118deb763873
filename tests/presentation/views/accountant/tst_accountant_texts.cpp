// The accountant's words and records: the tax form's first fill, the payout states, methods and
// lines, the key figures' footnotes, the ledger's lines and amounts, the CSV report's row count
// and the tab rule.

#include "data/models/accountant_finance.h"
#include "data/models/json_read.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "support/test_main.h"

#include <QTest>

using namespace accountanttexts;

namespace {

// Without the direction isolates around the server's values.
QString plain(QString text)
{
    // U+2066 and U+2068 open an isolate and U+2069 closes it. U+2067, the right-to-left isolate,
    // is not in the list, so a text that held it would keep it and fail its comparison.
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    return text;
}

// The parse result is dereferenced without a check, so the text passed in has to be valid JSON.
Json parsed(const char *text)
{
    return *jsonread::parse(QByteArray(text));
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data runs first and fills a table,
// then the slot without the ending runs once per row. Renaming one of a pair without the other
// breaks the link between them.
class TestAccountantTexts : public QObject {
    Q_OBJECT

private slots:
    void taxConfigFillsTheForm_data();
    void taxConfigFillsTheForm();
    void summaryAnswerTakesFiguresAndOnlyAConfigWithMembers();
    void payoutStates_data();
    void payoutStates();
    void payoutMethods_data();
    void payoutMethods();
    void payoutLines_data();
    void payoutLines();
    void footnotes();
    void ledgerRowOfAnEmptyEntry();
    void moneyOfEachAmount_data();
    void moneyOfEachAmount();
    void csvRowCount_data();
    void csvRowCount();
    void tabIsClamped_data();
    void tabIsClamped();
};

// Rows that expect the shared constants below are the ones where the form falls back to its
// defaults; the other values come from the configuration itself.
void TestAccountantTexts::taxConfigFillsTheForm_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("legalName");
    const QString vat = "VAT", sixteen = "16.00", legal = "RO Roded", inclusive = "inclusive";
    // The object has a member, but none that the form reads, so this differs from an empty object
    // and still gives the defaults.
    QTest::newRow("missing keys") << QByteArray(R"({"other": 1})") << false << inclusive << vat << sixteen << "" << legal;
    // A null counts as missing, key by key.
    QTest::newRow("nulls") << QByteArray(R"({"tax_enabled": null, "tax_mode": null, "tax_name": null,
        "tax_rate_percent": null, "tax_registration_number": null, "company_legal_name": null})")
                           << false << inclusive << vat << sixteen << "" << legal;
    // The rate arrives as the number 16 and is shown with two decimals, "16.00".
    QTest::newRow("stored") << QByteArray(R"({"tax_enabled": true, "tax_mode": "exclusive", "tax_name": "GST",
        "tax_rate_percent": 16, "tax_registration_number": "TRN-9", "company_legal_name": "Orvana LLC"})")
                            << true << "exclusive" << "GST" << "16.00" << "TRN-9" << "Orvana LLC";
    // Types and case are strict: the text "true" does not switch the tax on and "EXCLUSIVE" is not
    // "exclusive", so both fall back. The rate is a real number and is kept, 7.5 as "7.50".
    QTest::newRow("\"true\" text, EXCLUSIVE, 7.5")
        << QByteArray(R"({"tax_enabled": "true", "tax_mode": "EXCLUSIVE", "tax_rate_percent": 7.5})") << false
        << inclusive << vat << "7.50" << "" << legal;
    QTest::newRow("1 is not true, a rate as text is not a number")
        << QByteArray(R"({"tax_enabled": 1, "tax_rate_percent": "5"})") << false << inclusive << vat << sixteen << "" << legal;
    // An empty text is a value, not a missing one: the label and legal name become empty instead
    // of taking their defaults.
    QTest::newRow("empty label kept") << QByteArray(R"({"tax_name": "", "company_legal_name": ""})") << false
                                      << inclusive << "" << sixteen << "" << "";
}

void TestAccountantTexts::taxConfigFillsTheForm()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, enabled);
    QFETCH(QString, mode);
    QFETCH(QString, label);
    QFETCH(QString, rate);
    QFETCH(QString, number);
    QFETCH(QString, legalName);
    AccountantTaxForm form;
    // The form starts with other values, so a fill that skipped missing keys would leave "typed"
    // or "99" behind and fail the rows that expect defaults.
    form.label = "typed";
    form.rate = "99";
    form.registrationNumber = "typed";
    form.fill(TaxConfig::fromJson(*jsonread::parse(config)));
    QCOMPARE(form.enabled, enabled);
    // The form holds the mode as a bool; it is turned back into the server's word to compare it
    // with the row.
    QCOMPARE(form.exclusive ? QString("exclusive") : QString("inclusive"), mode);
    QCOMPARE(form.label, label);
    QCOMPARE(form.rate, rate);
    QCOMPARE(form.registrationNumber, number);
    QCOMPARE(form.legalName, legalName);
}

void TestAccountantTexts::summaryAnswerTakesFiguresAndOnlyAConfigWithMembers()
{
    AccountantFinance finance;
    // Money and counts follow different rules here. Money and percentages have to be JSON numbers,
    // while a count is kept as text and may arrive as the number 3 or the text "2".
    finance.takeSummaryAnswer(parsed(R"({"summary": {"gross_sales": 120.5, "completed_orders_count": 3,
        "tax_collected": "9", "pending_payouts_count": "2", "instructor_share_percent": "79"}, "tax_config": {}})"));
    QCOMPARE(finance.summary.grossSales(), 120.5);
    QCOMPARE(finance.summary.completedOrdersCount(), QString("3"));
    QCOMPARE(finance.summary.taxCollected(), 0.0); // not a number: missing
    QCOMPARE(finance.summary.pendingPayoutsCount(), QString("2")); // as sent
    QCOMPARE(finance.summary.instructorSharePercent(), 0.0);
    QVERIFY(!finance.taxConfig); // an empty configuration leaves the form alone

    // A summary that is a list reads as an empty one and replaces the figures of the first answer
    // instead of keeping them. The configuration has a member this time, so it is taken.
    finance.takeSummaryAnswer(parsed(R"({"summary": [1], "tax_config": {"tax_enabled": true}})"));
    QCOMPARE(finance.summary, FinanceSummary());
    // A missing count is the text "0", not an empty text, so a footnote built from it still reads
    // well.
    QCOMPARE(finance.summary.completedOrdersCount(), QString("0"));
    QVERIFY(finance.taxConfig && finance.taxConfig->enabled());
    // A wrong type inside the answer is tolerated, but an answer that is not an object at all
    // throws.
    QVERIFY_THROWS_EXCEPTION(jsonread::JsonTypeError, finance.takeSummaryAnswer(parsed("[1]")));
}

void TestAccountantTexts::payoutStates_data()
{
    QTest::addColumn<QByteArray>("payout");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("buttons"); // a: approve, p: mark paid, r: reject
    QTest::newRow("pending") << QByteArray(R"({"id": 4, "status": "pending"})") << "PENDING" << "قيد الانتظار" << amber << "apr";
    // A missing status is treated as pending in the label, the colour and the buttons alike.
    QTest::newRow("missing: pending") << QByteArray(R"({"id": 4})") << "PENDING" << "قيد الانتظار" << amber << "apr";
    // An approved request can still be paid or rejected, but not approved a second time.
    QTest::newRow("approved") << QByteArray(R"({"id": 4, "status": "approved"})") << "APPROVED" << "معتمد" << amber << "pr";
    // Paid and rejected are final: neither offers a button.
    QTest::newRow("paid") << QByteArray(R"({"id": 4, "status": "paid"})") << "PAID" << "مدفوع" << green << "";
    QTest::newRow("rejected") << QByteArray(R"({"id": 4, "status": "rejected"})") << "REJECTED" << "مرفوض" << red << "";
    // The label lookup ignores case, but the colour and the buttons compare the status exactly.
    // "Paid" therefore gets the paid label with the amber of an unknown state and no buttons.
    QTest::newRow("Paid: label only") << QByteArray(R"({"id": 4, "status": "Paid"})") << "PAID" << "مدفوع" << amber << "";
    // A status without a translation is shown in capitals in both languages.
    QTest::newRow("on_hold") << QByteArray(R"({"id": 4, "status": "on_hold"})") << "ON_HOLD" << "ON_HOLD" << amber << "";
    // The buttons need an id to act on, so a pending request without one offers none.
    QTest::newRow("pending without an id") << QByteArray(R"({"status": "pending"})") << "PENDING" << "قيد الانتظار" << amber << "";
    // The id is cut to a whole number before it is judged: 0.9 becomes 0, which is not usable,
    // while 7.8 in the next row becomes 7, which is.
    QTest::newRow("pending, id 0.9") << QByteArray(R"({"id": 0.9, "status": "pending"})") << "PENDING" << "قيد الانتظار" << amber << "";
    QTest::newRow("pending, id 7.8 cut") << QByteArray(R"({"id": 7.8, "status": "pending"})") << "PENDING" << "قيد الانتظار" << amber << "apr";
}

void TestAccountantTexts::payoutStates()
{
    QFETCH(QByteArray, payout);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QFETCH(QColor, colour);
    QFETCH(QString, buttons);
    const PayoutRequest request = PayoutRequest::fromJson(*jsonread::parse(payout));
    QCOMPARE(payoutStatusLabel(request.status(), false), english);
    QCOMPARE(payoutStatusLabel(request.status(), true), arabic);
    QCOMPARE(payoutStatusColor(request.status()), colour);
    const PayoutActions actions = payoutActions(request);
    // The letters are joined in a fixed order, approve, paid, reject, so the expected text has to
    // list them in that order too.
    QCOMPARE(QString(actions.approve ? "a" : "") + (actions.markPaid ? "p" : "") + (actions.reject ? "r" : ""), buttons);
}

void TestAccountantTexts::payoutMethods_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("arabic");
    // The Arabic lookup ignores case, as the mixed-case and upper-case rows show, and a method it
    // does not know comes back as sent.
    QTest::newRow("PayPal") << "PayPal" << "باي بال";
    QTest::newRow("cliq") << "cliq" << "كليك";
    QTest::newRow("BANK") << "BANK" << "تحويل بنكي";
    QTest::newRow("wallet") << "wallet" << "محفظة";
    QTest::newRow("crypto") << "crypto" << "crypto";
}

void TestAccountantTexts::payoutMethods()
{
    QFETCH(QString, method);
    QFETCH(QString, arabic);
    QCOMPARE(payoutMethodLabel(method, false), method); // English shows the method as sent
    QCOMPARE(payoutMethodLabel(method, true), arabic);
}

void TestAccountantTexts::payoutLines_data()
{
    QTest::addColumn<QByteArray>("payout");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");
    QTest::addColumn<QString>("processedEnglish");
    QTest::addColumn<QString>("processedArabic");
    // Missing values leave their place empty but the separators stay, which is why the detail line
    // begins and ends with a bullet. The method falls back to bank.
    QTest::newRow("empty") << QByteArray("{}") << "Instructor — $0.00\n  •  Method: bank  •  "
                           << "مدرب — $0.00\n  •  الطريقة: تحويل بنكي  •  " << "" << "";
    // The role is put in capitals in English and translated in Arabic.
    QTest::newRow("processed") << QByteArray(R"({"instructor_name": "Omar", "amount": 700, "instructor_email": "o@x.test",
        "payout_method": "PayPal", "created_at": "2026-12-01", "processed_by_name": "Rana",
        "processed_by_role": "accountant", "processed_at": "2026-12-02 10:00"})")
        << "Omar — $700.00\no@x.test  •  Method: PayPal  •  2026-12-01"
        << "Omar — $700.00\no@x.test  •  الطريقة: باي بال  •  2026-12-01"
        << "Processed by Rana (ACCOUNTANT) • 2026-12-02 10:00" << "تمت المعالجة بواسطة Rana (محاسب) • 2026-12-02 10:00";
    // A name of spaces counts as no name, so the processed line is left out even though a time was
    // sent.
    QTest::newRow("blank name: no line") << QByteArray(R"({"processed_by_name": "  ", "processed_at": "x"})")
                                         << "Instructor — $0.00\n  •  Method: bank  •  "
                                         << "مدرب — $0.00\n  •  الطريقة: تحويل بنكي  •  " << "" << "";
    // The amount is a text and so reads as $0.00. Without a role the line says STAFF, and without
    // a time its last bullet is dropped too.
    QTest::newRow("no date, no role") << QByteArray(R"({"processed_by_name": "Sami", "amount": "12"})")
                                      << "Instructor — $0.00\n  •  Method: bank  •  "
                                      << "مدرب — $0.00\n  •  الطريقة: تحويل بنكي  •  " << "Processed by Sami (STAFF)"
                                      << "تمت المعالجة بواسطة Sami (موظف)";
}

void TestAccountantTexts::payoutLines()
{
    QFETCH(QByteArray, payout);
    QFETCH(QString, english);
    QFETCH(QString, arabic);
    QFETCH(QString, processedEnglish);
    QFETCH(QString, processedArabic);
    const PayoutRequest request = PayoutRequest::fromJson(*jsonread::parse(payout));
    // The title and the detail line are joined by a line feed so that one expected text covers
    // both.
    QCOMPARE(plain(payoutTitle(request, false) + "\n" + payoutDetailLine(request, false)), english);
    QCOMPARE(plain(payoutTitle(request, true) + "\n" + payoutDetailLine(request, true)), arabic);
    // No processed line is compared as an empty text, the value those rows expect.
    QCOMPARE(plain(payoutProcessedLine(request, false).value_or(QString())), processedEnglish);
    QCOMPARE(plain(payoutProcessedLine(request, true).value_or(QString())), processedArabic);
}

void TestAccountantTexts::footnotes()
{
    // The share is rounded to a whole percent, 79.6 to 80. These three are compared without
    // plain(), so an isolate mark added to this footnote would fail them.
    QCOMPARE(shareFootnote(79.6, false), QString("80% share"));
    QCOMPARE(shareFootnote(79.6, true), QString("حصة 80%"));
    QCOMPARE(shareFootnote(62.5, false), QString("63% share")); // a half away from zero
    QCOMPARE(plain(ordersFootnote("0", false)), QString("0 orders"));
    QCOMPARE(plain(requestsFootnote("2", true)), QString("2 طلبات"));
    // With the tax off, the label and rate are ignored and a fixed text in the chosen language is
    // shown.
    QCOMPARE(taxFootnote(false, "VAT", "16.00", false), QString("Tax disabled"));
    QCOMPARE(taxFootnote(false, "VAT", "16.00", true), QString("الضريبة معطّلة"));
    // The form as typed, not saved: the label and rate texts unchanged.
    QCOMPARE(plain(taxFootnote(true, "Sales Tax", "5", false)), QString("Sales Tax 5%"));
    // With the tax on, the Arabic text is the same as the English one would be: label, rate,
    // percent sign.
    QCOMPARE(plain(taxFootnote(true, "VAT", "16.00", true)), QString("VAT 16.00%"));
}

void TestAccountantTexts::ledgerRowOfAnEmptyEntry()
{
    const LedgerEntry entry = LedgerEntry::fromJson(Json::object());
    QCOMPARE(plain(ledgerTitle(entry, false)), QString("Course — Student"));
    QCOMPARE(plain(ledgerTitle(entry, true)), QString("دورة — طالب"));
    // Three empty values joined by two separators; the line has no words of its own and so takes
    // no language.
    QCOMPARE(plain(ledgerReferenceLine(entry)), QString("  •    •  "));
    QCOMPARE(plain(ledgerAmountsLine(entry, false)), QString("Gross $0.00  |  Tax $0.00  |  Net $0.00"));
    QCOMPARE(plain(ledgerAmountsLine(entry, true)), QString("الإجمالي $0.00  |  الضريبة $0.00  |  الصافي $0.00"));
}

void TestAccountantTexts::moneyOfEachAmount_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("english");
    // Amounts are rounded to two decimals, 16.126 to 16.13, and padded to two, 30.1 to 30.10.
    QTest::newRow("numbers") << QByteArray(R"({"amount_paid": 116, "tax_amount": 16.126, "platform_share": 30.1})")
                             << "Gross $116.00  |  Tax $16.13  |  Net $30.10";
    // A text, a null and a list each read as 0, even when the text holds a number.
    QTest::newRow("not numbers read as missing")
        << QByteArray(R"({"amount_paid": "116", "tax_amount": null, "platform_share": [30]})")
        << "Gross $0.00  |  Tax $0.00  |  Net $0.00";
    // The minus sign comes after the dollar sign.
    QTest::newRow("negative") << QByteArray(R"({"amount_paid": -5})") << "Gross $-5.00  |  Tax $0.00  |  Net $0.00";
}

void TestAccountantTexts::moneyOfEachAmount()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, english);
    QCOMPARE(plain(ledgerAmountsLine(LedgerEntry::fromJson(*jsonread::parse(entry)), false)), english);
}

void TestAccountantTexts::csvRowCount_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<qsizetype>("rows");
    // The header is not counted: four line feeds end the header and three rows.
    QTest::newRow("header + 3 + final LF") << "a,b\n1,2\n3,4\n5,6\n" << qsizetype(3);
    // A last line without a line feed still counts as a row.
    QTest::newRow("no final LF") << "a,b\n1,2\n3,4\n5,6" << qsizetype(3);
    QTest::newRow("empty") << "" << qsizetype(0);
    QTest::newRow("header only") << "a,b\n" << qsizetype(0);
    // A line feed inside quotes belongs to the field. The text has four of them, but one is within
    // "x\ny", which leaves the header and two rows.
    QTest::newRow("quoted line feed") << "a,b\n\"x\ny\",2\n3,4\n" << qsizetype(2);
    // A doubled quote inside a field does not end it, so the line feed after ""hi"" is still
    // quoted: three line feeds, one header, one row.
    QTest::newRow("quoted quotes") << "a,b\n\"say \"\"hi\"\"\n\",2\n" << qsizetype(1);
    // A carriage return with its line feed ends one line, not two.
    QTest::newRow("CRLF") << "a,b\r\n1,2\r\n3,4\r\n" << qsizetype(2);
}

void TestAccountantTexts::csvRowCount()
{
    QFETCH(QString, report);
    QFETCH(qsizetype, rows);
    // The namespace is needed: inside the class the plain name finds the test slot of the same
    // name, which takes no arguments.
    QCOMPARE(accountanttexts::csvRowCount(report), rows);
}

void TestAccountantTexts::tabIsClamped_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("shown");
    // Tabs run from 0 to 4, so 7 ends at the last one and -1 at the first.
    QTest::newRow("7") << 7 << 4;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("2") << 2 << 2;
}

void TestAccountantTexts::tabIsClamped()
{
    QFETCH(int, tab);
    QFETCH(int, shown);
    QCOMPARE(AccountantWorkspaceViewState::clampTab(tab), shown);
}

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class.
ORVANA_TEST(TestAccountantTexts)
#include "tst_accountant_texts.moc"
