// The auditor's workspace (review queue, course inspector, decisions, certificates, activity log)
// and the accountant's (summary, ledger, payouts, wallets, coupons, taxes, change log, CSV).

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// Gives each of these statuses a zero in the queue's counts, so the reply names all four even when
// no course has one of them. A course with some other status still gets a counter of its own when
// it is met.
const QStringList reviewStatuses{u"pending_review"_s, u"rejected"_s, u"published"_s, u"draft"_s};

// Falls back to General only when no category row is found; a row that has no name yields empty
// text instead.
QString categoryName(DemoStore &store, const Json &course)
{
    const Json *category = store.find("categories", course.value("category_id", Json()));
    return category ? textOf(category->value("name", Json(""))) : u"General"_s;
}

// Builds the record shared by the review queue and the inspector, which adds its own fields on
// top, so a change here shows in both. An instructor or reviewer that is no longer in the users
// table gives empty strings rather than an error.
Json queueRecord(DemoStore &store, const Json &course)
{
    // The default covers only a missing key. When the key is present it has to hold a number, or
    // get() throws.
    const qint64 instructorId = course.value("instructor_id", Json(0)).get<qint64>();
    const Json *instructor = store.find("users", instructorId);
    const Json *reviewer = store.find("users", course.value("reviewed_by", Json()));
    Json json = Json::object();
    json["id"] = idOf(course);
    json["status"] = course.value("status", Json("draft"));
    json["title"] = course.value("title", Json(""));
    json["thumbnail"] = course.value("thumbnail", Json(""));
    json["instructor_name"] = instructor ? instructor->value("name", Json("")) : Json("");
    json["instructor_email"] = instructor ? instructor->value("email", Json("")) : Json("");
    json["category_name"] = utf8(categoryName(store, course));
    json["lessons_count"] = lessonCount(course);
    json["resources_count"] = course.value("resources", Json::array()).size();
    json["price"] = course.value("price", Json(0.0));
    json["reviewed_by_name"] = reviewer ? reviewer->value("name", Json("")) : Json("");
    json["reviewed_by_role"] = reviewer ? Json(utf8(roleOf(*reviewer))) : Json("");
    // The key is absent until decide() first writes it, and the reply then carries an empty string
    // instead of a formatted date.
    json["reviewed_at_formatted"] = course.contains("reviewed_at")
        ? Json(utf8(DemoStore::displayDateTime(textOf(course["reviewed_at"]))))
        : Json("");
    json["review_notes"] = course.value("review_notes", Json(""));
    json["created_at"] = utf8(DemoStore::displayDate(textOf(course.value("created_at", Json("")))));
    return json;
}

