// The administration console (overview, users and roles, courses, settings, video profile, team
// mail, inquiries, certificates, site settings, division content, coupons, referral economy) and
// the super-administrator's console.

#include "academy_rules.h"
#include "academy_views.h"
#include "demo_routes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

// The names of the uploads a course keeps in the data folder: its promotional video, its lesson
// videos, its resource files and an uploaded thumbnail.
QStringList uploadedMediaOf(const Json &course)
{
    // The deletion route calls this both for the course being removed and for each course that
    // stays, then compares the two results by bare file name. The list may hold the same name
    // twice, because no duplicates are filtered out here.
    QStringList names;
    const auto add = [&names](const Json &value) {
        // Reduces a stored path to its last component, so a/b/clip.mp4 becomes clip.mp4. A missing
        // field, or a value that ends in a slash, gives an empty name and is left out, so the list
        // holds no empty names.
        const QString name = QFileInfo(textOf(value)).fileName();
        if (!name.isEmpty())
            names << name;
    };
    add(course.value("promo_stored_file", Json("")));
    // A course without sections, or a section without lessons, falls back to an empty array and
    // adds nothing.
    for (const Json &section : course.value("sections", Json::array())) {
        for (const Json &lesson : section.value("lessons", Json::array()))
            add(lesson.value("stored_file", Json("")));
    }
    for (const Json &resource : course.value("resources", Json::array()))
        add(resource.value("stored_file", Json("")));
    const QString thumbnail = textOf(course.value("thumbnail", Json("")));
    // The marker is 17 characters long, hence the 17 that is added. A thumbnail of
    // /storage/uploads/cover.png?v=2 matches at 0, leaves cover.png?v=2, and the cut at the
    // question mark gives cover.png. A thumbnail without the marker is not an upload and
    // contributes no name.
    if (const qsizetype at = thumbnail.indexOf(u"/storage/uploads/"_s); at >= 0)
        add(Json(thumbnail.mid(at + 17).section(u'?', 0, 0).toStdString()));
    return names;
}

// Both the role change and the account creation check against this list, and the user list sends
// it to the client. The admin role is left out on purpose of the flow here: that role is given
// through the super-administrator's route, which passes it to createUser directly.
const QStringList assignableRoles{u"student"_s, u"instructor"_s, u"auditor"_s, u"accountant"_s};
// The names are compared exactly, case included, and also serve as the keys under which the
// content is kept in the state's cms object.
const QStringList divisions{u"corvelle"_s, u"lunessa"_s, u"tarvik"_s};
// Limits one request, not the number of settings the store may hold in total.
constexpr int maxSettings = 200;

// The common start of a successful answer. Handlers that return more add their own fields to the
// object before they wrap it in a reply.
Json message(const QString &text)
{
    return success({{"message", utf8(text)}});
}

// Administrators manage the departments; only the super-administrator manages administrators.
bool canManageUser(const Json &caller, const Json &target)
{
    // This test comes before the super-administrator's privilege below, so even that account can't
    // suspend itself or change its own role through these routes, and no caller can manage a
    // super-administrator.
    if (idOf(caller) == idOf(target) || isSuperAdmin(target))
        return false;
    // Past the first test, the super-administrator may manage whoever is left, while a plain
    // administrator may manage only accounts that are not administrators.
    return isSuperAdmin(caller) || !isAdminUser(target);
}

// Finds the user named by the id in the path and applies canManageUser before handing the row out.
// The result is a reference into the users table, so what the caller assigns to it changes the
// stored account.
Json &manageableUser(Call &call)
{
    // The reference is held across the check below, so the table must not grow or shrink before
    // the caller has finished with it.
    Json &target = call.row("users", "id", u"User"_s);
    if (!canManageUser(*call.user, target))
        refuse(403, u"Administrator accounts are managed by the super-administrator only."_s);
    return target;
}

// The row depends on who is asking: can_manage is worked out for this caller, so the same user may
// carry true for the super-administrator and false for an administrator. The stored creation time
// is replaced by its display form.
Json adminUserRow(const Json &caller, const Json &user)
{
    Json row = userJson(user);
    row["can_manage"] = canManageUser(caller, user);
    row["created_at"] = utf8(DemoStore::displayDate(textOf(user.value("created_at", Json("")))));
    return row;
}

// The role is taken as given and not checked here, so a caller passing on a role from a request
// must compare it with assignableRoles first. Name, email and password are read from the body.
Json createUser(DemoStore &store, const Json &body, const QString &role)
{
    // The members of a braced list are evaluated from left to right, so a body with several bad
    // fields is refused for the name first, then the email, then the password.
    const NewUser account{
        requiredText(body, "name", 100), requiredEmail(body, "email"), requiredPassword(body, "password", 8), role};
    return userJson(addUser(store, account, Json()));
}

// Settings as a map of keys to texts; numbers and booleans are written as text.
Json settingsFrom(const Json &body, const char *key)
{
    // Builds a separate cleaned map and refuses at the first bad entry. Callers merge the result
    // into the state afterwards, so a request with one bad entry among many changes nothing.
    const Json &settings = requiredObject(body, key);
    if (settings.size() > maxSettings)
        refuseField(key, u"Too many settings at once."_s);
    // Static, so that the pattern is compiled once and reused by later requests.
    static const QRegularExpression keyPattern(u"^[a-z0-9_]{1,64}$"_s);
    Json clean = Json::object();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (!keyPattern.match(qtext(it.key())).hasMatch())
            refuseField(key, u"Setting names are lower-case words joined by underscores."_s);
        // Arrays and objects are refused in the else branch, which keeps the stored settings a
        // flat map from key to text.
        if (it->is_string() || it->is_number() || it->is_boolean() || it->is_null()) {
            // Booleans need their own case to be written as 1 and 0. A body of {"a": true, "b":
            // false} is therefore stored as "1" and "0".
            const QString text = it->is_boolean() ? (it->get<bool>() ? u"1"_s : u"0"_s) : textOf(*it);
            // The length is measured after the conversion to text, in QString units. Exactly 5000
            // still passes.
            if (text.size() > 5000)
                refuseField(key, u"A setting holds at most 5000 characters."_s);
            clean[it.key()] = utf8(text);
        } else {
            refuseField(key, u"Setting values are texts, numbers or true/false."_s);
        }
    }
    return clean;
}

