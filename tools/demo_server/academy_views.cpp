/*
 * Builds the JSON views of users, courses, exams, certificates, questions, chat messages, money
 * rows and disk use out of stored rows. The rows come in as const and each view is a new object
 * whose members are picked by name, with defaults for missing ones, so the shape stays steady when
 * a row is incomplete. The course view is the centre: it settles the viewer's enrolment once, then
 * sectionsView calls back for each lesson and canWatch decides whether its link is filled in.
 * Views that depend on the viewer must be built anew for each one.
 */
#include "academy_views.h"

#include "academy_rules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// The id is kept even when no such user is stored; the name is then empty.
Json named(DemoStore &store, qint64 userId)
{
    Json person = Json::object();
    person["id"] = userId;
    person["name"] = utf8(userName(store, userId));
    return person;
}

// The first row for the user and lesson decides, so the table has to keep one row per pair for
// this to agree with progressPercent, which looks on for a completed one.
bool lessonCompleted(DemoStore &store, qint64 userId, qint64 lessonId)
{
    for (const Json &row : store.table("progress")) {
        if (row.value("user_id", Json()) == Json(userId) && row.value("lesson_id", Json()) == Json(lessonId))
            return row.value("completed", false) == true;
    }
    return false;
}

QString createdAt(const Json &row)
{
    return textOf(row.value("created_at", Json()));
}

// Walks the whole tree, hidden files included, so the time taken grows with the number of files. A
// folder that does not exist adds up to 0.
qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

QString formatBytes(qint64 bytes)
{
    const char *units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = double(std::max<qint64>(bytes, 0));
    int unit = 0;
    // Each step divides by 1024, so 1536 becomes "1.5 KB" while 1023 stays "1023 B". The bound on
    // unit keeps the index inside the five names; larger values simply stay in TB.
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return unit == 0 ? u"%1 B"_s.arg(bytes) : u"%1 %2"_s.arg(value, 0, 'f', 1).arg(QLatin1StringView(units[unit]));
}

// Holds the walk over sections and lessons in stored order and leaves the shape of a lesson to the
// callback, which also receives the section so it can repeat the section's titles.
Json sectionsView(const Json &course, const std::function<Json(const Json &section, const Json &lesson)> &lessonView)
{
    Json sections = Json::array();
    // [] on a const object needs the member to exist, so contains comes first. The array test
    // matters too, because findLesson can leave a null "sections" on a course that had none.
    if (!course.contains("sections") || !course["sections"].is_array())
        return sections;
    for (const Json &section : course["sections"]) {
        Json sectionJson = Json::object();
        sectionJson["id"] = idOf(section);
        sectionJson["title"] = section.value("title", Json(""));
        sectionJson["title_ar"] = section.value("title_ar", Json(""));
        Json lessons = Json::array();
        if (section.contains("lessons") && section["lessons"].is_array()) {
            for (const Json &lesson : section["lessons"])
                lessons.push_back(lessonView(section, lesson));
        }
        sectionJson["lessons"] = std::move(lessons);
        sections.push_back(std::move(sectionJson));
    }
    return sections;
}

// Only the media value "hls" leads to a playlist; every other value, or none, gives the stream
// address, such as /api/video/stream/12 for lesson 12.
QString lessonMediaUrl(const Json &lesson)
{
    return lesson.value("media", Json("")) == "hls" ? u"/api/video/hls/%1/playlist.m3u8"_s.arg(idOf(lesson))
                                                    : u"/api/video/stream/%1"_s.arg(idOf(lesson));
}

// Members are copied by name, so whatever else the row holds, such as what setPassword put there,
// stays out of the view. A new member of the row reaches clients only when it is added here.
Json userJson(const Json &user)
{
    Json json = Json::object();
    json["id"] = idOf(user);
    json["name"] = user.value("name", Json("User"));
    json["email"] = user.value("email", Json(""));
    json["role"] = utf8(roleOf(user));
    // Computed rather than copied: an account with the role "superadmin" shows true even when its
    // stored flag is false.
    json["is_superadmin"] = isSuperAdmin(user);
    json["is_suspended"] = isSuspended(user);
    json["referral_code"] = user.value("referral_code", Json(""));
    json["wallet_balance"] = user.value("wallet_balance", Json(0.0)).get<double>();
    return json;
}

