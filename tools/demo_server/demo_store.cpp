/*
 * Keeps the state as one JSON document in memory and writes it whole to disk. load() has to run
 * first; it takes the saved file or builds the state from the seed. Lookups hand out pointers and
 * references into the document, so callers edit rows in place, and such edits reach the disk only
 * when save() is called, which the changing methods here do not do themselves. An append to a list
 * can move its rows, so a pointer to one must not be used after an insert into the same table.
 */
#include "demo_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSaveFile>

#include <utility>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The stored hashes depend on this exact layout, salt, colon, password; a change to it makes the
// existing passwords fail.
QString passwordHash(const QString &salt, const QString &password)
{
    return sha256Hex(salt.toUtf8() + ':' + password.toUtf8());
}

// Replaces "days_ago" / "hours_ago" by "created_at", and "<x>_days_ago" by "<x>_at", counted
// back from `now`.
void resolveRelativeDates(Json &value, const QDateTime &now)
{
    if (value.is_array()) {
        for (Json &item : value)
            resolveRelativeDates(item, now);
        return;
    }
    if (!value.is_object())
        return;
    // Built as a new object because keys are renamed, which cannot be done while iterating over
    // the old one. Untouched keys keep their order.
    Json resolved = Json::object();
    double hours = 0;
    bool hasCreated = false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string &key = it.key();
        if (key == "days_ago" && it->is_number()) {
            // Days and hours add up: days_ago 2 with hours_ago 3 gives 51 hours before now.
            hours += it->get<double>() * 24;
            hasCreated = true;
        } else if (key == "hours_ago" && it->is_number()) {
            hours += it->get<double>();
            hasCreated = true;
        } else if (key.size() > 9 && key.ends_with("_days_ago") && it->is_number()) {
            // The suffix "_days_ago" has 9 characters, so "paid_days_ago" becomes "paid_at". A key
            // with this ending whose value is no number is copied as it is.
            const QDateTime at = now.addSecs(qint64(-it->get<double>() * 86400));
            resolved[key.substr(0, key.size() - 9) + "_at"] = utf8(at.toString(Qt::ISODate));
        } else {
            Json child = *it;
            resolveRelativeDates(child, now);
            resolved[key] = std::move(child);
        }
    }
    // Written after the loop because both keys may contribute to `hours`.
    if (hasCreated)
        resolved["created_at"] = utf8(now.addSecs(qint64(-hours * 3600)).toString(Qt::ISODate));
    value = std::move(resolved);
}

QDateTime parseIso(const QString &iso)
{
    // A text without a zone is read as local time and then converted to UTC. An unreadable text
    // gives an invalid date, which callers test for.
    QDateTime at = QDateTime::fromString(iso, Qt::ISODate);
    if (at.isValid())
        at = at.toUTC();
    return at;
}

} // namespace

DemoStore::DemoStore(QString dataDir, QString mediaDir) : m_dataDir(std::move(dataDir)), m_mediaDir(std::move(mediaDir))
{
}

bool DemoStore::load(bool reset, QString *error)
{
    if (!QDir().mkpath(m_dataDir) || !QDir().mkpath(uploadsDir()) || !QDir().mkpath(chunksDir())) {
        if (error)
            *error = u"cannot create the data folder %1"_s.arg(m_dataDir);
        return false;
    }
    m_state = Json();
    QFile file(QDir(m_dataDir).filePath(u"state.json"_s));
    if (!reset && file.open(QIODevice::ReadOnly)) {
        // A file that cannot be parsed, is no object or has no "users" leaves m_state null. The
        // seed then takes its place, and the save below overwrites the file.
        if (auto parsed = parseJsonBody(file.readAll(), 256);
            parsed && parsed->is_object() && parsed->contains("users"))
            m_state = std::move(*parsed);
    }
    if (m_state.is_null()) {
        m_state = seed();
        prepareSeed(m_state);
    }
    // Saving at once also shows at start-up whether the folder can be written.
    if (!save()) {
        if (error)
            *error = u"cannot write %1"_s.arg(file.fileName());
        return false;
    }
    return true;
}

bool DemoStore::save()
{
    QSaveFile file(QDir(m_dataDir).filePath(u"state.json"_s));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile writes to a temporary file and remembers a failed write; commit() then returns
    // false and the old state.json stays, so the result of write() needs no test here.
    file.write(QByteArray::fromStdString(m_state.dump(1, ' ', false, Json::error_handler_t::replace)));
    return file.commit();
}

