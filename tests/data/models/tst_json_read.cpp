/*
 * Checks the jsonread helpers that turn loosely typed JSON into texts, integers, reals and flags.
 * The lenient readers answer unusable input with a fallback or with nothing, while the strict ones
 * throw JsonTypeError for a value of the wrong kind and give nothing for null. Rows carry JSON
 * source text, so the value tests can parse it once as Json and once through View with the fast
 * reader, and expect the same answer from both. The closing tests turn to whole documents: which
 * bytes both parsers must refuse, the white space they allow, and Unicode text.
 */
#include "data/models/json_read.h"
#include "data/models/json_view_document.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace jsonread;

namespace {
Json j(const char *text)
{
    return Json::parse(text);
}

// The same text read by the fast reader: every reader must answer for it as for the Json value.
struct View {
    // When the fast reader refuses the text, document stays null and value() gives an empty
    // JsonView, which the readers treat as a missing value. The tests therefore check document
    // first; otherwise a refused text could pass in a row that expects the fallback.
    explicit View(const QString &json) : document(JsonViewDocument::parse(json.toUtf8())) { }
    JsonView value() const { return document ? document->root() : JsonView(); }
    std::unique_ptr<JsonViewDocument> document;
};
} // namespace

// Qt Test runs a slot whose name ends in _data before the slot it is named after, then calls that
// one once per row.
class JsonReadTest : public QObject {
    Q_OBJECT
private slots:
    void keyChains()
    {
        const Json doc = j(R"({"a":null,"b":"","c":"x"})");
        // pick returns the address of the value inside doc, not a copy, so pointers are compared.
        QCOMPARE(pick(doc, {"a", "b", "c"}), &doc["b"]); // null is absent, an empty text counts
        // Null and missing look the same to the caller: both give a null pointer.
        QVERIFY(pick(doc, {"a", "z"}) == nullptr);
        // A value that is not an object has no keys, so the result is null and nothing is thrown.
        QVERIFY(pick(Json::array(), {"a"}) == nullptr);
    }

