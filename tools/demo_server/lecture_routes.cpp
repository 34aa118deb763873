// Lecture questions and answers, notes, the chat with a course's instructor, the stream token and
// progress reports.

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// Registers the request handlers for what happens around a lesson: questions, notes, the
// instructor chat, stream tokens and progress. A handler first resolves the course, question or
// lesson and refuses callers without the needed tie to it, then checks the body fields, and only
// then inserts or changes rows in the shared DemoStore. That order matters, because a refusal
// raised halfway must not leave a half-built row behind. Most edits go through references into the
// store's tables, so changing the Json object is what changes the stored state. Answers and chat
// messages have no table of their own: they are nested in their question or conversation and take
// ids from a scan.
constexpr qint64 maxVideoSeconds = 10 * 24 * 3600;

// The course in the path, for a caller who takes part in it (enrolled, or an inspector).
Json &takenCourse(Call &call, const QString &refusal)
{
    // The course is resolved for this caller before enrolment is checked, so the caller's own
    // refusal text is used just for courses that visibleCourse has let through.
    Json &course = visibleCourse(call.store, call.id("id"), call.user);
    if (!isEnrolled(call.store, call.userId(), idOf(course)) && !inspectsCourse(call.user, course))
        refuse(403, refusal);
    return course;
}

// The lesson named by `key` in the body, which must belong to the course.
qint64 bodyLesson(const Json &body, const char *key, Json &course, bool required)
{
    // Both arms yield an optional, but the required one always holds a value. Ids start at 1,
    // which leaves 0 free to mean that no lesson was named.
    const auto id = required ? std::optional<qint64>(requiredInteger(body, key, 1, std::numeric_limits<qint32>::max()))
                             : optionalInteger(body, key, 1, std::numeric_limits<qint32>::max());
    // Reached just for an optional key that was left out. Callers must turn the 0 into null before
    // storing it, as the question route does.
    if (!id)
        return 0;
    // Lessons sit two levels down, inside sections. With lessons 11 and 12 in the course, a body
    // naming 12 returns 12, while 99 falls out of both loops and is refused as an error of that
    // field.
    for (const Json &section : course["sections"]) {
        for (const Json &lesson : section["lessons"]) {
            if (idOf(lesson) == *id)
                return *id;
        }
    }
    refuseField(key, u"This lesson is not part of the course."_s);
}

// Returns the stored question for editing in place and hands its course back through `course`. The
// result is never null: an unknown id is refused with 404, and `course` is written only once the
// question exists. Going through visibleCourse applies the course's visibility rule to its
// questions too.
Json *findQuestion(DemoStore &store, qint64 id, Json **course, const Json *user)
{
    Json *question = store.find("questions", id);
    if (!question)
        refuse(404, u"Question not found."_s);
    *course = &visibleCourse(store, question->value("course_id", Json(0)).get<qint64>(), user);
    return question;
}

// Keeps one conversation per pair of course and student: an existing one is returned, otherwise an
// empty one is inserted. The result refers to the stored row, so messages pushed onto it are kept.
// The instructor's id is copied in at creation and is not refreshed when the conversation is found
// again.
Json &conversationFor(DemoStore &store, const Json &course, qint64 studentId)
{
    const qint64 instructorId = course.value("instructor_id", Json(0)).get<qint64>();
    for (Json &conversation : store.table("conversations")) {
        // A row without the key reads as null, which never equals a number, so incomplete rows are
        // passed over.
        if (conversation.value("course_id", Json()) == Json(idOf(course)) &&
            conversation.value("student_id", Json()) == Json(studentId))
            return conversation;
    }
    Json conversation = Json::object();
    conversation["id"] = store.nextId("conversations");
    conversation["course_id"] = idOf(course);
    conversation["student_id"] = studentId;
    conversation["instructor_id"] = instructorId;
    conversation["created_at"] = utf8(DemoStore::now());
    conversation["messages"] = Json::array();
    return store.insert("conversations", std::move(conversation));
}

// Message ids are unique across all conversations, not just within one, so every conversation is
// scanned for the largest. With ids 4 and 9 stored the result is 10; with no messages it is 1.
// Nothing is reserved: the id is taken only once the message has been pushed.
qint64 nextMessageId(DemoStore &store)
{
    qint64 largest = 0;
    for (const Json &conversation : store.table("conversations")) {
        for (const Json &message : conversation.value("messages", Json::array()))
            largest = std::max(largest, idOf(message));
    }
    return largest + 1;
}

// One character from U+0600 to U+06FF is enough, so a mostly English message with a single Arabic
// word counts as Arabic.
bool hasArabic(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    }
    return false;
}