// Picks the fields one by one, so anything else a mailbox record holds does not reach the client
// by accident. Callers that must show a password add it to the result themselves.
Json mailboxJson(DemoStore &store, const Json &mailbox)
{
    const QString domain = textOf(store.state()["mail"].value("domain", Json("orvana.test")));
    Json json = Json::object();
    json["local_part"] = mailbox.value("local_part", Json(""));
    // The address is put together when it is shown, from the local part and the domain of the mail
    // state. A change of domain therefore shows on existing mailboxes without touching their
    // records.
    json["email"] = utf8(textOf(mailbox.value("local_part", Json(""))) + u'@' + domain);
    json["created_at"] = utf8(DemoStore::displayDate(textOf(mailbox.value("created_at", Json("")))));
    json["size_human"] = mailbox.value("size_human", Json("0 B"));
    json["is_protected"] = mailbox.value("is_protected", false);
    return json;
}

// Normalises a mailbox name and tests it, with an empty string standing for an unusable name. "
// Info " becomes "info", while ".info" gives an empty string because the first character must be a
// letter or digit. The longest accepted name has 64 characters: the first plus 63 more.
QString localPartOf(const QString &text)
{
    static const QRegularExpression pattern(u"^[a-z0-9][a-z0-9._-]{0,63}$"_s);
    const QString local = text.trimmed().toLower();
    return pattern.match(local).hasMatch() ? local : QString();
}

// Expects a name already normalised by localPartOf, since the comparison is exact. The returned
// pointer points into the mailbox array and must not be used after a mailbox is added or removed.
// A name that isn't found gives a null pointer.
Json *findMailbox(DemoStore &store, const QString &localPart)
{
    for (Json &mailbox : store.state()["mail"]["mailboxes"]) {
        if (textOf(mailbox.value("local_part", Json())) == localPart)
            return &mailbox;
    }
    return nullptr;
}

// A mailbox password: the one sent, or a generated one that the answer shows once.
QString mailboxPassword(const Json &body)
{
    // An absent or empty password leads to a generated one. One to seven characters are refused
    // instead of being replaced, so the sender learns that the chosen password was not taken.
    const QString given = optionalText(body, "password", 128);
    if (given.isEmpty())
        return DemoStore::randomHex(16);
    if (given.size() < 8)
        refuseField("password", u"A mailbox password has at least 8 characters."_s);
    return given;
}

// Builds a user's node and, by calling itself, the nodes of the people that user brought in, found
// by scanning the users table for a matching referred_by. The child nodes are complete before the
// parent is, since the parent's network size is summed from theirs.
Json referralNode(DemoStore &store, const Json &user, int depth)
{
    Json node = Json::object();
    node["id"] = idOf(user);
    node["name"] = user.value("name", Json(""));
    node["email"] = user.value("email", Json(""));
    node["role"] = utf8(roleOf(user));
    node["referral_code"] = user.value("referral_code", Json(""));
    node["wallet_balance"] = user.value("wallet_balance", Json(0.0));
    // Commissions have no field of their own. They are recognised by the words "referral
    // commission" in the description, case included, so code that writes such transactions must
    // keep that wording. The referral tree's total uses the same test.
    double commissions = 0;
    for (const Json &transaction : store.table("transactions")) {
        if (transaction.value("user_id", Json()) == Json(idOf(user)) &&
            textOf(transaction.value("description", Json(""))).contains(u"referral commission"_s))
            commissions += transaction.value("amount", Json(0.0)).get<double>();
    }
    node["commissions_earned"] = cents(commissions);
    node["is_eligible"] = !isSuspended(user);
    Json children = Json::array();
    // Counts the people below this user and not the user. If A brought in B and B brought in C,
    // then C has 0, B has 1 + 0 = 1 and A has 1 + 1 = 2, while A's direct referrals stay at 1.
    int networkSize = 0;
    // The root is called with depth 0, so a node at depth 10 is still built but gets no children.
    // The limit also ends the recursion when accounts refer to each other in a circle. People
    // further down are missing from both children and network_size.
    if (depth < 10) {
        for (const Json &candidate : store.table("users")) {
            // An account that names itself as its referrer is skipped, or it would appear as its
            // own child at each depth down to the limit.
            if (candidate.value("referred_by", Json()) == Json(idOf(user)) && idOf(candidate) != idOf(user)) {
                Json child = referralNode(store, candidate, depth + 1);
                // The child's size has to be read before the next line moves the child away.
                networkSize += 1 + child.value("network_size", 0);
                children.push_back(std::move(child));
            }
        }
    }
    // Taken before children is moved into the node further down, because a moved-from array no
    // longer has its size.
    node["direct_referrals_count"] = children.size();
    node["network_size"] = networkSize;
    node["children"] = std::move(children);
    return node;
}

// Searches a finished node and everything below it, ignoring case. A match deep in the tree makes
// the root match too, which lets the tree route keep the whole root, siblings of the match
// included, instead of cutting branches out.
bool nodeMatches(const Json &node, const QString &search)
{
    for (const char *key : {"name", "email", "referral_code"}) {
        if (textOf(node.value(key, Json(""))).contains(search, Qt::CaseInsensitive))
            return true;
    }
    for (const Json &child : node.value("children", Json::array())) {
        if (nodeMatches(child, search))
            return true;
    }
    return false;
}

Json referralLevels(DemoStore &store)
{
    // Sorts a copy, so the order of the rows in the store stays as it was. The answers can rely on
    // rising levels even when the rows were stored in another order.
    Json levels = store.table("referral_configs");
    std::sort(levels.begin(), levels.end(),
        [](const Json &a, const Json &b) { return a.value("level", 0) < b.value("level", 0); });
    return levels;
}

// Looks a row up by its level number, which is what the referral routes carry in their path. The
// pointer leads into the table, so a change through it is a change to the stored level, and adding
// or removing levels makes it invalid.
Json *findLevel(DemoStore &store, qint64 level)
{
    for (Json &config : store.table("referral_configs")) {
        if (config.value("level", Json()) == Json(level))
            return &config;
    }
    return nullptr;
}

void applyLevel(Json &config, const Json &body)
{
    // Used for new and for existing levels. The percentage must be sent, from 0 to 100 inclusive,
    // while an absent is_active counts as true. A client that saves a switched-off level therefore
    // has to send false again to keep it off.
    config["percentage"] = requiredNumber(body, "percentage", 0, 100);
    config["is_active"] = optionalBool(body, "is_active", true);
}

// The user record with a readable creation date. It carries no can_manage flag, unlike
// adminUserRow, because the routes that show it are open to the super-administrator alone.
Json adminObject(const Json &user)
{
    Json json = userJson(user);
    json["created_at"] = utf8(DemoStore::displayDate(textOf(user.value("created_at", Json("")))));
    return json;
}

