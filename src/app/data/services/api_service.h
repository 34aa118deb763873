#pragma once
// ApiService: the one client of the academy server.
//
// Making a client. A client acts for one user, fixed when it is made:
//     ApiService api{user};   // user: std::shared_ptr<const UserModel> (or a const UserModel &)
//     ApiService api;         // acts for the session (so does a null user)
// A request carries the user's token when it is not empty, else the session token as it stands
// when the request is sent. Operations take no token argument. A few requests follow another rule,
// listed once in the token table of api_service.cpp: some always act for the session (the
// catalogue, resources, support ticket, coupon check, lecture questions, instructor analytics,
// the course editor's load and resubmission, every administration request), the user's
// certificate list keeps a user's empty token (no request) instead of falling back to the
// session, and course checks, publication and uploads need the session token (they fail before
// sending without it). A client is neither copied nor moved: a page handed a different user makes
// a new client (hold it in a std::optional and emplace it).
//
// Class-level state, shared by every client: the session token and the active workspace mode,
// each with one writer (setSessionToken, setActiveWorkspaceMode: the session holder and the
// navigation gate call them), and the cached catalogue (written by the operations; the gate's
// course-list reload calls clearCachedCatalog). Each client has its own HTTP client and course
// cache.
//
// Lifetime. A page drops its client with itself, also while an operation runs. An operation
// copies `m_instance` (HTTP client, course cache, bound token) into a local `client` before its
// first co_await, sends through that copy only and never touches `this` again, so a dropped
// client never breaks a running operation. An operation that sends more than one request gets a
// row in the dropped-client table of the client tests (run under the sanitizers).
//
// Arguments. An operation with several neighbouring arguments of one type takes a named struct
// written with designated initialisers, so that no two arguments can be swapped unnoticed:
//     api.checkoutWithWallet({.courseId = course.id(), .couponCode = code});
//
// Writing an operation (one .cpp per area: api_service_<area>.cpp):
//   - `const Client client = m_instance;` first; build the request with `ApiRequest` (common
//     headers with withCommonHeaders) and send it with client->request / client->send;
//     identifiers go into paths through `pathSegment` (an empty text id is refused with
//     requireId before anything is sent);
//   - time limits come from ApiTimeouts (api_timeouts.h);
//   - take parameters by value; never put a temporary with a destructor inside a co_await
//     expression (see ApiRequest).

#include "data/models/certificate_verification_result.h"
#include "data/models/chat_message_model.h"
#include "data/models/course_model.h"
#include "data/models/exam_model.h"
#include "data/models/json_read.h"
#include "data/models/lecture_note_model.h"
#include "data/models/lesson_model.h"
#include "data/models/qa_model.h"
#include "data/models/user_model.h"
#include "data/models/verified_certificate_model.h"
#include "data/services/api_errors.h"
#include "data/services/api_timeouts.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class CourseModel;
class ProjectAssetModel;

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One answer of the server, read to its end.
struct ApiResponse {
    int status = 0;
    HttpHeaderList headers;      // in the order received
    QByteArray body;             // raw bytes
    std::optional<Json> decoded; // the body as a JSON object, filled for decode-first requests

    // The value of the first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray &name) const;
    // The body as text in the character set of "Content-Type"; without one: UTF-8 for
    // "application/json", Latin-1 otherwise.
    QString text() const;
    // The body as UTF-8 bytes (for the JSON reader): the raw bytes when they are UTF-8 already
    // (the character set names UTF-8, or a JSON answer names none), else text() in UTF-8.
    QByteArray utf8() const;
    // The body text decoded as JSON of any kind; ApiJsonSyntaxError when it is not JSON.
    Json json() const;
    // The body as a JSON object (ApiJsonSyntaxError / ApiJsonShapeError).
    Json jsonObject() const;
    // The body as a JSON list (ApiJsonSyntaxError / ApiJsonShapeError).
    Json jsonArray() const;
};

// Gives the message of a refusal (a status outside the accepted ones).
using ApiRefusal = std::function<QString(const ApiResponse &)>;

// One request, described the way the operation tables read. Built fluently:
//   ApiRequest::post("/api/checkout").withCommonJsonHeaders().withJson(body)
//       .withTimeout(ApiTimeouts::walletCheckout).accepting(200, 201).refusedAs(ApiService::messageOr("..."))
// (GCC 12 miscompiles a braced list inside a co_await expression, and may destroy a temporary that
// becomes a coroutine's by-value argument inside a co_await expression twice: build requests and
// start functions in a named local first, then co_await the call with std::move(local).)
struct ApiRequest {
    QByteArray method = "GET";
    QString path;                         // "/api/..."; identifiers through pathSegment()
    QList<QPair<QString, QString>> query; // appended in order, percent-encoded
    // The common headers, put in place by the client when it sends the request: "Accept", then
    // "Content-Type" (json), then "Authorization" (the token the token table gives), then
    // "X-Active-Workspace-Mode". `none`: only `headers`.
    enum class Common { none, plain, json };
    Common common = Common::none;
    HttpHeaderList headers;                   // sent in this order (after the common ones)
    std::optional<Json> json;                 // a JSON body (sent as UTF-8)
    QByteArray body;                          // a raw body, used when json is empty
    std::chrono::milliseconds timeout{10000}; // nominal limit, scaled by ApiTimeouts
    QList<int> accepted = {200};              // accepted statuses
    bool decodeFirst = false;                 // read the body as a JSON object before the status
    bool requireSuccessTrue = false;          // accepted also needs "success": true
    ApiRefusal refusal;                       // default: message or "Request failed (HTTP n)."
    QString baseUrl;                          // empty: ApiConstants::defaultBaseUrl() when sent
    QString absoluteUrl;                      // when set, used as the whole address (no base, no path)

