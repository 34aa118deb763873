#pragma once
// The end-to-end tests' line to the journey driver inside the program: one message is one
// QVariantMap written with QDataStream. The test sends {"op", arguments...}; the driver answers
// {"ok", "value", "warning"} to each, one at a time.

#include <QLocalSocket>
#include <QVariantMap>

#include <optional>

namespace testsupport::wire {

void send(QLocalSocket &socket, const QVariantMap &message);
// The next whole message when it has arrived, else none (the rest is read later).
std::optional<QVariantMap> receive(QLocalSocket &socket);

// The environment variable naming the test's local server; the driver connects to it.
inline constexpr char serverVariable[] = "ORVANA_JOURNEY_SERVER";

} // namespace testsupport::wire
