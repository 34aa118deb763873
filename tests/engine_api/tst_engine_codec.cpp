// The method-call codec shared by the host and the app: values survive the round trip, and
// anything that is not exactly one well-formed message within the limits is refused.

#include "engine_codec.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace engine;

// Qt Test keeps table cells as QVariant, so a type given to addColumn and read by QFETCH has to be
// declared as a metatype, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(engine::MethodCall)
Q_DECLARE_METATYPE(engine::Bytes)

namespace {

// Takes ints so that characters and values above 127 mix in one list without narrowing errors;
// each is cut to its low eight bits.
Bytes bytes(std::initializer_list<int> list)
{
    Bytes out;
    for (int b : list)
        out.push_back(std::uint8_t(b));
    return out;
}

// A method name "m" (length 1) followed by the given value bytes.
Bytes withMethod(const Bytes &value)
{
    // The name's length is four bytes, lowest first, and counts bytes. The argument's tag follows
    // the name with no separator.
    Bytes out = bytes({1, 0, 0, 0, 'm'});
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

// Writes the lowest byte first whatever the machine's own byte order: 1'000'000 (0x000F4240)
// becomes 40 42 0F 00.
void putU32(Bytes &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// A list of `count` elements, each the bytes of `element`.
Bytes listOf(std::uint32_t count, const Bytes &element)
{
    Bytes out{0x05};
    putU32(out, count);
    // The product is computed in size_t, not in 32 bits. Reserving once avoids repeated regrowth
    // for lists of millions of bytes.
    out.reserve(out.size() + std::size_t(count) * element.size());
    for (std::uint32_t i = 0; i < count; ++i)
        out.insert(out.end(), element.begin(), element.end());
    return out;
}

// A map of `count` distinct keys of eight characters, each holding null.
Bytes mapOfNulls(std::uint32_t count)
{
    Bytes out{0x06};
    putU32(out, count);
    // Eight hex digits and the terminator that snprintf writes; only the digits are copied into
    // the message. Keys count up from "00000000", so no two are equal and a map is never refused
    // for a duplicate key.
    char key[9];
    for (std::uint32_t i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "%08x", unsigned(i));
        putU32(out, 8);
        out.insert(out.end(), key, key + 8);
        out.push_back(0x00);
    }
    return out;
}

ChannelValue nested(int depth)
{
    // The text itself is not counted: nested(0) is the bare text and nested(2) is [["leaf"]].
    ChannelValue value = "leaf";
    for (int i = 0; i < depth; ++i)
        value = ChannelList{value};
    return value;
}

} // namespace

// The cases share no state and can run in any order. Qt Test calls a slot ending in _data first,
// then runs the slot of the same name once for each row it added.
class TestEngineCodec : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void everyCutIsRefused();
    void malformedBytesAreRefused_data();
    void malformedBytesAreRefused();
    void limits();
    void decodedFormStaysWithinItsBound_data();
    void decodedFormStaysWithinItsBound();
    void encodingRefusesWhatCannotBeDecoded();
    void emptySuccessReply();
    void textForms_data();
    void textForms();
    void mapLookup();
};

void TestEngineCodec::roundTrip_data()
{
    // The column's name and type must match the QFETCH in roundTrip().
    QTest::addColumn<MethodCall>("call");
    QTest::newRow("nothing") << MethodCall{"showAbout", {}};
    QTest::newRow("booleans") << MethodCall{"m", ChannelList{true, false}};
    QTest::newRow("numbers") << MethodCall{"m", ChannelList{0, -1.5, 1e300, 42, 0.1}};
    // Lengths count bytes, not characters: the emoji alone takes four bytes in UTF-8.
    QTest::newRow("texts, empty and non-ASCII") << MethodCall{"m", ChannelList{"", "ملف", "a\U0001F600b"}};
    QTest::newRow("language map") << MethodCall{"setLanguage", ChannelMap{{"code", "ar"}}};
    QTest::newRow("map keeps its order") << MethodCall{
        "m", ChannelMap{{"z", 1}, {"a", nullptr}, {"m", ChannelMap{{"inner", ChannelList{}}}}}};
    QTest::newRow("paths") << MethodCall{"onFilesDropped", ChannelList{"/home/u/a b.mp4", "C:\\x\\ملف"}};
    // The last depth that passes; one list more is refused by the encoder and by the decoder, each
    // in its own test below.
    QTest::newRow("deepest allowed") << MethodCall{"m", nested(maxNestingDepth)};
    QTest::newRow("empty method name") << MethodCall{"", "x"};
}

void TestEngineCodec::roundTrip()
{
    QFETCH(MethodCall, call);
    const std::optional<Bytes> encoded = encodeMethodCall(call);
    // QVERIFY returns from the test on failure, so the dereference below is reached only with a
    // value.
    QVERIFY(encoded);
    const std::optional<MethodCall> decoded = decodeMethodCall(*encoded);
    QVERIFY(decoded);
    QVERIFY(*decoded == call);
}