    static ApiRequest make(QByteArray method, QString path)
    {
        ApiRequest request;
        request.method = std::move(method);
        request.path = std::move(path);
        return request;
    }
    static ApiRequest get(QString path) { return make("GET", std::move(path)); }
    static ApiRequest post(QString path) { return make("POST", std::move(path)); }
    static ApiRequest put(QString path) { return make("PUT", std::move(path)); }
    static ApiRequest patch(QString path) { return make("PATCH", std::move(path)); }
    static ApiRequest del(QString path) { return make("DELETE", std::move(path)); }

    ApiRequest withQuery(QString key, QString value) &&
    {
        query.append({std::move(key), std::move(value)});
        return std::move(*this);
    }
    ApiRequest withCommonHeaders() &&
    {
        common = Common::plain;
        return std::move(*this);
    }
    ApiRequest withCommonJsonHeaders() &&
    {
        common = Common::json;
        return std::move(*this);
    }
    ApiRequest withHeaders(HttpHeaderList list) &&
    {
        headers = std::move(list);
        return std::move(*this);
    }
    ApiRequest withJson(Json value) &&
    {
        json = std::move(value);
        return std::move(*this);
    }
    ApiRequest withBody(QByteArray bytes) &&
    {
        body = std::move(bytes);
        return std::move(*this);
    }
    ApiRequest withTimeout(std::chrono::milliseconds limit) &&
    {
        timeout = limit;
        return std::move(*this);
    }
    ApiRequest withHeader(QByteArray name, QByteArray value) &&
    {
        headers.append(qMakePair(std::move(name), std::move(value)));
        return std::move(*this);
    }
    template <typename... Statuses>
    ApiRequest accepting(Statuses... statuses) &&
    {
        accepted = QList<int>{int(statuses)...};
        return std::move(*this);
    }
    ApiRequest decodingFirst() &&
    {
        decodeFirst = true;
        return std::move(*this);
    }
    ApiRequest requiringSuccessTrue() &&
    {
        requireSuccessTrue = true;
        return std::move(*this);
    }
    ApiRequest refusedAs(ApiRefusal text) &&
    {
        refusal = std::move(text);
        return std::move(*this);
    }
    ApiRequest withBaseUrl(QString base) &&
    {
        baseUrl = std::move(base);
        return std::move(*this);
    }
    ApiRequest withAbsoluteUrl(QString url) &&
    {
        absoluteUrl = std::move(url);
        return std::move(*this);
    }
};

class ApiService {
public:
    // Acts for the session: every request carries the session token.
    ApiService();
    // Acts for `user`: its token when not empty, else the session token. A null user acts for the
    // session.
    explicit ApiService(std::shared_ptr<const UserModel> user);
    explicit ApiService(const UserModel &user);
    ~ApiService();
    ApiService(const ApiService &) = delete;
    ApiService &operator=(const ApiService &) = delete;

    // ===== Class-level shared state ==========================================================
    // The session token: set by sign-in and registration (and the session holder's restore),
    // cleared by sign-out. None when there is no session.
    static std::optional<QString> sessionToken();
    static void setSessionToken(std::optional<QString> token);
    // The active workspace mode ("guest", "student", ..., "superadmin"); set by the navigation
    // gate, cleared by sign-out. Sent trimmed and lower-cased.
    static std::optional<QString> activeWorkspaceMode();
    static void setActiveWorkspaceMode(std::optional<QString> mode);
    // The catalogue of the last course-list load; null when none.
    static std::shared_ptr<const std::vector<CourseModel>> cachedCatalog();
    // Forgets the cached catalogue (the gate's course-list reload).
    static void clearCachedCatalog();

    // True when no workspace mode is set, or it is "admin" or "superadmin" (trimmed, any case).
    static bool isOperatingInAdminMode();

