#pragma once
// Certificates as the academy server sends them, for the certificate tests and the certificate
// screens bench: a verified one with a QR address, a revoked one, one without university or date,
// and a picture that looks like a QR code (PNG bytes) for the QR tile; and the certification
// centre as the tests show it.

#include "data/models/json_read.h"
#include "data/models/user_model.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ExamAndCertificationView;

namespace testsupport {

// A verified certificate record. `qrUrl` empty: no "qr_code_url".
Json certificateJson(const QString &code, const QString &student, const QString &course, const QString &qrUrl = {});
// The same record, revoked ("status": "revoked", "is_verified": false).
Json revokedCertificateJson(const QString &code, const QString &student, const QString &course);
// {"certificates": [...]} of the registry and the user's list.
Json certificateList(std::initializer_list<Json> certificates);
// A 29 by 29 module code with three finder squares, `pixels` wide, as PNG bytes.
QByteArray sampleQrPng(int pixels = 174);
// The certification centre for `user` (none: a guest), shown at 1000 by 900.
std::unique_ptr<ExamAndCertificationView> showCertificationCentre(std::shared_ptr<const UserModel> user);

} // namespace testsupport