void TestEngineCodec::everyCutIsRefused()
{
    // Mixes a list, texts, a map, a number, a boolean and a null, so that the cuts fall inside
    // tags, counts, lengths and contents alike.
    const MethodCall call{"onFilesDropped", ChannelList{"/a", ChannelMap{{"k", 2.5}}, true, nullptr}};
    const Bytes full = *encodeMethodCall(call);
    for (std::size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + std::ptrdiff_t(length));
        QVERIFY2(!decodeMethodCall(cut), qPrintable(QStringLiteral("prefix of %1 bytes").arg(length)));
    }
    // The uncut message decodes, which shows that the refusals above come from the cut and not
    // from the message.
    QVERIFY(decodeMethodCall(full));
}

void TestEngineCodec::malformedBytesAreRefused_data()
{
    QTest::addColumn<Bytes>("input");
    QTest::newRow("nothing at all") << Bytes{};
    // The first 0x00 is already a complete null argument; the second belongs to nothing.
    QTest::newRow("bytes left over") << withMethod(bytes({0x00, 0x00}));
    QTest::newRow("unknown tag") << withMethod(bytes({0x07}));
    QTest::newRow("method name not UTF-8") << bytes({1, 0, 0, 0, 0xFF, 0x00});
    // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte (0x80 to 0xBF).
    QTest::newRow("text not UTF-8") << withMethod(bytes({0x04, 2, 0, 0, 0, 0xC3, 0x28}));
    // C0 AF spells "/" (0x2F) in two bytes, while UTF-8 allows only the shortest form.
    QTest::newRow("overlong UTF-8") << withMethod(bytes({0x04, 2, 0, 0, 0, 0xC0, 0xAF}));
    // ED A0 80 would be U+D800, half of a UTF-16 pair and not a character.
    QTest::newRow("UTF-8 surrogate") << withMethod(bytes({0x04, 3, 0, 0, 0, 0xED, 0xA0, 0x80}));
    QTest::newRow("text longer than the message") << withMethod(bytes({0x04, 9, 0, 0, 0, 'a'}));
    // Adding this length to a position in 32 bits would wrap round to a small number and seem to
    // fit.
    QTest::newRow("text length near 4 GiB") << withMethod(bytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}));
    // The count is 2,147,483,647 with one byte behind it; room reserved on the count's word alone
    // would run to gigabytes.
    QTest::newRow("list count beyond the bytes") << withMethod(bytes({0x05, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}));
    QTest::newRow("map count beyond the bytes") << withMethod(bytes({0x06, 0xFF, 0xFF, 0xFF, 0x7F}));
    QTest::newRow("duplicate map key") << withMethod(
        bytes({0x06, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 0x00, 1, 0, 0, 0, 'k', 0x01}));
    QTest::newRow("map key not UTF-8") << withMethod(bytes({0x06, 1, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0x00}));
    // The eight bytes are a double, lowest byte first: 0x7FF8000000000000 here and
    // 0x7FF0000000000000 in the next row.
    QTest::newRow("NaN") << withMethod(bytes({0x03, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}));
    QTest::newRow("infinity") << withMethod(bytes({0x03, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}));

    Bytes deep = withMethod({});
    // The <= makes maxNestingDepth + 1 lists of one element each, around a single null. They are
    // written by hand because the encoder refuses this depth.
    for (int i = 0; i <= maxNestingDepth; ++i)
        deep.insert(deep.end(), {0x05, 1, 0, 0, 0});
    deep.push_back(0x00);
    QTest::newRow("nested too deep") << deep;
}

void TestEngineCodec::malformedBytesAreRefused()
{
    QFETCH(Bytes, input);
    QVERIFY(!decodeMethodCall(input));
}

void TestEngineCodec::limits()
{
    // A message of exactly the limit passes; one byte more is refused on both sides.
    const std::size_t overhead = (4 + 1) /* method "m" */ + (1 + 4) /* text tag and length */;
    // The overhead is 10 bytes, so the text has maxMessageBytes - 10 characters and the message
    // lands exactly on the limit.
    std::string text(maxMessageBytes - overhead, 'x');
    const std::optional<Bytes> largest = encodeMethodCall({"m", text});
    QVERIFY(largest);
    QCOMPARE(largest->size(), maxMessageBytes);
    QVERIFY(decodeMethodCall(*largest));

    text.push_back('x');
    QVERIFY(!encodeMethodCall({"m", text}));
    Bytes oversized = *largest;
    oversized.resize(maxMessageBytes + 1, 0);
    QVERIFY(!decodeMethodCall(oversized));
}