    // ===== Helpers shared by every operation =================================================
    // An identifier as one percent-encoded path segment: "/", "?", "#" and "%" cannot change the
    // address. "." and ".." become "%2E" and "%2E%2E", which the request path refuses to send
    // (ApiException "Invalid identifier in the request address.") because the URL layer would
    // resolve them.
    static QString pathSegment(const QString &identifier);
    // An identifier that reads as a whole decimal number (optional sign, ASCII digits, blanks
    // around allowed, within the 64-bit range) as that number; none otherwise.
    static std::optional<qint64> idNumber(const QString &identifier);
    // The identifier as a JSON number when it reads as one (idNumber), else as the text it is.
    static Json idValue(const QString &identifier);
    // A count of seconds for a request body: truncated toward zero; NaN and infinite values give
    // 0 and values beyond the 64-bit range are clamped, so a body never carries NaN or Infinity.
    static qint64 wholeSeconds(double seconds);
    // Identifiers refused before anything is sent (ApiException): an empty text id ("Missing
    // <what>.") would change the address; a numeric id that is not positive ("Invalid <what> (n).").
    static void requireId(const QString &id, const char *what);
    static QString positiveId(qint64 id, const char *what);

    // The readable text of a refusing body: "message", "error", first entry of "errors", else fallback.
    static QString _extractErrorMessage(const QString &body, const QString &fallback);
    // True when the failure means the server could not be reached (transport errors, time-outs).
    static bool _isNetworkConnectionError(const std::exception_ptr &error);
    // "Cannot connect to server (<base>) during <operation>. Verify ..."
    static QString _formatConnectionError(const QString &operation);

    // Refusal helpers: the server's message or a fallback (fixed or built from the status), or a
    // fixed text whatever the body says.
    static ApiRefusal messageOr(QString fallback);
    static ApiRefusal messageOr(std::function<QString(int status)> fallback);
    static ApiRefusal fixedText(std::function<QString(int status)> text);

    // ===== Session and account ===============================================================
    struct Credentials {
        QString email; // sent trimmed and lower-cased
        QString password;
    };
    struct Registration {
        QString email; // sent trimmed and lower-cased
        QString name;
        QString password;
        std::optional<QString> referralCode{}; // sent trimmed, when not empty
    };
    struct PasswordChange {
        QString currentPassword;
        QString newPassword;
        QString confirmation;
    };
    struct PasswordReset {
        QString email; // sent trimmed
        QString code;  // sent trimmed
        QString password;
        QString confirmation;
    };

    // Sign-in and registration keep the new user's token as the session token.
    QCoro::Task<UserModel> login(Credentials credentials);
    QCoro::Task<UserModel> registerUser(Registration registration);
    // The user of this client's token (UnauthorizedException without one, or when the server
    // rejects it), with that token.
    QCoro::Task<UserModel> getCurrentUser();
    // Tells the server (when there is a token), then clears the session token, the workspace mode,
    // the cached catalogue and this client's course cache. Never fails.
    QCoro::Task<void> logoutRemote();
    QCoro::Task<UserModel> switchRole(QString role);
    QCoro::Task<Json> changePassword(PasswordChange change);
    QCoro::Task<Json> requestPasswordResetCode(QString email);
    QCoro::Task<Json> resetPasswordWithCode(PasswordReset reset);
    // "/api/site-config", else "/up", of the given address. Never fails: false.
    QCoro::Task<bool> checkServerHealth(QString address);
    QCoro::Task<Json> checkAppVersion();

    // ===== Learner catalogue (courses, details, home ranking, resources, support, wallet) ======
    // The catalogue of "/api/courses" with the session user's enrolments laid over it; kept as
    // cachedCatalog. Never fails: the cached catalogue or an empty list. A large answer is decoded
    // on a worker thread.
    QCoro::Task<std::vector<CourseModel>> getEnrolledCourses();
    // The same catalogue as the shared list that cachedCatalog holds (never null): nothing is
    // copied, and a long list is freed off the UI thread when its last holder lets it go. What a
    // holder of the whole catalogue (the navigation gate's course list) loads.
    QCoro::Task<std::shared_ptr<const std::vector<CourseModel>>> getCatalogue();
    // One course, kept in this client's course cache; falls back to that cache, then to the
    // cached catalogue, else fails with "Failed to load course details for course <id>".
    QCoro::Task<CourseModel> getCourseDetails(QString courseId);
    // The home page's ranking: the best 4 of the catalogue, each with its matchReason. Never fails.
    QCoro::Task<std::vector<CourseModel>> getCoursesForUserInterests();
    // The catalogue's trending / recommended courses in catalogue order. Never fail.
    QCoro::Task<std::vector<CourseModel>> getTrendingCourses();
    QCoro::Task<std::vector<CourseModel>> getRecommendedCourses();
    // A course's downloadable resources. Never fails: an empty list.
    QCoro::Task<std::vector<ProjectAssetModel>> getProjectAssets(QString courseId);
    // Lets a caller stop a running download: the download then fails with "Download cancelled."
    // and leaves no file behind.
    class DownloadCancel {
    public:
        void cancel();
        bool isCancelled() const { return m_cancelled; }

