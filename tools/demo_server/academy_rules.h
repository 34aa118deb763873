#pragma once
// The academy's rules over the demo state: roles, who may watch or manage a course, prices,
// enrolment with its ledger, wallets, royalties and referral commissions, certificates and the
// staff activity log.

#include "demo_json.h"
#include "demo_store.h"

#include <QString>

namespace demo {

qint64 idOf(const Json &row);
QString roleOf(const Json &user);
bool isSuperAdmin(const Json &user);
bool isAdminUser(const Json &user); // role "admin" or "superadmin", or the super-administrator flag
bool isSuspended(const Json &user);
// The emergency lockdown: while it is on, administrators, auditors and accountants (not the
// super-administrator) are refused everything but signing out.
bool isLockdownActive(DemoStore &store);
bool isLockedOut(DemoStore &store, const Json &user);
inline const QString lockdownRefusal = QStringLiteral("Emergency lockdown is active.");
QString userName(DemoStore &store, qint64 userId); // "" when unknown
// The user with that e-mail address (any case), or nullptr.
Json *userByEmail(DemoStore &store, const QString &email);

struct NewUser {
    QString name;
    QString email; // checked to be new
    QString password;
    QString role;
};
// A new account, with a referral code of its own; 422 when the e-mail address is taken.
Json &addUser(DemoStore &store, const NewUser &account, const Json &referredBy);

bool isEnrolled(DemoStore &store, qint64 userId, qint64 courseId);
// The course's instructor, or an administrator.
bool managesCourse(const Json *user, const Json &course);
// Who may see a course that is not published: its manager and the auditors.
bool inspectsCourse(const Json *user, const Json &course);
// Preview lessons are open to everyone; others to enrolled students and the course's inspectors.
bool canWatch(DemoStore &store, const Json *user, const Json &course, const Json &lesson);
// The lesson with that id and its course, or nullptr.
Json *findLesson(DemoStore &store, qint64 lessonId, Json **course = nullptr);
// A stored upload's path: only a plain file name inside the uploads folder is taken.
QString storedUploadPath(DemoStore &store, const QString &stored);
// The lesson's progressive video file: its upload, or a sample file of the media folder.
QString lessonVideoPath(DemoStore &store, const Json &lesson);
// The course's promo video file: its upload, or the sample teaser.
QString promoVideoPath(DemoStore &store, const Json &course);
// The published course with that id, or one the caller inspects; 404 otherwise.
Json &visibleCourse(DemoStore &store, qint64 courseId, const Json *user);

// The price a student pays: the discounted price when above 0, else the price.
double effectivePrice(const Json &course);
// Completed lessons as a whole percentage of the course's lessons.
int progressPercent(DemoStore &store, qint64 userId, const Json &course);
int lessonCount(const Json &course);

// An active coupon of that code (any case) with uses left, or nullptr.
Json *usableCoupon(DemoStore &store, const QString &code);
// Why the coupon cannot be used for the course (unknown, inactive or used up; past its
// "expires_at"; limited by "course_id" to another course), or an empty text when it can.
QString couponRefusal(DemoStore &store, const QString &code, qint64 courseId);
// A new coupon from {"code", "discount_percent", "max_uses"?, "is_active"?}; the code is kept in
// capitals and must be new. A maximum of 0 or less means no limit.
Json &addCoupon(DemoStore &store, const Json &body);
// Removes the row of that id; false when there is none.
bool eraseRow(DemoStore &store, const char *tableName, qint64 id);

// A credit or debit on the user's wallet, recorded in the ledger.
void addTransaction(DemoStore &store, Json &user, const QString &type, double amount, const QString &description);
// Enrols the user: the enrolment, the order, the coupon's use, the instructor's royalty and the
// referral commissions up the referrer chain.
void enrol(
    DemoStore &store, Json &user, Json &course, double amountPaid, const QString &provider, const QString &couponCode);

// A new valid certificate (or the user's valid one for the course, updated with the new score).
Json &issueCertificate(
    DemoStore &store, const Json &user, const Json &course, double scorePercentage, const QString &university);

// One line of the auditor's or the accountant's activity log ("auditor" / "accountant").
void logActivity(DemoStore &store, const char *scope, const Json &actor, const QString &action, const QString &summary);

} // namespace demo