// viewer is null for a visitor who is not signed in. Such a viewer counts as not enrolled, with
// progress 0 and no completed lessons, and only preview lessons of a published course are open.
Json courseJson(DemoStore &store, const Json &course, const Json *viewer)
{
    const qint64 courseId = idOf(course);
    const qint64 viewerId = viewer ? idOf(*viewer) : 0;
    const bool enrolled = viewer && isEnrolled(store, viewerId, courseId);
    // Instructor and category may no longer be stored; the view then carries id 0 and empty names
    // instead of dropping the members.
    const Json *instructor = store.find("users", course.value("instructor_id", Json()));
    const Json *category = store.find("categories", course.value("category_id", Json()));

    Json json = Json::object();
    json["id"] = courseId;
    json["slug"] = course.value("slug", Json(""));
    json["status"] = course.value("status", Json("draft"));
    json["title"] = course.value("title", Json(""));
    json["titleEn"] = course.value("title", Json(""));
    json["titleAr"] = course.value("title_ar", Json(""));
    Json instructorJson = Json::object();
    instructorJson["id"] = instructor ? idOf(*instructor) : 0;
    instructorJson["name"] = instructor ? instructor->value("name", Json("")) : Json("");
    instructorJson["name_ar"] = instructor ? instructor->value("name_ar", Json("")) : Json("");
    instructorJson["title"] = instructor ? instructor->value("title", Json("")) : Json("");
    json["instructor"] = instructorJson;
    // The flat names are taken from the nested object built above, so both forms agree.
    json["instructorEn"] = instructorJson["name"];
    json["instructorAr"] = instructorJson["name_ar"];
    Json categoryJson = Json::object();
    categoryJson["id"] = category ? idOf(*category) : 0;
    categoryJson["name"] = category ? category->value("name", Json("")) : Json("");
    categoryJson["name_ar"] = category ? category->value("name_ar", Json("")) : Json("");
    json["category"] = categoryJson;
    json["category_id"] = categoryJson["id"];
    json["categoryEn"] = categoryJson["name"];
    json["categoryAr"] = categoryJson["name_ar"];
    json["description"] = course.value("description", Json(""));
    json["descriptionAr"] = course.value("description_ar", Json(""));
    json["what_you_will_learn"] = course.value("what_you_will_learn", Json(""));
    json["what_you_will_learn_ar"] = course.value("what_you_will_learn_ar", Json(""));
    json["level"] = course.value("level", Json("intermediate"));
    json["program_type"] = course.value("program_type", Json("masterclass"));
    json["price"] = course.value("price", Json(0.0));
    // null when the course has no discount. Both prices are passed on as stored, without the
    // choice that effectivePrice makes.
    json["discounted_price"] = course.value("discounted_price", Json());
    json["rating"] = course.value("rating", Json(0));
    json["reviews_count"] = course.value("reviews_count", Json(0));
    json["students_count"] = course.value("students_count", Json(0));
    json["duration_minutes"] = course.value("duration_minutes", Json(0));
    json["thumbnail"] = course.value("thumbnail", Json(""));
    const Json promo = course.value("promo", Json());
    // The stored promo text only answers yes or no here: any non-empty text gives the fixed name
    // "promo.mp4", otherwise null.
    json["preview_video"] = promo.is_string() && !promo.get<std::string>().empty() ? Json("promo.mp4") : Json();
    json["has_certificate"] = course.value("has_certificate", false);
    json["has_exam"] = course.contains("exam") && !course["exam"].value("questions", Json::array()).empty();
    json["is_trending"] = course.value("is_trending", false);
    json["is_recommended"] = course.value("is_recommended", false);
    json["has_purchased"] = enrolled;
    // A fraction from 0 to 1, while progressPercent returns a whole percentage: 66 becomes 0.66.
    json["progress"] = enrolled ? progressPercent(store, viewerId, course) / 100.0 : 0.0;
    json["lessons_count"] = lessonCount(course);
    json["created_at"] = course.value("created_at", Json(""));

    // The lambda captures locals by reference, which holds because sectionsView calls it before
    // returning and does not keep it.
    json["sections"] = sectionsView(course, [&](const Json &section, const Json &lesson) {
        const qint64 lessonId = idOf(lesson);
        // Asked for each lesson because previews and closed lessons can share a course. The answer
        // drives can_access, its opposite is_locked, and the link below.
        const bool access = canWatch(store, viewer, course, lesson);
        Json lessonJson = Json::object();
        lessonJson["id"] = lessonId;
        lessonJson["course_id"] = courseId;
        lessonJson["title"] = lesson.value("title", Json(""));
        lessonJson["titleEn"] = lesson.value("title", Json(""));
        lessonJson["titleAr"] = lesson.value("title_ar", Json(""));
        lessonJson["moduleEn"] = section.value("title", Json(""));
        lessonJson["moduleAr"] = section.value("title_ar", Json(""));
        lessonJson["section_title"] = lessonJson["moduleEn"];
        lessonJson["section_title_ar"] = lessonJson["moduleAr"];
        lessonJson["duration_seconds"] = lesson.value("duration_seconds", Json(0));
        lessonJson["is_preview"] = lesson.value("is_preview", false);
        lessonJson["can_access"] = access;
        lessonJson["is_locked"] = !access;
        lessonJson["is_completed"] = viewer && lessonCompleted(store, viewerId, lessonId);
        // A closed lesson keeps its titles and duration in the view but has an empty link.
        lessonJson["video_url"] = access ? utf8(lessonMediaUrl(lesson)) : "";
        return lessonJson;
    });
    return json;
}