    private:
        friend class ApiService;
        bool m_cancelled = false;
        std::function<void()> m_abort;
    };
    struct AssetDownload {
        QString courseId;
        QString resourceId;
        QString targetFolder;
        QString fileName;
        std::shared_ptr<DownloadCancel> cancel{};
    };
    // Streams a resource into targetFolder/fileName and returns the written file's path. The file
    // appears only when the whole body has arrived (an earlier file of that name stays untouched
    // on any failure or cancellation). A fileName that is empty, ".", "..", absolute, holds a path
    // separator, a drive colon or a control character, or is a Windows device name, is refused
    // before anything is sent.
    QCoro::Task<QString> downloadProjectAsset(AssetDownload download);
    struct SupportTicket {
        QString category; // the subject is "Academy Support [<category>]"
        QString name;     // name, email and message are sent trimmed
        QString email;
        QString message;
    };
    QCoro::Task<Json> submitSupportTicket(SupportTicket ticket);
    QCoro::Task<Json> getWallet();

    // The interest ranking of a catalogue: every course scored and sorted, best first (equal
    // scores keep catalogue order); each course a copy with its matchReason.
    struct InterestMatch {
        CourseModel course;
        double score = 0.0;
    };
    static std::vector<InterestMatch> rankCoursesForInterests(const std::vector<CourseModel> &catalogue);
    // True when fileName names a file directly inside a folder (see downloadProjectAsset).
    static bool isSafeDownloadFileName(const QString &fileName);

    // ===== Purchase, exam and certificate ======================================================
    // Exam answers: question id -> index of the chosen option.
    using ExamAnswers = std::map<QString, int>;

    struct CouponCheck {
        QString code; // sent trimmed
        QString courseId;
    };
    struct WalletCheckout {
        QString courseId;
        std::optional<QString> couponCode{}; // sent trimmed, when not blank
    };
    struct CardPaymentStart {
        QString courseId;
        std::optional<QString> couponCode{}; // sent trimmed, when not blank
        QString returnUrl{};                 // sent when not empty
    };
    struct CardPaymentCheck {
        QString courseId;
        QString orderId;
        bool simulateSuccess = false; // the checkout ran in a sandbox or simulation mode
    };
    struct ExamSubmission {
        QString courseId;
        ExamAnswers answers;
        QString university{}; // sent trimmed, when not empty
    };

    // POST /api/coupons/validate (session token): the decoded answer (discount, final price).
    QCoro::Task<Json> validateCoupon(CouponCheck check);
    // POST /api/checkout, paid from the wallet. Clears the cached catalogue and this client's
    // cached details of the course.
    QCoro::Task<Json> checkoutWithWallet(WalletCheckout checkout);
    // POST /api/payments/meps/initiate: the hosted card-payment session ("checkout_url",
    // "order_id", "mode").
    QCoro::Task<Json> initiateMepsCheckout(CardPaymentStart start);
    // POST /api/payments/meps/verify. Clears the same caches as checkoutWithWallet.
    QCoro::Task<Json> verifyMepsPayment(CardPaymentCheck check);
    // GET /api/courses/{id}/exam. Never fails: a stand-by exam without questions on any failure.
    QCoro::Task<ExamModel> getCourseExam(QString courseId);
    // POST /api/courses/{id}/exam-submit: the decoded answer (result and certificate).
    QCoro::Task<Json> submitCourseExam(ExamSubmission submission);
    // GET /api/user/certificates. Never fails: an empty list. A client made for a user with an
    // empty token sends nothing (no fall-back to the session token here).
    QCoro::Task<std::vector<VerifiedCertificateModel>> getMyCertificates();
    // GET /api/certificates[?search=]. No token. Never fails: an empty list.
    QCoro::Task<std::vector<VerifiedCertificateModel>> getPublicCertificateRegistry(QString search = {});
    // GET /api/certificates/verify/{code}. No token. Never fails: "not_found" / "offline" results;
    // an answer that does not say what the certificate is (a refusal without "status") is
    // "offline", never "revoked".
    QCoro::Task<CertificateVerificationResult> verifyCertificateByCode(QString certificateId);

    // ===== Lecture, notes, chat and progress ===================================================
    // The instructor chat of a course: the server's "instructor" (none when absent or null) and
    // the messages in the server's order.
    struct CreatorChat {
        std::optional<Json> instructor;
        std::vector<ChatMessageModel> messages;
    };
    struct LectureQuestion {
        QString courseId;
        QString title;
        QString body;
        std::optional<QString> lessonId{}; // sent only when it reads as a whole number
    };
    struct LectureAnswer {
        QString questionId;
        QString body;
    };
    struct NoteDraft {
        QString courseId;
        QString lessonId;
        double timestampSeconds = 0.0;
        QString noteText;
    };
    struct CreatorChatMessage {
        QString courseId;
        QString message;
        std::optional<double> timestampSeconds{};
    };
    struct LessonRef {
        QString courseId;
        QString lessonId;
    };
    struct LessonProgress {
        QString courseId;
        QString lessonId;
        double progressSeconds = 0.0;
        bool isCompleted = false;
    };

