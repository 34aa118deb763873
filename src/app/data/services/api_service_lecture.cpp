// Lecture, notes, chat and progress operations: the questions under a course's lectures with
// their upvotes and answers, the user's timestamped notes, the chat with the course's instructor,
// the stream token of a lesson and the periodic progress report.

#include "data/services/api_service_lecture.h"
#include "data/services/api_request.h"

#include "data/models/chat_message_model.h"
#include "data/models/lecture_note_model.h"
#include "data/models/qa_model.h"

namespace {

// The paths of a course's and a question's requests; an empty id is refused before anything is sent.
QString coursePath(const QString &courseId, const char *tail)
{
    // Throws before the path is put together. With the id "12" and the tail "/notes" the result is
    // /api/courses/12/notes; the tail brings its own leading slash.
    ApiService::requireId(courseId, "course id");
    return QStringLiteral("/api/courses/") + ApiService::pathSegment(courseId) + QLatin1String(tail);
}

QString questionPath(const QString &questionId, const char *tail)
{
    ApiService::requireId(questionId, "question id");
    // Same form as coursePath: the id "5" and "/upvote" give /api/questions/5/upvote.
    return QStringLiteral("/api/questions/") + ApiService::pathSegment(questionId) + QLatin1String(tail);
}

// The object under `key` of an accepted answer; a missing or non-object value makes the answer a
// refusal with the server's message or the fallback.
Json requireObject(const ApiResponse &response, const char *key, const QString &fallback)
{
    const Json body = response.jsonObject();
    const auto it = body.find(key);
    if (it == body.end() || !it->is_object())
        throw ApiException(ApiService::_extractErrorMessage(response.text(), fallback));
    return *it;
}

// The questions of an answer: one per element of "questions" that is an object.
std::vector<QaDiscussionModel> discussionsOf(const Json &body)
{
    // Runs on a worker thread through readObjectOffThread, so it must keep to its argument and
    // local values and not touch the client or other shared state.
    std::vector<QaDiscussionModel> questions;
    const auto list = body.find("questions");
    // A missing or misshapen "questions" counts as a course without questions, not as an error;
    // compare creatorChatOf, which throws for a wrong "messages".
    if (list == body.end() || !list->is_array())
        return questions;
    // The full size is an upper bound, since entries that are not objects are skipped below.
    questions.reserve(list->size());
    for (const Json &entry : *list) {
        if (entry.is_object())
            questions.push_back(QaDiscussionModel::fromJson(entry));
    }
    return questions;
}

// The conversation of an answer; "messages" other than a list is refused.
ApiService::CreatorChat creatorChatOf(const Json &body)
{
    // Also run on a worker thread, under the same rule as discussionsOf: only the argument and
    // local values may be used.
    ApiService::CreatorChat chat;
    // pick gives a null pointer when there is nothing to read; the conversation then simply stays
    // empty, which is why the shape test below checks the pointer first.
    const Json *messages = jsonread::pick(body, "messages");
    if (messages && !messages->is_array())
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"messages\" in the server's answer is not a list."));
    if (messages) {
        chat.messages.reserve(messages->size());
        for (const Json &entry : *messages) {
            if (entry.is_object())
                chat.messages.push_back(ChatMessageModel::fromJson(entry));
        }
    }
    if (const Json *instructor = jsonread::pick(body, "instructor")) {
        // The whole value is kept beside the two texts drawn from it. A missing name or bio leaves
        // its text at the default.
        chat.instructor = *instructor;
        if (const Json *name = jsonread::pick(*instructor, "name"))
            chat.instructorName = jsonread::textForm(*name);
        if (const Json *bio = jsonread::pick(*instructor, "bio"))
            chat.instructorBio = jsonread::textForm(*bio);
    }
    return chat;
}

} // namespace