// Fetches the target for the super-administrator's routes. Accounts with another role, and
// super-administrators, are refused with 422, so those routes can neither demote nor suspend a
// super-administrator. As with manageableUser, the result is the stored row itself.
Json &administrator(Call &call)
{
    Json &target = call.row("users", "id", u"Administrator"_s);
    if (roleOf(target) != u"admin" || isSuperAdmin(target))
        refuse(422, u"This account is not an administrator."_s);
    return target;
}

} // namespace

// Registers the handlers with the access level each one needs. A handler gets the store, the
// signed-in user, the path parameters and the body through its Call, and leaves early through
// refuse or refuseField, after which no further line of it runs. Handlers that change a row do so
// through references into the store and build the answer from the changed row.
void addAdminRoutes(DemoApi &api)
{
    // ----- Overview, health, users ---------------------------------------------------------
    api.route("GET", u"/api/admin/overview"_s, Access::Admin, [](Call &call) {
        DemoStore &store = call.store;
        // Sums the paid amount of the orders whatever their status, and rounding is left to cents
        // at the end so that it doesn't add up along the way.
        double gross = 0;
        for (const Json &order : store.table("orders"))
            gross += order.value("amount_paid", Json(0.0)).get<double>();
        int published = 0;
        int pendingReview = 0;
        for (const Json &course : store.table("courses")) {
            // Courses in another state, such as a draft, are counted in neither figure, so the two
            // need not add up to the number of courses.
            published += course.value("status", Json()) == "published" ? 1 : 0;
            pendingReview += course.value("status", Json()) == "pending_review" ? 1 : 0;
        }
        int students = 0;
        int instructors = 0;
        for (const Json &user : store.table("users")) {
            students += roleOf(user) == u"student" ? 1 : 0;
            instructors += roleOf(user) == u"instructor" ? 1 : 0;
        }
        int pendingPayouts = 0;
        double pendingAmount = 0;
        for (const Json &payout : store.table("payouts")) {
            // An approved payout is still money owed, so it counts as pending until it is paid.
            // With 50 pending, 30 approved and 20 paid, the count is 2 and the amount 80.
            if (payout.value("status", Json()) == "pending" || payout.value("status", Json()) == "approved") {
                ++pendingPayouts;
                pendingAmount += payout.value("amount", Json(0.0)).get<double>();
            }
        }
        Json stats = Json::object();
        stats["gross_revenue"] = cents(gross);
        stats["published_courses"] = published;
        stats["pending_review_courses"] = pendingReview;
        stats["total_users"] = store.table("users").size();
        stats["student_count"] = students;
        stats["instructor_count"] = instructors;
        stats["pending_payouts_count"] = pendingPayouts;
        stats["pending_payouts_amount"] = cents(pendingAmount);
        stats["total_orders"] = store.table("orders").size();
        Json body = success();
        body["stats"] = std::move(stats);
        body["server_drive"] = driveJson(store);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/admin/system-health"_s, Access::Admin, [](Call &call) {
        DemoStore &store = call.store;
        // Turns a yes or no into the entry the console shows. There are just two states, ready and
        // warning, and the detail text explains which situation applies.
        const auto check = [](const char *label, bool ready, const QString &detail) {
            Json entry = Json::object();
            entry["label"] = label;
            entry["status"] = ready ? "ready" : "warning";
            entry["detail"] = utf8(detail);
            return entry;
        };
        // These look only for the presence of the files. Whether a file can be played is not
        // tested.
        const bool media = QFileInfo::exists(QDir(store.mediaDir()).filePath(u"lesson.mp4"_s));
        const bool hls = QFileInfo::exists(QDir(store.mediaDir()).filePath(u"hls/index.m3u8"_s));
        // A folder that doesn't exist counts as not writable, so a missing uploads folder shows up
        // as a warning as well.
        const bool uploads = QFileInfo(store.uploadsDir()).isWritable();
        const bool relay = !textOf(store.state()["mail"]["relay"].value("host", Json(""))).isEmpty();
        Json checks = Json::object();
        // The demo's card payments run against the gateway's sandbox: never ready for real money.
        checks["payment_gateway"] =
            check("MEPS Gateway", false, u"Sandbox mode: card payments are simulated, no live keys."_s);
        checks["state_store"] = check("State store", true, u"state.json in the data folder"_s);
        checks["sample_media"] =
            check("Lesson media", media, media ? u"Sample lessons ready"_s : u"Run scripts/make-sample-media"_s);
        checks["hls"] = check("HLS packaging", hls, hls ? u"2 s segments"_s : u"No HLS rendition found"_s);
        checks["uploads"] = check("Uploads folder", uploads, store.uploadsDir());
        checks["mail_relay"] = check("Mail relay", relay, relay ? u"Relay configured"_s : u"No relay host"_s);
        // One warning is enough to lower the overall status. Since the payment gateway entry is
        // fixed at warning, the overall status comes out as warning whatever the other checks
        // find.
        bool ready = true;
        for (const Json &entry : checks)
            ready = ready && entry["status"] == "ready";
        Json body = success();
        body["overall_status"] = ready ? "ready" : "warning";
        body["checks"] = std::move(checks);
        body["server_drive"] = driveJson(store);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/admin/users"_s, Access::Admin, [](Call &call) {
        const QString search = call.query("search");
        const QString role = call.query("role").toLower();
        Json users = Json::array();
        Json counts = Json::object();
        counts["all"] = 0;
        // The known roles start at zero so that the client finds a number for each of them,
        // including roles that nobody holds.
        for (const QString &key :
            {u"student"_s, u"instructor"_s, u"auditor"_s, u"accountant"_s, u"admin"_s, u"superadmin"_s})
            counts[utf8(key)] = 0;
        for (const Json &user : call.store.table("users")) {
            const std::string userRole = utf8(roleOf(user));
            // Counted before the filters below, so the figures describe the whole users table and
            // don't shrink while someone searches.
            counts["all"] = counts["all"].get<int>() + 1;
            counts[userRole] = counts.value(userRole, 0) + 1;
            // Name, email and referral code are joined by spaces and searched as one text,
            // ignoring case. The spaces keep the end of one field from running into the start of
            // the next.
            const QString haystack = textOf(user.value("name", Json(""))) + u' ' +
                textOf(user.value("email", Json(""))) + u' ' + textOf(user.value("referral_code", Json("")));
            // An empty role and the role "all" both switch the role filter off. When a role and a
            // search are given together, a user must satisfy both.
            if ((!role.isEmpty() && role != u"all" && qtext(userRole) != role) ||
                (!search.isEmpty() && !haystack.contains(search, Qt::CaseInsensitive)))
                continue;
            users.push_back(adminUserRow(*call.user, user));
        }
        Json body = success();
        body["users"] = std::move(users);
        body["counts"] = std::move(counts);
        Json roles = Json::array();
        for (const QString &r : assignableRoles)
            roles.push_back(utf8(r));
        body["assignable_roles"] = std::move(roles);
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/admin/users/{id}/profile"_s, Access::Admin, [](Call &call) {
        DemoStore &store = call.store;
        const Json &user = call.row("users", "id", u"User"_s);
        const qint64 userId = idOf(user);
        // The setting is a percentage kept as text, with 80 as the fallback, and becomes a factor
        // here: "80" gives 0.8. It is applied both per course and in the summary.
        const double share = store.setting("instructor_revenue_share_percent", u"80"_s).toDouble() / 100.0;
        Json profileUser = adminUserRow(*call.user, user);
        profileUser["is_verified_instructor"] = roleOf(user) == u"instructor";
        profileUser["email_verified"] = true;
        profileUser["bio"] = user.value("title", Json(""));
        // The stored value is the referrer's id, while the client gets an object with name and
        // email. A user without a referrer, or whose referrer no longer exists, gets null.
        const Json *referrer = store.find("users", user.value("referred_by", Json()));
        if (referrer) {
            Json by = Json::object();
            by["name"] = referrer->value("name", Json(""));
            by["email"] = referrer->value("email", Json(""));
            profileUser["referred_by"] = std::move(by);
        } else {
            profileUser["referred_by"] = Json();
        }

        // Lists direct referrals only. The deeper network is worked out by referralNode for the
        // referral tree.
        Json referrals = Json::array();
        for (const Json &candidate : store.table("users")) {
            if (candidate.value("referred_by", Json()) == Json(userId)) {
                Json item = Json::object();
                item["name"] = candidate.value("name", Json(""));
                item["role"] = utf8(roleOf(candidate));
                item["email"] = candidate.value("email", Json(""));
                item["created_at"] = utf8(DemoStore::displayDate(textOf(candidate.value("created_at", Json("")))));
                referrals.push_back(std::move(item));
            }
        }
        Json enrolled = Json::array();
        double spent = 0;
        for (const Json &order : store.table("orders")) {
            if (order.value("user_id", Json()) != Json(userId))
                continue;
            // The course may have been deleted since it was bought. The order is still listed and
            // still counts towards the total spent, with an empty title and zero progress.
            const Json *course = store.find("courses", order.value("course_id", Json()));
            spent += order.value("amount_paid", Json(0.0)).get<double>();
            Json item = Json::object();
            item["course_title"] = course ? course->value("title", Json("")) : Json("");
            item["status"] = order.value("status", Json("completed"));
            item["amount_paid"] = order.value("amount_paid", Json(0.0));
            item["progress_percent"] = course ? progressPercent(store, userId, *course) : 0;
            item["payment_provider"] = order.value("provider", Json(""));
            item["purchased_at"] = utf8(DemoStore::displayDateTime(textOf(order.value("created_at", Json("")))));
            item["completed_lessons"] =
                course ? progressPercent(store, userId, *course) * lessonCount(*course) / 100 : 0;
            item["total_lessons"] = course ? lessonCount(*course) : 0;
            enrolled.push_back(std::move(item));
        }
        Json authored = Json::array();
        Json sales = Json::array();
        double gross = 0;
        for (const Json &course : store.table("courses")) {
            if (course.value("instructor_id", Json()) != Json(userId))
                continue;
            // Collects two things in one pass over the orders: this course's takings, and one line
            // per order in sales, which runs on across the instructor's courses.
            double courseGross = 0;
            for (const Json &order : store.table("orders")) {
                if (order.value("course_id", Json()) != Json(idOf(course)))
                    continue;
                courseGross += order.value("amount_paid", Json(0.0)).get<double>();
                // A buyer whose account is gone leaves empty name and email texts, so the sale
                // itself stays visible and its amount stays in the total.
                const Json *buyer = store.find("users", order.value("user_id", Json()));
                Json sale = Json::object();
                sale["course_title"] = course.value("title", Json(""));
                sale["buyer_name"] = buyer ? buyer->value("name", Json("")) : Json("");
                sale["buyer_email"] = buyer ? buyer->value("email", Json("")) : Json("");
                sale["payment_provider"] = order.value("provider", Json(""));
                sale["purchased_at"] = utf8(DemoStore::displayDateTime(textOf(order.value("created_at", Json("")))));
                sale["amount_paid"] = order.value("amount_paid", Json(0.0));
                sale["status"] = order.value("status", Json("completed"));
                sales.push_back(std::move(sale));
            }
            gross += courseGross;
            Json item = Json::object();
            item["title"] = course.value("title", Json(""));
            item["status"] = course.value("status", Json(""));
            item["price"] = course.value("price", Json(0.0));
            item["students_count"] = course.value("students_count", Json(0));
            item["gross_sales"] = cents(courseGross);
            // With a share of 0.8, a course that sold for 200 shows 160 here.
            item["instructor_net_share"] = cents(courseGross * share);
            authored.push_back(std::move(item));
        }
        Json payouts = Json::array();
        double paidOut = 0;
        for (const Json &payout : store.table("payouts")) {
            if (payout.value("user_id", Json()) != Json(userId))
                continue;
            // Only payouts already marked paid go into the total, while the list below holds the
            // user's payouts in whatever state they are.
            if (payout.value("status", Json()) == "paid")
                paidOut += payout.value("amount", Json(0.0)).get<double>();
            payouts.push_back(payoutJson(store, payout));
        }
        Json transactions = Json::array();
        for (const Json &transaction : store.table("transactions")) {
            if (transaction.value("user_id", Json()) == Json(userId))
                transactions.push_back(transactionJson(transaction));
        }
        Json certificates = Json::array();
        for (const Json &certificate : store.table("certificates")) {
            if (certificate.value("user_id", Json()) == Json(userId))
                certificates.push_back(certificateJson(store, certificate, call.baseUrl()));
        }
        Json summary = Json::object();
        summary["wallet_balance"] = user.value("wallet_balance", Json(0.0));
        summary["total_spent"] = cents(spent);
        summary["gross_course_sales"] = cents(gross);
        // Worked out from the unrounded total and not by adding up the rounded shares of the
        // courses, so it can differ from their sum by a cent or so.
        summary["instructor_net_earnings"] = cents(gross * share);
        summary["total_payouts_paid"] = cents(paidOut);
        // The three counts are read from the arrays here, before the arrays are moved into the
        // body below and lose their contents.
        summary["enrolled_courses_count"] = enrolled.size();
        summary["authored_courses_count"] = authored.size();
        summary["certificates_count"] = certificates.size();
        Json body = success();
        body["user"] = std::move(profileUser);
        body["summary"] = std::move(summary);
        body["referrals"] = std::move(referrals);
        body["enrolled_courses"] = std::move(enrolled);
        body["authored_courses"] = std::move(authored);
        body["sales"] = std::move(sales);
        body["payout_requests"] = std::move(payouts);
        body["wallet_transactions"] = std::move(transactions);
        body["certificates"] = std::move(certificates);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/admin/users/{id}/toggle-suspend"_s, Access::Admin, [](Call &call) {
        Json &target = manageableUser(call);
        // Flips the stored flag, so sending the same request twice restores the first state. The
        // message and the returned row read the flag after the change.
        target["is_suspended"] = !isSuspended(target);
        Json body = message(isSuspended(target) ? u"%1 is suspended."_s.arg(textOf(target["name"]))
                                                : u"%1 is reinstated."_s.arg(textOf(target["name"])));
        body["user"] = adminUserRow(*call.user, target);
        return jsonReply(200, body);
    });

    api.route("PUT", u"/api/admin/users/{id}/role"_s, Access::Admin, [](Call &call) {
        Json &target = manageableUser(call);
        // Lower-cased before the comparison, so "Instructor" is accepted and stored as
        // "instructor". The target was checked first, so a caller who may not manage the account
        // gets the 403 whatever role was sent.
        const QString role = requiredText(call.body, "role", 32).toLower();
        if (!assignableRoles.contains(role))
            refuseField("role", u"The role must be one of: %1."_s.arg(assignableRoles.join(u", "_s)));
        target["role"] = utf8(role);
        Json body = message(u"%1 is now %2."_s.arg(textOf(target["name"]), role));
        // Built after the role has been written, so the client receives the new role.
        body["user"] = adminUserRow(*call.user, target);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/admin/users"_s, Access::Admin, [](Call &call) {
        const QString role = requiredText(call.body, "role", 32).toLower();
        // createUser doesn't check the role, so this has to happen before the account is made.
        if (!assignableRoles.contains(role))
            refuseField("role", u"The role must be one of: %1."_s.arg(assignableRoles.join(u", "_s)));
        Json body = message(u"Account created."_s);
        body["user"] = createUser(call.store, call.body, role);
        return jsonReply(201, body);
    });

    // ----- Courses -------------------------------------------------------------------------
    api.route("GET", u"/api/admin/all-courses"_s, Access::Admin, [](Call &call) {
        // Lists courses in whatever status they are, drafts and unreviewed ones included, as seen
        // by the signed-in administrator.
        Json data = Json::array();
        for (const Json &course : call.store.table("courses"))
            data.push_back(courseJson(call.store, course, call.user));
        return answer("data", std::move(data));
    });

    api.route("DELETE", u"/api/admin/courses/{id}"_s, Access::Admin, [](Call &call) {
        const Json &course = call.row("courses", "id", u"Course"_s);
        // The id, the title and the file names are copied out before the row is erased. The course
        // reference points into the table and must not be read after that.
        const qint64 id = idOf(course);
        const QString title = textOf(course["title"]);
        const QStringList media = uploadedMediaOf(course);
        eraseRow(call.store, "courses", id);
        // The course's own uploads go with it; a file another course still names stays.
        QSet<QString> stillNamed;
        // Runs after the erasure, so the deleted course's own mentions don't keep its files alive.
        // If it named a.mp4 and b.mp4 and another course still names b.mp4, only a.mp4 is removed
        // from the disk.
        for (const Json &other : call.store.table("courses")) {
            for (const QString &name : uploadedMediaOf(other))
                stillNamed.insert(name);
        }
        for (const QString &name : media) {
            if (!stillNamed.contains(name))
                QFile::remove(storedUploadPath(call.store, name));
        }
        Json &enrolments = call.store.table("enrolments");
        // erase returns the iterator of the next element, so the loop steps forward itself only
        // when an entry is kept. Stepping after an erasure as well would skip an entry.
        for (auto it = enrolments.begin(); it != enrolments.end();)
            it = (*it).value("course_id", Json()) == Json(id) ? enrolments.erase(it) : it + 1;
        return jsonReply(200, message(u"\"%1\" was deleted."_s.arg(title)));
    });

    for (const char *flag : {"trending", "recommended"}) {
        // One pass per flag: "trending" makes the route ending in toggle-trending and the field
        // is_trending. The handler captures the key by value, because this variable is gone by the
        // time a request arrives.
        const std::string key = std::string("is_") + flag;
        api.route(
            "PUT", u"/api/admin/courses/{id}/toggle-"_s + QString::fromLatin1(flag), Access::Admin, [key](Call &call) {
                Json &course = call.row("courses", "id", u"Course"_s);
                // A course that has no such field yet counts as false, so its first toggle
                // switches the flag on.
                course[key] = course.value(key, false) != true;
                Json body = message(u"Course updated."_s);
                body[key] = course[key];
                return jsonReply(200, body);
            });
    }

    api.route("PUT", u"/api/admin/courses/{id}/program-type"_s, Access::Admin, [](Call &call) {
        Json &course = call.row("courses", "id", u"Course"_s);
        // Lower-cased first, so the stored value is one of the three spellings compared below.
        const QString type = requiredText(call.body, "program_type", 20).toLower();
        if (type != u"masterclass" && type != u"course" && type != u"bootcamp")
            refuseField("program_type", u"The program type is masterclass, course or bootcamp."_s);
        course["program_type"] = utf8(type);
        return jsonReply(200, message(u"Course tier updated."_s));
    });

    // ----- Settings and video profile ------------------------------------------------------
    api.route("GET", u"/api/admin/settings"_s, Access::Admin,
        [](Call &call) { return answer("settings", call.store.state()["settings"]); });

    api.route("PUT", u"/api/admin/settings"_s, Access::Admin, [](Call &call) {
        const Json settings = settingsFrom(call.body, "settings");
        // Checked only when the key is sent. settingsFrom has already turned the value into text,
        // so 10 and "10" pass through the same test, while "ten", 0 and 201 are refused. This has
        // to come before the merge, so that a refusal leaves the stored settings as they were.
        if (settings.contains("min_exam_questions")) {
            bool ok = false;
            const int minimum = textOf(settings["min_exam_questions"]).toInt(&ok);
            if (!ok || minimum < 1 || minimum > 200)
                refuseField("settings", u"The minimum number of exam questions is a whole number from 1 to 200."_s);
        }
        // Merges instead of replacing: a key that was sent overwrites its old value, and keys that
        // were not sent keep theirs. The answer returns the merged map, not just the part that was
        // sent.
        Json &stored = call.store.state()["settings"];
        for (auto it = settings.begin(); it != settings.end(); ++it)
            stored[it.key()] = it.value();
        Json body = message(u"Platform settings saved."_s);
        body["settings"] = stored;
        return jsonReply(200, body);
    });

    api.route("GET", u"/api/admin/video-settings"_s, Access::Admin,
        [](Call &call) { return answer("settings", call.store.state()["video_settings"]); });

    api.route("PUT", u"/api/admin/video-settings"_s, Access::Admin, [](Call &call) {
        // The profile is completed first and then replaces the stored one as a whole. All four
        // numbers must therefore be sent, and one out of range leaves the earlier profile in
        // place.
        Json settings = Json::object();
        settings["video_bitrate"] = requiredInteger(call.body, "video_bitrate", 100, 100000);
        settings["video_width"] = requiredInteger(call.body, "video_width", 160, 7680);
        settings["video_height"] = requiredInteger(call.body, "video_height", 90, 4320);
        settings["audio_bitrate"] = requiredInteger(call.body, "audio_bitrate", 32, 512);
        call.store.state()["video_settings"] = settings;
        Json body = message(u"Video profile saved."_s);
        body["settings"] = std::move(settings);
        return jsonReply(200, body);
    });

    // ----- Team mail -------------------------------------------------------------------------
    api.route("GET", u"/api/admin/mail/mailboxes"_s, Access::Admin, [](Call &call) {
        const Json &mail = call.store.state()["mail"];
        Json mailboxes = Json::array();
        for (const Json &mailbox : mail.value("mailboxes", Json::array()))
            mailboxes.push_back(mailboxJson(call.store, mailbox));
        // A copy, so the changes below affect the answer and not the stored relay. The client
        // learns from has_password whether a password is set, and that has to be worked out before
        // the password is erased from the copy.
        Json relay = mail.value("relay", Json::object());
        relay["configured"] = !textOf(relay.value("host", Json(""))).isEmpty();
        relay["has_password"] = !textOf(relay.value("password", Json(""))).isEmpty();
        relay.erase("password");
        Json data = Json::object();
        data["domain"] = mail.value("domain", Json(""));
        data["webmail_url"] = mail.value("webmail_url", Json(""));
        data["mailboxes"] = std::move(mailboxes);
        data["services"] = mail.value("services", Json::object());
        data["relay"] = std::move(relay);
        return answer("data", std::move(data));
    });

    api.route("POST", u"/api/admin/mail/mailboxes"_s, Access::Admin, [](Call &call) {
        const QString local = localPartOf(requiredText(call.body, "local_part", 64));
        if (local.isEmpty())
            refuseField("local_part", u"Use letters, digits, dots, dashes and underscores."_s);
        // The name has been normalised by now, so "Info" is recognised as the existing "info".
        if (findMailbox(call.store, local))
            refuseField("local_part", u"This mailbox already exists."_s);
        // Settled before the mailbox is added, so a password that is too short is refused without
        // leaving a new mailbox behind.
        const QString password = mailboxPassword(call.body);
        Json mailbox = Json::object();
        mailbox["local_part"] = utf8(local);
        mailbox["created_at"] = utf8(DemoStore::now());
        call.store.state()["mail"]["mailboxes"].push_back(mailbox);
        Json data = mailboxJson(call.store, mailbox);
        data["password"] = utf8(password);
        Json body = message(u"Mailbox %1 created."_s.arg(textOf(data["email"])));
        body["data"] = std::move(data);
        return jsonReply(201, body);
    });

    api.route("PUT", u"/api/admin/mail/mailboxes/{local}/password"_s, Access::Admin, [](Call &call) {
        const Json *mailbox = findMailbox(call.store, localPartOf(call.param("local")));
        if (!mailbox)
            refuse(404, u"Mailbox not found."_s);
        Json data = mailboxJson(call.store, *mailbox);
        data["password"] = utf8(mailboxPassword(call.body));
        Json body = message(u"Password of %1 reset."_s.arg(textOf(data["email"])));
        body["data"] = std::move(data);
        return jsonReply(200, body);
    });

    api.route("DELETE", u"/api/admin/mail/mailboxes/{local}"_s, Access::Admin, [](Call &call) {
        const QString local = localPartOf(call.param("local"));
        Json &mailboxes = call.store.state()["mail"]["mailboxes"];
        for (auto it = mailboxes.begin(); it != mailboxes.end(); ++it) {
            // An unusable name in the path comes out of localPartOf as an empty string. The first
            // condition keeps it from matching a record whose own name is empty, and the request
            // ends in the 404 below.
            if (!local.isEmpty() && textOf((*it)["local_part"]) == local) {
                if (it->value("is_protected", false))
                    refuse(403, u"Protected mailboxes cannot be removed."_s);
                // Erasing makes the loop's iterators invalid, so the handler returns at once and
                // doesn't continue the loop. The protection check has to stand before this line.
                mailboxes.erase(it);
                return jsonReply(200, message(u"Mailbox removed."_s));
            }
        }
        refuse(404, u"Mailbox not found."_s);
    });

    api.route("PUT", u"/api/admin/mail/relay"_s, Access::Admin, [](Call &call) {
        Json relay = Json::object();
        relay["host"] = utf8(requiredText(call.body, "host", 253));
        relay["port"] = requiredInteger(call.body, "port", 1, 65535);
        relay["username"] = utf8(optionalText(call.body, "username", 200));
        // Read from the body directly and stored as it was sent, after a check that it is a text.
        // A request without a password stores an empty one, since the new relay replaces the old
        // as a whole, and the mailbox answer then reports has_password as false.
        const Json password = call.body.value("password", Json(""));
        if (!password.is_string())
            refuseField("password", u"The password field must be a text."_s);
        relay["password"] = password;
        call.store.state()["mail"]["relay"] = std::move(relay);
        return jsonReply(200, message(u"SMTP relay saved."_s));
    });

    // ----- Inquiries and certificates ---------------------------------------------------------
    api.route("GET", u"/api/admin/inquiries"_s, Access::Admin, [](Call &call) {
        Json inquiries = Json::array();
        const Json &all = call.store.table("inquiries");
        // Walks backwards, so the inquiry added last comes first. The order follows the position
        // in the table, not the dates.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            // A copy, so the stored time keeps its original form and only the answer gets the
            // readable one.
            Json item = *it;
            item["created_at"] = utf8(DemoStore::displayDateTime(textOf(it->value("created_at", Json("")))));
            inquiries.push_back(std::move(item));
        }
        return answer("inquiries", std::move(inquiries));
    });

    api.route("GET", u"/api/admin/certificates"_s, Access::Admin, [](Call &call) {
        Json certificates = Json::array();
        for (const Json &certificate : call.store.table("certificates"))
            certificates.push_back(certificateJson(call.store, certificate, call.baseUrl()));
        return answer("certificates", std::move(certificates));
    });

    // ----- Site settings and division content -------------------------------------------------
    api.route("GET", u"/api/admin/site-settings"_s, Access::Admin, [](Call &call) {
        Json body = success();
        // The settings and raw_settings keys carry the same map. The save route below answers in
        // the same shape, so the client can read both answers alike.
        body["settings"] = call.store.state()["site_settings"];
        body["raw_settings"] = call.store.state()["site_settings"];
        return jsonReply(200, body);
    });

    api.route("PUT", u"/api/admin/site-settings"_s, Access::Admin, [](Call &call) {
        // Passes the same checks on names, values and size as the platform settings, and is merged
        // in the same way: keys that were not sent keep their values. Removing a key takes the
        // DELETE route.
        const Json settings = settingsFrom(call.body, "settings");
        Json &stored = call.store.state()["site_settings"];
        for (auto it = settings.begin(); it != settings.end(); ++it)
            stored[it.key()] = it.value();
        Json body = message(u"Website settings saved."_s);
        body["settings"] = stored;
        body["raw_settings"] = stored;
        return jsonReply(200, body);
    });

    api.route("DELETE", u"/api/admin/site-settings/{key}"_s, Access::Admin, [](Call &call) {
        Json &stored = call.store.state()["site_settings"];
        const std::string key = utf8(call.param("key"));
        // Erasing an unknown key would go unnoticed, so it is looked for first and a missing one
        // is answered with 404.
        if (!stored.contains(key))
            refuse(404, u"Setting not found."_s);
        stored.erase(key);
        return jsonReply(200, message(u"Setting deleted."_s));
    });

    api.route("GET", u"/api/cms/{division}/content"_s, Access::Admin, [](Call &call) {
        const QString division = call.param("division");
        if (!divisions.contains(division))
            refuse(404, u"Unknown division."_s);
        // A known division with nothing saved yet, or with something other than an object stored,
        // is shown as an empty object. The client can thus read fields from the answer without
        // checking its type first.
        Json content = call.store.state()["cms"].value(utf8(division), Json::object());
        if (!content.is_object())
            content = Json::object();
        // The content is the entire body, without the success wrapper that the other answers here
        // use.
        return jsonReply(200, content);
    });

    api.route("POST", u"/api/cms/{division}/save"_s, Access::Admin,
        [](Call &call) {
            const QString division = call.param("division");
            if (!divisions.contains(division))
                refuse(404, u"Unknown division."_s);
            // The GET route returns the saved value as its whole body and expects an object, so
            // arrays, texts and numbers are refused.
            if (!call.body.is_object())
                refuse(422, u"The content must be a JSON object."_s);
            // Replaces the division's content completely. A field left out of the request is gone
            // afterwards, unlike the settings routes, which merge.
            call.store.state()["cms"][utf8(division)] = call.body;
            return jsonReply(200, message(u"Content of %1 published."_s.arg(division)));
        },
        {.anyJson = true});

    // ----- Coupons and referral economy --------------------------------------------------------
    api.route("GET", u"/api/admin/coupons"_s, Access::Admin, [](Call &call) {
        Json data = Json::array();
        for (const Json &coupon : call.store.table("coupons")) {
            Json item = Json::object();
            item["id"] = idOf(coupon);
            item["code"] = coupon.value("code", Json(""));
            item["discount_percent"] = coupon.value("discount_percent", Json(0));
            item["used_count"] = coupon.value("used_count", Json(0));
            // A coupon without a usage limit is sent as null, which the client can tell apart from
            // a limit of 0.
            item["max_uses"] = coupon.value("max_uses", Json());
            item["is_active"] = coupon.value("is_active", true);
            data.push_back(std::move(item));
        }
        return answer("data", std::move(data));
    });

    api.route("POST", u"/api/admin/coupons"_s, Access::Admin, [](Call &call) {
        // Checking the fields and storing the row is left to addCoupon, and the answer is built
        // from the row it returns.
        const Json &coupon = addCoupon(call.store, call.body);
        Json body = message(u"Coupon %1 created."_s.arg(textOf(coupon["code"])));
        body["coupon"] = coupon;
        return jsonReply(201, body);
    });

    api.route("DELETE", u"/api/admin/coupons/{id}"_s, Access::Admin, [](Call &call) {
        // eraseRow reports whether it removed a row, so a second deletion of the same coupon is
        // answered with 404.
        if (!eraseRow(call.store, "coupons", call.id("id")))
            refuse(404, u"Coupon was not found."_s);
        return jsonReply(200, message(u"Coupon deleted."_s));
    });

    api.route("GET", u"/api/admin/referral-configs"_s, Access::Admin, [](Call &call) {
        Json admins = Json::array();
        for (const Json &user : call.store.table("users")) {
            if (isAdminUser(user)) {
                Json item = Json::object();
                item["id"] = idOf(user);
                item["name"] = user.value("name", Json(""));
                item["referral_code"] = user.value("referral_code", Json(""));
                admins.push_back(std::move(item));
            }
        }
        Json body = success();
        body["configs"] = referralLevels(call.store);
        body["admins"] = std::move(admins);
        body["default_referrer_code"] = utf8(call.store.setting("default_referrer_code"));
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/admin/referral-configs"_s, Access::Admin, [](Call &call) {
        // The new level is one above the highest, and 1 when there are none. Gaps are not filled:
        // with levels 1, 2 and 4 the loop ends at 5. Once level 20 exists the result is 21 and the
        // request is refused.
        qint64 level = 1;
        for (const Json &config : call.store.table("referral_configs"))
            level = std::max<qint64>(level, config.value("level", 0) + 1);
        if (level > 20)
            refuse(422, u"The referral economy has at most 20 levels."_s);
        Json config = Json::object();
        config["level"] = level;
        // Reads and checks the body before the level is added to the table, so a refused
        // percentage leaves no half-made level behind.
        applyLevel(config, call.body);
        call.store.table("referral_configs").push_back(config);
        Json body = message(u"Referral level %1 added."_s.arg(level));
        body["config"] = std::move(config);
        return jsonReply(201, body);
    });

    api.route("PUT", u"/api/admin/referral-configs/{level}"_s, Access::Admin, [](Call &call) {
        // The path holds the level number and not a row id. The pointer leads to the stored row,
        // so applyLevel changes it in place.
        Json *config = findLevel(call.store, call.id("level"));
        if (!config)
            refuse(404, u"Referral level not found."_s);
        applyLevel(*config, call.body);
        Json body = message(u"Referral level saved."_s);
        body["config"] = *config;
        return jsonReply(200, body);
    });

    api.route("DELETE", u"/api/admin/referral-configs/{level}"_s, Access::Admin, [](Call &call) {
        const qint64 level = call.id("level");
        Json &configs = call.store.table("referral_configs");
        for (auto it = configs.begin(); it != configs.end(); ++it) {
            if ((*it).value("level", Json()) == Json(level)) {
                // The handler returns straight after erasing because the iterators are no longer
                // valid. The remaining levels keep their numbers and don't move up.
                configs.erase(it);
                return jsonReply(200, message(u"Referral level deleted."_s));
            }
        }
        refuse(404, u"Referral level not found."_s);
    });

    api.route("GET", u"/api/admin/referral-tree"_s, Access::Admin, [](Call &call) {
        DemoStore &store = call.store;
        const QString search = call.query("search");
        const QString houseCode = store.setting("default_referrer_code");
        Json roots = Json::array();
        int referred = 0;
        // A set, so someone who brought in several people counts once. With three users referred
        // by 7, 7 and 9, referred is 3 and the number of active referrers is 2.
        QSet<qint64> referrers;
        double commissions = 0;
        QString houseName;
        for (const Json &user : store.table("users")) {
            const Json by = user.value("referred_by", Json());
            // A missing or null referred_by means that nobody referred the user. The loop that
            // builds the roots uses the same test, so a user is either counted here or becomes a
            // root there.
            if (by.is_number_integer()) {
                ++referred;
                referrers.insert(by.get<qint64>());
            }
            if (textOf(user.value("referral_code", Json(""))) == houseCode)
                houseName = textOf(user.value("name", Json("")));
        }
        // Sums over the whole table, and the search text plays no part in it. The summary
        // therefore stays the same while the roots below are filtered.
        for (const Json &transaction : store.table("transactions")) {
            if (textOf(transaction.value("description", Json(""))).contains(u"referral commission"_s))
                commissions += transaction.value("amount", Json(0.0)).get<double>();
        }
        for (const Json &user : store.table("users")) {
            if (user.value("referred_by", Json()).is_number_integer())
                continue;
            // The full tree is built first and searched afterwards, because a match may sit in a
            // descendant. Searching for someone three steps down returns the root above that
            // person with its complete network.
            Json node = referralNode(store, user, 0);
            if (search.isEmpty() || nodeMatches(node, search))
                roots.push_back(std::move(node));
        }
        Json summary = Json::object();
        summary["referred_users_count"] = referred;
        summary["active_referrers_count"] = referrers.size();
        summary["total_commissions_paid"] = cents(commissions);
        summary["house_referrer_code"] = utf8(houseCode);
        summary["house_account_name"] = utf8(houseName);
        Json body = success();
        body["summary"] = std::move(summary);
        body["levels"] = referralLevels(store);
        body["roots"] = std::move(roots);
        return jsonReply(200, body);
    });

    // ----- Super-administration ------------------------------------------------------------------
    api.route("GET", u"/api/superadmin/overview"_s, Access::SuperAdmin, [](Call &call) {
        Json admins = Json::array();
        int suspended = 0;
        for (const Json &user : call.store.table("users")) {
            // Super-administrators are left out of the list and of the figures drawn from it.
            if (roleOf(user) == u"admin" && !isSuperAdmin(user)) {
                suspended += isSuspended(user) ? 1 : 0;
                admins.push_back(adminObject(user));
            }
        }
        Json metrics = Json::object();
        metrics["total_admins"] = admins.size();
        // size() is unsigned, so it is converted before the subtraction to keep the arithmetic
        // signed. Five administrators with two suspended give 3.
        metrics["active_admins"] = qint64(admins.size()) - suspended;
        metrics["suspended_admins"] = suspended;
        metrics["total_platform_users"] = call.store.table("users").size();
        Json body = success();
        body["emergency_lockdown"] = call.store.state()["superadmin"].value("emergency_lockdown", false);
        body["operational_admins"] = std::move(admins);
        body["metrics"] = std::move(metrics);
        return jsonReply(200, body);
    });

    api.route("POST", u"/api/superadmin/admins"_s, Access::SuperAdmin, [](Call &call) {
        Json body = message(u"Administrator created."_s);
        // The role is set here and not read from the body, so it doesn't pass through
        // assignableRoles, which lacks it.
        body["admin"] = createUser(call.store, call.body, u"admin"_s);
        return jsonReply(201, body);
    });

    api.route("DELETE", u"/api/superadmin/admins/{id}"_s, Access::SuperAdmin, [](Call &call) {
        Json &target = administrator(call);
        // Despite the DELETE method the account remains: it loses the administrator role and
        // carries on as a student with its other data untouched.
        target["role"] = "student";
        return jsonReply(200, message(u"%1 is now a student."_s.arg(textOf(target["name"]))));
    });

    api.route("POST", u"/api/superadmin/admins/{id}/toggle-suspend"_s, Access::SuperAdmin, [](Call &call) {
        Json &target = administrator(call);
        // Works like the suspension of ordinary users, but the target comes from administrator(),
        // so it must hold the admin role.
        target["is_suspended"] = !isSuspended(target);
        return jsonReply(
            200, message(isSuspended(target) ? u"Administrator suspended."_s : u"Administrator reinstated."_s));
    });

    api.route("POST", u"/api/superadmin/emergency-lockdown"_s, Access::SuperAdmin, [](Call &call) {
        // A missing field becomes null and fails the same test as a wrong type. The text "true"
        // and the number 1 are refused too, so the lockdown can't be switched by a loosely typed
        // value.
        const Json value = call.body.value("lockdown", Json());
        if (!value.is_boolean())
            refuseField("lockdown", u"The lockdown field must be true or false."_s);
        // Sets the state to what was sent and doesn't flip it, so repeating the request is
        // harmless. The super-administrator's overview reads the same field and takes its absence
        // as false.
        call.store.state()["superadmin"]["emergency_lockdown"] = value;
        Json body = message(value.get<bool>() ? u"Emergency lockdown engaged."_s : u"Emergency lockdown lifted."_s);
        body["emergency_lockdown"] = value;
        return jsonReply(200, body);
    });
}

} // namespace demo