    // GET /api/courses/{id}/questions (session token). Never fails: an empty list.
    QCoro::Task<std::vector<QaDiscussionModel>> getLectureDiscussions(QString courseId);
    // POST /api/courses/{id}/questions.
    QCoro::Task<QaDiscussionModel> postLectureQuestion(LectureQuestion question);
    // POST /api/questions/{id}/upvote: the new upvote count.
    QCoro::Task<qint64> upvoteLectureQuestion(QString questionId);
    // POST /api/questions/{id}/answers: the decoded answer.
    QCoro::Task<Json> answerLectureQuestion(LectureAnswer answer);
    // GET /api/courses/{id}/notes. Another status or shape gives an empty list; transport
    // failures, time-outs and a success body that is not JSON are thrown.
    QCoro::Task<std::vector<LectureNoteModel>> getCourseNotes(QString courseId);
    // POST /api/courses/{id}/notes.
    QCoro::Task<LectureNoteModel> saveCourseNote(NoteDraft note);
    // GET /api/courses/{id}/creator-chat.
    QCoro::Task<CreatorChat> getCreatorChat(QString courseId);
    // POST /api/courses/{id}/creator-chat: the stored student message, then the instructor's
    // reply, each when the server sent it.
    QCoro::Task<std::vector<ChatMessageModel>> sendCreatorChatMessage(CreatorChatMessage message);
    // POST /api/video/stream-token: the decoded answer ("watermark_text", ...).
    QCoro::Task<Json> getStreamToken(LessonRef lesson);
    // POST /api/student/progress. The answer is not read; nothing is sent when an id does not read
    // as a whole number.
    QCoro::Task<void> updateLessonProgress(LessonProgress progress);

    // ===== Instructor and upload ===============================================================
    // Upload limits: a file up to directUploadLimit bytes goes in one multipart request, a larger
    // one in chunks of uploadChunkSize bytes (the last holding the rest), each tried up to
    // uploadChunkAttempts times.
    static constexpr qint64 directUploadLimit = 15728640;
    static constexpr qint64 uploadChunkSize = 10485760;
    static constexpr int uploadChunkAttempts = 3;

    // Progress of an upload: bytes sent so far, total bytes of the file.
    using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

    struct PayoutRequest {
        double amount = 0.0;
        QString payoutMethod;
        QString paymentDetails;
    };

    // The category list (the object elements of "data"); never fails: an empty list.
    QCoro::Task<std::vector<Json>> getCategories();
    // The certification settings; never fails: {"success": true, "min_exam_questions": 20}.
    QCoro::Task<Json> getCertificationConfig();
    QCoro::Task<Json> getInstructorAnalytics();
    QCoro::Task<Json> getInstructorStats();
    QCoro::Task<Json> getInstructorCourseDetail(QString courseId);
    QCoro::Task<Json> resubmitInstructorCourse(qint64 courseId);
    QCoro::Task<Json> requestPayout(PayoutRequest request);
    QCoro::Task<std::vector<Json>> getChatConversations();
    QCoro::Task<std::vector<ChatMessageModel>> getConversationMessages(QString conversationId);
    QCoro::Task<ChatMessageModel> sendConversationMessage(qint64 conversationId, QString message);

    // What the course creator sends to check, publish or update a course. Each operation picks
    // the keys it sends (see the operations).
    struct CourseDraft {
        QString title;
        double price = 0.0;
        std::optional<Json> categoryId; // sent as given (number or text); null/"" counts as none
        QString categoryName;           // used when there is no categoryId
        QString customCategory;         // sent trimmed, when not empty
        QString level;
        QString description;
        QString thumbnail;    // address, sent trimmed
        QString previewVideo; // address, sent trimmed
        QString programType;
        Json curriculum = Json::array(); // list of module objects, sent unchanged
        std::optional<Json> resources;   // list of resource objects, sent unchanged
        bool hasCertificate = false;
        std::optional<Json> exam; // exam object, sent unchanged
    };
    // These three need a non-empty session token and always use it.
    QCoro::Task<Json> validateCourseBeforeUpload(CourseDraft draft);
    QCoro::Task<Json> createCourse(CourseDraft draft);
    QCoro::Task<Json> updateInstructorCourse(QString courseId, CourseDraft draft);

