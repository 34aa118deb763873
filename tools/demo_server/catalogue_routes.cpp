// The catalogue, one course, the user's enrolments, categories, course resources, support tickets
// and the wallet.

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// The type follows the text after the last dot, lowercased first, so Notes.MD is served as
// markdown while a.tar.gz, whose suffix is gz, gets the generic binary type. Only the name is
// looked at, not the file's contents; a name without a dot also ends at the generic type.
QByteArray contentTypeOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"md")
        return "text/markdown; charset=utf-8";
    if (suffix == u"csv")
        return "text/csv; charset=utf-8";
    if (suffix == u"txt")
        return "text/plain; charset=utf-8";
    if (suffix == u"pdf")
        return "application/pdf";
    if (suffix == u"zip")
        return "application/zip";
    return "application/octet-stream";
}

// A file name safe inside a Content-Disposition header.
QByteArray attachmentName(const QString &fileName)
{
    QByteArray safe;
    for (const QChar c : fileName) {
        // isLetterOrNumber also accepts letters beyond ASCII, so the bound of 128 is what makes
        // the cast to char lossless. Quotes, spaces, slashes and line breaks match neither branch
        // and are dropped: My notes (1).pdf becomes Mynotes1.pdf, which cannot end the quoted
        // header value early.
        if (c.isLetterOrNumber() && c.unicode() < 128)
            safe.append(char(c.unicode()));
        else if (c == u'.' || c == u'-' || c == u'_')
            safe.append(char(c.unicode()));
    }
    // A name that loses every character would leave an empty file name in the header, hence the
    // fixed fallback.
    return safe.isEmpty() ? QByteArray("resource") : safe;
}

} // namespace