void DemoStore::prepareSeed(Json &state)
{
    state.erase("about");
    resolveRelativeDates(state, QDateTime::currentDateTimeUtc());
    for (Json &user : state["users"]) {
        // The clear password has to be read before the erase below removes it.
        setPassword(user, textOf(user.value("password", Json())));
        user.erase("password");
    }
    // Sessions are an object keyed by token hash, not a table with ids.
    state["sessions"] = Json::object();
    state["reset_codes"] = Json::object();
    for (const char *name : {"meps_orders", "uploads"})
        state[name] = Json::array();
}

Json &DemoStore::table(const char *name)
{
    // operator[] creates a missing key, and a value that is no list is replaced by an empty one.
    // Adding a top-level key can move the lists' own Json values, though not the rows inside them.
    Json &list = m_state[name];
    if (!list.is_array())
        list = Json::array();
    return list;
}

Json *DemoStore::find(const char *tableName, qint64 id)
{
    for (Json &row : table(tableName)) {
        const auto it = row.find("id");
        if (it != row.end() && it->is_number_integer() && it->get<qint64>() == id)
            return &row;
    }
    return nullptr;
}

Json *DemoStore::find(const char *tableName, const Json &id)
{
    // A null reference, such as a course without a category, can be passed directly and finds
    // nothing.
    return id.is_number_integer() ? find(tableName, id.get<qint64>()) : nullptr;
}

Json &DemoStore::insert(const char *tableName, Json row)
{
    Json &list = table(tableName);
    list.push_back(std::move(row));
    return list.back();
}

Json *DemoStore::findBy(const char *tableName, const char *key, const Json &value)
{
    for (Json &row : table(tableName)) {
        const auto it = row.find(key);
        // JSON equality respects types: the text "5" does not equal the number 5.
        if (it != row.end() && *it == value)
            return &row;
    }
    return nullptr;
}

qint64 DemoStore::nextId(const char *tableName)
{
    // An empty list gives 1. The id is not reserved: until the row is inserted, a second call
    // returns the same number.
    qint64 largest = 0;
    for (const Json &row : table(tableName)) {
        const auto it = row.find("id");
        if (it != row.end() && it->is_number_integer())
            largest = std::max(largest, it->get<qint64>());
    }
    return largest + 1;
}

QString DemoStore::setting(const char *key, const QString &fallback) const
{
    const auto settings = m_state.find("settings");
    if (settings == m_state.end() || !settings->is_object())
        return fallback;
    const auto it = settings->find(key);
    // Null counts as unset, but an empty text is a value and is returned.
    return it == settings->end() || it->is_null() ? fallback : textOf(*it);
}

QString DemoStore::issueToken(qint64 userId)
{
    // 48 hexadecimal digits carry 192 random bits. The clear token exists only in the return
    // value.
    const QString token = randomHex(48);
    Json session = Json::object();
    session["user_id"] = userId;
    session["created_at"] = utf8(now());
    m_state["sessions"][utf8(sha256Hex(token.toLatin1()))] = std::move(session);
    return token;
}

Json *DemoStore::userForToken(const QString &token)
{
    // Limits the text that gets hashed below.
    if (token.isEmpty() || token.size() > 256)
        return nullptr;
    Json &sessions = m_state["sessions"];
    if (!sessions.is_object())
        return nullptr;
    const auto it = sessions.find(utf8(sha256Hex(token.toUtf8())));
    if (it == sessions.end() || !(*it)["user_id"].is_number_integer())
        return nullptr;
    // A session whose user has been removed finds no row and so signs nobody in.
    return find("users", (*it)["user_id"].get<qint64>());
}

void DemoStore::revokeToken(const QString &token)
{
    Json &sessions = m_state["sessions"];
    if (sessions.is_object())
        sessions.erase(utf8(sha256Hex(token.toUtf8())));
}

void DemoStore::revokeTokensOf(qint64 userId, const QString &keepToken)
{
    Json &sessions = m_state["sessions"];
    if (!sessions.is_object())
        return;
    // Without a token to keep this is empty, which equals no key, since keys are 64-digit hashes.
    const std::string kept = keepToken.isEmpty() ? std::string() : utf8(sha256Hex(keepToken.toLatin1()));
    for (auto it = sessions.begin(); it != sessions.end();) {
        // erase() returns the next position, so the iterator advances by one branch or the other;
        // doing both would skip a session.
        if ((*it)["user_id"] == Json(userId) && it.key() != kept)
            it = sessions.erase(it);
        else
            ++it;
    }
}

