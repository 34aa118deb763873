#pragma once
// One attached file in the course inspector: its border by the scan verdict, the title with its
// size and the verdict's badge; the detected type, the shortened digest (a click copies the whole
// digest) and "Download to Inspect"; the findings; the archive's listing.
//
// Keys: "auditor_attachment_card_<id>", "auditor_attachment_sha_<id>",
// "auditor_attachment_download_<id>", each finding "auditor_attachment_finding_<id>_<n>" (n from 1).

#include "data/models/audit_attachment.h"

#include <QFrame>

class AuditAttachmentCard : public QFrame {
    Q_OBJECT
public:
    AuditAttachmentCard(const AuditAttachment &attachment, bool isAr, QWidget *parent = nullptr);

signals:
    void downloadRequested();
    // The whole digest is on the clipboard.
    void digestCopied();
};