// The bytes of a course's attached file: an uploaded file, else the text it was seeded with.
QByteArray attachmentBytes(DemoStore &store, const Json &resource)
{
    // An attachment takes one of two forms: stored_file names an upload on disk, or content holds
    // the text itself. The name on disk wins when both are set.
    const QString stored = textOf(resource.value("stored_file", Json("")));
    if (stored.isEmpty())
        return textOf(resource.value("content", Json(""))).toUtf8();
    QFile file(storedUploadPath(store, stored));
    // A file that cannot be opened gives an empty array, which a caller cannot tell from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the SHA-256 as lower-case hex. Seeded text is hashed from memory, while an upload is fed
// to the hash from the open file, so a large one is not read into memory whole. If the file cannot
// be opened, the result is the digest of zero bytes.
QByteArray attachmentDigest(DemoStore &store, const Json &resource)
{
    const QString stored = textOf(resource.value("stored_file", Json("")));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (stored.isEmpty()) {
        hash.addData(attachmentBytes(store, resource));
    } else {
        QFile file(storedUploadPath(store, stored));
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
    }
    return hash.result().toHex();
}

// The scan of an attached file: the seeded verdict, type, findings and archive listing (a clean
// text file when none was seeded) with the real digest of the bytes served.
Json scanOf(DemoStore &store, const Json &resource)
{
    Json scan = resource.value("scan", Json::object());
    // A scan stored as text, a number or null is replaced, because the keyed writes below need an
    // object.
    if (!scan.is_object())
        scan = Json::object();
    // Each default is filled in separately, so a scan seeded with only a verdict of warning keeps
    // it and gains the other three parts.
    if (!scan.contains("verdict"))
        scan["verdict"] = "clean";
    // Without a seeded type the choice rests on the mere presence of the stored_file key, not on
    // the bytes.
    if (!scan.contains("detected_mime"))
        scan["detected_mime"] = resource.contains("stored_file") ? "application/octet-stream" : "text/plain";
    if (!scan.contains("findings"))
        scan["findings"] = Json::array();
    if (!scan.contains("archive_entries"))
        scan["archive_entries"] = Json::array();
    // Written last and without a check, so a digest that came with the seeded scan is replaced by
    // the computed one.
    scan["sha256"] = attachmentDigest(store, resource).toStdString();
    return scan;
}

// Extends the queue record with the course text, the attachments with their scans, and the
// sections with their lessons. Every call hashes each attachment again, so its cost grows with the
// size of the files.
Json inspection(DemoStore &store, const Json &course)
{
    Json json = queueRecord(store, course);
    json["slug"] = course.value("slug", Json(""));
    json["description"] = course.value("description", Json(""));
    json["level"] = course.value("level", Json("intermediate"));
    Json resources = Json::array();
    int blocked = 0;
    int warnings = 0;
    for (const Json &resource : course.value("resources", Json::array())) {
        Json item = resourceJson(store, course, resource, nullptr);
        const QString fileName = textOf(resource.value("file_name", Json("resource.txt")));
        item["file_url"] = utf8(u"/storage/course_resources/%1/%2"_s.arg(idOf(course)).arg(fileName));
        Json security = scanOf(store, resource);
        // The verdict is read before security is moved into the item; after the move it could no
        // longer be counted. Attachments with the verdicts clean, warning and blocked give a
        // blocked count of 1 and a warning count of 1, and the clean one is in neither.
        blocked += security["verdict"] == "blocked" ? 1 : 0;
        warnings += security["verdict"] == "warning" ? 1 : 0;
        item["security"] = std::move(security);
        resources.push_back(std::move(item));
    }
    Json summary = Json::object();
    summary["blocked_count"] = blocked;
    summary["warning_count"] = warnings;
    json["security_summary"] = std::move(summary);
    json["resources"] = std::move(resources);
    // The lambda shapes one lesson for sectionsView and ignores its first argument. The processing
    // status is the constant ready, whatever the lesson holds.
    json["sections"] = sectionsView(course, [](const Json &, const Json &lesson) {
        Json item = Json::object();
        item["id"] = idOf(lesson);
        item["title"] = lesson.value("title", Json(""));
        item["duration_seconds"] = lesson.value("duration_seconds", Json(0));
        item["is_preview"] = lesson.value("is_preview", false);
        item["video_url"] = utf8(lessonMediaUrl(lesson));
        item["processing_status"] = "ready";
        return item;
    });
    return json;
}

// Looks the course up by the id in the path and returns a reference, so what decide() writes
// through it lands in the stored row. It does not look at the status; a route that cares about it
// has to check for itself.
Json &reviewable(Call &call)
{
    return call.row("courses", "id", u"Course"_s);
}

// Records one decision: status, notes, reviewer and time are overwritten together, so the course
// keeps only its latest decision and the activity log holds the trail. Callers finish their checks
// first, since nothing here refuses.
void decide(Call &call, Json &course, const char *status, const QString &action, const QString &notes)
{
    course["status"] = status;
    course["review_notes"] = utf8(notes);
    course["reviewed_by"] = call.userId();
    course["reviewed_at"] = utf8(DemoStore::now());
    const QString title = textOf(course["title"]);
    // The action also picks the wording: course_approved reads as approved, and any other value
    // reads as declined. The log line takes the first 200 characters of the notes, while the
    // course keeps them in full.
    logActivity(call.store, "auditor", *call.user, action,
        action == u"course_approved" ? u"Approved \"%1\"."_s.arg(title)
                                     : u"Declined \"%1\": %2"_s.arg(title, notes.left(200)));
}

// Serves both roles: the scope separates the auditor's entries from the accountant's. The table is
// walked backwards, so the rows added last come first.
Json logList(DemoStore &store, const char *scope, const QString &action, const QString &search)
{
    Json logs = Json::array();
    const Json &all = store.table("activity_logs");
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->value("scope", Json()) != scope)
            continue;
        // An empty action or the word all switches this filter off; otherwise the action must
        // match exactly, case included.
        if (!action.isEmpty() && action != u"all" && textOf(it->value("action", Json(""))) != action)
            continue;
        const qint64 actorId = it->value("actor_id", Json(0)).get<qint64>();
        const Json *actor = store.find("users", actorId);
        Json item = Json::object();
        item["id"] = idOf(*it);
        item["action"] = it->value("action", Json(""));
        item["actor_name"] = actor ? actor->value("name", Json("")) : Json("Staff");
        item["actor_role"] = actor ? Json(utf8(roleOf(*actor))) : Json("staff");
        item["created_at"] = utf8(DemoStore::displayDateTime(textOf(it->value("created_at", Json("")))));
        item["summary"] = it->value("summary", Json(""));
        const QString haystack = textOf(item["summary"]) + u' ' + textOf(item["actor_name"]);
        if (!search.isEmpty() && !haystack.contains(search, Qt::CaseInsensitive))
            continue;
        logs.push_back(std::move(item));
    }
    Json body = success();
    body["logs"] = std::move(logs);
    return body;
}

