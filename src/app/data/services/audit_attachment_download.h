#pragma once
// The auditor's download of one file attached to a course under review, into a folder of the
// user's. Not one of the client's operations: a GET of its own with exactly the bearer token, any
// type and the auditor's workspace mode, under one time limit for the whole transfer
// (ApiTimeouts::auditAttachmentDownload, on a precise timer).
//
//   AuditAttachmentDownload::Request request{.address = AuditAttachmentDownload::address(base, 6, 12),
//       .token = token, .target = UserFolders::filePath(folder, AuditAttachmentDownload::savedName(...))};
//   const AuditAttachmentDownload::Outcome outcome = co_await AuditAttachmentDownload::save(request);
//
// The body streams into a QSaveFile beside the target, which replaces the target only once the
// whole answer arrived with status 200 inside the limit (its Content-Length or last chunk): a
// refusal, a time-out, a broken connection or a full disk leave an existing file untouched and no
// partial one. Redirects are not followed (a 3xx is a refusal), so the token goes to the address
// asked for only. The folder is created, with its parents, once the answer is a 200.

#include <QCoroTask>
#include <QString>

#include <optional>

class AuditAttachmentDownload {
public:
    struct Request {
        QString address;
        QString token;  // the "Authorization" header is left out when empty
        QString target; // the file's full path
    };
    struct Outcome {
        std::optional<QString> savedPath; // the target, in native separators, when saved
        QString error;                    // else the failure's text as it stands ("Exception: HTTP 404")
    };

    AuditAttachmentDownload() = delete;

    // base (every "/" at its end removed) + "/api/auditor/courses/<course>/resources/<id>/download".
    static QString address(const QString &baseUrl, qint64 courseId, qint64 attachmentId);
    // The file's name without its "audit_" prefix: the last piece of "file_url", else of "title",
    // else "resource_<id>" (backslashes count as "/"), each UTF-16 unit that is not an ASCII letter
    // or digit, ".", "_" or "-" turned into "_"; "audit_resource_<id>.bin" when that leaves nothing.
    static QString safeName(const std::optional<QString> &fileUrl, const std::optional<QString> &title, qint64 id);
    // "audit_" + safeName: the name the file is saved under.
    static QString savedName(const std::optional<QString> &fileUrl, const std::optional<QString> &title, qint64 id);

    // Runs the download; never throws.
    static QCoro::Task<Outcome> save(Request request);
};
