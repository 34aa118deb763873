/*
 * Frames each message as one QVariantMap on the socket, with both ends fixed to the same stream
 * version.
 */
#include "support/journey/journey_wire.h"

#include <QDataStream>

namespace testsupport::wire {

void send(QLocalSocket &socket, const QVariantMap &message)
{
    QDataStream out(&socket);
    out.setVersion(QDataStream::Qt_6_4);
    out << message;
    socket.flush();
}

std::optional<QVariantMap> receive(QLocalSocket &socket)
{
    QDataStream in(&socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    QVariantMap message;
    in >> message;
    // A half-arrived map is rolled back, so a later call reads it from its start.
    if (!in.commitTransaction())
        return std::nullopt;
    return message;
}

} // namespace testsupport::wire