// The search runs on the finished view rather than the stored row, because the student name and
// course title it compares are read from there. The match ignores case, and an empty search keeps
// every certificate.
Json certificateList(Call &call, const QString &search)
{
    Json certificates = Json::array();
    for (const Json &certificate : call.store.table("certificates")) {
        Json view = certificateJson(call.store, certificate, call.baseUrl());
        const QString haystack = textOf(view["certificate_code"]) + u' ' + textOf(view["student_name"]) + u' ' +
            textOf(view["course_title"]);
        if (search.isEmpty() || haystack.contains(search, Qt::CaseInsensitive))
            certificates.push_back(std::move(view));
    }
    Json body = success();
    body["certificates"] = std::move(certificates);
    return body;
}

// The first moment of the period ("all", "month", "quarter", "year"); invalid for "all".
QDateTime periodStart(const QString &period)
{
    // Period limits are taken in UTC, so near midnight the month can differ from the one on a
    // local clock.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    if (period == u"all" || period.isEmpty())
        return {};
    if (period == u"month")
        return QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::UTC);
    // Whole-number division rounds the month down to the start of its quarter. August gives (8 -
    // 1) / 3 * 3 + 1 = 7, so July 1; December gives 11 / 3 * 3 + 1 = 10, so October 1.
    if (period == u"quarter")
        return QDateTime(QDate(today.year(), (today.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0), Qt::UTC);
    if (period == u"year")
        return QDateTime(QDate(today.year(), 1, 1), QTime(0, 0), Qt::UTC);
    // Nothing is returned after this call, so the function relies on refuseField leaving by an
    // exception.
    refuseField("period", u"The period is all, month, quarter or year."_s);
}

// Returns 0 when tax is switched off, whatever rate is stored, and the ledger's tax column then
// comes out as 0. The rate is the current one, so a change in the tax settings also changes the
// figures shown for past orders.
double taxRate(DemoStore &store)
{
    const Json &tax = store.state()["tax_config"];
    return tax.value("tax_enabled", false) == true ? tax.value("tax_rate_percent", Json(0.0)).get<double>() : 0.0;
}

// The share is stored as text. Text that does not parse as a number falls back to 80, the same
// value used when the setting is missing.
double sharePercent(DemoStore &store)
{
    bool ok = false;
    const double share = store.setting("instructor_revenue_share_percent", u"80"_s).toDouble(&ok);
    return ok ? share : 80.0;
}

// One order with its split. The pointer leads into the store's orders table, so entries are for
// use within a request and must not outlive a change to that table. The platform's part is not
// kept here; ledgerJson() and the summary work it out from the other amounts.
struct LedgerEntry {
    const Json *order;
    double amount;
    double tax;
    double instructorShare;
};

