// Instructor operations: categories and certification settings, studio analytics and statistics,
// the course editor's load, resubmission, payout request, direct conversations, and the check,
// publication and update of a course. The media upload lives in api_service_upload.cpp.

#include "data/services/api_service_instructor.h"
#include "data/services/api_request.h"

#include "data/models/category_model.h"
#include "data/models/certification_config_model.h"
#include "data/models/chat_message_model.h"

namespace {

// Headers for the two public reads below that go out without the common headers: getCategories and
// getCertificationConfig ask for JSON and add nothing else.
HttpHeaderList acceptJsonOnly()
{
    HttpHeaderList headers;
    headers.emplaceBack("Accept", "application/json");
    return headers;
}

// The "data" list of a list answer: the answer must be an object; "data" absent or null is an
// empty list, anything but a list is the body error.
Json dataList(const ApiResponse &response)
{
    const Json body = response.jsonObject();
    const auto it = body.find("data");
    if (it == body.end() || it->is_null())
        return Json::array();
    if (!it->is_array())
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"data\" in the server's answer is not a list (HTTP ") +
            QString::number(response.status) + QStringLiteral(")."));
    // Returned as a copy, because the list found belongs to the local body and goes away with it.
    return *it;
}

std::vector<Json> objectElements(const Json &list)
{
    std::vector<Json> objects;
    for (const Json &element : list) {
        if (element.is_object())
            objects.push_back(element);
    }
    return objects;
}

// Refusal of a publication answer (always decoded first): its "message" as it stands, else the
// JSON text of its "errors", else the fallback with the status.
ApiRefusal publicationRefusal(std::function<QString(int)> fallback)
{
    // The fallback is captured by value: the lambda is called when an answer is refused, long
    // after this function has returned.
    return [fallback](const ApiResponse &response) -> QString {
        // Without a decoded body an empty object stands in, so both lookups miss and the fallback
        // is used. A decoded body that is a list or a plain value ends there too, since find() on
        // a non-object gives end().
        const Json body = response.decoded ? *response.decoded : Json::object();
        const auto message = body.find("message");
        if (message != body.end() && !message->is_null())
            return jsonread::textForm(*message);
        const auto errors = body.find("errors");
        // For example {"message":null,"errors":{"title":["required"]}} gives the text
        // {"title":["required"]}; a null counts as absent for both keys.
        if (errors != body.end() && !errors->is_null())
            return QString::fromUtf8(jsonread::dump(*errors));
        return fallback(response.status);
    };
}

// The operation a course body is built for; courseBody decides by it which keys are sent, left out
// or sent empty.
enum class Publication { Validate, Create, Update };

// Tells a usable category id from none: unset, null and "" are none, while any other value counts,
// the number 0 included.
bool isGiven(const std::optional<Json> &value)
{
    if (!value || value->is_null())
        return false;
    // is_string() has to be tested first: get_ref throws on a value of another type, so a numeric
    // id would end in an exception.
    return !(value->is_string() && value->get_ref<const std::string &>().empty());
}

