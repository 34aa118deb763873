// The creator studio: statistics, analytics, the course editor's load, the check, publication,
// update and resubmission of a course, media uploads (direct and chunked, kept in the data
// folder), payout requests and the instructor's direct conversations.

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include "http_engine/decimal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

constexpr int maxModules = 100;
constexpr int maxLessonsPerModule = 200;
constexpr int maxQuestions = 200;
constexpr int maxResources = 100;
constexpr qint64 maxChunks = 200; // 200 chunks of 10 MiB: a 2 GiB file at most
// This is 12582912 bytes, so a chunk of 10 MiB (10485760 bytes) passes with room to spare.
constexpr qint64 maxChunkBytes = 12 * 1024 * 1024;

double instructorShare(DemoStore &store)
{
    bool ok = false;
    const double share = store.setting("instructor_revenue_share_percent", u"80"_s).toDouble(&ok);
    // The share is a percentage, 80 meaning 80 of 100. A setting that is no number gives the
    // default.
    return ok ? share : 80.0;
}

// The pointers lead into the "courses" table, so they must not be kept across an insert into it.
QList<Json *> studioCourses(Call &call)
{
    QList<Json *> courses;
    // An administrator gets the courses of all instructors, so the figures built on this list then
    // cover the whole academy.
    const bool everything = isAdminUser(*call.user);
    for (Json &course : call.store.table("courses")) {
        if (everything || course.value("instructor_id", Json()) == Json(call.userId()))
            courses.append(&course);
    }
    return courses;
}

double grossSales(DemoStore &store, qint64 courseId)
{
    double total = 0;
    for (const Json &order : store.table("orders")) {
        // The default stands in for a missing amount only. A stored null is returned as null, and
        // get<double>() would throw on it, so "amount_paid" has to be a number when present.
        if (order.value("course_id", Json()) == Json(courseId))
            total += order.value("amount_paid", Json(0.0)).get<double>();
    }
    // Rounded once, after the sum, so rounding errors do not add up from order to order.
    return cents(total);
}

int enrolledCount(DemoStore &store, qint64 courseId)
{
    int count = 0;
    for (const Json &row : store.table("enrolments"))
        count += row.value("course_id", Json()) == Json(courseId) ? 1 : 0;
    return count;
}

// What the course's media take on disk: its promotional video, its lesson videos and its
// uploaded resource files (the studio's "converted size").
qint64 storedMediaBytes(DemoStore &store, const Json &course)
{
    qint64 total = 0;
    // QFileInfo::size() is 0 for a file that does not exist, so missing media add nothing. A file
    // that several lessons use is counted for each of them.
    if (!textOf(course.value("promo", Json(""))).isEmpty())
        total += QFileInfo(promoVideoPath(store, course)).size();
    for (const Json &section : course.value("sections", Json::array())) {
        for (const Json &lesson : section.value("lessons", Json::array()))
            total += QFileInfo(lessonVideoPath(store, lesson)).size();
    }
    for (const Json &resource : course.value("resources", Json::array())) {
        const QString stored = textOf(resource.value("stored_file", Json("")));
        if (!stored.isEmpty())
            total += QFileInfo(storedUploadPath(store, stored)).size();
    }
    return total;
}

// The payout requests of the user that wait for the accountant (pending or approved, not yet paid).
double openPayoutAmount(DemoStore &store, qint64 userId)
{
    double open = 0;
    for (const Json &payout : store.table("payouts")) {
        // Requests in another state no longer hold back any of the balance.
        const Json status = payout.value("status", Json());
        if (payout.value("user_id", Json()) == Json(userId) && (status == "pending" || status == "approved"))
            open += payout.value("amount", Json(0.0)).get<double>();
    }
    return open;
}

double walletBalanceOf(const Json &user)
{
    return user.value("wallet_balance", Json(0.0)).get<double>();
}

double completionRate(DemoStore &store, const Json &course)
{
    int students = 0;
    int percent = 0;
    for (const Json &row : store.table("enrolments")) {
        if (row.value("course_id", Json()) == Json(idOf(course))) {
            ++students;
            percent += progressPercent(store, row.value("user_id", Json(0)).get<qint64>(), course);
        }
    }
    // The mean of the students' whole percentages: 50 and 75 give 62.5. A course without students
    // gives 0 instead of a division by zero.
    return students ? double(percent) / students : 0.0;
}

// A name safe as the last part of a stored file name.
QString safeFileName(const QString &name)
{
    QString safe;
    // Backslashes become slashes first, so that fileName() also cuts off a Windows path.
    // "C:\docs\my plan.pdf" gives "my plan.pdf", and the filter then drops the blank:
    // "myplan.pdf". Non-ASCII letters are dropped too.
    for (const QChar c : QFileInfo(QString(name).replace(u'\\', u'/')).fileName()) {
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' || c == u'_')
            safe.append(c);
    }
    // Leading dots go, so "." and ".." end up empty and get the fallback name.
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    // Keeps the last 100 characters and not the first, so the file extension survives.
    return safe.isEmpty() ? u"upload.bin"_s : safe.right(100);
}

Json uploadAnswer(const QString &storedName, qint64 size, const QString &originalName)
{
    Json body = success();
    body["message"] = "Upload stored.";
    // uploadNameIn reads both this form and the "storage_path" form back, which is how a later
    // course body refers to the upload. A change to either prefix has to be made there too.
    body["url"] = utf8(u"/storage/uploads/"_s + storedName);
    body["storage_path"] = utf8(u"uploads/"_s + storedName);
    body["file_name"] = utf8(originalName);
    body["size_bytes"] = size;
    body["size_formatted"] = utf8(formatBytes(size));
    return body;
}