// The course must have an "exam" member, since [] on a const object does not check for it; test
// for it before calling.
Json examJson(const Json &course)
{
    const Json &exam = course["exam"];
    Json json = Json::object();
    // Derived from the course id, so course 5 has "exam_5" and a course has one exam at most.
    json["id"] = utf8(u"exam_%1"_s.arg(idOf(course)));
    json["course_id"] = idOf(course);
    json["title"] = exam.value("title", course.value("title", Json("")));
    json["title_ar"] = exam.value("title_ar", Json(""));
    json["time_limit_minutes"] = exam.value("time_limit_minutes", Json(30));
    json["passing_percentage"] = exam.value("passing_percentage", Json(80));
    Json questions = Json::array();
    for (const Json &question : exam.value("questions", Json::array())) {
        Json item = Json::object();
        // Only these members leave the store. Anything else kept with a question is left out, so a
        // member added to the stored questions does not reach the student unless it is listed
        // here.
        for (const char *key : {"id", "question_text", "question_text_ar", "options", "options_ar", "points"}) {
            if (question.contains(key))
                item[key] = question[key];
        }
        questions.push_back(std::move(item));
    }
    json["questions"] = std::move(questions);
    return json;
}

// Course, category and instructor are looked up at the time of the call, so a renamed course shows
// its new title on old certificates. When the course is gone, its titles and category name are
// empty and the instructor id falls to 0.
Json certificateJson(DemoStore &store, const Json &certificate, const QString &baseUrl)
{
    const QString code = textOf(certificate.value("code", Json("")));
    const Json *course = store.find("courses", certificate.value("course_id", Json()));
    const Json *category = course ? store.find("categories", course->value("category_id", Json())) : nullptr;
    const qint64 instructorId = course ? course->value("instructor_id", Json(0)).get<qint64>() : 0;
    const QString status = textOf(certificate.value("status", Json("valid")));
    const QString issued = createdAt(certificate);

    Json json = Json::object();
    json["id"] = idOf(certificate);
    json["certificate_code"] = utf8(code);
    json["student_name"] = utf8(userName(store, certificate.value("user_id", Json(0)).get<qint64>()));
    json["course_title"] = course ? course->value("title", Json("")) : Json("");
    json["course_title_ar"] = course ? course->value("title_ar", Json("")) : Json("");
    json["category_name"] = category ? category->value("name", Json("")) : Json("");
    json["instructor_name"] = utf8(userName(store, instructorId));
    json["student_university"] = certificate.value("university", Json(""));
    // The first ten characters of an ISO time are its date: "2025-03-01T10:00:00" gives
    // "2025-03-01".
    json["issue_date"] = utf8(issued.left(10));
    json["issue_date_formatted"] = utf8(DemoStore::displayDate(issued));
    json["score_percentage"] = certificate.value("score_percentage", Json(100));
    // The first 16 of the 64 hexadecimal digits of the SHA-256 of the code. It depends on the code
    // alone, so a better score or another status does not change it.
    json["verification_hash"] =
        utf8(QString::fromLatin1(QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex().left(16)));
    json["qr_code_url"] = "";
    // Joined as it stands, so baseUrl must not end with a slash.
    json["verify_url"] = utf8(baseUrl + u"/api/certificates/verify/"_s + code);
    json["status"] = utf8(status);
    // Both flags follow the status, and a certificate without a status counts as valid.
    json["is_verified"] = status == u"valid";
    json["is_public"] = status == u"valid";
    return json;
}

