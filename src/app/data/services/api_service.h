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
// Headers. This header holds the class and nothing heavy: the records and the argument structs
// are only declared here. A caller includes the header of the area it calls,
// api_service_<area>.h (session, catalogue, purchase, lecture, instructor, admin, finance): it
// defines that area's argument and result structs and includes the records its operations
// return. The request path (ApiRequest, ApiResponse, a client's Instance) is in api_request.h,
// for the api_service_<area>.cpp files and the tests of the request path.
//
// Writing an operation (one .cpp per area: api_service_<area>.cpp, which includes api_request.h
// and its area header):
//   - `const Client client = m_instance;` first; build the request with `ApiRequest` (common
//     headers with withCommonHeaders) and send it with client->request / client->send;
//     identifiers go into paths through `pathSegment` (an empty text id is refused with
//     requireId before anything is sent);
//   - time limits come from ApiTimeouts (api_timeouts.h);
//   - take parameters by value; never put a temporary with a destructor inside a co_await
//     expression (see ApiRequest).

#include "data/models/json_fwd.h"
#include "data/services/api_errors.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Operations are only declared here: a caller that awaits one includes <QCoroTask>.
#include <qcoro/qcorofwd.h>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

class CategoryModel;
class CertificateVerificationResult;
class CertificationConfigModel;
class ChatConversationModel;
class ChatMessageModel;
class CourseModel;
class ExamModel;
class InstructorAnalytics;
class InstructorCourseDetail;
class InstructorStats;
class LectureNoteModel;
class PayoutReceipt;
class ProjectAssetModel;
class QaDiscussionModel;
class ReferralTree;
class UserModel;
class VerifiedCertificateModel;

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

// The request path's types (api_request.h).
struct ApiResponse;
struct ApiRequest;
// Gives the message of a refusal (a status outside the accepted ones).
using ApiRefusal = std::function<QString(const ApiResponse &)>;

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
    // Argument and result structs: api_service_session.h.
    struct Credentials;
    struct Registration;
    struct PasswordChange;
    struct PasswordReset;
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
    // Argument and result structs: api_service_catalogue.h.
    class DownloadCancel;
    struct AssetDownload;
    struct SupportTicket;
    struct InterestMatch;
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
    // The home page's lists from one read of the catalogue: the recommended and trending courses,
    // and the interest ranking when asked for. Never fails.
    struct FeaturedLists;
    QCoro::Task<FeaturedLists> getFeaturedLists(bool withInterests);
    // A course's downloadable resources. Never fails: an empty list.
    QCoro::Task<std::vector<ProjectAssetModel>> getProjectAssets(QString courseId);
    // Streams a resource into targetFolder/fileName and returns the written file's path. The file
    // appears only when the whole body has arrived (an earlier file of that name stays untouched
    // on any failure or cancellation). A fileName that is empty, ".", "..", absolute, holds a path
    // separator, a drive colon or a control character, or is a Windows device name, is refused
    // before anything is sent.
    QCoro::Task<QString> downloadProjectAsset(AssetDownload download);
    QCoro::Task<Json> submitSupportTicket(SupportTicket ticket);
    QCoro::Task<Json> getWallet();

    static std::vector<InterestMatch> rankCoursesForInterests(const std::vector<CourseModel> &catalogue);
    // True when fileName names a file directly inside a folder (see downloadProjectAsset).
    static bool isSafeDownloadFileName(const QString &fileName);

    // ===== Purchase, exam and certificate ======================================================
    // Argument and result structs: api_service_purchase.h.
    struct CouponCheck;
    struct WalletCheckout;
    struct CardPaymentStart;
    struct CardPaymentCheck;
    struct ExamSubmission;
    // Exam answers: question id -> index of the chosen option.
    using ExamAnswers = std::map<QString, int>;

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
    // Argument and result structs: api_service_lecture.h.
    struct CreatorChat;
    struct LectureQuestion;
    struct LectureAnswer;
    struct NoteDraft;
    struct CreatorChatMessage;
    struct LessonRef;
    struct LessonProgress;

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
    // Argument and result structs: api_service_instructor.h.
    struct PayoutRequest;
    struct CourseDraft;
    // Upload limits: a file up to directUploadLimit bytes goes in one multipart request, a larger
    // one in chunks of uploadChunkSize bytes (the last holding the rest), each tried up to
    // uploadChunkAttempts times.
    static constexpr qint64 directUploadLimit = 15728640;
    static constexpr qint64 uploadChunkSize = 10485760;
    static constexpr int uploadChunkAttempts = 3;

    // Progress of an upload: bytes sent so far, total bytes of the file.
    using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

    // The category list (one record per object element of "data"); never fails: an empty list.
    QCoro::Task<std::vector<CategoryModel>> getCategories();
    // The certification settings; never fails: without an answer, the minimum of 20.
    QCoro::Task<CertificationConfigModel> getCertificationConfig();
    QCoro::Task<InstructorAnalytics> getInstructorAnalytics();
    QCoro::Task<InstructorStats> getInstructorStats();
    QCoro::Task<InstructorCourseDetail> getInstructorCourseDetail(QString courseId);
    QCoro::Task<void> resubmitInstructorCourse(qint64 courseId);
    QCoro::Task<PayoutReceipt> requestPayout(PayoutRequest request);
    // GET /api/chat/conversations: the object entries of "data" as conversation records.
    QCoro::Task<std::vector<ChatConversationModel>> getChatConversations();
    QCoro::Task<std::vector<ChatMessageModel>> getConversationMessages(QString conversationId);
    QCoro::Task<ChatMessageModel> sendConversationMessage(qint64 conversationId, QString message);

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
    // Argument and result structs: api_service_admin.h.
    struct VideoSettings;
    struct MailRelaySettings;
    struct AdminCouponDraft;
    struct ReferralTierDraft;
    struct AdminUserQuery;
    struct DepartmentUserDraft;
    struct ProgramTypeChange;
    struct MailboxDraft;
    struct AdminAccountDraft;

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
    // The same answer read as a ReferralTree (api_service_admin.h); a long answer is parsed and read
    // on a worker thread. An answer of the wrong shape throws jsonread::JsonTypeError.
    QCoro::Task<ReferralTree> getAdminReferralTreeRecord(QString search);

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
    // Argument and result structs: api_service_finance.h.
    struct AuditorCourseQuery;
    struct ActivityLogQuery;
    struct LedgerQuery;
    struct WalletAdjustment;
    struct AccountantCouponDraft;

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
    // `start` issues a GET or HEAD request on the client's HTTP client and returns the reply.
    // Requests that must reach the server at most once never go through the shared client (see
    // http_connection.h).
    using StartRequest = std::function<QNetworkReply *(QNetworkAccessManager &)>;

    // What a client is made of (shared with the operations in flight): defined in api_request.h.
    struct Instance;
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
    // A change of the cached catalogue's course: the course before and after (api_service_admin.cpp).
    struct CourseEdit;
    static std::optional<CourseEdit> _editCachedCourse(
        const QString &courseId, const std::function<CourseModel(const CourseModel &)> &edit);
    static void _undoCachedEdit(const QString &courseId, const CourseEdit &change);
    static QCoro::Task<void> _toggleFlag(Client client, QString courseId, bool trending);
    // The catalogue with the session's enrolments (getCatalogue), through `client`; never null.
    static QCoro::Task<std::shared_ptr<const std::vector<CourseModel>>> _loadCatalogue(Client client);
    // One load of the catalogue and its enrolment overlay (_loadCatalogue shares it).
    static QCoro::Task<std::shared_ptr<const std::vector<CourseModel>>> _loadCatalogueOnce(Client client);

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