void DemoStore::setPassword(Json &user, const QString &password)
{
    // A new salt on each call gives equal passwords different hashes. Existing sessions stay
    // valid; ending them is the work of revokeTokensOf.
    const QString salt = randomHex(16);
    user["password_salt"] = utf8(salt);
    user["password_hash"] = utf8(passwordHash(salt, password));
}

bool DemoStore::checkPassword(const Json &user, const QString &password)
{
    const auto salt = user.find("password_salt");
    const auto hash = user.find("password_hash");
    if (salt == user.end() || hash == user.end() || !salt->is_string() || !hash->is_string())
        return false;
    const QByteArray expected = QByteArray::fromStdString(hash->get<std::string>());
    const QByteArray actual = passwordHash(qtext(salt->get<std::string>()), password).toLatin1();
    // Compared in full, whatever differs first.
    if (expected.size() != actual.size())
        return false;
    char difference = 0;
    // Each differing byte leaves a bit set in `difference`, so zero means that they are equal.
    // Leaving the loop early would make the time depend on where the first difference lies.
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= char(expected[i] ^ actual[i]);
    return difference == 0;
}

Json DemoStore::seed()
{
    QFile file(u":/seed/academy.json"_s);
    // A failure gives an empty object, so load() still ends with a state.
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    auto parsed = parseJsonBody(file.readAll(), 64);
    return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
}

QList<DemoSignIn> DemoStore::demoSignIns()
{
    QList<DemoSignIn> signIns;
    // Read from the seed because the live state holds no clear passwords; a password changed later
    // does not show here.
    const Json document = seed();
    if (!document.contains("users"))
        return signIns;
    for (const Json &user : document["users"]) {
        if (user.contains("demo_role"))
            signIns.append({textOf(user["demo_role"]), textOf(user.value("email", Json())),
                textOf(user.value("password", Json()))});
    }
    return signIns;
}

QString DemoStore::now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString DemoStore::displayDateTime(const QString &iso)
{
    const QDateTime at = parseIso(iso);
    return at.isValid() ? at.toString(u"yyyy-MM-dd HH:mm"_s) : iso;
}

QString DemoStore::displayDate(const QString &iso)
{
    const QDateTime at = parseIso(iso);
    // The C locale gives English month names whatever the system language is.
    return at.isValid() ? QLocale::c().toString(at.date(), u"MMMM d, yyyy"_s) : iso;
}

QString DemoStore::timeAgo(const QString &iso)
{
    const QDateTime at = parseIso(iso);
    if (!at.isValid())
        return iso;
    // A time in the future counts as zero seconds and reads "just now".
    const qint64 seconds = std::max<qint64>(0, at.secsTo(QDateTime::currentDateTimeUtc()));
    const auto ago = [](qint64 n, const QString &unit) {
        return u"%1 %2%3 ago"_s.arg(n).arg(unit, n == 1 ? QString() : u"s"_s);
    };
    if (seconds < 60)
        return u"just now"_s;
    if (seconds < 3600)
        return ago(seconds / 60, u"minute"_s);
    if (seconds < 86400)
        return ago(seconds / 3600, u"hour"_s);
    if (seconds < 86400 * 30)
        return ago(seconds / 86400, u"day"_s);
    // Months are 30 days and years 365, rounded down: 45 days read "1 month ago", 364 days "12
    // months ago".
    if (seconds < 86400 * 365)
        return ago(seconds / (86400 * 30), u"month"_s);
    return ago(seconds / (86400 * 365), u"year"_s);
}

QString DemoStore::randomHex(int digits)
{
    QString text;
    text.reserve(digits);
    // Each digit carries 4 random bits, so a 16-digit salt has 64.
    for (int i = 0; i < digits; ++i)
        text.append(QChar(u"0123456789abcdef"[QRandomGenerator::system()->bounded(16)]));
    return text;
}

QString DemoStore::uploadsDir() const
{
    return QDir(m_dataDir).filePath(u"uploads"_s);
}

QString DemoStore::chunksDir() const
{
    return QDir(m_dataDir).filePath(u"chunks"_s);
}

} // namespace demo