// Minutes are not folded into hours: 75 gives "01:15" and 3725 gives "62:05". Two digits is a
// minimum width, so longer times simply grow.
QString clock(qint64 seconds)
{
    return u"%1:%2"_s.arg(qlonglong(seconds / 60), 2, 10, QChar(u'0')).arg(qlonglong(seconds % 60), 2, 10, QChar(u'0'));
}

// The instructor's automatic answer to a student's chat message.
QString autoReply(const QString &instructorName, const QString &message, std::optional<qint64> seconds)
{
    // The reply's language follows the message itself, not a setting of the account.
    if (hasArabic(message)) {
        // The optional is tested, not its value, so a question at second 0 still mentions 00:00.
        // Without a timestamp the phrase is empty and the sentence closes up around it.
        const QString at = seconds ? u" (عند %1 من الدرس)"_s.arg(clock(*seconds)) : QString();
        // Passing both strings to one arg call replaces them in a single pass, so a "%2" inside a
        // name is not taken for a placeholder.
        return u"شكراً على سؤالك! سأراجع هذه النقطة%1 وأرد عليك هنا قريباً. — %2"_s.arg(at, instructorName);
    }
    const QString at = seconds ? u" at %1 in the lesson"_s.arg(clock(*seconds)) : QString();
    return u"Thanks for your question! I'll look at this%1 and reply here soon. — %2"_s.arg(at, instructorName);
}

} // namespace