    // Uploads a local media file with the session token (it needs one): directly when it is at
    // most directUploadLimit bytes, else in chunks. Returns the server's answer object (the course
    // creator reads "url", else "storage_path"). `onProgress` gets (sent, total) after every
    // accepted chunk, or once with (size, size) after a direct upload. The file is streamed from
    // disk; a file that changes size or disappears meanwhile fails the upload. The server's
    // address and the token are read once, when the upload begins, for all its requests.
    QCoro::Task<Json> uploadMediaFile(QString localPath, UploadProgress onProgress = {});
    // The two ways, usable on their own (same token rule).
    QCoro::Task<Json> _uploadMediaFileDirect(QString localPath);
    QCoro::Task<Json> _uploadMediaFileChunked(QString localPath, UploadProgress onProgress, qint64 size);
    // The object of an accepted upload answer (200/201 with a JSON object), else the generic error
    // with the fixed text of 413, 429 and 502-504, the answer's "message", or prefix + " (HTTP n)".
    static Json _parseUploadJsonOrThrow(const ApiResponse &response, const QString &fallbackPrefix);
    // "up_" + milliseconds since the epoch + "_" + 8 random lower-case hexadecimal digits.
    static QString _makeUploadId();
    // The last segment of a local path, "\" read as "/".
    static QString _uploadFileName(const QString &localPath);

    // ===== Administration and super-administration =============================================
    // Administration operations carry the session token; super-administration operations the
    // client's token. Unless noted, an operation returns the answer's JSON object and fails with
    // the server's message or its fixed text. A numeric id that is not positive, or an empty text
    // id, fails before anything is sent.

    // The video transcoding profile; absent values read as these defaults.
    struct VideoSettings {
        qint64 videoBitrate = 1500;
        qint64 videoWidth = 1280;
        qint64 videoHeight = 720;
        qint64 audioBitrate = 128;
        bool operator==(const VideoSettings &) const = default;
    };
    // The outgoing mail relay: updateAdminMailRelay({.host = .., .port = .., .username = .., .password = ..}).
    struct MailRelaySettings {
        QString host;
        int port = 0;
        QString username;
        QString password;
    };
    // An administration coupon: createAdminCoupon({.code = .., .discountPercent = .., .maxUses = ..}).
    struct AdminCouponDraft {
        QString code;
        double discountPercent = 0.0;
        std::optional<qint64> maxUses{};
    };
    // A referral level: saveReferralTier({.level = 2, .percentage = 5.0, .isActive = true, .isNew = false}).
    struct ReferralTierDraft {
        qint64 level = 0;
        double percentage = 0.0;
        bool isActive = true;
        bool isNew = false;
    };
    // The user list's filters: "search" (trimmed, when not empty), then "role" (trimmed, unless
    // empty or "all").
    struct AdminUserQuery {
        QString role;
        QString search;
    };
    // A staff account made by the administration.
    struct DepartmentUserDraft {
        QString name;
        QString email;
        QString password;
        QString role;
    };
    struct ProgramTypeChange {
        QString courseId;
        QString programType;
    };
    // A team mailbox: its local part and, when given and not blank, its password (trimmed).
    struct MailboxDraft {
        QString localPart;
        std::optional<QString> password{};
    };
    // An administrator account made by the super-administrator.
    struct AdminAccountDraft {
        QString name;
        QString email;
        QString password;
    };

    QCoro::Task<Json> getAdminOverview();
    QCoro::Task<Json> getAdminSystemHealth();
    QCoro::Task<Json> getAdminUsers(AdminUserQuery query);
    QCoro::Task<Json> getAdminUserProfile(qint64 userId);
    QCoro::Task<Json> toggleAdminSuspendUser(qint64 userId);
    QCoro::Task<Json> updateAdminUserRole(QString role, qint64 userId);
    QCoro::Task<Json> createDepartmentUser(DepartmentUserDraft user);

    // Every course for the console; never fails: on any failure (also "data" that is not a list,
    // null included), the learner catalogue.
    QCoro::Task<std::vector<CourseModel>> getAdminAllCourses();
    // On success the cached catalogue and this client's course cache are dropped.
    QCoro::Task<Json> deleteAdminCourse(QString courseId);
    // The cached catalogue (loaded first when there is none) shows the flipped flag while the
    // request runs; when the request fails the entry is put back as it was.
    QCoro::Task<void> toggleCourseTrending(QString courseId);
    QCoro::Task<void> toggleCourseRecommended(QString courseId);
    // On success the cached catalogue's entry takes the new program type.
    QCoro::Task<void> updateCourseProgramType(ProgramTypeChange change);

    // The "settings" object of the answer (empty when absent; the body error when null or not an
    // object).
    QCoro::Task<Json> getAdminSettings();
    // Needs status 200 and "success": true.
    QCoro::Task<Json> updateAdminSettings(QList<QPair<QString, QString>> settings);
    QCoro::Task<VideoSettings> getVideoSettings();
    // Needs status 200 and "success": true.
    QCoro::Task<Json> updateVideoSettings(VideoSettings settings);

    // The "data" object of the answer, else the whole answer.
    QCoro::Task<Json> getAdminMailboxes();
    QCoro::Task<Json> createAdminMailbox(MailboxDraft mailbox);
    QCoro::Task<Json> resetAdminMailboxPassword(MailboxDraft mailbox);
    QCoro::Task<Json> deleteAdminMailbox(QString localPart);
    QCoro::Task<Json> updateAdminMailRelay(MailRelaySettings relay);

