/*
 * Fills an attachment in place, starting from its defaults.
 */
#include "data/models/audit_attachment.h"

#include "data/models/json_read.h"

using namespace jsonread;

AuditAttachment AuditAttachment::fromJson(const Json &object)
{
    AuditAttachment attachment;
    if (!object.is_object())
        return attachment;
    attachment.m_id = wholeNumberValue(pick(object, "id")).value_or(0);
    // An absent title leaves the optional empty, which is what makes shownTitle() supply its own
    // text.
    if (const Json *title = pick(object, "title"))
        attachment.m_title = textForm(*title);
    attachment.m_fileSize = textForm(pick(object, "file_size"));
    if (const Json *address = pick(object, "file_url"))
        attachment.m_fileUrl = textForm(*address);
    // The pointer goes on untested, so AuditScanResult decides what a missing scan means.
    attachment.m_security = AuditScanResult::fromJson(pick(object, "security"));
    return attachment;
}