    // The message a server's answer carries for the user, or none (the caller's own text then).
    void answerMessages_data()
    {
        // Only a text or a number that is not blank counts as a message.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("message"); // "<none>" when there is none
        QTest::newRow("text") << R"({"message":"Saved."})" << "Saved.";
        // Blankness is judged without the spaces, but the text is returned with them.
        QTest::newRow("text kept as sent") << R"({"message":"  Saved. "})" << "  Saved. ";
        QTest::newRow("number") << R"({"message":42})" << "42";
        QTest::newRow("blank") << R"({"message":"   "})" << "<none>";
        QTest::newRow("empty") << R"({"message":""})" << "<none>";
        QTest::newRow("null") << R"({"message":null})" << "<none>";
        QTest::newRow("missing") << R"({"ok":true})" << "<none>";
        // An object or a list must not reach the user as raw JSON, so it counts as no message.
        QTest::newRow("object in its place") << R"({"message":{"a":1}})" << "<none>";
        QTest::newRow("list in its place") << R"({"message":["a"]})" << "<none>";
        // The word is an element of the list here, not a key.
        QTest::newRow("not an object") << R"(["message"])" << "<none>";
    }
    void answerMessages()
    {
        QFETCH(QString, json);
        QFETCH(QString, message);
        QCOMPARE(jsonread::answerMessage(j(json.toStdString().c_str())).value_or("<none>"), message);
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << R"("abc")"
                              << "abc";
        QTest::newRow("integer") << "42"
                                 << "42";
        QTest::newRow("negative") << "-7"
                                  << "-7";
        // This is 2^64 - 1, too big for a signed 64-bit integer and not exact as a double, so it
        // must be printed from the unsigned value.
        QTest::newRow("big unsigned") << "18446744073709551615"
                                      << "18446744073709551615";
        // A real keeps its ".0", so 4.0 and 4 have different text forms.
        QTest::newRow("real whole") << "4.0"
                                    << "4.0";
        QTest::newRow("real") << "4.85"
                              << "4.85";
        // The shortest digits that read back as the same double, not the longer expansion of the
        // stored value.
        QTest::newRow("real round trip") << "0.1"
                                         << "0.1";
        QTest::newRow("true") << "true"
                              << "true";
        QTest::newRow("false") << "false"
                               << "false";
        QTest::newRow("null") << "null"
                              << "";
    }
    void textForms()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(textForm(Json::parse(json.toStdString())), text);
        const View view(json);
        QVERIFY(view.document);
        QCOMPARE(textForm(view.value()), text);
    }

    // Here -1 is the fallback that parseInt is given, so a row expecting -1 means that no usable
    // number was found.
    void parseInt_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << "12" << qint64(12);
        QTest::newRow("real truncated") << "12.9" << qint64(12);
        // Cut toward zero; rounding down would give -13.
        QTest::newRow("negative real") << "-12.9" << qint64(-12);
        QTest::newRow("text") << R"(" 90 ")" << qint64(90);
        // Hexadecimal text is understood: 1 * 16 + 15 = 31.
        QTest::newRow("hex text") << R"("0x1F")" << qint64(31);
        // The text is tried as a number before its digits are picked out; picking first would turn
        // "3.7" into 37.
        QTest::newRow("real text") << R"("3.7")" << qint64(3);
        // Not a number as a whole, so the digits are gathered from among the other characters:
        // 1234.
        QTest::newRow("grouped digits") << R"("1,234 students")" << qint64(1234);
        QTest::newRow("letters") << R"("abc")" << qint64(-1);
        QTest::newRow("bool") << "true" << qint64(-1);
        QTest::newRow("huge real") << "1e300" << qint64(-1);
        // Twenty digits are more than 64 signed bits can hold, so the fallback is given, not a
        // clipped or wrapped value.
        QTest::newRow("huge integer text") << R"("99999999999999999999")" << qint64(-1);
        QTest::newRow("huge unsigned") << "18446744073709551615" << qint64(-1);
        // A number too large for a double also gives the fallback; its digits are not gathered
        // into 1400.
        QTest::newRow("huge real text") << R"("1e400")" << qint64(-1);
        QTest::newRow("object") << R"({"a":1})" << qint64(1); // its text form holds the digit 1
        // Texts beyond the short ASCII ones take the general path: the same answers.
        QTest::newRow("non-breaking spaces") << R"("\u00a012\u00a0")" << qint64(12);
        // Eighty zeros before the 7 make the text long without making the number large, so the
        // length alone must not count as an overflow.
        QTest::newRow("long zero-padded text") << QString(u'"' + QString(80, u'0') + u"7\"") << qint64(7);
        // Only ASCII digits count. QChar::isDigit would accept these as well, so it cannot be the
        // test used for gathering.
        QTest::newRow("arabic digits") << R"("١٢")" << qint64(-1);
    }
    void parseInt()
    {
        QFETCH(QString, json);
        QFETCH(qint64, expected);
        const Json value = Json::parse(json.toStdString());
        QCOMPARE(jsonread::parseInt(&value, -1), expected);
        // A null pointer stands for a missing key. The fallback 5 differs from the -1 above, which
        // shows that the caller's own value comes back.
        QCOMPARE(jsonread::parseInt(nullptr, 5), qint64(5));
        const View view(json);
        QVERIFY(view.document);
        QCOMPARE(jsonread::parseInt(view.value(), -1), expected);
        QCOMPARE(jsonread::parseInt(JsonView(), 5), qint64(5));
    }

    // Stricter than parseInt: spaces around a number are allowed, but no digits are gathered out
    // of other text, and the failure is an empty result instead of a fallback.
    void parseNullableInt_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << "75" << true << qint64(75);
        QTest::newRow("negative") << "-5" << true << qint64(-5);
        QTest::newRow("real truncated") << "-3.9" << true << qint64(-3);
        QTest::newRow("text") << R"(" 3725 ")" << true << qint64(3725);
        QTest::newRow("real text") << R"("61.7")" << true << qint64(61);
        QTest::newRow("empty text") << R"("  ")" << false << qint64(0);
        // parseInt finds 1234 in a grouped number such as this one; here it is no number at all.
        QTest::newRow("noisy text") << R"("1,234")" << false << qint64(0);
        QTest::newRow("bool") << "true" << false << qint64(0);
        QTest::newRow("huge real") << "1e300" << false << qint64(0);
        QTest::newRow("huge unsigned") << "18446744073709551615" << false << qint64(0);
        // The range is checked at the lower end too: -1e30 is a fine double but lies below the
        // smallest 64-bit integer.
        QTest::newRow("huge real text") << R"("-1e30")" << false << qint64(0);
        QTest::newRow("list") << "[5]" << false << qint64(0);
    }
    void parseNullableInt()
    {
        QFETCH(QString, json);
        QFETCH(bool, present);
        QFETCH(qint64, expected);
        const Json value = Json::parse(json.toStdString());
        const auto result = jsonread::parseNullableInt(&value);
        QCOMPARE(result.has_value(), present);
        // Reading an empty optional is undefined, so the value is compared only in rows that
        // expect one.
        if (present)
            QCOMPARE(*result, expected);
        QVERIFY(!jsonread::parseNullableInt(nullptr));
        const View view(json);
        QVERIFY(view.document);
        // Comparing the two optionals checks presence and value together.
        QCOMPARE(jsonread::parseNullableInt(view.value()), result);
    }

    void viewKeyChains()
    {
        // A repeated key counts with its last value, as in Json; a key longer than eight bytes is
        // told from one that shares its first eight.
        const View view(QStringLiteral(R"({"a":1,"a":null,"b":"x","b":"y","description":"d","description_ar":"e"})"));
        QVERIFY(view.document);
        // The later null hides the earlier 1, so "a" is absent. A lookup that stopped at the first
        // match would return 1.
        QVERIFY(!pick(view.value(), {"a"}));
        QCOMPARE(pickText(view.value(), {"a", "b"}), QStringLiteral("y"));
        // "description" comes first in the object and shares its first eight bytes with this key,
        // so the rest of the key and its length have to be compared as well.
        QCOMPARE(pickText(view.value(), {"description_ar"}), QStringLiteral("e"));
        // The first two names are in no key of the object, though they begin like both long ones.
        // They must be passed over until "description" matches in full.
        QCOMPARE(pickText(view.value(), {"descriptio", "description_a", "description"}), QStringLiteral("d"));
        // An empty view acts like an object without keys and gives the fallback.
        QCOMPARE(pickText(JsonView(), {"a"}, QStringLiteral("none")), QStringLiteral("none"));
        const Json doc = j(R"({"a":1,"a":null,"b":"x","b":"y"})");
        QVERIFY(!pick(doc, {"a"}));
        QCOMPARE(pickText(doc, {"a", "b"}), QStringLiteral("y"));
    }

    void pickTexts()
    {
        const Json doc = j(R"({"a":null,"b":"","n":4.0,"t":"x"})");
        // "a" is null and passed over; "b" is an empty text and ends the search, so neither "t"
        // nor the fallback is used. QString compares a null and an empty string as equal.
        QCOMPARE(pickText(doc, {"a", "b", "t"}, QStringLiteral("d")), QString()); // empty text counts
        QCOMPARE(pickText(doc, {"a", "z"}, QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(pickText(doc, {"n"}), QStringLiteral("4.0"));
        QVERIFY(!pickNullableText(doc, {"a"}));
        QCOMPARE(*pickNullableText(doc, {"z", "t"}), QStringLiteral("x"));
        // The document is a text here and not an object, so the fallback is returned.
        QCOMPARE(pickText(Json("text"), {"t"}, QStringLiteral("d")), QStringLiteral("d"));
    }

    void strictKeyChains()
    {
        // "course_title" holds a number between a null and a good text, which lets the checks
        // below tell a skipped key from a wrong one.
        const Json doc = j(R"({"title":null,"course_title":7,"label":"x","flag":true,"n":2.5})");
        // The first key present and not null is the one checked; a later good key does not save it.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, strictText(doc, {"title", "course_title", "label"}));
        QCOMPARE(*strictText(doc, {"title", "label"}), QStringLiteral("x"));
        QVERIFY(!strictText(doc, {"title", "missing"}));
        // A missing key is passed over like a null one, so "flag" is the key that gets checked.
        QCOMPARE(*strictBool(doc, {"missing", "flag"}), true);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, strictBool(doc, {"label", "flag"}));
        QCOMPARE(*strictNumber(doc, {"title", "n"}), 2.5);
    }

    // Only JSON numbers are accepted. They are cut toward zero, and one that does not fit 64 bits
    // throws instead of reading as missing.
    void strictTruncatedInts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("throws");
        // Not read in the rows that throw; their 0 is only a filler.
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << "80" << false << qint64(80);
        QTest::newRow("real") << "72.9" << false << qint64(72);
        // Cutting -0.5 toward zero gives 0, where rounding down would give -1.
        QTest::newRow("negative real") << "-0.5" << false << qint64(0);
        // parseNullableInt takes a number written as text, but the strict reader throws for it.
        QTest::newRow("text") << R"("80")" << true << qint64(0);
        QTest::newRow("bool") << "true" << true << qint64(0);
        QTest::newRow("huge real") << "1e300" << true << qint64(0);
        QTest::newRow("huge unsigned") << "18446744073709551615" << true << qint64(0);
    }
    void strictTruncatedInts()
    {
        QFETCH(QString, json);
        QFETCH(bool, throws);
        QFETCH(qint64, expected);
        Json doc = Json::object();
        doc["v"] = Json::parse(json.toStdString());
        if (throws) {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, strictTruncatedInt(doc, "v"));
        } else {
            QCOMPARE(*strictTruncatedInt(doc, "v"), expected);
        }
        // Null is not a wrong kind: it gives an empty result without throwing.
        QVERIFY(!strictTruncatedInt(j(R"({"v":null})"), "v"));
    }

    // Unlike parseInt, parseLessonInt does not gather digits, so "1,234" gives the fallback and
    // not 1234.
    void parseLessonIntKeepsFallbackForNoisyText()
    {
        const Json value = "1,234";
        QCOMPARE(parseLessonInt(&value, -1), qint64(-1));
    }

    void parseBool_data()
    {
        QTest::addColumn<QString>("json");
        // In rows where the value decides, the fallback is the opposite of the expected result, so
        // returning the fallback by mistake fails. In the "maybe", list and "yés" rows the two are
        // equal because nothing was recognised.
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("zero") << "0" << true << false;
        // A real zero is false as well, and the row for 2 shows that a number other than 1 can be
        // true.
        QTest::newRow("zero real") << "0.0" << true << false;
        QTest::newRow("number") << "2" << false << true;
        QTest::newRow("yes text") << R"(" Yes ")" << false << true;
        QTest::newRow("no text") << R"("NO")" << true << false;
        QTest::newRow("one text") << R"("1")" << false << true;
        QTest::newRow("maybe") << R"("maybe")" << true << true;
        QTest::newRow("maybe false") << R"("maybe")" << false << false;
        QTest::newRow("list") << "[1]" << true << true;
        QTest::newRow("upper case") << R"("TRUE")" << false << true;
        QTest::newRow("tab and newline") << R"("\tyes\n")" << false << true;
        QTest::newRow("not ascii") << R"("yés")" << true << true;
        // The non-breaking space is trimmed like an ordinary one, leaving "no".
        QTest::newRow("non-breaking space") << R"("no\u00a0")" << true << false;
    }
    void parseBool()
    {
        QFETCH(QString, json);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        const Json value = Json::parse(json.toStdString());
        QCOMPARE(jsonread::parseBool(&value, fallback), expected);
        const View view(json);
        QVERIFY(view.document);
        QCOMPARE(jsonread::parseBool(view.value(), fallback), expected);
    }

    void parseReals_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("present");
        // Also the answer of parseDouble, which gives 0 when there is no usable number; this is
        // why rows without a value hold 0.0.
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << "49.5" << true << 49.5;
        QTest::newRow("text") << R"(" 49.5 ")" << true << 49.5;
        QTest::newRow("exponent text") << R"("1e3")" << true << 1000.0;
        QTest::newRow("empty text") << R"("")" << false << 0.0;
        QTest::newRow("free") << R"("free")" << false << 0.0;
        // These words are refused although many number parsers accept them, so no NaN or infinity
        // can come out of a text.
        QTest::newRow("nan text") << R"("NaN")" << false << 0.0;
        QTest::newRow("infinity text") << R"("Infinity")" << false << 0.0;
        // Well formed, but beyond the largest double of about 1.8e308, so it reads as missing and
        // not as infinity.
        QTest::newRow("overflow text") << R"("1e999")" << false << 0.0;
        QTest::newRow("bool") << "true" << false << 0.0;
        QTest::newRow("leading point text") << R"(".5")" << true << 0.5;
        QTest::newRow("trailing point text") << R"("5.")" << true << 5.0;
        // A leading plus and a capital E are allowed: 2.5 * 10^-1 = 0.25.
        QTest::newRow("signed exponent text") << R"("+2.5E-1")" << true << 0.25;
        QTest::newRow("bare point text") << R"(".")" << false << 0.0;
        QTest::newRow("exponent without digits") << R"("1e")" << false << 0.0;
        // Differs from parseInt, which does read hexadecimal text.
        QTest::newRow("hex text") << R"("0x10")" << false << 0.0;
    }
    void parseReals()
    {
        QFETCH(QString, json);
        QFETCH(bool, present);
        QFETCH(double, expected);
        const Json value = Json::parse(json.toStdString());
        const auto nullable = parseNullableDouble(&value);
        QCOMPARE(nullable.has_value(), present);
        if (present)
            QCOMPARE(*nullable, expected);
        QCOMPARE(parseDouble(&value), expected);
        const View view(json);
        QVERIFY(view.document);
        QCOMPARE(parseNullableDouble(view.value()), nullable);
        QCOMPARE(parseDouble(view.value()), expected);
    }

    void truncation()
    {
        QVERIFY(!truncateToInt(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!truncateToInt(std::numeric_limits<double>::infinity()));
        // Just above 2^63, about 9.223e18, where the conversion to qint64 would be undefined.
        QVERIFY(!truncateToInt(9.3e18));
        // Within the range, and a double holds this value exactly, so the comparison can be exact.
        QCOMPARE(*truncateToInt(-9.2e18), qint64(-9200000000000000000LL));
    }

    // The forms that take a single key follow the same rules: a wrong kind throws, null gives
    // nothing, and an integer is accepted where a real is asked for.
    void strictReaders()
    {
        const Json doc = j(R"({"name":5,"ok":"x","flag":"true","n":null,"w":7})");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, strictText(doc, "name"));
        QCOMPARE(*strictText(doc, "ok"), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, strictBool(doc, "flag"));
        QVERIFY(!strictText(doc, "n"));
        QCOMPARE(*strictNumber(doc, "w"), 7.0);
    }

    // Rows are bytes and not QString, since some hold invalid UTF-8 or a NUL that must reach the
    // parsers unchanged.
    void parseRefusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << QByteArray(R"({"a":)");
        QTest::newRow("html") << QByteArray("<html>502</html>");
        // The bytes 0xFF and 0xFE never occur in valid UTF-8.
        QTest::newRow("invalid utf-8") << QByteArray("\"\xff\xfe\"");
        // A reader that calls itself for each level could run out of stack here, so the depth
        // needs a limit.
        QTest::newRow("deep nesting") << QByteArray(100000, '[');
        // The brackets match, so it is the depth of 1000 that is refused and not a missing end.
        QTest::newRow("deep but closed") << (QByteArray(1000, '[') + QByteArray(1000, ']'));
        // The explicit length counts the NUL. Without it QByteArray would stop there, and the row
        // would hold the valid document "{}".
        QTest::newRow("object, then a NUL") << QByteArray("{}\0", 3);
        QTest::newRow("list, then a NUL") << QByteArray("[1]\0", 4);
        QTest::newRow("number, then a NUL") << QByteArray("123\0", 4);
        // 11 bytes, the NUL and 13 more make 25. A parser that took the NUL as the end would
        // accept the first object and ignore the second.
        QTest::newRow("NUL, then junk") << QByteArray("{\"ok\":true}\0{\"balance\":9}", 25);
        QTest::newRow("NUL inside a list") << QByteArray("[\0]", 3);
        QTest::newRow("NUL inside a text") << QByteArray("[\"a\0b\"]", 7);
        // White space may follow a document, but a second document may not.
        QTest::newRow("second document") << QByteArray("{} {}");
    }
    void parseRefusesBadInput()
    {
        // Both readers: the general one, and the course list's.
        QFETCH(QByteArray, bytes);
        QVERIFY(!jsonread::parse(bytes));
        QVERIFY(!jsonread::JsonViewDocument::parse(bytes));
    }

    // The counterpart of the refused endings: space, tab, carriage return and line feed are the
    // white space JSON allows, and both parsers must accept it before and after the document.
    void parseTakesWhiteSpaceAroundADocument()
    {
        QVERIFY(jsonread::parse(QByteArray(" \t\r\n{\"a\":[1]} \n")));
        QVERIFY(jsonread::JsonViewDocument::parse(QByteArray(" \t\r\n{\"a\":[1]} \n")));
    }

    void parseKeepsUnicodeText()
    {
        const auto ok = jsonread::parse(R"({"b":"\u00e9","c":"مرحبا"})");
        QVERIFY(ok);
        QCOMPARE(textForm((*ok)["b"]), QStringLiteral("é"));
        QCOMPARE(textForm((*ok)["c"]), QStringLiteral("مرحبا"));
    }
};

ORVANA_GUILESS_TEST(JsonReadTest)
#include "tst_json_read.moc"