// Builds the one JSON body that the check, the publication and the update share. The check gets
// the light form: no thumbnail, preview video, curriculum, resources or exam, only the number of
// exam questions. The other two carry the content itself and differ in how they treat empty
// fields.
Json courseBody(const ApiService::CourseDraft &draft, Publication kind)
{
    const bool validate = kind == Publication::Validate;
    const bool create = kind == Publication::Create;
    const bool update = kind == Publication::Update;
    Json body = Json::object();
    body["title"] = jsonread::ss(draft.title);
    body["price"] = draft.price;
    // The id wins over the name, and "General & Other" fills in when both are missing, so
    // category_id is present in each body. With id 7 and name "Music" the body gets 7; with id ""
    // it gets "Music"; with id "" and a name of blanks it gets "General & Other". The name is
    // trimmed for the test only, not for sending.
    if (isGiven(draft.categoryId))
        body["category_id"] = *draft.categoryId;
    else if (!draft.categoryName.trimmed().isEmpty())
        body["category_id"] = jsonread::ss(draft.categoryName);
    else
        body["category_id"] = "General & Other";
    // Independent of the choice above: a custom category is added next to category_id and does not
    // replace it.
    const QString customCategory = draft.customCategory.trimmed();
    if (!customCategory.isEmpty())
        body["custom_category"] = jsonread::ss(customCategory);
    body["level"] = jsonread::ss(draft.level);
    body["description"] = jsonread::ss(draft.description);
    const QString thumbnail = draft.thumbnail.trimmed();
    // A blank thumbnail is left out in a publication and in an update alike, so an update cannot
    // send an empty address here, unlike the preview video below.
    if (!validate && !thumbnail.isEmpty())
        body["thumbnail"] = jsonread::ss(thumbnail);
    const QString previewVideo = draft.previewVideo.trimmed();
    // An update sends this key even when it is "", so a cleared address reaches the server; a
    // publication sends it only when there is one, and the check never does.
    if (update || (create && !previewVideo.isEmpty()))
        body["preview_video"] = jsonread::ss(previewVideo);
    // Only a publication sets the status; an update sends no status key at all.
    if (create)
        body["status"] = "published";
    body["program_type"] = jsonread::ss(draft.programType);
    if (!validate)
        body["curriculum"] = draft.curriculum;
    // In an update the key is present in any case, as null when the draft has no resources,
    // whereas a publication omits it. The explicit Json(nullptr) gives both branches of the
    // conditional the same type.
    if (update)
        body["resources"] = draft.resources ? *draft.resources : Json(nullptr);
    else if (create && draft.resources)
        body["resources"] = *draft.resources;
    body["has_certificate"] = draft.hasCertificate;
    // The check reports how many questions the exam has instead of sending it. An exam with 10
    // questions gives 10; the same exam with hasCertificate off gives 0, and so does an exam
    // without a "questions" list.
    if (validate) {
        qint64 questions = 0;
        if (draft.hasCertificate && draft.exam && draft.exam->is_object()) {
            const auto list = draft.exam->find("questions");
            if (list != draft.exam->end() && list->is_array())
                questions = qint64(list->size());
        }
        body["exam_questions_count"] = questions;
    }
    // An exam left in the draft after the certificate was switched off is not sent. A null exam is
    // skipped as well; other values go out unchanged.
    if (!validate && draft.hasCertificate && draft.exam && !draft.exam->is_null())
        body["exam"] = *draft.exam;
    return body;
}

} // namespace

// ----- Reads and simple requests -------------------------------------------------------------

QCoro::Task<std::vector<CategoryModel>> ApiService::getCategories()
{
    // The client is copied into the coroutine before anything suspends, so one call keeps working
    // with the same client even if m_instance changes while the request is under way. The other
    // operations here start the same way.
    const Client client = m_instance;
    std::vector<CategoryModel> categories;
    // Nothing is thrown to the caller: a failed request, a status other than 200, an unreadable
    // body or one of the wrong shape all end in an empty list.
    try {
        ApiRequest request = ApiRequest::get(QStringLiteral("/api/categories"))
                                 .withHeaders(acceptJsonOnly())
                                 .withTimeout(ApiTimeouts::categories);
        // send() leaves the status to the caller, which is why it is compared with 200 below; the
        // operations that set refusedAs go through request() or requestObject() instead.
        const ApiResponse response = co_await client->send(std::move(request));
        if (response.status == 200) {
            const auto body = jsonread::parse(response.utf8());
            if (body && body->is_object()) {
                const auto data = body->find("data");
                if (data != body->end() && data->is_array()) {
                    for (const Json &category : *data) {
                        if (category.is_object())
                            categories.push_back(CategoryModel::fromJson(category));
                    }
                }
            }
        }
    } catch (...) {
        // Drops what was read before the exception: if the third category fails to convert, the
        // result is empty and not a list of two.
        categories.clear();
    }
    co_return categories;
}

// Like getCategories, this never fails for the caller: unless a 200 answer holds an object that
// converts, the configuration built from fallbackMinimum is returned.
QCoro::Task<CertificationConfigModel> ApiService::getCertificationConfig()
{
    const Client client = m_instance;
    // Built before the try block so that it is still in scope after the empty handler, where each
    // failed path ends up.
    const CertificationConfigModel fallback(CertificationConfigModel::fallbackMinimum);
    try {
        ApiRequest request = ApiRequest::get(QStringLiteral("/api/courses/certification-config"))
                                 .withHeaders(acceptJsonOnly())
                                 .withTimeout(ApiTimeouts::certificationConfig);
        const ApiResponse response = co_await client->send(std::move(request));
        if (response.status == 200) {
            const auto body = jsonread::parse(response.utf8());
            if (body && body->is_object())
                co_return CertificationConfigModel::fromJson(*body);
        }
    } catch (...) {
    }
    co_return fallback;
}

// There is no fallback value here, unlike the two reads above: a refusal or a failed request
// reaches the caller as an exception, with the server's message or the text given to messageOr.
QCoro::Task<InstructorAnalytics> ApiService::getInstructorAnalytics()
{
    const Client client = m_instance;
    ApiRequest request = ApiRequest::get(QStringLiteral("/api/instructor/analytics"))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::instructorAnalytics)
                             .refusedAs(messageOr(QStringLiteral("Failed to load instructor analytics.")));
    const Json answer = co_await client->requestObject(std::move(request));
    co_return InstructorAnalytics::fromJson(answer);
}

