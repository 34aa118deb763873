// Shared pieces of the staff operations (see api_service_staff.h).

#include "data/services/api_staff_table.h"

namespace staffops {

QString fixedFailure(const StaffOp &op, int status, const QString &division)
{
    QString text = QString::fromUtf8(op.failure);
    // A row that sets both suffixes gets the status form, since afterStatus is tested first; with
    // neither, the text is failure alone. With failure "Failed (HTTP ", afterStatus ")" and status
    // 403 the result is "Failed (HTTP 403)".
    if (op.afterStatus)
        text += QString::number(status) + QString::fromUtf8(op.afterStatus);
    else if (op.afterDivision)
        text += division + QString::fromUtf8(op.afterDivision);
    return text;
}

ApiRequest staffRequest(const StaffOp &op, QString path, const QString &division)
{
    ApiRequest request = ApiRequest::make(QByteArray(op.method), std::move(path)).withTimeout(op.timeout);
    request.common = op.json ? ApiRequest::Common::json : ApiRequest::Common::plain;
    if (op.created)
        request.accepted = QList<int>{200, 201};
    if (op.successFlag) {
        request.decodeFirst = true;
        request.requireSuccessTrue = true;
    }
    // The refusal handlers run once an answer has arrived, after this call has returned, so they
    // capture copies of the row and the division instead of the references. The copy still shares
    // the row's char pointers, so those texts must outlive the request, as string literals do.
    const StaffOp row = op;
    if (op.readMessage) {
        request.refusal = [row, division](const ApiResponse &response) {
            return ApiService::_extractErrorMessage(response.text(), fixedFailure(row, response.status, division));
        };
    } else {
        request.refusal = [row, division](
                              const ApiResponse &response) { return fixedFailure(row, response.status, division); };
    }
    return request;
}

void addTrimmed(ApiRequest &request, const QString &key, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Text made only of white space adds no parameter at all, rather than an empty one.
    if (!trimmed.isEmpty())
        request.query.append({key, trimmed});
}

Json objectUnder(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end())
        return Json::object();
    const Json *value = &*found;
    // A null under the key fails this test and throws, while objectList takes null as an empty
    // list.
    if (!value->is_object())
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"") + QString::fromUtf8(key) +
            QStringLiteral("\" in the server's answer is not an object."));
    return *value;
}

std::vector<Json> objectList(const Json &body, const char *key)
{
    std::vector<Json> list;
    const Json *value = jsonread::pick(body, key);
    if (!value)
        return list;
    if (!value->is_array())
        throw ApiJsonShapeError(QStringLiteral("TypeError: \"") + QString::fromUtf8(key) +
            QStringLiteral("\" in the server's answer is not a list."));
    list.reserve(value->size());
    for (const Json &entry : *value) {
        // One wrong entry fails the whole call: the entries copied so far are dropped with the
        // exception, so a caller gets a complete list or none.
        if (!entry.is_object())
            throw ApiJsonShapeError(QStringLiteral("TypeError: an entry of \"") + QString::fromUtf8(key) +
                QStringLiteral("\" in the server's answer is not an object."));
        list.push_back(entry);
    }
    return list;
}

} // namespace staffops
