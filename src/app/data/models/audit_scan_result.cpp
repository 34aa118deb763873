/*
 * Reads the scan of one attachment on top of the defaults, so a missing scan, or one without a
 * usable verdict, stays at "warning".
 */
#include "data/models/audit_scan_result.h"

#include "data/models/json_read.h"

using namespace jsonread;

AuditScanResult::AuditScanResult() : m_verdict(QStringLiteral("warning")) { }

AuditScanResult AuditScanResult::fromJson(const Json *security)
{
    AuditScanResult scan;
    if (!security || !security->is_object())
        return scan;
    if (const std::optional<QString> verdict = scalarText(pick(*security, "verdict")))
        scan.m_verdict = *verdict;
    scan.m_detectedMime = scalarText(pick(*security, "detected_mime")).value_or(QString());
    scan.m_sha256 = scalarText(pick(*security, "sha256")).value_or(QString());
    if (const Json *findings = pick(*security, "findings"); findings && findings->is_array()) {
        // A finding of any kind is kept in its text form, unlike the archive entries below, where
        // only objects count.
        for (const Json &finding : *findings)
            scan.m_findings.append(textForm(finding));
    }
    if (const Json *entries = pick(*security, "archive_entries"); entries && entries->is_array()) {
        for (const Json &entry : *entries) {
            // An object without a "name" still adds an empty text, so the list has one item per
            // object entry.
            if (entry.is_object())
                scan.m_archiveEntries.append(textForm(pick(entry, "name")));
        }
    }
    return scan;
}