// The handlers capture nothing; what they need arrives in Call. refuse leaves a handler by
// throwing, so the lines after it can rely on the condition it checked.
void addCatalogueRoutes(DemoApi &api)
{
    api.route("GET", u"/api/courses"_s, Access::Public, [](Call &call) {
        Json courses = Json::array();
        for (const Json &course : call.store.table("courses")) {
            // An absent status reads as null, which does not equal the string, so such a course
            // stays out of the list.
            if (course.value("status", Json()) == "published")
                courses.push_back(courseJson(call.store, course, call.user));
        }
        return answer("data", std::move(courses));
    });

    api.route("GET", u"/api/courses/{id}"_s, Access::Public, [](Call &call) {
        const Json &course = visibleCourse(call.store, call.id("id"), call.user);
        return answer("data", courseJson(call.store, course, call.user));
    });

    api.route("GET", u"/api/student/enrolled"_s, Access::SignedIn, [](Call &call) {
        Json data = Json::array();
        for (const Json &enrolment : call.store.table("enrolments")) {
            // Json equality respects types: a missing or textual user_id does not equal the
            // numeric id, so such a row is skipped.
            if (enrolment.value("user_id", Json()) != Json(call.userId()))
                continue;
            // When the course record is gone the enrolment is skipped, since the title and
            // progress below are taken from it.
            const Json *course = call.store.find("courses", enrolment.value("course_id", Json()));
            if (!course)
                continue;
            Json item = Json::object();
            item["id"] = idOf(*course);
            item["title"] = course->value("title", Json(""));
            item["title_ar"] = course->value("title_ar", Json(""));
            item["progress_percent"] = progressPercent(call.store, call.userId(), *course);
            item["enrolled_at"] = enrolment.value("created_at", Json(""));
            data.push_back(std::move(item));
        }
        return answer("data", std::move(data));
    });

    api.route("GET", u"/api/categories"_s, Access::Public,
        [](Call &call) { return answer("data", call.store.table("categories")); });

    api.route("GET", u"/api/courses/certification-config"_s, Access::Public, [](Call &call) {
        // A setting that is not a number converts to 0, and the floor of 1 then applies: abc, 0
        // and -5 all give 1, while 35 stays 35.
        return answer("min_exam_questions", std::max(1, call.store.setting("min_exam_questions", u"20"_s).toInt()));
    });

    api.route("GET", u"/api/courses/{id}/resources"_s, Access::Public, [](Call &call) {
        Json &course = visibleCourse(call.store, call.id("id"), call.user);
        Json resources = Json::array();
        // A course without the key yields an empty array, so the answer holds an empty list rather
        // than an error.
        for (const Json &resource : course.value("resources", Json::array()))
            resources.push_back(resourceJson(call.store, course, resource, call.user));
        return answer("resources", std::move(resources));
    });

    api.route("GET", u"/api/courses/{id}/resources/{resource}/download"_s, Access::Public, [](Call &call) {
        Json &course = visibleCourse(call.store, call.id("id"), call.user);
        const qint64 resourceId = call.id("resource");
        const Json *resource = nullptr;
        // The course reference is not const, and indexing a mutable object with a missing key
        // would insert a null there, so contains has to come first.
        if (course.contains("resources") && course["resources"].is_array()) {
            for (const Json &candidate : course["resources"]) {
                // The pointer refers into the course's own array and stays valid only while that
                // array is not altered. The scan runs to the end, so of two entries with one id
                // the later is used.
                if (idOf(candidate) == resourceId)
                    resource = &candidate;
            }
        }
        if (!resource)
            refuse(404, u"Resource not found."_s);
        const Json view = resourceJson(call.store, course, *resource, call.user);
        // The flag comes from the same resourceJson call that builds the listing, so list and
        // download agree. Anything but a literal true refuses: 401 for a visitor without a
        // session, 403 for a signed-in caller.
        if (view["can_download"] != true)
            refuse(call.user ? 403 : 401, u"Enrol in this course to download its resources."_s);
        // This name decides only the content type and the suggested file name; the place on disk
        // comes from stored_file. An entry without one is offered as resource.txt, thus as plain
        // text.
        const QString fileName = textOf(resource->value("file_name", Json("resource.txt")));
        httpengine::Reply reply;
        const QString stored = textOf(resource->value("stored_file", Json("")));
        if (!stored.isEmpty()) {
            // An uploaded file: only names inside the uploads folder are served.
            reply =
                httpengine::diskFileReply(call.request, storedUploadPath(call.store, stored), contentTypeOf(fileName));
        } else {
            // Without a stored file the text is taken from the record itself; toUtf8 matches the
            // charset contentTypeOf names for text suffixes.
            reply = httpengine::Reply::bytes(
                200, textOf(resource->value("content", Json(""))).toUtf8(), contentTypeOf(fileName));
        }
        // Added after both branches, so disk files and inline text alike are offered as downloads.
        reply.headers.append(
            qMakePair(QByteArray("Content-Disposition"), "attachment; filename=\"" + attachmentName(fileName) + '"'));
        return reply;
    });

    api.route("POST", u"/api/inquiries"_s, Access::Public, [](Call &call) {
        Json inquiry = Json::object();
        inquiry["id"] = call.store.nextId("inquiries");
        inquiry["division"] = utf8(optionalText(call.body, "division", 40));
        inquiry["type"] = utf8(optionalText(call.body, "type", 40));
        // The required fields are read while the inquiry is still a local object, so a refusal
        // leaves no half-filled row in the table.
        inquiry["name"] = utf8(requiredText(call.body, "name", 100));
        inquiry["email"] = utf8(requiredEmail(call.body, "email"));
        inquiry["subject"] = utf8(optionalText(call.body, "subject", 200));
        inquiry["message"] = utf8(requiredText(call.body, "message", 5000));
        inquiry["status"] = "new";
        // Visitors may write in without an account; their row holds null instead of the 0 that
        // userId would give.
        inquiry["user_id"] = call.user ? Json(call.userId()) : Json();
        inquiry["created_at"] = utf8(DemoStore::now());
        // Read before the move below, which leaves inquiry without its fields.
        const qint64 id = idOf(inquiry);
        call.store.table("inquiries").push_back(std::move(inquiry));
        return answer("ticket_id", id, 201, "Thank you! Your ticket has been received; our team will reply by e-mail.");
    });

    api.route("GET", u"/api/student/wallet"_s, Access::SignedIn, [](Call &call) {
        // The ledger, newest first: the wallet's transactions and, until the accountant pays or
        // declines them, the user's open payout requests (the money leaves the wallet when paid).
        std::vector<std::pair<QString, Json>> entries;
        const Json &all = call.store.table("transactions");
        // Walking backwards puts later rows first, an order the stable sort keeps for entries with
        // equal times.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->value("user_id", Json()) == Json(call.userId()))
                entries.emplace_back(textOf(it->value("created_at", Json(""))), transactionJson(*it));
        }
        const Json &payouts = call.store.table("payouts");
        for (auto it = payouts.rbegin(); it != payouts.rend(); ++it) {
            const QString status = textOf(it->value("status", Json("")));
            if (it->value("user_id", Json()) != Json(call.userId()) || (status != u"pending" && status != u"approved"))
                continue;
            Json entry = Json::object();
            entry["id"] = utf8(u"PO-%1"_s.arg(idOf(*it)));
            entry["type"] = "payout_request";
            entry["amount"] = it->value("amount", Json(0.0));
            // The number is filled in first, then both strings in a single arg call, so a percent
            // sign and digit inside the payout method is not taken for a placeholder.
            entry["description"] = utf8(
                u"Payout request #%1 via %2 (%3)"_s.arg(idOf(*it)).arg(textOf(it->value("payout_method", Json(""))),
                    status == u"pending" ? u"pending review"_s : u"approved"_s));
            entry["status"] = utf8(status);
            // The stored time stays the sort key and only the formatted copy goes into the entry,
            // since display text need not sort by date.
            const QString at = textOf(it->value("created_at", Json("")));
            entry["created_at"] = utf8(DemoStore::displayDateTime(at));
            entries.emplace_back(at, std::move(entry));
        }
        std::stable_sort(entries.begin(), entries.end(),
            [](const auto &a, const auto &b) { return a.first > b.first; }); // ISO times: newest first
        Json transactions = Json::array();
        for (auto &entry : entries)
            transactions.push_back(std::move(entry.second));
        Json body = success();
        // SignedIn guarantees that user is not null here. The balance is the stored figure, not a
        // sum over the ledger, so an open payout request is listed without lowering it.
        body["balance"] = call.user->value("wallet_balance", Json(0.0));
        body["currency"] = "USD";
        body["referral_code"] = call.user->value("referral_code", Json(""));
        body["transactions"] = std::move(transactions);
        return jsonReply(200, body);
    });
}

} // namespace demo
