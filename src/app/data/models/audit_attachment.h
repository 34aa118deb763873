#pragma once
// One file attached to a course under review ("resources" of the auditor's course details): its
// id (cut to a whole number, 0 when absent), its title as sent (none when absent: the card shows
// "Resource"), its size as received (empty when absent), its address when given and the server's
// scan of it.

#include "data/models/json_fwd.h"
#include "data/models/audit_scan_result.h"

#include <QString>

#include <optional>

class AuditAttachment {
public:
    AuditAttachment() = default;
    // Reads an object (lenient: anything unreadable takes its default).
    static AuditAttachment fromJson(const Json &object);

    qint64 id() const { return m_id; }
    const std::optional<QString> &title() const { return m_title; }
    // The title a card shows: "Resource" when none was sent.
    QString shownTitle() const { return m_title.value_or(QStringLiteral("Resource")); }
    const QString &fileSize() const { return m_fileSize; }
    const std::optional<QString> &fileUrl() const { return m_fileUrl; }
    const AuditScanResult &security() const { return m_security; }

    bool operator==(const AuditAttachment &) const = default;

private:
    qint64 m_id = 0;
    std::optional<QString> m_title;
    QString m_fileSize;
    std::optional<QString> m_fileUrl;
    AuditScanResult m_security;
};
