// Fuzzes the JSON reader and every record's fromJson on any bytes:
//  - jsonread::parse never throws, and what it accepts is written by dump and read back the same;
//  - numbers written as text (realText, decimal digits) read back to the same value;
//  - the lenient readers accept every value; the strict ones refuse only with JsonTypeError;
//  - lenient records never fail on any value, strict ones only with JsonTypeError (any other
//    exception escapes and counts as a finding), and the records that write JSON can do so.

#include "data/models/chat_conversation_model.h"
#include "data/models/chat_message_model.h"
#include "data/models/course_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/inbox_course_model.h"
#include "data/models/json_read.h"
#include "data/models/lecture_note_model.h"
#include "data/models/lesson_model.h"
#include "data/models/project_asset_model.h"
#include "data/models/qa_model.h"
#include "data/models/user_model.h"
#include "data/models/verified_certificate_model.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <typename Read>
void strict(Read read)
{
    try {
        read();
    } catch (const jsonread::JsonTypeError &) {
    }
}

void readValue(const Json &value)
{
    jsonread::textForm(value);
    jsonread::parseBool(&value, false);
    jsonread::parseDouble(&value);
    jsonread::parseNullableDouble(&value);
    jsonread::parseInt(&value, 0);
    jsonread::parseLessonInt(&value, 0);
    jsonread::parseNullableInt(&value);
    if (value.is_number_float()) {
        // The shortest form reads back to the same value.
        const double real = value.get<double>();
        const auto again = jsonread::parseRealText(jsonread::realText(real));
        check(!std::isfinite(real) || (again && *again == real));
    }
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const qint64 whole = value.get<qint64>();
        check(jsonread::parseIntegerText(QString::number(whole)) == whole);
    }
    if (value.is_string()) {
        const QString text = jsonread::qs(value.get_ref<const std::string &>());
        jsonread::parseIntegerText(text);
        jsonread::parseRealText(text);
    }
}

void readRecords(const Json &value)
{
    jsonread::dump(CourseModel::fromJson(value).toJson());
    jsonread::dump(LessonModel::fromJson(value).toJson());
    jsonread::dump(LessonModel::fromJsonInSection(value, QStringLiteral("Section")).toJson());
    LectureNoteModel::fromJson(value);
    QaDiscussionModel::fromJson(value);
    ChatMessageModel::fromJson(value);
    ChatConversationModel::fromJson(value);
    InboxCourseModel::listFromStatistics(value);
    strict([&value] { ExamQuestionModel::fromJson(value); });
    strict([&value] { ExamModel::fromJson(value); });
    strict([&value] { VerifiedCertificateModel::fromJson(value); });
    strict([&value] { jsonread::dump(ProjectAssetModel::fromJson(value, QStringLiteral("7")).toJson()); });
    strict([&value] { jsonread::dump(UserModel::fromJson(value).toJson()); });
    if (value.is_object()) {
        for (const char *key : {"id", "title", "price", "is_verified", "points", "questions"}) {
            strict([&value, key] { jsonread::strictText(value, key); });
            strict([&value, key] { jsonread::strictBool(value, key); });
            strict([&value, key] { jsonread::strictNumber(value, key); });
            strict([&value, key] { jsonread::strictInt(value, key); });
            strict([&value, key] { jsonread::strictTruncatedInt(value, key); });
        }
        jsonread::pickText(value, {"title", "name", "id"});
        jsonread::pickNullableText(value, {"title", "name", "id"});
    }
}

// Every value of the document (a bounded number of them) through the readers; every object and
// list through the records.
void walk(const Json &value, int &budget)
{
    if (--budget < 0)
        return;
    readValue(value);
    if (value.is_object() || value.is_array()) {
        readRecords(value);
        for (const Json &inner : value)
            walk(inner, budget);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Json> document = jsonread::parse(bytes);
    if (!document)
        return 0;
    const std::optional<Json> again = jsonread::parse(jsonread::dump(*document));
    check(again.has_value() && *again == *document);
    int budget = 200;
    walk(*document, budget);
    return 0;
}