void addLectureRoutes(DemoApi &api)
{
    api.route("GET", u"/api/courses/{id}/questions"_s, Access::Public, [](Call &call) {
        const Json &course = visibleCourse(call.store, call.id("id"), call.user);
        Json questions = Json::array();
        const Json &all = call.store.table("questions");
        // Walks the table from its end, so the rows stored last come first in the answer.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->value("course_id", Json()) == Json(idOf(course)))
                questions.push_back(questionJson(call.store, *it));
        }
        return answer("questions", std::move(questions));
    });

    api.route("POST", u"/api/courses/{id}/questions"_s, Access::Learner, [](Call &call) {
        Json &course = takenCourse(call, u"Enrol in this course to ask questions."_s);
        Json question = Json::object();
        question["id"] = call.store.nextId("questions");
        question["course_id"] = idOf(course);
        const qint64 lessonId = bodyLesson(call.body, "lesson_id", course, false);
        // The 0 from bodyLesson becomes null here, so a question about the course as a whole
        // carries no lesson.
        question["lesson_id"] = lessonId ? Json(lessonId) : Json();
        question["user_id"] = call.userId();
        question["title"] = utf8(requiredText(call.body, "title", 200));
        question["body"] = utf8(requiredText(call.body, "body", 5000));
        question["timestamp_seconds"] = Json();
        question["upvotes"] = 0;
        question["upvoted_by"] = Json::array();
        question["answers"] = Json::array();
        question["created_at"] = utf8(DemoStore::now());
        // All field checks have passed by now. The reply is built from the inserted row, in the
        // same shape the list route returns.
        return answer("question", questionJson(call.store, call.store.insert("questions", std::move(question))), 201,
            "Question posted.");
    });

    api.route("POST", u"/api/questions/{id}/upvote"_s, Access::Learner, [](Call &call) {
        Json *course = nullptr;
        Json &question = *findQuestion(call.store, call.id("id"), &course, call.user);
        // A reference into the stored question. Anything other than an array is replaced below, so
        // that the search and push_back can rely on one.
        Json &voters = question["upvoted_by"];
        if (!voters.is_array())
            voters = Json::array();
        // Each user counts once. A repeated vote still gets 200, with another message and the
        // count unchanged, so a client may safely send it twice.
        const bool already = std::find(voters.begin(), voters.end(), Json(call.userId())) != voters.end();
        if (!already) {
            voters.push_back(call.userId());
            // The count is raised by one, not recomputed from the list of voters: a stored count
            // of 7 with an empty list becomes 8.
            question["upvotes"] = question.value("upvotes", 0) + 1;
        }
        Json body = success();
        body["message"] = already ? "You have already upvoted this question." : "Upvoted.";
        body["upvotes"] = question.value("upvotes", 0);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/questions/{id}/answers"_s, Access::Learner, [](Call &call) {
        Json *course = nullptr;
        Json &question = *findQuestion(call.store, call.id("id"), &course, call.user);
        // The same rule as takenCourse, written out because the course is reached through the
        // question and not through the path.
        if (!isEnrolled(call.store, call.userId(), idOf(*course)) && !inspectsCourse(call.user, *course))
            refuse(403, u"Only the course's students and instructor answer its questions."_s);
        // Answer ids are unique over all questions. The largest is sought everywhere and the new
        // answer takes the next: 1 when there are none.
        qint64 answerId = 0;
        for (const Json &candidate : call.store.table("questions")) {
            for (const Json &answer : candidate.value("answers", Json::array()))
                answerId = std::max(answerId, idOf(answer));
        }
        Json item = Json::object();
        item["id"] = answerId + 1;
        item["user_id"] = call.userId();
        item["body"] = utf8(requiredText(call.body, "body", 5000));
        // Decided at posting time and stored with the answer. Someone who may inspect the course
        // but not manage it gets false.
        item["is_instructor_answer"] = managesCourse(call.user, *course);
        item["created_at"] = utf8(DemoStore::now());
        question["answers"].push_back(std::move(item));
        return answer("question", questionJson(call.store, question), 201, "Answer posted.");
    });

    api.route("GET", u"/api/courses/{id}/notes"_s, Access::SignedIn, [](Call &call) {
        // Reading needs only a visible course, not enrolment, and the filter below limits the
        // result to the caller's own notes. Somebody no longer enrolled can therefore still read
        // what they wrote.
        const Json &course = visibleCourse(call.store, call.id("id"), call.user);
        Json notes = Json::array();
        for (const Json &note : call.store.table("notes")) {
            if (note.value("user_id", Json()) == Json(call.userId()) &&
                note.value("course_id", Json()) == Json(idOf(course)))
                notes.push_back(noteJson(note));
        }
        return answer("notes", std::move(notes));
    });

    api.route("POST", u"/api/courses/{id}/notes"_s, Access::Learner, [](Call &call) {
        Json &course = takenCourse(call, u"Enrol in this course to keep notes."_s);
        Json note = Json::object();
        note["id"] = call.store.nextId("notes");
        note["user_id"] = call.userId();
        note["course_id"] = idOf(course);
        // The lesson is required here, so bodyLesson returns a real id or refuses; the 0 case
        // cannot occur.
        note["lesson_id"] = bodyLesson(call.body, "lesson_id", course, true);
        // The upper limit is 10 * 24 * 3600 = 864000 seconds, or ten days.
        note["timestamp_seconds"] = requiredInteger(call.body, "timestamp_seconds", 0, maxVideoSeconds);
        note["note_text"] = utf8(requiredText(call.body, "note_text", 2000));
        note["created_at"] = utf8(DemoStore::now());
        return answer("note", noteJson(call.store.insert("notes", std::move(note))), 201, "Note saved.");
    });

    api.route("GET", u"/api/courses/{id}/creator-chat"_s, Access::SignedIn, [](Call &call) {
        const Json &course = takenCourse(call, u"Enrol in this course to chat with its instructor."_s);
        const qint64 instructorId = course.value("instructor_id", Json(0)).get<qint64>();
        // May be null when the course has no instructor or the user is gone. The fields below then
        // fall back to empty strings, so the chat still opens.
        const Json *instructor = call.store.find("users", instructorId);
        Json instructorJson = Json::object();
        instructorJson["id"] = instructorId;
        instructorJson["name"] = instructor ? instructor->value("name", Json("")) : Json("");
        instructorJson["name_ar"] = instructor ? instructor->value("name_ar", Json("")) : Json("");
        instructorJson["title"] = instructor ? instructor->value("title", Json("")) : Json("");
        // The line under the instructor's name in the student's chat.
        instructorJson["bio"] = instructorJson["title"];
        Json messages = Json::array();
        // Reading never creates a conversation: before the first message the list is just empty.
        // An inspector sees messages they sent as a student would, not those of other students.
        for (const Json &conversation : call.store.table("conversations")) {
            if (conversation.value("course_id", Json()) != Json(idOf(course)) ||
                conversation.value("student_id", Json()) != Json(call.userId()))
                continue;
            for (const Json &message : conversation.value("messages", Json::array()))
                messages.push_back(chatMessageJson(call.store, message, call.userId(), instructorId));
        }
        Json body = success();
        body["instructor"] = std::move(instructorJson);
        body["messages"] = std::move(messages);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/courses/{id}/creator-chat"_s, Access::Learner, [](Call &call) {
        const Json &course = takenCourse(call, u"Enrol in this course to chat with its instructor."_s);
        const qint64 instructorId = course.value("instructor_id", Json(0)).get<qint64>();
        // takenCourse admits inspectors as well as students, so the instructor is turned away here
        // before a conversation with themselves could be created.
        if (instructorId == call.userId())
            refuse(422, u"Answer your students from the instructor inbox."_s);
        // Both fields are read before conversationFor, which may insert a row; a bad body thus
        // leaves no empty conversation behind.
        const QString text = requiredText(call.body, "message", 2000);
        const auto seconds = optionalInteger(call.body, "timestamp_seconds", 0, maxVideoSeconds);
        Json &conversation = conversationFor(call.store, course, call.userId());
        Json student = Json::object();
        student["id"] = nextMessageId(call.store);
        student["sender_id"] = call.userId();
        student["message"] = utf8(text);
        student["timestamp_seconds"] = seconds ? Json(*seconds) : Json();
        student["created_at"] = utf8(DemoStore::now());
        conversation["messages"].push_back(student);
        Json reply = Json::object();
        // The student's message has just taken the largest id plus one, so the next number is
        // free: after a largest id of 41, the message gets 42 and the reply 43.
        reply["id"] = idOf(student) + 1;
        reply["sender_id"] = instructorId;
        reply["message"] = utf8(autoReply(userName(call.store, instructorId), text, seconds));
        reply["timestamp_seconds"] = Json();
        reply["created_at"] = utf8(DemoStore::now());
        conversation["messages"].push_back(reply);
        Json body = success();
        body["student_message"] = chatMessageJson(call.store, student, call.userId(), instructorId);
        body["instructor_reply"] = chatMessageJson(call.store, reply, call.userId(), instructorId);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/video/stream-token"_s, Access::SignedIn, [](Call &call) {
        const qint64 courseId = requiredInteger(call.body, "course_id", 1, std::numeric_limits<qint32>::max());
        const qint64 lessonId = requiredInteger(call.body, "lesson_id", 1, std::numeric_limits<qint32>::max());
        Json *course = nullptr;
        const Json *lesson = findLesson(call.store, lessonId, &course);
        // The lesson is tested first because `course` may still be null without one. A lesson of
        // another course gets the same 404 as an unknown lesson.
        if (!lesson || idOf(*course) != courseId)
            refuse(404, u"Lesson not found."_s);
        if (!canWatch(call.store, call.user, *course, *lesson))
            refuse(403, u"Enrol in this course to watch this lesson."_s);
        Json body = success();
        body["stream_token"] = utf8(DemoStore::randomHex(32));
        body["expires_in"] = 3600;
        body["watermark_text"] = utf8(u"%1 • %2 • IP:%3"_s.arg(
            textOf((*call.user)["name"]), textOf((*call.user)["email"]), QUrl(call.baseUrl()).host()));
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/student/progress"_s, Access::SignedIn, [](Call &call) {
        const qint64 courseId = requiredInteger(call.body, "course_id", 1, std::numeric_limits<qint32>::max());
        const qint64 lessonId = requiredInteger(call.body, "lesson_id", 1, std::numeric_limits<qint32>::max());
        const qint64 seconds = requiredInteger(call.body, "progress_seconds", 0, maxVideoSeconds);
        const bool completed = optionalBool(call.body, "is_completed", false);
        Json *course = nullptr;
        const Json *lesson = findLesson(call.store, lessonId, &course);
        if (!lesson || idOf(*course) != courseId)
            refuse(404, u"Lesson not found."_s);
        // Stricter than the chat and question routes: inspectors are not let through, so their
        // viewing leaves no progress rows.
        if (!isEnrolled(call.store, call.userId(), courseId))
            refuse(403, u"Progress is kept for enrolled students only."_s);
        // There is one row per user and lesson. Each report overwrites the seconds, even with a
        // smaller number, and renews created_at, but completion only ever goes from false to true:
        // a later report with is_completed false does not undo it.
        Json *row = nullptr;
        for (Json &candidate : call.store.table("progress")) {
            if (candidate.value("user_id", Json()) == Json(call.userId()) &&
                candidate.value("lesson_id", Json()) == Json(lessonId))
                row = &candidate;
        }
        if (!row) {
            Json created = Json::object();
            created["user_id"] = call.userId();
            created["lesson_id"] = lessonId;
            created["completed"] = false;
            // Takes the address of the row inside the store, not of the local object, so the
            // assignments below reach the stored state.
            row = &call.store.insert("progress", std::move(created));
        }
        (*row)["seconds"] = seconds;
        (*row)["completed"] = row->value("completed", false) || completed;
        (*row)["created_at"] = utf8(DemoStore::now());
        // Computed after the row is updated, so the percentage already includes this report.
        return answer("progress_percent", progressPercent(call.store, call.userId(), *course));
    });
}

} // namespace demo