// The single source of the money figures: the summary, the ledger list and the CSV all start from
// it, so a change to the split reaches all three. Entries keep the order of the table.
QList<LedgerEntry> ledger(DemoStore &store, const QString &period)
{
    const QDateTime start = periodStart(period);
    const double rate = taxRate(store);
    const double share = sharePercent(store);
    QList<LedgerEntry> entries;
    for (const Json &order : store.table("orders")) {
        const QDateTime at = QDateTime::fromString(textOf(order.value("created_at", Json(""))), Qt::ISODate);
        // With no start date every order passes, even one whose date cannot be read. Once a period
        // is set, an unreadable date drops the order, and one placed exactly at the start is kept.
        if (start.isValid() && (!at.isValid() || at < start))
            continue;
        const double amount = order.value("amount_paid", Json(0.0)).get<double>();
        // The amount paid is treated as already containing the tax, so the tax is taken out of it
        // rather than added. At a rate of 15, a payment of 115 gives 115 - 115 / 1.15 = 15. A rate
        // of 0 divides by 1 and leaves no tax.
        const double tax = cents(amount - amount / (1.0 + rate / 100.0));
        // The instructor's share is taken from what is left after tax. For 115 with 15 of tax and
        // a share of 80 percent, that is 100 * 80 / 100 = 80.
        entries.append({&order, amount, tax, cents((amount - tax) * share / 100.0)});
    }
    return entries;
}

// Turns an entry into the row used by both the ledger list and the CSV export, which reads these
// keys by name, so renaming one here means changing the export as well.
Json ledgerJson(DemoStore &store, const LedgerEntry &entry)
{
    const Json &order = *entry.order;
    const Json *course = store.find("courses", order.value("course_id", Json()));
    Json json = Json::object();
    json["id"] = idOf(order);
    json["course_title"] = course ? course->value("title", Json("")) : Json("Course");
    json["student_name"] = utf8(userName(store, order.value("user_id", Json(0)).get<qint64>()));
    json["transaction_reference"] = order.value("reference", Json(""));
    json["payment_provider"] = order.value("provider", Json(""));
    json["date"] = utf8(DemoStore::displayDateTime(textOf(order.value("created_at", Json("")))));
    json["amount_paid"] = cents(entry.amount);
    json["tax_amount"] = entry.tax;
    // The platform gets the remainder instead of a percentage of its own, so the parts add up to
    // the amount paid: 115 - 15 - 80 = 20.
    json["platform_share"] = cents(entry.amount - entry.tax - entry.instructorShare);
    return json;
}

// A CSV field: quoted when needed, and never read as a formula by a spreadsheet.
QString csvField(QString text)
{
    // This looks at the first character of the raw text, so it must come before the quoting below,
    // which would put a quote mark in front. For example, =SUM(1,2) first becomes '=SUM(1,2) and
    // is then wrapped in quotes because of its comma.
    if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()))
        text.prepend(u'\'');
    // Inner quote marks are doubled before the outer pair is added; the other way round, the outer
    // pair would be doubled too. Line breaks also force quoting, since they would otherwise end
    // the record.
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        text = u'"' + text.replace(u"\""_s, u"\"\""_s) + u'"';
    return text;
}

} // namespace