const httpengine::MultipartPart *part(const httpengine::Request &request, const QByteArray &name)
{
    // The first of several parts with the same name wins. The pointer leads into the request and
    // is valid no longer than it.
    for (const auto &candidate : request.parts) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

QString field(const httpengine::Request &request, const QByteArray &name)
{
    const auto *found = part(request, name);
    // A missing part and an empty one both give an empty text; callers that must tell them apart
    // use part().
    return found ? QString::fromUtf8(found->body).trimmed() : QString();
}

bool isUploadId(const QString &id)
{
    // The id becomes part of a folder name in chunkFolder, so the pattern has no dot and no slash.
    static const QRegularExpression pattern(u"^[A-Za-z0-9_-]{1,80}$"_s);
    return pattern.match(id).hasMatch();
}

// A whole number of decimal digits, or none.
std::optional<qint64> wholeNumber(const QString &text)
{
    // Zero is accepted here, unlike in positiveId, because the first chunk has index 0.
    const httpengine::Decimal decimal = httpengine::parseDecimal(text.toLatin1());
    if (decimal.status != httpengine::Decimal::Status::Ok)
        return std::nullopt;
    return decimal.value;
}

// Each caller's chunks live in a folder of their own.
QString chunkFolder(const Call &call, const QString &uploadId)
{
    // The user id has no underscore, so the first one ends it and two users cannot share a folder:
    // user 1 with "2_x" gets "1_2_x", user 12 with "x" gets "12_x".
    return QDir(call.store.chunksDir()).filePath(u"%1_%2"_s.arg(call.userId()).arg(uploadId));
}

// The stored upload that an address names ("/storage/uploads/<name>", with or without a host).
QString uploadNameIn(const QString &address)
{
    const qsizetype at = address.indexOf(u"/storage/uploads/"_s);
    // 17 and 8 are the lengths of the two prefixes. "/storage/uploads/ab_x.mp4?v=1" leaves
    // "ab_x.mp4?v=1", and the next step cuts the query off. Another address leaves nothing.
    const QString rest =
        at >= 0 ? address.mid(at + 17) : (address.startsWith(u"uploads/"_s) ? address.mid(8) : QString());
    const QString name = rest.section(u'?', 0, 0);
    // A name that still holds a slash differs from its own fileName(), so "uploads/sub/x.mp4"
    // names no upload.
    return !name.isEmpty() && name == QFileInfo(name).fileName() ? name : QString();
}

qint64 largestLessonOrSectionId(DemoStore &store, bool lessons)
{
    // Searches the whole academy, since lesson ids and section ids are each numbered across
    // courses and not within one.
    qint64 largest = 0;
    for (const Json &course : store.table("courses")) {
        for (const Json &section : course.value("sections", Json::array())) {
            if (!lessons)
                largest = std::max(largest, idOf(section));
            for (const Json &lesson : section.value("lessons", Json::array())) {
                if (lessons)
                    largest = std::max(largest, idOf(lesson));
            }
        }
    }
    return largest;
}

// `nested` names a list inside the object under `list`; with nullptr, `list` is itself the list,
// as for "resources".
qint64 largestNestedId(DemoStore &store, const char *list, const char *nested)
{
    qint64 largest = 0;
    for (const Json &course : store.table("courses")) {
        const Json &holder = course.value(list, Json());
        const Json &items = nested ? holder.value(nested, Json::array()) : holder;
        if (!items.is_array())
            continue;
        for (const Json &item : items)
            largest = std::max(largest, idOf(item));
    }
    return largest;
}

// The category that the body names: "category_id" (an id or a name) or "custom_category".
qint64 categoryFrom(DemoStore &store, const Json &body)
{
    // A custom name wins over "category_id", which is then not looked at.
    QString name = optionalText(body, "custom_category", 100);
    const Json categoryValue = body.value("category_id", Json());
    if (name.isEmpty()) {
        // The number 5 and the text "5" are ids; "Physics" is a name and falls through to the
        // search below. An integer 0 also enters here and is refused by the lower bound of 1.
        if (categoryValue.is_number_integer() || (categoryValue.is_string() && positiveId(textOf(categoryValue)))) {
            const qint64 id = requiredInteger(body, "category_id", 1, std::numeric_limits<qint32>::max());
            if (!store.find("categories", id))
                refuseField("category_id", u"The selected category does not exist."_s);
            return id;
        }
        name = optionalText(body, "category_id", 100);
    }
    if (name.isEmpty())
        name = u"General & Other"_s;
    for (const Json &category : store.table("categories")) {
        // Compared without regard to case, so "physics" reuses "Physics" instead of adding a
        // second category.
        if (textOf(category.value("name", Json())).compare(name, Qt::CaseInsensitive) == 0)
            return idOf(category);
    }
    Json category = Json::object();
    category["id"] = store.nextId("categories");
    category["name"] = utf8(name);
    category["name_ar"] = utf8(name);
    // Read before the move below, after which `category` no longer holds its fields.
    const qint64 id = idOf(category);
    store.table("categories").push_back(std::move(category));
    return id;
}

QString oneOf(const Json &body, const char *key, const QStringList &allowed, const QString &fallback)
{
    // Lower-cased before the comparison, so "Beginner" is accepted and stored as "beginner". The
    // entries of `allowed` must therefore be in lower case.
    const QString value = optionalText(body, key, 40).toLower();
    if (value.isEmpty())
        return fallback;
    if (!allowed.contains(value))
        refuseField(key, u"The %1 must be one of: %2."_s.arg(QString::fromLatin1(key), allowed.join(u", "_s)));
    return value;
}

// The course fields that the check, the publication and the update share.
struct CourseBasics {
    QString title;
    double price = 0;
    QString level;
    QString description;
    QString programType;
    // When set, the course needs an exam of the minimum size.
    bool hasCertificate = false;
};

CourseBasics basicsFrom(const Json &body)
{
    CourseBasics basics;
    // The fields are read in turn and the first bad one throws, so a refusal names one field even
    // when several are wrong.
    basics.title = requiredText(body, "title", 200);
    basics.price = requiredNumber(body, "price", 0, 100000);
    basics.level =
        oneOf(body, "level", {u"beginner"_s, u"intermediate"_s, u"advanced"_s, u"all_levels"_s}, u"intermediate"_s);
    basics.description = optionalText(body, "description", 20000);
    basics.programType = oneOf(body, "program_type", {u"masterclass"_s, u"course"_s, u"bootcamp"_s}, u"course"_s);
    basics.hasCertificate = optionalBool(body, "has_certificate", false);
    return basics;
}

void requireExamSize(DemoStore &store, qint64 questions)
{
    // A setting that is no number converts to 0 and is raised to 1, so a certified course cannot
    // go without questions. With the default of 20, an exam of 19 is refused.
    const int minimum = std::max(1, store.setting("min_exam_questions", u"20"_s).toInt());
    if (questions < minimum) {
        refuseField("exam",
            u"Certified courses need at least %1 exam questions (this one has %2)."_s.arg(minimum).arg(questions));
    }
}

// The sections of a course from a "curriculum" list; lessons keep the ids of the course's own
// lessons, so that progress survives an edit.
Json sectionsFrom(DemoStore &store, const Json &curriculum, const Json *existing)
{
    if (!curriculum.is_array() || curriculum.empty())
        refuseField("curriculum", u"Add at least one module with one lesson."_s);
    if (curriculum.size() > maxModules)
        refuseField("curriculum", u"A course holds at most %1 modules."_s.arg(maxModules));
    // An id that belongs to another course, or any id on a new course, is not accepted; the lesson
    // then gets a fresh one. Otherwise two courses could share a lesson id and with it the
    // progress recorded under that id.
    const auto ownsLesson = [existing](qint64 id) {
        if (!existing || id < 1)
            return false;
        for (const Json &section : existing->value("sections", Json::array())) {
            for (const Json &lesson : section.value("lessons", Json::array())) {
                if (idOf(lesson) == id)
                    return true;
            }
        }
        return false;
    };
    // Sections get new ids on each edit, while lessons can keep theirs. Both counters are read
    // once and advanced locally, because the new sections enter the store only after this function
    // has returned.
    qint64 nextSection = largestLessonOrSectionId(store, false) + 1;
    qint64 nextLesson = largestLessonOrSectionId(store, true) + 1;
    Json sections = Json::array();
    for (const Json &module : curriculum) {
        if (!module.is_object())
            refuseField("curriculum", u"Each module must be an object."_s);
        // The list is checked before anything is built from it; an empty module is refused just
        // like one with more than 200 lessons.
        const Json &lessons = module.value("lessons", Json::array());
        if (!lessons.is_array() || lessons.empty() || lessons.size() > maxLessonsPerModule)
            refuseField("curriculum", u"Each module holds 1 to %1 lessons."_s.arg(maxLessonsPerModule));
        Json section = Json::object();
        section["id"] = nextSection++;
        section["title"] = utf8(requiredText(module, "title", 200));
        section["title_ar"] = section["title"];
        Json lessonList = Json::array();
        for (const Json &item : lessons) {
            if (!item.is_object())
                refuseField("curriculum", u"Each lesson must be an object."_s);
            // Zero is allowed and belongs to no lesson, so an editor can send it for a new one.
            const auto givenId = optionalInteger(item, "id", 0, std::numeric_limits<qint32>::max());
            Json lesson = Json::object();
            lesson["id"] = givenId && ownsLesson(*givenId) ? *givenId : nextLesson++;
            lesson["title"] = utf8(requiredText(item, "title", 200));
            lesson["title_ar"] = lesson["title"];
            // Seconds win when both durations are sent. The two limits agree: 864000 seconds and
            // 14400 minutes are both ten days.
            auto seconds = optionalInteger(item, "duration_seconds", 0, 24 * 3600 * 10);
            if (!seconds) {
                // Tests whether minutes were sent, not whether they differ from zero. 90 minutes
                // become 5400 seconds; with neither field the duration is 0.
                if (const auto minutes = optionalInteger(item, "duration_minutes", 0, 24 * 60 * 10))
                    seconds = *minutes * 60;
            }
            lesson["duration_seconds"] = seconds.value_or(0);
            lesson["is_preview"] = optionalBool(item, "is_preview", false);
            const QString video = optionalText(item, "video_url", 2000);
            // An address that names no stored upload is not refused; the lesson is then saved
            // without "stored_file" and "video_file".
            const QString stored = uploadNameIn(video);
            lesson["media"] = "lesson.mp4";
            if (!stored.isEmpty()) {
                lesson["stored_file"] = utf8(stored);
                lesson["video_file"] = utf8(u"/storage/uploads/"_s + stored);
            }
            lessonList.push_back(std::move(lesson));
        }
        section["lessons"] = std::move(lessonList);
        sections.push_back(std::move(section));
    }
    return sections;
}

Json resourcesFrom(DemoStore &store, const Json &list)
{
    Json resources = Json::array();
    // A body without resources gives an empty list. Whether that replaces the course's present
    // list is decided in applyCourseBody.
    if (list.is_null())
        return resources;
    if (!list.is_array() || list.size() > maxResources)
        refuseField("resources", u"Resources must be a list of at most %1 files."_s.arg(maxResources));
    // Resources get new ids on each save, even when they are sent back unchanged.
    qint64 next = largestNestedId(store, "resources", nullptr) + 1;
    for (const Json &item : list) {
        if (!item.is_object())
            refuseField("resources", u"Each resource must be an object."_s);
        Json resource = Json::object();
        resource["id"] = next++;
        resource["title"] = utf8(requiredText(item, "title", 200));
        resource["title_ar"] = resource["title"];
        resource["description"] = "";
        resource["file_name"] = utf8(safeFileName(optionalText(item, "file_name", 200)));
        resource["file_type"] = utf8(optionalText(item, "file_type", 60));
        // Kept as display text, not as a byte count: the number 2048 and the text "2 KB" are both
        // accepted and cut at 40 characters.
        resource["file_size"] = utf8(textOf(item.value("file_size", Json(""))).left(40));
        resource["is_free_sample"] = optionalBool(item, "is_free_sample", false);
        // A resource has either a stored file or a short text as its content.
        const QString stored = uploadNameIn(optionalText(item, "file_url", 2000));
        if (!stored.isEmpty())
            resource["stored_file"] = utf8(stored);
        else
            resource["content"] = "This resource was added in the creator studio without an uploaded file.\n";
        resources.push_back(std::move(resource));
    }
    return resources;
}

Json examFrom(DemoStore &store, const Json &exam)
{
    if (!exam.is_object())
        refuseField("exam", u"The exam must be an object."_s);
    const Json &questions = exam.value("questions", Json::array());
    if (!questions.is_array() || questions.size() > maxQuestions)
        refuseField("exam", u"The exam holds at most %1 questions."_s.arg(maxQuestions));
    // The size is checked before the questions are read, so a short exam is refused for its length
    // even if a question is also malformed.
    requireExamSize(store, qint64(questions.size()));
    qint64 next = largestNestedId(store, "exam", "questions") + 1;
    Json stored = Json::object();
    stored["title"] = utf8(optionalText(exam, "title", 200));
    stored["title_ar"] = "";
    // Absent settings mean 30 minutes and a pass mark of 80 percent. A value that is sent but out
    // of range is refused and not replaced by the default.
    stored["time_limit_minutes"] = optionalInteger(exam, "time_limit_minutes", 1, 600).value_or(30);
    stored["passing_percentage"] = optionalInteger(exam, "passing_percentage", 1, 100).value_or(80);
    Json list = Json::array();
    for (const Json &item : questions) {
        if (!item.is_object())
            refuseField("exam", u"Each exam question must be an object."_s);
        const Json &options = item.value("options", Json::array());
        if (!options.is_array() || options.size() < 2 || options.size() > 10)
            refuseField("exam", u"Each question has 2 to 10 options."_s);
        Json optionTexts = Json::array();
        for (const Json &option : options) {
            // Numbers are refused too, so 4 has to be sent as "4". The text is stored as sent,
            // without trimming.
            if (!option.is_string())
                refuseField("exam", u"Each option must be a text."_s);
            optionTexts.push_back(option);
        }
        Json question = Json::object();
        question["id"] = next++;
        question["question_text"] = utf8(requiredText(item, "question_text", 1000));
        question["options"] = std::move(optionTexts);
        // Counted from 0 and bound to this question's own options: with 4 options, 0 to 3 are
        // allowed.
        question["correct_option_index"] = requiredInteger(item, "correct_option_index", 0, qint64(options.size()) - 1);
        question["points"] = optionalInteger(item, "points", 1, 1000).value_or(10);
        list.push_back(std::move(question));
    }
    stored["questions"] = std::move(list);
    return stored;
}

// Writes the body's course fields into `course` (a new or an existing course).
void applyCourseBody(DemoStore &store, const Json &body, Json &course, bool creating)
{
    // Everything that can refuse the body is read first, and `course` is written only afterwards,
    // so a refusal leaves its fields as they were. A new field that can be refused belongs in this
    // first half. basicsFrom comes first because it turns away a body that is no object, on which
    // the value() calls below would throw.
    const CourseBasics basics = basicsFrom(body);
    const qint64 categoryId = categoryFrom(store, body);
    // On an edit, the course's present lessons are needed to decide which ids stay, so this has to
    // run before "sections" is overwritten.
    Json sections = sectionsFrom(store, body.value("curriculum", Json()), creating ? nullptr : &course);
    Json resources = resourcesFrom(store, body.value("resources", Json()));
    Json exam;
    // An exam sent for a course without a certificate is not read, and the one already stored is
    // erased further down.
    if (basics.hasCertificate) {
        if (!body.contains("exam") || body["exam"].is_null())
            refuseField("exam", u"A certified course needs its exam."_s);
        exam = examFrom(store, body["exam"]);
    }
    const QString thumbnail = optionalText(body, "thumbnail", 2000);
    const QString promo = optionalText(body, "preview_video", 2000);

    course["title"] = utf8(basics.title);
    // An edit keeps an existing Arabic title even when the main title changes; the main title
    // fills in only where none is stored.
    if (creating || textOf(course.value("title_ar", Json(""))).isEmpty())
        course["title_ar"] = utf8(basics.title);
    course["category_id"] = categoryId;
    course["description"] = utf8(basics.description);
    if (creating)
        course["description_ar"] = utf8(basics.description);
    course["level"] = utf8(basics.level);
    course["program_type"] = utf8(basics.programType);
    course["price"] = cents(basics.price);
    course["has_certificate"] = basics.hasCertificate;
    // An edit without a thumbnail keeps the old picture; a new course gets the standard one.
    if (!thumbnail.isEmpty())
        course["thumbnail"] = utf8(thumbnail);
    else if (creating)
        course["thumbnail"] = "/storage/thumbs/studio.png";
    // Unlike the thumbnail, an empty promo video on an edit removes the stored one, so the editor
    // has to send the present address back to keep it. A new course without a promo gets neither
    // key.
    if (!promo.isEmpty() || !creating) {
        const QString stored = uploadNameIn(promo);
        course["promo"] = promo.isEmpty() ? Json() : Json("promo.mp4");
        course["promo_stored_file"] = stored.isEmpty() ? Json() : Json(utf8(stored));
    }
    course["sections"] = std::move(sections);
    // An edit that does not mention "resources" keeps the old list; one that sends null or an
    // empty list clears it.
    if (creating || body.contains("resources"))
        course["resources"] = std::move(resources);
    if (basics.hasCertificate)
        course["exam"] = std::move(exam);
    else
        course.erase("exam");
    // Taken from the new sections, so it has to follow their assignment. Adding 59 rounds up to
    // whole minutes: 61 seconds give 120 / 60 = 2, and 0 gives 59 / 60 = 0.
    course["duration_minutes"] = [&course] {
        qint64 seconds = 0;
        for (const Json &section : course["sections"]) {
            for (const Json &lesson : section["lessons"])
                seconds += lesson.value("duration_seconds", qint64(0));
        }
        return (seconds + 59) / 60;
    }();
}

// Returns the stored course itself, not a copy, so a caller's change takes effect at once. The
// studio's single-course handlers go through here to get the ownership test.
Json &managedCourse(Call &call)
{
    Json &course = call.row("courses", "id", u"Course"_s);
    if (!managesCourse(call.user, course))
        refuse(403, u"Only the course's instructor or an administrator edits it."_s);
    return course;
}

Json editorDetail(DemoStore &store, const Json &course)
{
    const Json *category = store.find("categories", course.value("category_id", Json()));
    Json data = Json::object();
    data["id"] = idOf(course);
    data["title"] = course.value("title", Json(""));
    data["price"] = course.value("price", Json(0.0));
    data["description"] = course.value("description", Json(""));
    data["thumbnail"] = course.value("thumbnail", Json(""));
    const QString storedPromo = textOf(course.value("promo_stored_file", Json("")));
    const QString promoPath = promoVideoPath(store, course);
    const bool hasPromo = !textOf(course.value("promo", Json(""))).isEmpty();
    // Written so that the editor can send it back unchanged. An upload address leads
    // applyCourseBody to the same stored file, and "promo.mp4" names no upload, so it keeps the
    // promo without one.
    data["preview_video"] =
        hasPromo ? Json(utf8(storedPromo.isEmpty() ? u"promo.mp4"_s : u"/storage/uploads/"_s + storedPromo)) : Json("");
    // Zero without a promo, so that the path of a promo the course does not have is not measured.
    data["promo_video_size_bytes"] = hasPromo ? QFileInfo(promoPath).size() : 0;
    data["promo_video_size_formatted"] = hasPromo ? utf8(formatBytes(QFileInfo(promoPath).size())) : "";
    data["category_id"] = course.value("category_id", Json());
    data["category"] = category ? category->value("name", Json("")) : Json("");
    data["level"] = course.value("level", Json("intermediate"));
    data["program_type"] = course.value("program_type", Json("course"));
    data["has_certificate"] = course.value("has_certificate", false);
    data["status"] = course.value("status", Json("draft"));
    data["sections"] = sectionsView(course, [&store](const Json &, const Json &lesson) {
        const QString stored = textOf(lesson.value("stored_file", Json("")));
        const QString file = lessonVideoPath(store, lesson);
        Json item = Json::object();
        item["id"] = idOf(lesson);
        item["title"] = lesson.value("title", Json(""));
        item["duration_seconds"] = lesson.value("duration_seconds", Json(0));
        // Rounded down, so 90 seconds show as 1 minute. The exact seconds stand beside it, and
        // sectionsFrom prefers them when both come back.
        item["duration_minutes"] = lesson.value("duration_seconds", qint64(0)) / 60;
        // The upload address comes first, because sectionsFrom finds "stored_file" again through
        // it when the editor saves the course.
        item["video_file"] = utf8(stored.isEmpty() ? lessonMediaUrl(lesson) : u"/storage/uploads/"_s + stored);
        item["video_url"] = item["video_file"];
        item["is_preview"] = lesson.value("is_preview", false);
        item["video_size_bytes"] = QFileInfo(file).size();
        item["video_size_formatted"] = utf8(formatBytes(QFileInfo(file).size()));
        item["is_hls_converted"] = lesson.value("media", Json("")) == "hls";
        item["processing_status"] = lesson.value("processing_status", Json("ready"));
        return item;
    });
    Json resources = Json::array();
    for (const Json &resource : course.value("resources", Json::array())) {
        Json item = resourceJson(store, course, resource, nullptr);
        const QString stored = textOf(resource.value("stored_file", Json("")));
        // For an upload, the address given by resourceJson is replaced by the form that
        // uploadNameIn reads back on saving.
        item["file_url"] = stored.isEmpty() ? item["file_url"] : Json(utf8(u"/storage/uploads/"_s + stored));
        resources.push_back(std::move(item));
    }
    data["resources"] = std::move(resources);
    if (course.contains("exam")) {
        // A copy, because the erasures below would otherwise have to change the stored exam. The
        // correct answers stay in it, as the editor needs them.
        Json exam = course["exam"];
        for (Json &question : exam["questions"]) {
            question.erase("question_text_ar");
            question.erase("options_ar");
        }
        data["exam"] = std::move(exam);
    }
    Json body = success();
    // The same rule as in requireExamSize; the two have to stay in step, or the editor would
    // announce a minimum that saving does not apply.
    body["min_exam_questions"] = std::max(1, store.setting("min_exam_questions", u"20"_s).toInt());
    body["data"] = std::move(data);
    return body;
}

// The conversations the caller takes part in (administrators see every one).
bool takesPart(const Json &conversation, const Json &user)
{
    // A missing participant reads as null, which equals no user id.
    const Json id(idOf(user));
    return conversation.value("student_id", Json()) == id || conversation.value("instructor_id", Json()) == id ||
        isAdminUser(user);
}

qint64 nextChatMessageId(DemoStore &store)
{
    // Message ids are numbered across all conversations, so the search covers every one of them
    // and not just the one being written to.
    qint64 largest = 0;
    for (const Json &conversation : store.table("conversations")) {
        for (const Json &message : conversation.value("messages", Json::array()))
            largest = std::max(largest, idOf(message));
    }
    return largest + 1;
}

} // namespace