// Never throws to its caller: an empty id, a status other than 200 and each exception give an
// empty list. An empty result can therefore mean no questions or a read that failed.
QCoro::Task<std::vector<QaDiscussionModel>> ApiService::getLectureDiscussions(QString courseId)
{
    const Client client = m_instance;
    // Returns before coursePath, which would throw for an empty id; no request is made.
    if (courseId.isEmpty())
        co_return std::vector<QaDiscussionModel>{};
    try {
        ApiRequest request = ApiRequest::get(coursePath(courseId, "/questions"))
                                 .withCommonHeaders()
                                 .withTimeout(ApiTimeouts::lectureQuestions);
        // Not const, because the answer is moved into the worker's read below instead of being
        // copied.
        ApiResponse response = co_await client->send(std::move(request));
        if (response.status != 200)
            co_return std::vector<QaDiscussionModel>{};
        // A popular course's forum is read on a worker thread.
        auto reading = readObjectOffThread(std::move(response), &discussionsOf);
        // The co_await has to stay inside the try block: awaited by the caller instead, an
        // exception from the worker's read would escape the handler.
        co_return co_await std::move(reading);
    } catch (...) {
        co_return std::vector<QaDiscussionModel>{};
    }
}

QCoro::Task<QaDiscussionModel> ApiService::postLectureQuestion(LectureQuestion question)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["title"] = jsonread::ss(question.title);
    body["body"] = jsonread::ss(question.body);
    // lesson_id is optional in two ways: it is left out when the question names no lesson, and
    // also when idNumber finds no number in the id. The question is then posted for the course
    // alone.
    if (question.lessonId) {
        if (const auto lesson = idNumber(*question.lessonId))
            body["lesson_id"] = *lesson;
    }
    const QString fallback = QStringLiteral("Failed to post question.");
    ApiRequest request = ApiRequest::post(coursePath(question.courseId, "/questions"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::postQuestion)
                             .accepting(200, 201)
                             .decodingFirst()
                             .refusedAs(messageOr(fallback));
    const ApiResponse response = co_await client->request(std::move(request));
    // An accepted answer must also hold the stored question; without an object under "question"
    // the call fails with the same fallback text as a refusal.
    co_return QaDiscussionModel::fromJson(requireObject(response, "question", fallback));
}

// Returns the count the server reports after the vote, not one computed here.
QCoro::Task<qint64> ApiService::upvoteLectureQuestion(QString questionId)
{
    const Client client = m_instance;
    ApiRequest request = ApiRequest::post(questionPath(questionId, "/upvote"))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::upvoteQuestion)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Failed to upvote question.")));
    const ApiResponse response = co_await client->request(std::move(request));
    try {
        // An answer without "upvotes" gives 0, while a value of the wrong type throws and is
        // turned into the shape error below, so callers need not know the exception of the JSON
        // reader.
        co_return jsonread::strictTruncatedInt(response.jsonObject(), "upvotes").value_or(0);
    } catch (const jsonread::JsonTypeError &) {
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"upvotes\" in the server's answer is not a number."));
    }
}

// The accepted answer is handed back as raw JSON, unlike postLectureQuestion, which converts its
// result to a model.
QCoro::Task<Json> ApiService::answerLectureQuestion(LectureAnswer answer)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["body"] = jsonread::ss(answer.body);
    ApiRequest request = ApiRequest::post(questionPath(answer.questionId, "/answers"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::answerQuestion)
                             .accepting(200, 201)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Failed to post answer.")));
    co_return co_await client->requestObject(std::move(request));
}

// Less forgiving than getLectureDiscussions: an empty id, another status or a missing list gives
// no notes, but there is no try block, so a failed request and an entry that cannot be converted
// are thrown.
QCoro::Task<std::vector<LectureNoteModel>> ApiService::getCourseNotes(QString courseId)
{
    const Client client = m_instance;
    std::vector<LectureNoteModel> notes;
    if (courseId.isEmpty())
        co_return notes;
    ApiRequest request =
        ApiRequest::get(coursePath(courseId, "/notes")).withCommonHeaders().withTimeout(ApiTimeouts::courseNotes);
    const ApiResponse response = co_await client->send(std::move(request));
    if (response.status != 200)
        co_return notes;
    const Json body = response.json(); // a success body that is not JSON is thrown
    if (!body.is_object())
        co_return notes;
    const auto list = body.find("notes");
    if (list == body.end() || !list->is_array())
        co_return notes;
    for (const Json &entry : *list) {
        if (entry.is_object())
            notes.push_back(LectureNoteModel::fromJson(entry));
    }
    co_return notes;
}

