#pragma once
// Shared pieces of the operation tests: the common network fixture, and short descriptions of a
// request's headers and of an operation's outcome so that data tables can compare them.

#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "data/services/api_timeouts.h"
#include "support/api_test_fixture.h"
#include "support/await.h"
#include "support/fake_academy_server.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

#include <functional>

namespace optest {

// Runs an operation to its end and hands back what it threw (nullptr on success).
using Call = std::function<std::exception_ptr(ApiService &)>;

template <typename T>
std::exception_ptr run(QCoro::Task<T> task)
{
    return testsupport::awaitError(std::move(task));
}

// A fresh fake server as the client's base address, and empty shared state.
using Fixture = testsupport::ApiTestFixture;

// The user a page acts for in the tables: a client made for it sends "Bearer page-tok" (the rows
// that use it make their own client instead of the one the table hands them).
inline std::shared_ptr<const UserModel> pageUser(const QString &token = QStringLiteral("page-tok"))
{
    return testsupport::userWithToken(token);
}

// The names (lower case, in the order sent) of the headers the client itself decides on.
inline QList<QByteArray> clientHeaders(const testsupport::RecordedRequest &request)
{
    QList<QByteArray> names;
    for (const QByteArray &name : request.headerNames()) {
        if (name == "accept" || name == "content-type" || name == "authorization" || name == "x-active-workspace-mode")
            names.append(name);
    }
    return names;
}

// "ok", "Exception: <message>" for a generic error, or the kind of any other failure.
inline QString outcome(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("ok");
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.text();
    } catch (const UnauthorizedException &) {
        return QStringLiteral("unauthorized");
    } catch (const ApiTimeoutError &) {
        return QStringLiteral("timeout");
    } catch (const ApiTransportError &) {
        return QStringLiteral("transport");
    } catch (const ApiJsonSyntaxError &) {
        return QStringLiteral("json-syntax");
    } catch (const ApiJsonShapeError &) {
        return QStringLiteral("json-shape");
    } catch (const std::exception &e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// The text of a failure (for checking the limit named by a time-out).
inline QString failureText(const std::exception_ptr &error)
{
    return apiErrorText(error);
}

} // namespace optest

Q_DECLARE_METATYPE(optest::Call)

namespace optest {

// The columns every operation table starts with: the operation and the route scripted for it.
inline void operationColumns()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("route");
}

// Columns of a request-shape table: the operation, the route scripted on the server, and what the
// request must carry (target, body, client headers, Authorization).
inline void requestShapeColumns()
{
    operationColumns();
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("authorization");
}

// One row of a request-shape table, signed in under the given workspace mode, the route answering
// with `answer`: the request's method, target, body, client headers and Authorization. The test
// checks the rest on fx.server->last() unless QTest::currentTestFailed().
inline void checkRequestShape(Fixture &fx, const QString &mode, const Json &answer)
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, authorization);

    ApiService::setSessionToken(QStringLiteral("session-tok"));
    ApiService::setActiveWorkspaceMode(mode);
    fx.server->on(method, route).reply(200, answer);
    ApiService api;
    QCOMPARE(outcome(call(api)), QStringLiteral("ok"));

    QCOMPARE(fx.server->requests().size(), 1);
    const testsupport::RecordedRequest &r = fx.server->last();
    QCOMPARE(r.method, method);
    QCOMPARE(r.target, target);
    QCOMPARE(r.body, body);
    QCOMPARE(clientHeaders(r).join(','), headers);
    QCOMPARE(r.header("Authorization"), authorization);
}

// Columns of a status table: the operation, its route, the server's status and body, and the
// outcome the caller sees.
inline void statusColumns()
{
    operationColumns();
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");
}

// One row of a status table: the server answers with the row's status and body.
inline void checkStatus(Fixture &fx)
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);

    fx.server->on(method, route).reply(status, reply, "application/json");
    ApiService api;
    QCOMPARE(outcome(call(api)), expected);
}

// Columns of a time-out table: the operation, its route, and the limit its time-out names.
inline void timeOutColumns()
{
    operationColumns();
    QTest::addColumn<QString>("limit");
}

// One row of a time-out table: a stalled route times out naming the limit, a closed server is a
// transport failure.
inline void checkTimeOutAndTransportFailure(Fixture &fx)
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(QString, limit);

    ApiTimeouts::setScale(0.01);
    fx.server->on(method, route).stall();
    ApiService api;
    const std::exception_ptr timedOut = call(api);
    QCOMPARE(outcome(timedOut), QStringLiteral("timeout"));
    QVERIFY2(failureText(timedOut).endsWith(QStringLiteral("after ") + limit + QLatin1Char('.')),
        qPrintable(failureText(timedOut)));

    fx.server->close();
    QCOMPARE(outcome(call(api)), QStringLiteral("transport"));
}

} // namespace optest