void TestEngineCodec::decodedFormStaysWithinItsBound_data()
{
    QTest::addColumn<Bytes>("input");
    // The nulls row has 10 bytes of headers and maxMessageBytes - 20 nulls, which stays 10 bytes
    // under the message limit. Its refusal therefore comes from the bound on the decoded form.
    QTest::addColumn<bool>("accepted");
    // Six bytes: tag, four of length, one letter. 100,000 of them make a message of 600,010 bytes.
    const Bytes path = [] {
        Bytes text{0x04};
        putU32(text, 1);
        text.push_back('a');
        return text;
    }();
    // Each null is one byte here and a whole value in memory.
    QTest::newRow("16 MiB of nulls") << withMethod(listOf(maxMessageBytes - 20, bytes({0x00}))) << false;
    QTest::newRow("a map of 1.5 M keys") << withMethod(mapOfNulls(1'500'000)) << false;
    // Each element is also six bytes, but becomes a list of its own holding a value: two million
    // values from 6,000,010 bytes.
    QTest::newRow("a list of lists of one null") << withMethod(listOf(1'000'000, bytes({0x05, 1, 0, 0, 0, 0}))) << false;
    // Messages as the host sends them stay well inside.
    QTest::newRow("100,000 dropped paths of one letter") << withMethod(listOf(100'000, path)) << true;
    QTest::newRow("a few nulls") << withMethod(listOf(1000, bytes({0x00}))) << true;
    QTest::newRow("a map of 200 keys") << withMethod(mapOfNulls(200)) << true;
}

void TestEngineCodec::decodedFormStaysWithinItsBound()
{
    QFETCH(Bytes, input);
    QFETCH(bool, accepted);
    QCOMPARE(decodeMethodCall(input).has_value(), accepted);
}

void TestEngineCodec::encodingRefusesWhatCannotBeDecoded()
{
    // The encoder keeps the decoder's rules, so a bad value fails at the sender. 0xFF occurs
    // nowhere in UTF-8, and the lone 0xC3 below lacks its second byte.
    QVERIFY(!encodeMethodCall({"m", std::string("\xFF")}));
    QVERIFY(!encodeMethodCall({std::string("\xC3"), {}}));
    // ChannelMap itself accepts the repeated key; the encoder is what refuses it.
    QVERIFY(!encodeMethodCall({"m", ChannelMap{{"k", 1}, {"k", 2}}}));
    QVERIFY(!encodeMethodCall({"m", std::numeric_limits<double>::quiet_NaN()}));
    QVERIFY(!encodeMethodCall({"m", nested(maxNestingDepth + 1)}));
}

void TestEngineCodec::emptySuccessReply()
{
    QVERIFY(isEmptySuccess(encodeEmptySuccess()));
    QVERIFY(!isEmptySuccess(bytes({0x00})));
    QVERIFY(!isEmptySuccess(bytes({0x01, 0x00})));
}

void TestEngineCodec::textForms_data()
{
    QTest::addColumn<MethodCall>("holder"); // the value rides as the argument
    QTest::addColumn<QString>("text");
    // Text comes out as it is, with its spaces and without quotes, also inside lists and maps.
    QTest::newRow("text") << MethodCall{"", " ar "} << " ar ";
    QTest::newRow("null") << MethodCall{"", nullptr} << "null";
    QTest::newRow("true") << MethodCall{"", true} << "true";
    QTest::newRow("whole number") << MethodCall{"", 5} << "5";
    QTest::newRow("fraction") << MethodCall{"", 0.25} << "0.25";
    // The sign of zero is dropped, so -0.0 and 0 read the same.
    QTest::newRow("negative zero") << MethodCall{"", -0.0} << "0";
    QTest::newRow("list") << MethodCall{"", ChannelList{"a", 1}} << "[a, 1]";
    QTest::newRow("map") << MethodCall{"", ChannelMap{{"code", "en"}}} << "{code: en}";
}

void TestEngineCodec::textForms()
{
    QFETCH(MethodCall, holder);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(textForm(holder.argument)), text);
}

void TestEngineCodec::mapLookup()
{
    const ChannelValue map = ChannelMap{{"code", nullptr}, {"language", "ar"}};
    // A key that holds null still gives a pointer, to a null value; a missing key gives a null
    // pointer. Callers can tell the two apart.
    QVERIFY(map.find("code") && map.find("code")->isNull());
    QCOMPARE(*map.find("language")->textValue(), std::string("ar"));
    QVERIFY(!map.find("other"));
    // Looking up a key in a value that is not a map finds nothing, so no check of the kind is
    // needed first.
    QVERIFY(!ChannelValue("text").find("code"));
}

ORVANA_GUILESS_TEST(TestEngineCodec)
#include "tst_engine_codec.moc"