QCoro::Task<LectureNoteModel> ApiService::saveCourseNote(NoteDraft note)
{
    const Client client = m_instance;
    Json body = Json::object();
    // Uses idValue where postLectureQuestion uses idNumber: the key is sent in any case and is not
    // dropped for an id that is no number.
    body["lesson_id"] = idValue(note.lessonId);
    body["timestamp_seconds"] = wholeSeconds(note.timestampSeconds);
    body["note_text"] = jsonread::ss(note.noteText);
    const QString fallback = QStringLiteral("Failed to save lecture note.");
    ApiRequest request = ApiRequest::post(coursePath(note.courseId, "/notes"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::saveNote)
                             .accepting(200, 201)
                             .decodingFirst()
                             .refusedAs(messageOr(fallback));
    const ApiResponse response = co_await client->request(std::move(request));
    // The note returned is the one in the server's answer, not the draft, so it shows what was
    // stored.
    co_return LectureNoteModel::fromJson(requireObject(response, "note", fallback));
}

QCoro::Task<ApiService::CreatorChat> ApiService::getCreatorChat(QString courseId)
{
    const Client client = m_instance;
    CreatorChat chat;
    // Without a course the default chat is returned and nothing is sent. A refused request, by
    // contrast, is thrown below.
    if (courseId.isEmpty())
        co_return chat;
    ApiRequest request = ApiRequest::get(coursePath(courseId, "/creator-chat"))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::creatorChat)
                             .refusedAs(messageOr(QStringLiteral("Failed to load creator chat.")));
    ApiResponse response = co_await client->request(std::move(request));
    // A long conversation is read on a worker thread.
    auto reading = readObjectOffThread(std::move(response), &creatorChatOf);
    co_return co_await std::move(reading);
}

QCoro::Task<std::vector<ChatMessageModel>> ApiService::sendCreatorChatMessage(CreatorChatMessage message)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["message"] = jsonread::ss(message.message);
    // The key is present only when the message belongs to a moment of the lecture. As with notes
    // and progress, the seconds pass through wholeSeconds.
    if (message.timestampSeconds)
        body["timestamp_seconds"] = wholeSeconds(*message.timestampSeconds);
    ApiRequest request = ApiRequest::post(coursePath(message.courseId, "/creator-chat"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::sendChatMessage)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(QStringLiteral("Failed to send message.")));
    const ApiResponse response = co_await client->request(std::move(request));
    const Json answer = response.jsonObject();
    std::vector<ChatMessageModel> sent;
    // The order of the keys sets the order of the result: the student's message, then the reply.
    // Either may be missing, so the list has zero to two entries, and a lone entry can be the
    // reply; do not tell them apart by position.
    for (const char *key : {"student_message", "instructor_reply"}) {
        const auto it = answer.find(key);
        if (it != answer.end() && it->is_object())
            sent.push_back(ChatMessageModel::fromJson(*it));
    }
    co_return sent;
}

// Both ids travel in the body through idValue, so there is no path to build and no check for an
// empty id here. The answer is returned whole for the caller to read the token from.
QCoro::Task<Json> ApiService::getStreamToken(LessonRef lesson)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["course_id"] = idValue(lesson.courseId);
    body["lesson_id"] = idValue(lesson.lessonId);
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/video/stream-token"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::streamToken)
                             .refusedAs(messageOr(QStringLiteral("Failed to obtain stream token.")));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<void> ApiService::updateLessonProgress(LessonProgress progress)
{
    const Client client = m_instance;
    const auto course = idNumber(progress.courseId);
    const auto lesson = idNumber(progress.lessonId);
    // Both ids must be numbers. Otherwise the report is dropped without a request or an error, so
    // a caller cannot see that nothing was sent.
    if (!course || !lesson)
        co_return;
    Json body = Json::object();
    body["course_id"] = *course;
    body["lesson_id"] = *lesson;
    body["progress_seconds"] = wholeSeconds(progress.progressSeconds);
    body["is_completed"] = progress.isCompleted;
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/student/progress"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::lessonProgress);
    // The answer is discarded and its status is not looked at, so a refused report passes
    // unnoticed. An exception from send() itself still reaches whoever awaits this task.
    co_await client->send(std::move(request));
}