    // The objects of "inquiries" (respectively "certificates"), else of "data"; empty when absent.
    QCoro::Task<std::vector<Json>> getAdminInquiries();
    QCoro::Task<std::vector<Json>> getAdminCertificates();

    QCoro::Task<Json> getAdminSiteSettings();
    // `settings` must be a JSON object.
    QCoro::Task<Json> updateAdminSiteSettings(Json settings);
    QCoro::Task<Json> deleteAdminSiteSetting(QString key);
    QCoro::Task<Json> getCmsContent(QString division);
    // `content` is sent as the whole body.
    QCoro::Task<Json> saveCmsContent(QString division, Json content);

    // The objects of the answer's "data" list.
    QCoro::Task<std::vector<Json>> getAdminCoupons();
    // Code trimmed and upper-cased, discount rounded half away from zero, "max_uses" only above 0.
    QCoro::Task<Json> createAdminCoupon(AdminCouponDraft coupon);
    QCoro::Task<Json> deleteAdminCoupon(qint64 couponId);
    QCoro::Task<Json> getAdminReferralConfigs();
    // POST for a new level (its number is the server's to give), PUT ".../<level>" otherwise.
    QCoro::Task<Json> saveReferralTier(ReferralTierDraft tier);
    QCoro::Task<Json> deleteReferralTier(qint64 level);
    QCoro::Task<Json> getAdminReferralTree(QString search);

    // Super-administration: failures name the status; only createAdminAccount reads the server's
    // message.
    QCoro::Task<Json> getSuperAdminOverview();
    QCoro::Task<Json> createAdminAccount(AdminAccountDraft account);
    QCoro::Task<Json> demoteAdminToStudent(qint64 userId);
    QCoro::Task<Json> toggleAdminSuspend(qint64 userId);
    QCoro::Task<Json> toggleEmergencyLockdown(bool lockdown);

    // ===== Auditor and accountant ==============================================================
    // Every request carries the client's token. Lists are the objects under the answer's key
    // (empty when absent or null; anything else is a body error). A numeric id that is not
    // positive fails before anything is sent.

    // The review queue's filters: getAuditorCourses({.status = "pending", .search = ..}).
    // "status" is always sent as given; "search" trimmed, only when not empty.
    struct AuditorCourseQuery {
        QString status;
        QString search;
    };
    // The activity logs' filters: "action" trimmed unless empty or exactly "all"; "search"
    // trimmed when not empty.
    struct ActivityLogQuery {
        QString action;
        QString search;
    };
    // The ledger's filters: "period" as given, then "search" trimmed when not empty.
    struct LedgerQuery {
        QString period;
        QString search;
    };
    // A wallet adjustment; type: "credit" or "debit".
    struct WalletAdjustment {
        qint64 userId = 0;
        QString type;
        double amount = 0.0;
        QString reason;
    };
    // An accountant's coupon, sent as given (a maximum of 0 included).
    struct AccountantCouponDraft {
        QString code;
        qint64 discountPercent = 0;
        std::optional<qint64> maxUses{};
    };

    QCoro::Task<Json> getAuditorCourses(AuditorCourseQuery query);
    QCoro::Task<Json> getAuditorCourseDetail(qint64 courseId);
    QCoro::Task<Json> approveAuditorCourse(qint64 courseId, QString reviewNotes);
    QCoro::Task<Json> declineAuditorCourse(qint64 courseId, QString reviewNotes);
    QCoro::Task<std::vector<Json>> getAuditorActivityLogs(ActivityLogQuery query);
    QCoro::Task<std::vector<Json>> getAuditorCertificates(QString search);

    QCoro::Task<Json> getAccountantSummary(QString period);
    QCoro::Task<std::vector<Json>> getAccountantLedger(LedgerQuery query);
    QCoro::Task<std::vector<Json>> getAccountantPayouts();
    QCoro::Task<std::vector<Json>> getAccountantWallets(QString search);
    QCoro::Task<std::vector<Json>> getAccountantCoupons();
    QCoro::Task<std::vector<Json>> getAccountantActivityLogs(ActivityLogQuery query);
    QCoro::Task<Json> adjustAccountantWallet(WalletAdjustment adjustment);
    // status: "approved", "paid" or "rejected".
    QCoro::Task<Json> updateAccountantPayout(qint64 payoutId, QString status);
    // Accepts 200 and 201.
    QCoro::Task<Json> createAccountantCoupon(AccountantCouponDraft coupon);
    // The answer's body is not read.
    QCoro::Task<void> deleteAccountantCoupon(qint64 couponId);
    // `taxSettings` (a JSON object) is sent as the whole body.
    QCoro::Task<Json> updateAccountantTaxSettings(Json taxSettings);
    // The CSV report as the server wrote it.
    QCoro::Task<QString> exportAccountantCsv(QString period);

protected:
    // `start` issues a GET or HEAD request (a streamed download) on the client's HTTP client and
    // returns the reply. Requests that must reach the server at most once never go through the
    // shared client (see http_connection.h).
    using StartRequest = std::function<QNetworkReply *(QNetworkAccessManager &)>;

