#pragma once
// The server's security scan of one course attachment ("security" of an attachment in the
// auditor's course details): its verdict ("warning" when the server gives none), the detected
// type, the SHA-256 digest as text, the findings as texts and the names of an archive's entries
// (entries that are not objects are skipped; a name is empty when absent). Lenient: a value of
// another kind takes its default.

#include "data/models/json_fwd.h"

#include <QString>
#include <QStringList>

class AuditScanResult {
public:
    AuditScanResult();
    static AuditScanResult fromJson(const Json *security);

    const QString &verdict() const { return m_verdict; }
    const QString &detectedMime() const { return m_detectedMime; }
    const QString &sha256() const { return m_sha256; }
    const QStringList &findings() const { return m_findings; }
    const QStringList &archiveEntries() const { return m_archiveEntries; }

    bool operator==(const AuditScanResult &) const = default;

private:
    QString m_verdict;
    QString m_detectedMime;
    QString m_sha256;
    QStringList m_findings;
    QStringList m_archiveEntries;
};