// Answers are stored inside the question row, so they need no table lookup of their own and
// disappear with the question.
Json questionJson(DemoStore &store, const Json &question)
{
    Json json = Json::object();
    json["id"] = idOf(question);
    json["course_id"] = question.value("course_id", Json());
    json["lesson_id"] = question.value("lesson_id", Json());
    json["user"] = named(store, question.value("user_id", Json(0)).get<qint64>());
    json["title"] = question.value("title", Json(""));
    json["body"] = question.value("body", Json(""));
    // null means no point in the video was given, which stays distinct from second 0.
    json["timestamp_seconds"] = question.value("timestamp_seconds", Json());
    json["created_at"] = utf8(DemoStore::timeAgo(createdAt(question)));
    json["upvotes"] = question.value("upvotes", Json(0));
    Json answers = Json::array();
    for (const Json &answer : question.value("answers", Json::array())) {
        Json item = Json::object();
        item["id"] = idOf(answer);
        item["body"] = answer.value("body", Json(""));
        item["user"] = named(store, answer.value("user_id", Json(0)).get<qint64>());
        item["is_instructor_answer"] = answer.value("is_instructor_answer", false);
        item["created_at"] = utf8(DemoStore::timeAgo(createdAt(answer)));
        answers.push_back(std::move(item));
    }
    json["answers"] = std::move(answers);
    return json;
}

// Unlike a question's, the creation time is passed on as stored, not as a "time ago" text, and a
// missing video position becomes 0.
Json noteJson(const Json &note)
{
    Json json = Json::object();
    json["id"] = idOf(note);
    json["lesson_id"] = note.value("lesson_id", Json());
    json["timestamp_seconds"] = note.value("timestamp_seconds", Json(0));
    json["note_text"] = note.value("note_text", Json(""));
    json["created_at"] = note.value("created_at", Json(""));
    return json;
}

Json chatMessageJson(DemoStore &store, const Json &message, qint64 viewerId, qint64 instructorId)
{
    const qint64 senderId = message.value("sender_id", Json(0)).get<qint64>();
    Json json = Json::object();
    json["id"] = idOf(message);
    json["sender_name"] = utf8(userName(store, senderId));
    json["message"] = message.value("message", Json(""));
    json["time"] = utf8(DemoStore::displayDateTime(createdAt(message)));
    // The flags compare ids with the viewer and the instructor, so the same message gives a
    // different view to each reader. A message without a sender reads as 0, so pass real ids for
    // both.
    json["is_me"] = senderId == viewerId;
    json["is_from_instructor"] = senderId == instructorId;
    json["video_timestamp_seconds"] = message.value("timestamp_seconds", Json());
    return json;
}

// The amount is passed on as stored and does not show the direction; the type tells whether it was
// added to the wallet or taken from it.
Json transactionJson(const Json &transaction)
{
    Json json = Json::object();
    json["id"] = idOf(transaction);
    json["type"] = transaction.value("type", Json("credit"));
    json["amount"] = transaction.value("amount", Json(0.0));
    json["description"] = transaction.value("description", Json(""));
    json["created_at"] = utf8(DemoStore::displayDateTime(createdAt(transaction)));
    return json;
}

