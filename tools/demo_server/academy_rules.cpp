/*
 * Works out who may do what in the academy and carries out purchases, coupons, wallet entries and
 * certificates on the JSON tables of the DemoStore. Small readers of a user row (id, role,
 * suspension) feed the course permission checks, and those feed canWatch and visibleCourse, so a
 * change to a role test spreads upwards. Finders return pointers or references into the stored
 * tables, so writing through them changes the state itself. The longest path is enrol, which
 * writes the enrolment and order first, then counts the coupon, and reaches the wallets through
 * addTransaction only when money was paid.
 */
#include "academy_rules.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// The fallback is used only when the setting does not convert to a number; a setting of "0"
// converts and is kept as 0.
double settingNumber(DemoStore &store, const char *key, double fallback)
{
    bool ok = false;
    const double value = store.setting(key).toDouble(&ok);
    return ok ? value : fallback;
}

// Anything but 1 and 2 is "Network", including the 0 that enrol reads from a level row without a
// "level".
QString tierName(qint64 level)
{
    if (level == 1)
        return u"Direct"_s;
    if (level == 2)
        return u"Indirect"_s;
    return u"Network"_s;
}

} // namespace

// 0 stands for a missing or non-integer id, so it must not be used as the id of a real row.
qint64 idOf(const Json &row)
{
    const auto it = row.find("id");
    return it != row.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

QString roleOf(const Json &user)
{
    return textOf(user.value("role", Json("student")));
}

bool isSuperAdmin(const Json &user)
{
    return user.value("is_superadmin", false) == true || roleOf(user) == u"superadmin";
}

bool isAdminUser(const Json &user)
{
    return roleOf(user) == u"admin" || isSuperAdmin(user);
}

bool isSuspended(const Json &user)
{
    return user.value("is_suspended", false) == true;
}

bool isLockdownActive(DemoStore &store)
{
    return store.state()["superadmin"].value("emergency_lockdown", false) == true;
}

bool isLockedOut(DemoStore &store, const Json &user)
{
    const QString role = roleOf(user);
    const bool staff = role == u"admin" || role == u"auditor" || role == u"accountant";
    // The role list already leaves out "superadmin"; the second test spares an account whose role
    // is, say, "admin" but which carries the super-administrator flag.
    return staff && !isSuperAdmin(user) && isLockdownActive(store);
}

QString userName(DemoStore &store, qint64 userId)
{
    const Json *user = store.find("users", userId);
    return user ? textOf(user->value("name", Json())) : QString();
}

// The pointer leads into the "users" array, so adding or removing a user can leave it dangling;
// use it before such a change.
Json *userByEmail(DemoStore &store, const QString &email)
{
    for (Json &user : store.table("users")) {
        if (textOf(user.value("email", Json())).compare(email, Qt::CaseInsensitive) == 0)
            return &user;
    }
    return nullptr;
}

Json &addUser(DemoStore &store, const NewUser &account, const Json &referredBy)
{
    // Checked before an id is drawn or a row is built, so a refusal leaves the table as it was.
    if (userByEmail(store, account.email))
        refuseField("email", u"The email has already been taken."_s);
    const qint64 id = store.nextId("users");
    // A referral code made of the name's first letters and the id ("LAYLA07").
    QString letters;
    // Only ASCII letters count, so a name written wholly in Arabic script gives none and falls
    // back to "VQ": id 12 becomes "VQ12". The two digits are a minimum width, and the id at the
    // end keeps codes apart when names are alike.
    for (const QChar c : account.name) {
        if (c.isLetter() && c.unicode() < 128 && letters.size() < 5)
            letters.append(c.toUpper());
    }
    Json user = Json::object();
    user["id"] = id;
    user["name"] = utf8(account.name);
    user["name_ar"] = utf8(account.name);
    user["email"] = utf8(account.email);
    user["role"] = utf8(account.role);
    user["is_superadmin"] = false;
    user["is_suspended"] = false;
    user["referral_code"] =
        utf8((letters.isEmpty() ? u"VQ"_s : letters) + u"%1"_s.arg(qlonglong(id), 2, 10, QChar(u'0')));
    user["wallet_balance"] = 0.0;
    user["referred_by"] = referredBy;
    user["created_at"] = utf8(DemoStore::now());
    DemoStore::setPassword(user, account.password);
    return store.insert("users", std::move(user));
}

bool isEnrolled(DemoStore &store, qint64 userId, qint64 courseId)
{
    for (const Json &row : store.table("enrolments")) {
        if (row.value("user_id", Json()) == Json(userId) && row.value("course_id", Json()) == Json(courseId))
            return true;
    }
    return false;
}

bool managesCourse(const Json *user, const Json &course)
{
    if (!user)
        return false;
    // Tested before the suspension, so a suspended super-administrator still manages courses while
    // a suspended administrator or instructor does not.
    if (isSuperAdmin(*user))
        return true;
    if (isSuspended(*user))
        return false;
    return isAdminUser(*user) || course.value("instructor_id", Json()) == Json(idOf(*user));
}

bool inspectsCourse(const Json *user, const Json &course)
{
    // The suspension is tested again for the auditor, because a false from managesCourse does not
    // tell whether suspension was the reason.
    return managesCourse(user, course) || (user && !isSuspended(*user) && roleOf(*user) == u"auditor");
}

bool canWatch(DemoStore &store, const Json *user, const Json &course, const Json &lesson)
{
    // A preview lesson opens without an account only while its course is published; in a draft it
    // follows the same rule as other lessons.
    if (lesson.value("is_preview", false) == true && course.value("status", Json()) == "published")
        return true;
    if (!user)
        return false;
    return inspectsCourse(user, course) || isEnrolled(store, idOf(*user), idOf(course));
}

// Searches course by course and stops at the first match. The caller's course pointer is written
// only on a match, so it must not be read after a nullptr result. The [] on a course without
// "sections" adds a null member, which the loop treats as empty.
Json *findLesson(DemoStore &store, qint64 lessonId, Json **course)
{
    for (Json &candidate : store.table("courses")) {
        for (Json &section : candidate["sections"]) {
            for (Json &lesson : section["lessons"]) {
                if (idOf(lesson) == lessonId) {
                    if (course)
                        *course = &candidate;
                    return &lesson;
                }
            }
        }
    }
    return nullptr;
}

QString storedUploadPath(DemoStore &store, const QString &stored)
{
    return QDir(store.uploadsDir()).filePath(QFileInfo(stored).fileName());
}

QString lessonVideoPath(DemoStore &store, const Json &lesson)
{
    const QString stored = textOf(lesson.value("stored_file", Json("")));
    if (!stored.isEmpty())
        return storedUploadPath(store, stored);
    const QString media = textOf(lesson.value("media", Json("lesson.mp4")));
    // The media name is compared, not joined to the path as it stands: "lesson_long.mp4" is taken,
    // and any other value, "hls" included, gives lesson.mp4.
    return QDir(store.mediaDir()).filePath(media == u"lesson_long.mp4" ? media : u"lesson.mp4"_s);
}

QString promoVideoPath(DemoStore &store, const Json &course)
{
    const QString stored = textOf(course.value("promo_stored_file", Json("")));
    return stored.isEmpty() ? QDir(store.mediaDir()).filePath(u"promo.mp4"_s) : storedUploadPath(store, stored);
}

Json &visibleCourse(DemoStore &store, qint64 courseId, const Json *user)
{
    Json *course = store.find("courses", courseId);
    // A hidden course and an unknown id get the same 404. The code below relies on refuse not
    // returning, since course may be null here.
    if (!course || (course->value("status", Json()) != "published" && !inspectsCourse(user, *course)))
        refuse(404, u"Course not found."_s);
    return *course;
}

double effectivePrice(const Json &course)
{
    // A discount of null or 0 means none: price 100 with discount 0 costs 100, with discount 60 it
    // costs 60. The discount is not compared with the price.
    const Json discounted = course.value("discounted_price", Json());
    if (discounted.is_number() && discounted.get<double>() > 0)
        return discounted.get<double>();
    const Json price = course.value("price", Json(0.0));
    return price.is_number() ? price.get<double>() : 0.0;
}

int lessonCount(const Json &course)
{
    int count = 0;
    for (const Json &section : course.value("sections", Json::array()))
        count += int(section.value("lessons", Json::array()).size());
    return count;
}

int progressPercent(DemoStore &store, qint64 userId, const Json &course)
{
    const int total = lessonCount(course);
    if (total == 0)
        return 0;
    int completed = 0;
    for (const Json &section : course.value("sections", Json::array())) {
        for (const Json &lesson : section.value("lessons", Json::array())) {
            for (const Json &row : store.table("progress")) {
                // A lesson counts once however many completed rows it has, because the inner loop
                // stops at the first one; this keeps the result at 100 or below.
                if (row.value("user_id", Json()) == Json(userId) &&
                    row.value("lesson_id", Json()) == Json(idOf(lesson)) && row.value("completed", false) == true) {
                    ++completed;
                    break;
                }
            }
        }
    }
    // Integer division rounds down: 2 of 3 lessons give 66, and 100 appears only when every lesson
    // is done.
    return completed * 100 / total;
}

// The first coupon with the code decides and the search goes no further, which fits addCoupon
// refusing duplicates. The expiry date and the course limit are not looked at here; couponRefusal
// adds them.
Json *usableCoupon(DemoStore &store, const QString &code)
{
    for (Json &coupon : store.table("coupons")) {
        if (textOf(coupon.value("code", Json())).compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (coupon.value("is_active", true) != true)
            return nullptr;
        // A null maximum means no limit. With a maximum of 5, the coupon works at 4 recorded uses
        // and is refused at 5.
        const Json maxUses = coupon.value("max_uses", Json());
        if (maxUses.is_number() && coupon.value("used_count", 0) >= maxUses.get<qint64>())
            return nullptr;
        return &coupon;
    }
    return nullptr;
}

QString couponRefusal(DemoStore &store, const QString &code, qint64 courseId)
{
    const Json *coupon = usableCoupon(store, code);
    if (!coupon)
        return u"Invalid or expired coupon code."_s;
    const Json expires = coupon->value("expires_at", Json());
    // A coupon without an "expires_at" text, or with one that does not parse as an ISO date, has
    // no end date.
    if (expires.is_string()) {
        const QDateTime end = QDateTime::fromString(textOf(expires), Qt::ISODate);
        if (end.isValid() && end < QDateTime::currentDateTimeUtc())
            return u"This coupon has expired."_s;
    }
    const Json course = coupon->value("course_id", Json());
    if (course.is_number_integer() && course.get<qint64>() != courseId)
        return u"This coupon is not valid for this course."_s;
    return {};
}

Json &addCoupon(DemoStore &store, const Json &body)
{
    static const QRegularExpression codePattern(u"^[A-Z0-9_-]{3,32}$"_s);
    // Capitals are made before the pattern is tested, so "save-10" is accepted and kept as
    // "SAVE-10".
    const QString code = requiredText(body, "code", 32).toUpper();
    if (!codePattern.match(code).hasMatch())
        refuseField("code", u"A coupon code has 3 to 32 letters, digits, dashes or underscores."_s);
    for (const Json &coupon : store.table("coupons")) {
        if (textOf(coupon.value("code", Json())).compare(code, Qt::CaseInsensitive) == 0)
            refuseField("code", u"A coupon with this code already exists."_s);
    }
    const qint64 percent = requiredInteger(body, "discount_percent", 1, 100);
    const auto maxUses = optionalInteger(body, "max_uses", std::numeric_limits<qint32>::min(), 1000000);
    Json coupon = Json::object();
    coupon["id"] = store.nextId("coupons");
    coupon["code"] = utf8(code);
    coupon["discount_percent"] = percent;
    // 0, negative and missing values become null. A stored 0 would instead make usableCoupon
    // refuse the coupon from the start, since 0 uses already reach a maximum of 0.
    coupon["max_uses"] = maxUses && *maxUses > 0 ? Json(*maxUses) : Json();
    coupon["used_count"] = 0;
    coupon["is_active"] = optionalBool(body, "is_active", true);
    coupon["created_at"] = utf8(DemoStore::now());
    return store.insert("coupons", std::move(coupon));
}

bool eraseRow(DemoStore &store, const char *tableName, qint64 id)
{
    Json &rows = store.table(tableName);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (idOf(*it) == id) {
            // Erasing invalidates the iterator, so the loop must end here; only the first row with
            // the id goes.
            rows.erase(it);
            return true;
        }
    }
    return false;
}

// Every type other than "credit" is subtracted, so the amount is passed as a positive number in
// both cases. The balance is not compared with the amount, so cover for a debit has to be checked
// before the call. The user must be the stored row, not a copy, or the new balance is lost.
void addTransaction(DemoStore &store, Json &user, const QString &type, double amount, const QString &description)
{
    const double balance = user.value("wallet_balance", Json(0.0)).get<double>();
    user["wallet_balance"] = cents(type == u"credit" ? balance + amount : balance - amount);
    Json row = Json::object();
    row["id"] = store.nextId("transactions");
    row["user_id"] = idOf(user);
    row["type"] = utf8(type);
    row["amount"] = cents(amount);
    row["description"] = utf8(description);
    row["created_at"] = utf8(DemoStore::now());
    store.table("transactions").push_back(std::move(row));
}

// Does not look for an earlier enrolment or judge the coupon's date and course, so isEnrolled and
// couponRefusal belong before this call. amountPaid is the final price; no discount is taken off
// here.
void enrol(
    DemoStore &store, Json &user, Json &course, double amountPaid, const QString &provider, const QString &couponCode)
{
    const QString now = DemoStore::now();
    Json enrolment = Json::object();
    enrolment["user_id"] = idOf(user);
    enrolment["course_id"] = idOf(course);
    enrolment["created_at"] = utf8(now);
    store.table("enrolments").push_back(std::move(enrolment));

    Json order = Json::object();
    const qint64 orderId = store.nextId("orders");
    order["id"] = orderId;
    order["reference"] = utf8(u"ORD-%1"_s.arg(100000 + orderId));
    order["user_id"] = idOf(user);
    order["course_id"] = idOf(course);
    order["amount_paid"] = cents(amountPaid);
    order["provider"] = utf8(provider);
    order["coupon_code"] = couponCode.isEmpty() ? Json() : Json(utf8(couponCode));
    order["status"] = "completed";
    order["created_at"] = utf8(now);
    store.table("orders").push_back(std::move(order));

    course["students_count"] = course.value("students_count", 0) + 1;
    if (!couponCode.isEmpty()) {
        // Looked up again by code, so a use is counted only while the coupon is still active and
        // below its maximum.
        if (Json *coupon = usableCoupon(store, couponCode))
            (*coupon)["used_count"] = coupon->value("used_count", 0) + 1;
    }
    // A free enrolment keeps its enrolment, order and coupon use but moves no money.
    if (amountPaid <= 0)
        return;

    const QString title = textOf(course.value("title", Json()));
    const Json &tax = store.state()["tax_config"];
    const double rate =
        tax.value("tax_enabled", false) == true ? tax.value("tax_rate_percent", Json(0.0)).get<double>() : 0.0;
    // The amount paid includes the tax, so it is divided out before the instructor's share: 115
    // paid at a rate of 15 leaves 100 net, and a share of 80 percent credits 80.
    const double net = amountPaid / (1.0 + rate / 100.0);
    const double share = settingNumber(store, "instructor_revenue_share_percent", 80.0);
    if (Json *instructor = store.find("users", course.value("instructor_id", Json())))
        addTransaction(store, *instructor, u"credit"_s, cents(net * share / 100.0), u"Course sale royalty: "_s + title);

    // Referral commissions, level by level up the chain of referrers.
    Json levels = store.table("referral_configs");
    // levels is a copy, so sorting it leaves the stored table in its own order.
    std::sort(levels.begin(), levels.end(),
        [](const Json &a, const Json &b) { return a.value("level", 0) < b.value("level", 0); });
    const Json *buyer = &user;
    for (const Json &level : levels) {
        const Json referrerId = buyer->value("referred_by", Json());
        Json *referrer = referrerId.is_number_integer() ? store.find("users", referrerId.get<qint64>()) : nullptr;
        // The chain ends at a missing referrer or when it comes back to the buyer. The second test
        // compares addresses, so user has to be the store's own row.
        if (!referrer || referrer == &user)
            break;
        // An inactive level pays nothing but still uses up its step: with level 1 off, the direct
        // referrer gets no credit and the next one up is still paid at level 2. Commissions are
        // taken from the full amount paid, not from the net.
        if (level.value("is_active", true) == true) {
            const double percentage = level.value("percentage", Json(0.0)).get<double>();
            const qint64 number = level.value("level", 0);
            if (percentage > 0)
                addTransaction(store, *referrer, u"credit"_s, cents(amountPaid * percentage / 100.0),
                    u"Tier %1: %2 referral commission (%3)"_s.arg(number).arg(
                        tierName(number), textOf(user.value("name", Json()))));
        }
        buyer = referrer;
    }
}

Json &issueCertificate(
    DemoStore &store, const Json &user, const Json &course, double scorePercentage, const QString &university)
{
    for (Json &certificate : store.table("certificates")) {
        if (certificate.value("user_id", Json()) == Json(idOf(user)) &&
            certificate.value("course_id", Json()) == Json(idOf(course)) &&
            certificate.value("status", Json()) == "valid") {
            // A repeated exam never lowers the score: 85 followed by 70 stays 85. A certificate
            // with a status other than "valid" is passed over, so a new one is issued beside it.
            certificate["score_percentage"] = std::max(certificate.value("score_percentage", 0.0), scorePercentage);
            if (!university.isEmpty())
                certificate["university"] = utf8(university);
            return certificate;
        }
    }
    const qint64 id = store.nextId("certificates");
    Json certificate = Json::object();
    certificate["id"] = id;
    // The id is padded to at least four digits, so id 7 ends in "-0007".
    certificate["code"] =
        utf8(u"VQ-CERT-%1-%2"_s.arg(QStringView(DemoStore::now()).left(4)).arg(qlonglong(id), 4, 10, QChar(u'0')));
    certificate["user_id"] = idOf(user);
    certificate["course_id"] = idOf(course);
    certificate["score_percentage"] = scorePercentage;
    certificate["university"] = utf8(university.isEmpty() ? textOf(user.value("university", Json())) : university);
    certificate["status"] = "valid";
    certificate["created_at"] = utf8(DemoStore::now());
    return store.insert("certificates", std::move(certificate));
}

// Rows are added at the end, so the table runs from the oldest entry to the newest.
void logActivity(DemoStore &store, const char *scope, const Json &actor, const QString &action, const QString &summary)
{
    Json row = Json::object();
    row["id"] = store.nextId("activity_logs");
    row["scope"] = scope;
    row["actor_id"] = idOf(actor);
    row["action"] = utf8(action);
    row["summary"] = utf8(summary);
    row["created_at"] = utf8(DemoStore::now());
    store.table("activity_logs").push_back(std::move(row));
}

} // namespace demo