// Fails in the same way as getInstructorAnalytics, with its own time limit and fallback text.
QCoro::Task<InstructorStats> ApiService::getInstructorStats()
{
    const Client client = m_instance;
    ApiRequest request = ApiRequest::get(QStringLiteral("/api/instructor/stats"))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::instructorStats)
                             .refusedAs(messageOr(QStringLiteral("Failed to load instructor statistics.")));
    const Json answer = co_await client->requestObject(std::move(request));
    co_return InstructorStats::fromJson(answer);
}

QCoro::Task<InstructorCourseDetail> ApiService::getInstructorCourseDetail(QString courseId)
{
    const Client client = m_instance;
    // Comes before the path is built: an empty id would leave a path ending in "courses/", which
    // names no course.
    requireId(courseId, "course id");
    ApiRequest request = ApiRequest::get(QStringLiteral("/api/instructor/courses/") + pathSegment(courseId))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::instructorCourseDetail)
                             .refusedAs(messageOr([](int code) -> QString {
                                 // Used when the answer brings no message of its own; a 503 reads
                                 // "Failed to load course details for editing (HTTP 503)."
                                 return QStringLiteral("Failed to load course details for editing (HTTP ") +
                                     QString::number(code) + QStringLiteral(").");
                             }));
    const Json answer = co_await client->requestObject(std::move(request));
    co_return InstructorCourseDetail::fromJson(answer);
}

// The id is a number here, so it needs neither requireId nor pathSegment: 42 gives
// /api/instructor/courses/42/resubmit. The request has no body, and returning without an exception
// is the only sign of success.
QCoro::Task<void> ApiService::resubmitInstructorCourse(qint64 courseId)
{
    const Client client = m_instance;
    ApiRequest request = ApiRequest::post(
        QStringLiteral("/api/instructor/courses/") + QString::number(courseId) + QStringLiteral("/resubmit"))
                             .withCommonJsonHeaders()
                             .withTimeout(ApiTimeouts::resubmitInstructorCourse)
                             .refusedAs(messageOr(QStringLiteral("Failed to resubmit course for review.")));
    co_await client->requestObject(std::move(request)); // the answer is not read
}

// Sends the three fields unchanged and turns the answer into a receipt. Both 200 and 201 count as
// accepted; other statuses become an exception with the server's message or the text with the
// status.
QCoro::Task<PayoutReceipt> ApiService::requestPayout(PayoutRequest payout)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["amount"] = payout.amount;
    body["payout_method"] = jsonread::ss(payout.payoutMethod);
    body["payment_details"] = jsonread::ss(payout.paymentDetails);
    ApiRequest request =
        ApiRequest::post(QStringLiteral("/api/instructor/payout-request"))
            .withCommonJsonHeaders()
            .withJson(std::move(body))
            .withTimeout(ApiTimeouts::requestPayout)
            .accepting(200, 201)
            .decodingFirst()
            .refusedAs(messageOr([](int code) -> QString {
                return QStringLiteral("Payout request failed (HTTP ") + QString::number(code) + QStringLiteral(").");
            }));
    co_return PayoutReceipt::fromJson(co_await client->requestObject(std::move(request)));
}

QCoro::Task<std::vector<ChatConversationModel>> ApiService::getChatConversations()
{
    const Client client = m_instance;
    ApiRequest request = ApiRequest::get(QStringLiteral("/api/chat/conversations"))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::chatConversations)
                             .refusedAs(messageOr(QStringLiteral("Failed to load conversations.")));
    const ApiResponse response = co_await client->request(std::move(request));
    std::vector<ChatConversationModel> conversations;
    // The list is a temporary, but the range-for keeps it alive for the whole loop. Elements that
    // are not objects are skipped, so the result can be shorter than the server's list.
    for (const Json &element : dataList(response)) {
        if (element.is_object())
            conversations.push_back(ChatConversationModel::fromJson(element));
    }
    co_return conversations;
}

// Takes the id as text and therefore checks it and passes it through pathSegment, while
// sendConversationMessage puts a numeric id into the body.
QCoro::Task<std::vector<ChatMessageModel>> ApiService::getConversationMessages(QString conversationId)
{
    const Client client = m_instance;
    requireId(conversationId, "conversation id");
    ApiRequest request = ApiRequest::get(QStringLiteral("/api/chat/messages/") + pathSegment(conversationId))
                             .withCommonHeaders()
                             .withTimeout(ApiTimeouts::conversationMessages)
                             .refusedAs(messageOr(QStringLiteral("Failed to load messages.")));
    const ApiResponse response = co_await client->request(std::move(request));
    std::vector<ChatMessageModel> messages;
    for (const Json &element : dataList(response)) {
        if (element.is_object())
            messages.push_back(ChatMessageModel::fromJson(element));
    }
    co_return messages;
}