// Registers each handler with its method, path and required role. The handlers capture nothing and
// reach the store, the user and the request through the Call. They count on refuse() and
// refuseField() not returning: the code after a refusal runs as though the check had passed.
void addAuditorAccountantRoutes(DemoApi &api)
{
    // ----- Auditor ---------------------------------------------------------------------------
    api.route("GET", u"/api/auditor/courses"_s, Access::Auditor, [](Call &call) {
        const QString status = call.query("status");
        const QString search = call.query("search");
        Json courses = Json::array();
        Json counts = Json::object();
        for (const QString &key : reviewStatuses)
            counts[utf8(key)] = 0;
        counts["total"] = 0;
        for (const Json &course : call.store.table("courses")) {
            const std::string courseStatus = utf8(textOf(course.value("status", Json("draft"))));
            // Counting comes before both filters, so the counts describe the whole table while the
            // list holds only the matches. Asking for drafts still reports how many courses are
            // published.
            counts[courseStatus] = counts.value(courseStatus, 0) + 1;
            counts["total"] = counts["total"].get<int>() + 1;
            if (!status.isEmpty() && status != u"all" && qtext(courseStatus) != status)
                continue;
            Json record = queueRecord(call.store, course);
            const QString haystack = textOf(record["title"]) + u' ' + textOf(record["instructor_name"]) + u' ' +
                textOf(record["instructor_email"]) + u' ' + textOf(record["category_name"]);
            if (!search.isEmpty() && !haystack.contains(search, Qt::CaseInsensitive))
                continue;
            courses.push_back(std::move(record));
        }
        Json body = success();
        body["courses"] = std::move(courses);
        body["counts"] = std::move(counts);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/auditor/courses/{id}"_s, Access::Auditor,
        [](Call &call) { return answer("course", inspection(call.store, reviewable(call))); });

    // An attached file of a course under review, for the auditor's own inspection.
    api.route("GET", u"/api/auditor/courses/{id}/resources/{resource}/download"_s, Access::Auditor, [](Call &call) {
        const Json &course = reviewable(call);
        const qint64 resourceId = call.id("resource");
        const Json *resource = nullptr;
        // The presence check has to come first, because reading a missing key from a const Json
        // with square brackets is undefined.
        if (course.contains("resources") && course["resources"].is_array()) {
            for (const Json &candidate : course["resources"]) {
                // The loop does not stop at a match, so if two attachments shared an id the later
                // one would be served.
                if (idOf(candidate) == resourceId)
                    resource = &candidate;
            }
        }
        if (!resource)
            refuse(404, u"Resource not found."_s);
        // Follows the same two forms as attachmentBytes(): an upload goes out as a disk reply,
        // seeded text as bytes from memory. Both are sent as generic binary data, whatever type
        // the scan reports.
        const QString stored = textOf(resource->value("stored_file", Json("")));
        if (!stored.isEmpty())
            return httpengine::diskFileReply(call.request, storedUploadPath(call.store, stored), "application/octet-stream");
        return httpengine::Reply::bytes(200, attachmentBytes(call.store, *resource), "application/octet-stream");
    });

    api.route("POST", u"/api/auditor/courses/{id}/approve"_s, Access::Auditor, [](Call &call) {
        Json &course = reviewable(call);
        // Only a published course is refused here, so a draft or a rejected course can be approved
        // directly as well as one pending review.
        if (course.value("status", Json()) == "published")
            refuse(422, u"This course is already published."_s);
        // Notes are optional on approval, and whatever is sent replaces the notes left by an
        // earlier decline.
        decide(call, course, "published", u"course_approved"_s, optionalText(call.body, "review_notes", 5000));
        return jsonReply(200, success({{"message", "Course approved and published."}, {"status", "published"}}));
    });

    api.route("POST", u"/api/auditor/courses/{id}/decline"_s, Access::Auditor, [](Call &call) {
        Json &course = reviewable(call);
        // Declining requires notes, and they are read before decide() runs, so a refused request
        // leaves the course as it was. The current status is not checked, so a published course
        // can be moved to rejected this way.
        const QString notes = requiredText(call.body, "review_notes", 5000);
        decide(call, course, "rejected", u"course_declined"_s, notes);
        return jsonReply(
            200, success({{"message", "Course declined; the instructor sees your feedback."}, {"status", "rejected"}}));
    });

    api.route("GET", u"/api/auditor/activity-logs"_s, Access::Auditor, [](Call &call) {
        return jsonReply(200, logList(call.store, "auditor", call.query("action"), call.query("search")));
    });

    api.route("GET", u"/api/auditor/certificates"_s, Access::Auditor,
        [](Call &call) { return jsonReply(200, certificateList(call, call.query("q"))); });

    // ----- Accountant ------------------------------------------------------------------------
    api.route("GET", u"/api/accountant/summary"_s, Access::Accountant, [](Call &call) {
        DemoStore &store = call.store;
        double gross = 0;
        double tax = 0;
        double liability = 0;
        // Sales, tax and shares follow the requested period; the payout totals further down do not
        // and cover the whole table.
        const QList<LedgerEntry> entries = ledger(store, call.query("period"));
        for (const LedgerEntry &entry : entries) {
            gross += entry.amount;
            tax += entry.tax;
            liability += entry.instructorShare;
        }
        double pending = 0;
        int pendingCount = 0;
        for (const Json &payout : store.table("payouts")) {
            // Approved payouts still count as outstanding, because the wallet is debited only when
            // a payout becomes paid.
            if (payout.value("status", Json()) == "pending" || payout.value("status", Json()) == "approved") {
                pending += payout.value("amount", Json(0.0)).get<double>();
                ++pendingCount;
            }
        }
        Json summary = Json::object();
        summary["gross_sales"] = cents(gross);
        summary["completed_orders_count"] = entries.size();
        summary["tax_collected"] = cents(tax);
        summary["net_revenue_ex_tax"] = cents(gross - tax);
        summary["instructor_earnings_liability"] = cents(liability);
        summary["instructor_share_percent"] = sharePercent(store);
        // Built from the same per-order parts as the ledger rows. Two orders of 115 at 15 percent
        // tax and an 80 percent share give 230 gross, 30 tax and 160 owed to instructors, which
        // leaves 40.
        summary["platform_net_revenue"] = cents(gross - tax - liability);
        summary["pending_payouts_amount"] = cents(pending);
        summary["pending_payouts_count"] = pendingCount;
        Json body = success();
        body["period"] = utf8(call.query("period"));
        body["summary"] = std::move(summary);
        body["tax_config"] = store.state()["tax_config"];
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/accountant/ledger"_s, Access::Accountant, [](Call &call) {
        const QString search = call.query("search");
        const QList<LedgerEntry> entries = ledger(call.store, call.query("period"));
        Json list = Json::array();
        // Walks the entries backwards so the rows added last come first; the CSV export keeps the
        // table's own order.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            Json entry = ledgerJson(call.store, *it);
            const QString haystack = textOf(entry["course_title"]) + u' ' + textOf(entry["student_name"]) + u' ' +
                textOf(entry["transaction_reference"]);
            if (search.isEmpty() || haystack.contains(search, Qt::CaseInsensitive))
                list.push_back(std::move(entry));
        }
        return answer("entries", std::move(list));
    });

    api.route("GET", u"/api/accountant/payouts"_s, Access::Accountant, [](Call &call) {
        const QString status = call.query("status");
        Json data = Json::array();
        const Json &all = call.store.table("payouts");
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (status.isEmpty() || status == u"all" || textOf(it->value("status", Json(""))) == status)
                data.push_back(payoutJson(call.store, *it));
        }
        return answer("data", std::move(data));
    });

    api.route("PUT", u"/api/accountant/payouts/{id}"_s, Access::Accountant, [](Call &call) {
        Json &payout = call.row("payouts", "id", u"Payout request"_s);
        const QString next = requiredText(call.body, "status", 20).toLower();
        const QString current = textOf(payout.value("status", Json("pending")));
        // The permitted steps: pending may become approved, paid or rejected, and approved may
        // become paid or rejected. Paid and rejected are final, so a payout cannot be paid twice,
        // and repeating the current status is refused as well.
        const bool allowed =
            (current == u"pending" && (next == u"approved" || next == u"paid" || next == u"rejected")) ||
            (current == u"approved" && (next == u"paid" || next == u"rejected"));
        if (!allowed)
            refuseField("status", u"A %1 payout cannot become %2."_s.arg(current, next));
        const double amount = payout.value("amount", Json(0.0)).get<double>();
        // This may be null. Approving or rejecting still works without the user row, but paying
        // does not.
        Json *instructor = call.store.find("users", payout.value("user_id", Json()));
        if (next == u"paid") {
            // The small tolerance absorbs floating-point error: 1.0 - 0.9 is stored as slightly
            // less than 0.1 and would otherwise fail to cover a payout of 0.10. The check comes
            // before any write, so a refusal changes neither wallet nor payout.
            if (!instructor || instructor->value("wallet_balance", Json(0.0)).get<double>() + 1e-9 < amount)
                refuse(422, u"The instructor's wallet holds less than this payout."_s);
            addTransaction(call.store, *instructor, u"debit"_s, amount,
                u"Payout paid (%1)"_s.arg(textOf(payout.value("payout_method", Json("")))));
        }
        payout["status"] = utf8(next);
        payout["processed_by"] = call.userId();
        payout["processed_at"] = utf8(DemoStore::now());
        // The name and the new status go in through one arg() call, so a name that happens to
        // contain %4 is not mistaken for a place marker.
        logActivity(call.store, "accountant", *call.user, u"payout_"_s + next,
            u"Marked payout #%1 of $%2 to %3 as %4."_s.arg(idOf(payout))
                .arg(amount, 0, 'f', 2)
                .arg(instructor ? textOf((*instructor)["name"]) : u"an instructor"_s, next));
        Json body = success({{"message", utf8(u"Payout request %1."_s.arg(next))}});
        body["payout"] = payoutJson(call.store, payout);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/accountant/wallets"_s, Access::Accountant, [](Call &call) {
        const QString search = call.query("search");
        Json wallets = Json::array();
        // Lists users of every role, not just instructors; a user without a stored balance shows
        // 0.
        for (const Json &user : call.store.table("users")) {
            const QString haystack =
                textOf(user.value("name", Json(""))) + u' ' + textOf(user.value("email", Json("")));
            if (!search.isEmpty() && !haystack.contains(search, Qt::CaseInsensitive))
                continue;
            Json item = Json::object();
            item["user_id"] = idOf(user);
            item["name"] = user.value("name", Json(""));
            item["role"] = utf8(roleOf(user));
            item["email"] = user.value("email", Json(""));
            item["balance"] = user.value("wallet_balance", Json(0.0));
            wallets.push_back(std::move(item));
        }
        return answer("wallets", std::move(wallets));
    });

    api.route("POST", u"/api/accountant/wallets/{id}/adjust"_s, Access::Accountant, [](Call &call) {
        Json &user = call.row("users", "id", u"User"_s);
        const QString type = requiredText(call.body, "type", 10).toLower();
        if (type != u"credit" && type != u"debit")
            refuseField("type", u"The type is credit or debit."_s);
        // The amount is always positive, from 0.01 to 1000000; the direction comes from the type
        // alone.
        const double amount = requiredNumber(call.body, "amount", 0.01, 1000000);
        const QString reason = requiredText(call.body, "reason", 300);
        // Only a debit needs cover, with the same tolerance as payouts. All refusals come before
        // the transaction, so a rejected request leaves no trace in the wallet or the log.
        if (type == u"debit" && user.value("wallet_balance", Json(0.0)).get<double>() + 1e-9 < amount)
            refuseField("amount", u"The wallet holds less than this debit."_s);
        addTransaction(call.store, user, type, amount, reason);
        logActivity(call.store, "accountant", *call.user,
            type == u"credit" ? u"wallet_credited"_s : u"wallet_debited"_s,
            u"%1 $%2 %3 the wallet of %4: %5"_s.arg(type == u"credit" ? u"Credited"_s : u"Debited"_s)
                .arg(amount, 0, 'f', 2)
                .arg(type == u"credit" ? u"to"_s : u"from"_s, textOf(user["name"]), reason));
        Json body = success({{"message", "Wallet adjusted."}});
        // Read after the transaction so that the reply carries the row's current balance.
        body["balance"] = user["wallet_balance"];
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/accountant/coupons"_s, Access::Accountant, [](Call &call) {
        Json data = Json::array();
        for (const Json &coupon : call.store.table("coupons")) {
            Json item = Json::object();
            item["id"] = idOf(coupon);
            item["code"] = coupon.value("code", Json(""));
            item["value"] = coupon.value("discount_percent", Json(0));
            item["usage_count"] = coupon.value("used_count", Json(0));
            // A missing or null max_uses means no limit and is sent as the infinity sign, so
            // clients must accept either text or a number in usage_limit.
            const Json limit = coupon.value("max_uses", Json());
            item["usage_limit"] = limit.is_null() ? Json("∞") : limit;
            item["is_active"] = coupon.value("is_active", true);
            data.push_back(std::move(item));
        }
        return answer("data", std::move(data));
    });

    api.route("POST", u"/api/accountant/coupons"_s, Access::Accountant, [](Call &call) {
        const Json &coupon = addCoupon(call.store, call.body);
        // The percent sign before the closing bracket has no digit after it, so arg() leaves it in
        // place and the text reads like SAVE (20%).
        logActivity(call.store, "accountant", *call.user, u"coupon_created"_s,
            u"Created coupon %1 (%2%)."_s.arg(textOf(coupon["code"]), textOf(coupon["discount_percent"])));
        Json body = success({{"message", "Coupon created."}});
        body["coupon"] = coupon;
        return jsonReply(201, body);
    });

    api.route("DELETE", u"/api/accountant/coupons/{id}"_s, Access::Accountant, [](Call &call) {
        const Json &coupon = call.row("coupons", "id", u"Coupon"_s);
        // The code is copied out before the row is erased, because coupon refers to that row and
        // cannot be used for the log line afterwards.
        const QString code = textOf(coupon["code"]);
        eraseRow(call.store, "coupons", idOf(coupon));
        logActivity(call.store, "accountant", *call.user, u"coupon_deleted"_s, u"Deleted coupon %1."_s.arg(code));
        return jsonReply(200, success({{"message", "Coupon deleted."}}));
    });

    api.route("PUT", u"/api/accountant/tax-settings"_s, Access::Accountant, [](Call &call) {
        // The settings are built afresh and replace the old ones whole, so a field left out of the
        // request goes back to its default instead of keeping its stored value; leaving out
        // tax_enabled switches tax off.
        Json tax = Json::object();
        tax["tax_enabled"] = optionalBool(call.body, "tax_enabled", false);
        const QString mode = optionalText(call.body, "tax_mode", 20).toLower();
        if (!mode.isEmpty() && mode != u"inclusive" && mode != u"exclusive")
            refuseField("tax_mode", u"The tax mode is inclusive or exclusive."_s);
        tax["tax_mode"] = mode.isEmpty() ? "inclusive" : utf8(mode);
        const QString name = optionalText(call.body, "tax_name", 40);
        tax["tax_name"] = name.isEmpty() ? "VAT" : utf8(name);
        // Required even when tax is switched off. The lower bound keeps the ledger's divisor at 1
        // or more; at the upper bound of 100, half of each payment is tax, so 200 contains 100.
        tax["tax_rate_percent"] = requiredNumber(call.body, "tax_rate_percent", 0, 100);
        tax["tax_registration_number"] = utf8(optionalText(call.body, "tax_registration_number", 60));
        const QString legal = optionalText(call.body, "company_legal_name", 200);
        tax["company_legal_name"] = legal.isEmpty() ? "Orvana Academy LLC" : utf8(legal);
        // Stored only once every field has passed its check, so a refused request keeps the old
        // settings. This is a copy, as tax is still needed for the log line and the reply.
        call.store.state()["tax_config"] = tax;
        logActivity(call.store, "accountant", *call.user, u"tax_settings_updated"_s,
            u"Set %1 to %2% (%3)."_s.arg(
                textOf(tax["tax_name"]), textOf(tax["tax_rate_percent"]), textOf(tax["tax_mode"])));
        Json body = success({{"message", "Tax settings saved."}});
        body["tax_config"] = std::move(tax);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/accountant/activity-logs"_s, Access::Accountant, [](Call &call) {
        return jsonReply(200, logList(call.store, "accountant", call.query("action"), call.query("search")));
    });

    api.route("GET", u"/api/accountant/export-csv"_s, Access::Accountant, [](Call &call) {
        const QString period = call.query("period");
        // The column order is fixed here and must match the loops below: five text fields first,
        // then three amounts.
        QString csv = u"reference,date,course,student,provider,amount_paid,tax_amount,platform_share\n"_s;
        for (const LedgerEntry &entry : ledger(call.store, period)) {
            const Json row = ledgerJson(call.store, entry);
            QStringList fields;
            for (const char *key :
                {"transaction_reference", "date", "course_title", "student_name", "payment_provider"})
                fields.append(csvField(textOf(row[key])));
            // Amounts skip csvField() because QString::number() always writes a plain point and no
            // grouping, so no comma can appear and a negative value stays a number.
            for (const char *key : {"amount_paid", "tax_amount", "platform_share"})
                fields.append(QString::number(row[key].get<double>(), 'f', 2));
            csv += fields.join(u',') + u'\n';
        }
        logActivity(call.store, "accountant", *call.user, u"csv_exported"_s,
            u"Exported the ledger (%1)."_s.arg(period.isEmpty() ? u"all"_s : period));
        // This GET request adds a log entry, and the handler saves the store itself before
        // replying.
        call.store.save();
        httpengine::Reply reply = httpengine::Reply::bytes(200, csv.toUtf8(), "text/csv; charset=utf-8");
        // The header makes browsers download the reply under this name instead of showing it.
        reply.headers.append(
            qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"ledger.csv\"")));
        return reply;
    });
}

} // namespace demo