    // For streamed downloads: the reply once its response headers have arrived. The caller reads
    // the body from `reply` (readyRead/finished) and keeps `network` alive while doing so. The
    // reply is deleted with the handle.
    struct OpenReply {
        std::shared_ptr<QNetworkAccessManager> network;
        std::shared_ptr<QNetworkReply> reply;
        int status = 0;
    };

    // What a client is made of, shared with the operations in flight so that dropping the client
    // never deletes its HTTP client or cache under a running operation. Operations send through a
    // copy of the pointer (`Client`), never through `this`.
    struct Instance {
        std::shared_ptr<QNetworkAccessManager> network;
        // Course details by course id (filled by getCourseDetails).
        std::map<QString, std::shared_ptr<const CourseModel>> courseCache;
        // The token of the user the client acts for (as it is, even empty); none for a client of
        // the session.
        std::optional<QString> userToken;

        // The token that a request of `method` to `path` carries, by the token table; for a
        // request that needs a session when there is none, ApiException with the table's text.
        QString tokenFor(const QByteArray &method, const QString &path) const;
        // The request's headers as sent: the common ones (when it asks for them), then its own.
        HttpHeaderList headersOf(const ApiRequest &request) const;
        // The address and headers of a request (the base address is read now).
        QNetworkRequest networkRequest(const ApiRequest &request) const;

        // The request path. Each reads what it needs before its first co_await (the caller
        // holds the instance while it awaits).
        // Sends the request and returns whatever status comes back (transport errors, the
        // time-out and an answer body over 64 MiB throw). GET and HEAD go through the HTTP
        // client (kept connections); every other method reaches the server at most once, on a
        // connection of its own (http_connection.h).
        QCoro::Task<ApiResponse> send(ApiRequest request);
        // Sends the request and applies its status rules: returns the response of an accepted
        // status, throws ApiException(refusal) otherwise; decode-first and success-true as the
        // request says.
        QCoro::Task<ApiResponse> request(ApiRequest request);
        // request() for the many operations whose result is the answer as a JSON object.
        QCoro::Task<Json> requestObject(ApiRequest request);
        // Issues the request and waits, under the time-out, only until the response headers
        // have arrived.
        QCoro::Task<OpenReply> open(StartRequest start, std::chrono::milliseconds timeout);
    };
    using Client = std::shared_ptr<Instance>;
    Client m_instance;

    // Applies the status rules of `rules` to a response (used by request()).
    static ApiResponse _accept(ApiResponse response, const ApiRequest &rules);
    // The address of a request (the base address is read now).
    static QUrl _url(const ApiRequest &request);

private:
    // "Accept", "Content-Type" (jsonBody), "Authorization" (when the token is not empty),
    // "X-Active-Workspace-Mode" (when a mode is set).
    static HttpHeaderList _commonHeaders(bool jsonBody, const QString &token);
    static QCoro::Task<ApiResponse> _exchange(
        std::shared_ptr<QNetworkAccessManager> network, StartRequest start, std::chrono::milliseconds timeout);
    // The user record of a session answer: "user" or the whole body; its "token" is the body's
    // top-level "token" (sign-in, registration) or `requestToken` when given.
    static UserModel _readUser(const ApiResponse &response, const std::optional<QString> &requestToken);
    // Replaces the cached catalogue's first course with that id by edit(course), in a new copy
    // of the catalogue; gives the course before and after, none when there is no such course.
    struct CourseEdit {
        CourseModel before;
        CourseModel after;
    };
    static std::optional<CourseEdit> _editCachedCourse(
        const QString &courseId, const std::function<CourseModel(const CourseModel &)> &edit);
    static void _undoCachedEdit(const QString &courseId, const CourseEdit &change);
    static QCoro::Task<void> _toggleFlag(Client client, QString courseId, bool trending);
    // The catalogue with the session's enrolments (getCatalogue), through `client`; never null.
    static QCoro::Task<std::shared_ptr<const std::vector<CourseModel>>> _loadCatalogue(Client client);

    // What every request of one upload shares, read once when it begins: the client, the server's
    // base address and the session token (refused without one).
    struct Upload {
        Client client;
        QString base;
        QString token;
    };
    static Upload _beginUpload(Client client);
    static QCoro::Task<Json> _uploadDirect(Upload upload, QString localPath);
    static QCoro::Task<Json> _uploadChunked(Upload upload, QString localPath, UploadProgress onProgress, qint64 size);

    static std::optional<QString> s_sessionToken;
    static std::optional<QString> s_activeWorkspaceMode;
    static std::shared_ptr<const std::vector<CourseModel>> s_cachedCatalog;
};
