/*
 * Turns a scan verdict into a tag; the language changes only its label, while colour and icon
 * follow the verdict.
 */
#include "presentation/views/auditor/security_badge.h"

#include "presentation/views/auditor/inspector_texts.h"

SecurityBadge::SecurityBadge(QWidget *parent) : TagLabel(parent) { }

void SecurityBadge::setVerdict(const QString &verdict, bool isAr)
{
    setTag(inspectortexts::verdictLabel(verdict, isAr),
        Look{inspectortexts::verdictColor(verdict), 0.15, 0.45, 10, 700, true, 6, 8, 4},
        inspectortexts::verdictIcon(verdict));
}