// The handlers run later, one per request, and keep nothing between requests: what they need comes
// from the Call. They turn a request down by throwing through refuse or refuseField, so the code
// after such a call can rely on the tested condition. None of them calls save(); they change the
// state in memory.
void addInstructorRoutes(DemoApi &api)
{
    api.route("GET", u"/api/instructor/stats"_s, Access::Studio, [](Call &call) {
        DemoStore &store = call.store;
        const double share = instructorShare(store);
        Json courses = Json::array();
        double gross = 0;
        int students = 0;
        qint64 storedBytes = 0;
        // Each course scans the orders and the enrolments again, so the cost grows with courses
        // times rows.
        for (const Json *course : studioCourses(call)) {
            const qint64 id = idOf(*course);
            const qint64 courseBytes = storedMediaBytes(store, *course);
            storedBytes += courseBytes;
            const Json *category = store.find("categories", course->value("category_id", Json()));
            // Already rounded to cents by grossSales, so the total below is a sum of rounded
            // amounts.
            const double sales = grossSales(store, id);
            const int enrolled = enrolledCount(store, id);
            gross += sales;
            students += enrolled;
            Json item = Json::object();
            item["id"] = id;
            item["title"] = course->value("title", Json(""));
            item["title_ar"] = course->value("title_ar", Json(""));
            item["category"] = category ? category->value("name", Json("")) : Json("General");
            item["status"] = course->value("status", Json("draft"));
            item["review_notes"] = course->value("review_notes", Json(""));
            item["price"] = course->value("price", Json(0.0));
            item["sections_count"] = course->value("sections", Json::array()).size();
            item["lessons_count"] = lessonCount(*course);
            item["students"] = enrolled;
            item["completion_rate"] = completionRate(store, *course);
            // Worked out from enrolments alone; no visits are counted. 12 students give 100 * 12 /
            // 24 = 50, 36 give 75, and the value stays below 100.
            item["conversion_rate"] = enrolled ? 100.0 * enrolled / (enrolled + 12.0) : 0.0;
            item["gross_sales"] = sales;
            // Sales of 250 at a share of 80 give 200.
            item["instructor_share"] = cents(sales * share / 100.0);
            item["has_certificate"] = course->value("has_certificate", false);
            item["storage_formatted"] = utf8(formatBytes(courseBytes));
            courses.push_back(std::move(item));
        }
        Json payouts = Json::array();
        for (const Json &payout : store.table("payouts")) {
            // Only the caller's own requests, even for an administrator, whose course list above
            // covers everybody.
            if (payout.value("user_id", Json()) != Json(call.userId()))
                continue;
            Json item = payoutJson(store, payout);
            payouts.push_back(std::move(item));
        }
        Json data = Json::object();
        data["courses"] = std::move(courses);
        data["total_storage_formatted"] = utf8(formatBytes(storedBytes));
        data["payout_requests"] = std::move(payouts);
        data["students_count"] = students;
        data["gross_sales"] = cents(gross);
        // Taken from the total and not summed from the courses' rounded shares, so it can differ
        // from their sum by a few cents.
        data["instructor_share_total"] = cents(gross * share / 100.0);
        // What the instructor may still ask to be paid: the wallet balance less the requests that
        // wait for the accountant (a request above it is refused).
        data["net_earnings"] = cents(std::max(0.0, walletBalanceOf(*call.user) - openPayoutAmount(store, call.userId())));
        return answer("data", std::move(data));
    });

    api.route("GET", u"/api/instructor/analytics"_s, Access::Studio, [](Call &call) {
        DemoStore &store = call.store;
        double gross = 0;
        int students = 0;
        int reviews = 0;
        double ratingSum = 0;
        int rated = 0;
        double completion = 0;
        int unanswered = 0;
        // Kept in a variable because its size is needed again for the averages below.
        const QList<Json *> courses = studioCourses(call);
        for (const Json *course : courses) {
            gross += grossSales(store, idOf(*course));
            students += enrolledCount(store, idOf(*course));
            reviews += course->value("reviews_count", 0);
            // A rating of 0 means that nobody has rated the course yet, so it stays out of the
            // average: 4, 0 and 5 give 9 / 2 = 4.5.
            if (course->value("rating", Json(0)).get<double>() > 0) {
                ratingSum += course->value("rating", Json(0)).get<double>();
                ++rated;
            }
            // The mean later taken over the courses is not weighted by students: a course at 100
            // and one at 0 give 50, whatever their sizes.
            completion += completionRate(store, *course);
            for (const Json &question : store.table("questions")) {
                if (question.value("course_id", Json()) == Json(idOf(*course)) &&
                    question.value("answers", Json::array()).empty())
                    ++unanswered;
            }
        }
        Json analytics = Json::object();
        analytics["total_students"] = students;
        analytics["completion_rate_percentage"] = courses.isEmpty() ? 0.0 : completion / courses.size();
        analytics["average_rating"] = rated ? ratingSum / rated : 0.0;
        analytics["reviews_count"] = reviews;
        analytics["gross_revenue"] = cents(gross);
        analytics["instructor_net_earnings"] = cents(gross * instructorShare(store) / 100.0);
        // A fixed figure, not derived from any orders.
        analytics["monthly_growth_percentage"] = 12.5;
        // The formula of the statistics route, with 12 added per course: 24 students in 2 courses
        // give 100 * 24 / 48 = 50.
        analytics["conversion_rate_percentage"] =
            students ? 100.0 * students / (students + 12.0 * courses.size()) : 0.0;
        analytics["unanswered_questions_count"] = unanswered;
        return answer("analytics", std::move(analytics));
    });

    api.route("GET", u"/api/instructor/courses/{id}"_s, Access::Studio,
        [](Call &call) { return jsonReply(200, editorDetail(call.store, managedCourse(call))); });

    api.route("POST", u"/api/instructor/courses/validate"_s, Access::Studio, [](Call &call) {
        // The same reader as for publication, so both apply the same limits to these fields.
        const CourseBasics basics = basicsFrom(call.body);
        categoryFrom(call.store, call.body); // checks an id; a new name is only created on publication
        // Only the number of questions is sent at this stage; the questions themselves are read on
        // publication.
        if (basics.hasCertificate)
            requireExamSize(call.store, requiredInteger(call.body, "exam_questions_count", 0, maxQuestions));
        for (const Json &course : call.store.table("courses")) {
            // Titles are compared without regard to case. The caller's own courses are passed
            // over, so checking an edit does not fail on the course being edited.
            if (textOf(course.value("title", Json())).compare(basics.title, Qt::CaseInsensitive) == 0 &&
                course.value("instructor_id", Json()) != Json(call.userId()))
                refuseField("title", u"Another instructor already publishes a course with this title."_s);
        }
        // The JSON library reads a list of pairs that begin with a text as an object, so the
        // double braces give one member and not a nested list.
        return jsonReply(200, success({{"message", "The course is ready to be uploaded."}}));
    });

    api.route("POST", u"/api/instructor/courses"_s, Access::Studio, [](Call &call) {
        DemoStore &store = call.store;
        Json course = Json::object();
        // Held in a variable because the answer needs it after `course` has been moved away.
        const qint64 id = store.nextId("courses");
        course["id"] = id;
        course["slug"] = utf8(u"course-%1"_s.arg(id));
        course["instructor_id"] = call.userId();
        course["rating"] = 0;
        course["reviews_count"] = 0;
        course["students_count"] = 0;
        course["is_trending"] = false;
        course["is_recommended"] = false;
        // Null means that there is no discount; 0 would be a price.
        course["discounted_price"] = Json();
        course["what_you_will_learn"] = "";
        course["what_you_will_learn_ar"] = "";
        // A refusal leaves by exception before the push below, so a bad body adds no course to the
        // table.
        applyCourseBody(store, call.body, course, true);
        // An administrator's course goes live at once, while an instructor's has to pass the
        // review first.
        const bool publishes = isAdminUser(*call.user);
        course["status"] = publishes ? "published" : "pending_review";
        course["created_at"] = utf8(DemoStore::now());
        // Moves the course into the table, so nothing below may read `course`. The append may also
        // move the other courses in memory.
        store.table("courses").push_back(std::move(course));
        Json body = success();
        body["message"] = publishes ? "Course published." : "Course submitted for review.";
        body["status"] = publishes ? "published" : "pending_review";
        body["course_id"] = id;
        Json data = Json::object();
        data["id"] = id;
        data["status"] = body["status"];
        body["data"] = std::move(data);
        return jsonReply(201, body);
    });

    api.route("PUT", u"/api/instructor/courses/{id}"_s, Access::Studio, [](Call &call) {
        Json &course = managedCourse(call);
        // The changes are made on a copy and stored in one step further down. The copy also
        // carries over what the body does not mention, such as the slug, the rating and the
        // creation date.
        Json edited = course;
        applyCourseBody(call.store, call.body, edited, false);
        // An instructor's edit goes back to review; an administrator's keeps the course's status.
        if (!isAdminUser(*call.user) && edited.value("status", Json()) != "draft")
            edited["status"] = "pending_review";
        // The reference is still valid here: applyCourseBody may append to the categories but not
        // to the courses.
        course = std::move(edited);
        Json body = success();
        body["message"] = course["status"] == "published" ? "Course updated." : "Course updated and sent for review.";
        body["status"] = course["status"];
        body["course_id"] = idOf(course);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/instructor/courses/{id}/resubmit"_s, Access::Studio, [](Call &call) {
        Json &course = managedCourse(call);
        const QString status = textOf(course.value("status", Json("")));
        // A published course or one already in review is turned down, so this route neither takes
        // a live course offline nor logs the same request twice.
        if (status != u"rejected" && status != u"draft")
            refuse(422, u"Only declined or draft courses are resubmitted."_s);
        course["status"] = "pending_review";
        logActivity(call.store, "auditor", *call.user, u"course_resubmitted"_s,
            u"Resubmitted \"%1\" for review."_s.arg(textOf(course["title"])));
        return answer("status", "pending_review", 200, "Course resubmitted for review.");
    });

    api.route("POST", u"/api/instructor/payout-request"_s, Access::Learner, [](Call &call) {
        // The lower bound of 0 only keeps out negative amounts; the real minimum is the multiple
        // tested below.
        const double amount = requiredNumber(call.body, "amount", 0, 1e9);
        const QString method = requiredText(call.body, "payout_method", 60);
        const QString details = requiredText(call.body, "payment_details", 300);
        bool ok = false;
        double multiple = call.store.setting("min_payout_multiple", u"100"_s).toDouble(&ok);
        // Zero must not get through: fmod by 0 gives NaN, which differs from 0, so every amount
        // would be refused. A negative or unreadable setting falls back to 100 as well.
        multiple = ok && multiple > 0 ? multiple : 100.0;
        // With a multiple of 100, 250 leaves a remainder of 50 and is refused, and 0 fails the
        // first test. arg() fills both places marked %1 in the message.
        if (amount < multiple || std::fmod(amount, multiple) != 0)
            refuseField("amount", u"Amount must be at least $%1 and a multiple of $%1."_s.arg(multiple));
        // The balance is not reduced when a request is made, so the open requests have to be
        // subtracted here, or the same money could be asked for twice.
        const double pending = openPayoutAmount(call.store, call.userId());
        const double balance = walletBalanceOf(*call.user);
        // With a balance of 500 and 300 already requested, 200 passes and 300 does not. The small
        // tolerance keeps a rounding error in the sums from refusing an exact match.
        if (amount + pending > balance + 1e-9)
            refuseField("amount",
                u"The amount exceeds your available balance of $%1."_s.arg(
                    std::max(0.0, balance - pending), 0, 'f', 2));
        Json payout = Json::object();
        payout["id"] = call.store.nextId("payouts");
        payout["user_id"] = call.userId();
        payout["amount"] = cents(amount);
        payout["payout_method"] = utf8(method);
        payout["payment_details"] = utf8(details);
        payout["status"] = "pending";
        payout["admin_notes"] = "";
        payout["processed_by"] = Json();
        payout["created_at"] = utf8(DemoStore::now());
        // insert() returns the row in its table, and payoutJson reads it at once, before another
        // append could move it.
        return answer("payout", payoutJson(call.store, call.store.insert("payouts", std::move(payout))), 201,
            "Payout request submitted for admin approval.");
    });

    api.route("GET", u"/api/chat/conversations"_s, Access::SignedIn, [](Call &call) {
        Json data = Json::array();
        for (const Json &conversation : call.store.table("conversations")) {
            if (!takesPart(conversation, *call.user))
                continue;
            const qint64 studentId = conversation.value("student_id", Json(0)).get<qint64>();
            const qint64 instructorId = conversation.value("instructor_id", Json(0)).get<qint64>();
            // For the student the other side is the instructor; anyone else sees the student,
            // including an administrator who belongs to neither side.
            const qint64 otherId = studentId == call.userId() ? instructorId : studentId;
            const Json *other = call.store.find("users", otherId);
            // Null when the conversation has no course or the course is gone; the answer then
            // holds id 0 and an empty title.
            const Json *course = call.store.find("courses", conversation.value("course_id", Json()));
            const Json &messages = conversation.value("messages", Json::array());
            Json item = Json::object();
            item["id"] = idOf(conversation);
            // A removed account is known by its id only.
            Json participant = Json::object();
            participant["id"] = otherId;
            if (other) {
                participant["name"] = other->value("name", Json(""));
                participant["email"] = other->value("email", Json(""));
            }
            item["participant"] = std::move(participant);
            Json courseJson = Json::object();
            courseJson["id"] = course ? idOf(*course) : 0;
            courseJson["title"] = course ? course->value("title", Json("")) : Json("");
            item["course"] = std::move(courseJson);
            // back() on an empty list is undefined, hence the test first. New messages are
            // appended, so the last entry is the latest.
            item["last_message"] = messages.empty() ? Json("") : messages.back().value("message", Json(""));
            item["last_message_at"] = messages.empty()
                ? Json("")
                : Json(utf8(DemoStore::displayDateTime(textOf(messages.back().value("created_at", Json(""))))));
            item["messages_count"] = messages.size();
            data.push_back(std::move(item));
        }
        return answer("data", std::move(data));
    });

    api.route("GET", u"/api/chat/messages/{id}"_s, Access::SignedIn, [](Call &call) {
        const Json &conversation = call.row("conversations", "id", u"Conversation"_s);
        // Tested after the lookup and before any message is read.
        if (!takesPart(conversation, *call.user))
            refuse(403, u"This conversation is not yours."_s);
        const qint64 instructorId = conversation.value("instructor_id", Json(0)).get<qint64>();
        Json data = Json::array();
        for (const Json &message : conversation.value("messages", Json::array()))
            data.push_back(chatMessageJson(call.store, message, call.userId(), instructorId));
        return answer("data", std::move(data));
    });

    api.route("POST", u"/api/chat/messages"_s, Access::Learner, [](Call &call) {
        const qint64 id = requiredInteger(call.body, "conversation_id", 1, std::numeric_limits<qint32>::max());
        const QString text = requiredText(call.body, "message", 2000);
        // The pointer leads into the table, so the message added below goes straight into the
        // stored conversation. It stays valid because no conversation is inserted in between.
        Json *conversation = call.store.find("conversations", id);
        if (!conversation)
            refuse(404, u"Conversation was not found."_s);
        if (!takesPart(*conversation, *call.user))
            refuse(403, u"This conversation is not yours."_s);
        Json message = Json::object();
        // Has to be taken before the message is appended, as it is one more than the largest id
        // present.
        message["id"] = nextChatMessageId(call.store);
        message["sender_id"] = call.userId();
        message["message"] = utf8(text);
        message["timestamp_seconds"] = Json();
        message["created_at"] = utf8(DemoStore::now());
        (*conversation)["messages"].push_back(message);
        // The key "message" holds the new message itself, so no confirmation text is passed along:
        // answer() would overwrite it with this value.
        return answer("message",
            chatMessageJson(
                call.store, message, call.userId(), conversation->value("instructor_id", Json(0)).get<qint64>()),
            201);
    });

    api.route("POST", u"/api/instructor/upload-media"_s, Access::Studio,
        [](Call &call) {
            const auto *file = part(call.request, "file");
            // A part without a file name is an ordinary form field and does not count as a file.
            if (!file || file->fileName.isEmpty())
                refuseField("file", u"Attach the file as the multipart part \"file\"."_s);
            const QString original = safeFileName(QString::fromUtf8(file->fileName));
            // The 12 random digits keep two uploads called "intro.mp4" apart, so the later one
            // does not overwrite the earlier.
            const QString stored = DemoStore::randomHex(12) + u'_' + original;
            QFile out(QDir(call.store.uploadsDir()).filePath(stored));
            // A write that stores fewer bytes than were sent counts as a failure, just like a file
            // that cannot be opened.
            if (!out.open(QIODevice::WriteOnly) || out.write(file->body) != file->body.size())
                refuse(507, u"The demo academy could not store the upload."_s);
            return jsonReply(201, uploadAnswer(stored, file->body.size(), original));
        },
        {.multipart = true});

    api.route("POST", u"/api/instructor/upload-chunk"_s, Access::Studio,
        [](Call &call) {
            // Checked before anything else because the folder below is named after it.
            const QString uploadId = field(call.request, "upload_id");
            if (!isUploadId(uploadId))
                refuseField("upload_id", u"The upload id is missing or malformed."_s);
            const auto total = wholeNumber(field(call.request, "total_chunks"));
            if (!total || *total < 1 || *total > maxChunks)
                refuseField("total_chunks", u"An upload has 1 to %1 chunks."_s.arg(maxChunks));
            const auto index = wholeNumber(field(call.request, "chunk_index"));
            // Indexes run from 0, so an upload of 3 chunks has 0, 1 and 2. The total has to be
            // known first.
            if (!index || *index >= *total)
                refuseField("chunk_index", u"The chunk index is outside the upload."_s);
            const auto *chunk = part(call.request, "chunk");
            if (!chunk)
                refuseField("chunk", u"Attach the chunk as the multipart part \"chunk\"."_s);
            if (chunk->body.size() > maxChunkBytes)
                refuse(413, u"A chunk holds at most 10 MiB."_s);
            const QString folder = chunkFolder(call, uploadId);
            // The result needs no test: without the folder the open below fails and the request is
            // refused there.
            QDir().mkpath(folder);
            // The file is named after its index, so chunks may arrive in any order, and one that
            // is sent again replaces its earlier copy.
            QFile out(QDir(folder).filePath(QString::number(*index)));
            if (!out.open(QIODevice::WriteOnly) || out.write(chunk->body) != chunk->body.size())
                refuse(507, u"The demo academy could not store the chunk."_s);
            Json body = success();
            body["chunk_index"] = *index;
            // Counts the files in the folder, so a chunk sent twice counts once.
            body["received_chunks"] = QDir(folder).entryList(QDir::Files).size();
            return jsonReply(200, body);
        },
        {.multipart = true});

    api.route("POST", u"/api/instructor/upload-complete"_s, Access::Studio, [](Call &call) {
        const QString uploadId = requiredText(call.body, "upload_id", 80);
        if (!isUploadId(uploadId))
            refuseField("upload_id", u"The upload id is malformed."_s);
        // Sent again by the client, because the chunk route checks the total but does not store
        // it.
        const qint64 total = requiredInteger(call.body, "total_chunks", 1, maxChunks);
        const QString original = safeFileName(requiredText(call.body, "filename", 255));
        const QString folder = chunkFolder(call, uploadId);
        // All the chunks are looked for before the output is opened. A missing one therefore
        // leaves no half-built file, and those that have arrived stay for another try. Files count
        // from 0 and the message from 1: a missing file "0" is reported as chunk 1.
        for (qint64 i = 0; i < total; ++i) {
            if (!QFileInfo::exists(QDir(folder).filePath(QString::number(i))))
                refuse(422, u"Chunk %1 of %2 has not arrived; send it again."_s.arg(i + 1).arg(total));
        }
        // The chunks are joined on disk, one after another, without holding the file in memory.
        const QString stored = DemoStore::randomHex(12) + u'_' + original;
        QFile out(QDir(call.store.uploadsDir()).filePath(stored));
        if (!out.open(QIODevice::WriteOnly))
            refuse(507, u"The demo academy could not store the upload."_s);
        qint64 size = 0;
        // Goes by index and not by folder listing, in which "10" could come before "2".
        for (qint64 i = 0; i < total; ++i) {
            QFile in(QDir(folder).filePath(QString::number(i)));
            // The output is removed before the refusal, so that an incomplete file does not stay
            // among the uploads.
            if (!in.open(QIODevice::ReadOnly)) {
                out.remove();
                refuse(507, u"The demo academy could not read a chunk."_s);
            }
            while (!in.atEnd()) {
                // Blocks of 1 MiB bound the memory in use, whatever the size of the chunk.
                const QByteArray block = in.read(1024 * 1024);
                // Nothing read before the end of the chunk means a read error. Without this test
                // the loop would go on for ever, as atEnd() stays false.
                if (block.isEmpty() || out.write(block) != block.size()) {
                    out.remove();
                    refuse(507, u"The demo academy could not store the upload."_s);
                }
                size += block.size();
            }
        }
        // Closing writes out what is still buffered, before the chunks it came from are deleted.
        out.close();
        // Done only once the joining has succeeded. After a refusal above the chunks are still
        // there, and the same request can be sent again.
        QDir(folder).removeRecursively();
        return jsonReply(200, uploadAnswer(stored, size, original));
    });
}

} // namespace demo
