/*
 * Decodes a users answer into rows, counts and roles, then answers lookups by role. The three
 * parts differ in strictness: malformed rows reject the whole answer, while counts or roles of the
 * wrong kind fall back on their own. The constructor takes over the finished parts, and nothing
 * changes them afterwards.
 */
#include "data/models/user_directory.h"

#include "data/models/json_read.h"

using namespace jsonread;

// A null list becomes the shared empty one, so readers of rows() need no null check.
UserDirectory::UserDirectory(
    SharedList<DirectoryUser> rows, std::map<QString, QString> counts, QStringList assignableRoles)
    : m_rows(rows ? std::move(rows) : emptyList<DirectoryUser>()), m_counts(std::move(counts)),
      m_assignableRoles(std::move(assignableRoles))
{
}

QStringList UserDirectory::defaultRoles()
{
    return {QStringLiteral("student"), QStringLiteral("instructor"), QStringLiteral("auditor"),
        QStringLiteral("accountant")};
}

std::optional<UserDirectory> UserDirectory::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    std::vector<DirectoryUser> rows;
    if (const Json *users = pick(json, "users"); users && !users->is_null()) {
        if (!users->is_array())
            return std::nullopt;
        rows.reserve(users->size());
        for (const Json &entry : *users) {
            // One bad entry rejects the answer instead of shortening the list: two objects and a
            // number give nothing, not two rows.
            if (!entry.is_object())
                return std::nullopt;
            rows.push_back(DirectoryUser::fromJson(entry));
        }
    }
    std::map<QString, QString> counts;
    if (const Json *sent = pick(json, "counts"); sent && sent->is_object()) {
        for (auto it = sent->begin(); it != sent->end(); ++it)
            counts[QString::fromStdString(it.key())] = textForm(it.value());
    }
    QStringList roles = defaultRoles();
    // A sent list replaces the defaults entirely, so [] leaves no roles.
    if (const Json *sent = pick(json, "assignable_roles"); sent && sent->is_array()) {
        roles.clear();
        for (const Json &role : *sent)
            roles << textForm(role);
    }
    return UserDirectory(shareList(std::move(rows)), std::move(counts), std::move(roles));
}

std::optional<QString> UserDirectory::count(const QString &role) const
{
    const auto it = m_counts.find(role);
    if (it == m_counts.end())
        return std::nullopt;
    return it->second;
}