QCoro::Task<ChatMessageModel> ApiService::sendConversationMessage(qint64 conversationId, QString message)
{
    const Client client = m_instance;
    Json body = Json::object();
    body["conversation_id"] = conversationId;
    body["message"] = jsonread::ss(message);
    // Used twice: for a refused request, and below for an accepted answer that lacks the stored
    // message.
    const QString fallback = QStringLiteral("Failed to send reply.");
    ApiRequest request = ApiRequest::post(QStringLiteral("/api/chat/messages"))
                             .withCommonJsonHeaders()
                             .withJson(std::move(body))
                             .withTimeout(ApiTimeouts::sendConversationMessage)
                             .accepting(200, 201)
                             .decodingFirst()
                             .requiringSuccessTrue()
                             .refusedAs(messageOr(fallback));
    const ApiResponse response = co_await client->request(std::move(request));
    const Json answer = response.jsonObject();
    const auto sent = answer.find("message");
    // An accepted status is not enough: without an object under "message" there is nothing to
    // return, so the call fails with a text taken from the raw answer or the fallback.
    if (sent == answer.end() || !sent->is_object())
        throw ApiException(_extractErrorMessage(response.text(), fallback));
    co_return ChatMessageModel::fromJson(*sent);
}

// ----- Course check, publication and update -------------------------------------------------

QCoro::Task<Json> ApiService::validateCourseBeforeUpload(CourseDraft draft)
{
    // Sends the light body of courseBody and returns the server's whole answer. Nothing is stored
    // by this client, so unlike the two operations below it leaves the caches alone.
    const Client client = m_instance;
    ApiRequest request =
        ApiRequest::post(QStringLiteral("/api/instructor/courses/validate"))
            .withCommonJsonHeaders()
            .withJson(courseBody(draft, Publication::Validate))
            .withTimeout(ApiTimeouts::validateCourse)
            .decodingFirst()
            .requiringSuccessTrue()
            .refusedAs(publicationRefusal([](int code) -> QString {
                return QStringLiteral("Validation failed (HTTP ") + QString::number(code) + QLatin1Char(')');
            }));
    co_return co_await client->requestObject(std::move(request));
}

QCoro::Task<Json> ApiService::createCourse(CourseDraft draft)
{
    // The same copy sends the request and has its courseCache cleared afterwards, so both steps
    // concern one client.
    const Client client = m_instance;
    ApiRequest request =
        ApiRequest::post(QStringLiteral("/api/instructor/courses"))
            .withCommonJsonHeaders()
            .withJson(courseBody(draft, Publication::Create))
            .withTimeout(ApiTimeouts::createCourse)
            .accepting(200, 201)
            .decodingFirst()
            .refusedAs(publicationRefusal([](int code) -> QString {
                return QStringLiteral("Failed to publish course (") + QString::number(code) + QLatin1Char(')');
            }));
    // A refusal throws here, so the caches below are emptied only after the server has accepted
    // the course.
    const ApiResponse response = co_await client->request(std::move(request));
    clearCachedCatalog();
    client->courseCache.clear();
    // Read after the caches are cleared on purpose of order: should the answer turn out not to be
    // an object and throw, the course has been accepted all the same and the old lists are already
    // gone.
    co_return response.jsonObject();
}

// Sends the update form of the body, in which preview_video and resources are present even when
// empty. The id is checked first, so an empty one fails before the body is built.
QCoro::Task<Json> ApiService::updateInstructorCourse(QString courseId, CourseDraft draft)
{
    const Client client = m_instance;
    requireId(courseId, "course id");
    ApiRequest request =
        ApiRequest::put(QStringLiteral("/api/instructor/courses/") + pathSegment(courseId))
            .withCommonJsonHeaders()
            .withJson(courseBody(draft, Publication::Update))
            .withTimeout(ApiTimeouts::updateInstructorCourse)
            .decodingFirst()
            .requiringSuccessTrue()
            .refusedAs(publicationRefusal([](int code) -> QString {
                return QStringLiteral("Failed to update course (") + QString::number(code) + QLatin1Char(')');
            }));
    const ApiResponse response = co_await client->request(std::move(request));
    clearCachedCatalog();
    // The whole course cache is emptied, not just the entry of this course, and as in createCourse
    // only once the request has been accepted.
    client->courseCache.clear();
    co_return response.jsonObject();
}
