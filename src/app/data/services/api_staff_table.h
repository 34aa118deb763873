#pragma once
// The pieces shared by the staff operations (administration, super-administration, auditor,
// accountant): one table row per operation and the small readers of their answers.

#include "data/services/api_request.h"

#include <vector>

namespace staffops {

// One row of an operation table.
struct StaffOp {
    const char *method = "GET";
    std::chrono::milliseconds timeout{8000};
    // The fixed failure text, or its part before the status / the division.
    const char *failure = "";
    // When set, the fixed text is failure + status + afterStatus.
    const char *afterStatus = nullptr;
    // When set, the fixed text is failure + division + afterDivision.
    const char *afterDivision = nullptr;
    // "Content-Type: application/json" among the headers.
    bool json = false;
    // 201 is accepted beside 200.
    bool created = false;
    // The answer is decoded first and needs "success": true.
    bool successFlag = false;
    // A refusal reads the server's message ("message", "error", "errors") before the fixed text.
    bool readMessage = true;
};

// The fixed failure text of a row for a refusing status.
QString fixedFailure(const StaffOp &op, int status, const QString &division = {});

// A request as the row describes it, with the common headers (the token table decides which
// token: the session's for administration paths, the client's for the others).
ApiRequest staffRequest(const StaffOp &op, QString path, const QString &division = {});

// Adds a query parameter holding the trimmed text, only when something remains.
void addTrimmed(ApiRequest &request, const QString &key, const QString &text);

// A copy of the object under `key` (an empty object when absent); the body error when it is
// anything else, null included.
Json objectUnder(const Json &body, const char *key);
// The objects of the list under `key` (empty when absent or null); the body error when it is not
// a list or holds anything but objects.
std::vector<Json> objectList(const Json &body, const char *key);

} // namespace staffops