Json payoutJson(DemoStore &store, const Json &payout)
{
    const qint64 userId = payout.value("user_id", Json(0)).get<qint64>();
    const Json *user = store.find("users", userId);
    const Json *processor = store.find("users", payout.value("processed_by", Json()));
    Json json = Json::object();
    json["id"] = idOf(payout);
    json["user_id"] = userId;
    json["status"] = payout.value("status", Json("pending"));
    json["instructor_name"] = utf8(userName(store, userId));
    json["instructor_email"] = user ? user->value("email", Json("")) : Json("");
    json["amount"] = payout.value("amount", Json(0.0));
    json["payout_method"] = payout.value("payout_method", Json("bank"));
    json["payment_details"] = payout.value("payment_details", Json(""));
    json["admin_notes"] = payout.value("admin_notes", Json(""));
    json["created_at"] = utf8(DemoStore::displayDateTime(createdAt(payout)));
    // Until a known user has processed the payout, the name is empty and the role reads "staff".
    json["processed_by_name"] = processor ? processor->value("name", Json("")) : Json("");
    json["processed_by_role"] = processor ? Json(utf8(roleOf(*processor))) : Json("staff");
    // Present only when the row has it, so a client must test for the member before reading it.
    if (payout.contains("processed_at"))
        json["processed_at"] = utf8(DemoStore::displayDateTime(textOf(payout["processed_at"])));
    return json;
}

Json resourceJson(DemoStore &store, const Json &course, const Json &resource, const Json *viewer)
{
    const qint64 courseId = idOf(course);
    const bool free = resource.value("is_free_sample", false) == true;
    // A free sample is open to everyone, whatever the status of the course; otherwise the viewer
    // must inspect the course or be enrolled.
    const bool canDownload =
        free || inspectsCourse(viewer, course) || (viewer && isEnrolled(store, idOf(*viewer), courseId));
    Json json = Json::object();
    json["id"] = idOf(resource);
    json["course_id"] = courseId;
    json["title"] = resource.value("title", Json(""));
    json["title_ar"] = resource.value("title_ar", Json(""));
    json["description"] = resource.value("description", Json(""));
    json["file_name"] = resource.value("file_name", Json("resource.txt"));
    json["file_type"] = resource.value("file_type", Json("Text"));
    // A stored size is passed on unchanged. Otherwise the inline content is measured in UTF-8
    // bytes, not characters: three Arabic letters give "6 B".
    json["file_size"] = resource.contains("file_size")
        ? resource["file_size"]
        : Json(utf8(formatBytes(qint64(textOf(resource.value("content", Json(""))).toUtf8().size()))));
    // null when the viewer may not download, where a closed lesson's video_url is an empty text.
    json["file_url"] =
        canDownload ? Json(utf8(u"/api/courses/%1/resources/%2/download"_s.arg(courseId).arg(idOf(resource)))) : Json();
    json["can_download"] = canDownload;
    json["is_free_sample"] = free;
    return json;
}

Json driveJson(DemoStore &store)
{
    // Describes the volume that holds the data folder, which may also hold files of other
    // programs; used space therefore covers more than the academy's own files.
    const QStorageInfo storage(store.dataDir());
    const qint64 total = storage.bytesTotal();
    const qint64 free = storage.bytesAvailable();
    const qint64 used = std::max<qint64>(0, total - free);
    // Both folders are walked in full on each call, and the hls folder inside the media folder
    // once more for the breakdown, so this view is slow with many files.
    const qint64 uploads = folderBytes(store.uploadsDir());
    const qint64 media = folderBytes(store.mediaDir());
    Json json = Json::object();
    json["mount_label"] = utf8(storage.rootPath());
    json["total_bytes"] = total;
    // The test on total avoids a division by zero when the volume's size cannot be read.
    json["used_percent"] = total > 0 ? double(used) * 100.0 / double(total) : 0.0;
    json["used_formatted"] = utf8(formatBytes(used));
    json["free_formatted"] = utf8(formatBytes(free));
    json["total_formatted"] = utf8(formatBytes(total));
    // The stricter test must come first, because less than a tenth free is also less than a
    // quarter. Of 100 GB, 8 free is "critical", 20 is "warning" and exactly 25 is "ready".
    json["status"] =
        total <= 0 ? "unknown" : (free * 10 < total ? "critical" : (free * 4 < total ? "warning" : "ready"));
    Json breakdown = Json::object();
    breakdown["hls_videos_formatted"] = utf8(formatBytes(folderBytes(QDir(store.mediaDir()).filePath(u"hls"_s))));
    breakdown["raw_uploads_formatted"] = utf8(formatBytes(uploads));
    breakdown["resources_formatted"] = "0 B";
    breakdown["system_other_formatted"] = utf8(formatBytes(media));
    json["media_breakdown"] = std::move(breakdown);
    return json;
}

} // namespace demo
