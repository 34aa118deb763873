#pragma once
// Answers GET and HEAD of a file, held in memory or on disk, with single byte ranges.

#include "http_engine/reply.h"
#include "http_engine/request.h"

namespace httpengine {

struct FileOptions {
    bool ignoreRanges = false; // answer every GET with the whole file and announce no ranges
    bool refuseHead = false;   // answer HEAD with 405
};

// 200 with the whole content; 206 with the part a "Range: bytes=a-b", "bytes=a-" or "bytes=-n"
// asks for; 416 with "Content-Range: bytes */<size>" when that range starts past the end. A Range
// this server cannot read (another unit, several ranges, bad numbers) is ignored, as HTTP allows.
Reply fileReply(
    const Request &request, const QByteArray &content, const QByteArray &contentType, FileOptions options = {});

// The same for a file on disk: the answer streams the bytes it sends from the file while they are
// written (nothing is read for HEAD or a refused range). 404 when the file cannot be opened.
Reply diskFileReply(
    const Request &request, const QString &filePath, const QByteArray &contentType, FileOptions options = {});

} // namespace httpengine
