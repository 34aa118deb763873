// orvana-demo-server: the demo academy. A development and demonstration tool that serves the
// academy's REST interface on 127.0.0.1:8000 (the app's default address) with seeded users of
// every role, bilingual courses with sample video, and state that the app's operations change.
// It is never shipped beside the app.

#include "demo_api.h"
#include "demo_routes.h"
#include "demo_store.h"
#include "request_log.h"

#include "http_engine/server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Request bodies: uploads send chunks of 10 MiB and direct uploads of up to 15 MiB.
constexpr qint64 maxRequestBodyBytes = qint64(24) * 1024 * 1024;

// Resolves against the program's own folder, not the working directory, so the defaults do not
// depend on where the server is started. Needs the QCoreApplication to exist already.
QString defaultFolder(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

// Parses the options, loads the store, wires server, routes and log together, then prints the
// banner and runs the event loop. Exit code 2 means an unusable port or host; 1 means the state,
// the request log or the listening socket failed. Store, server, api and log are locals here, so
// they stay alive until the event loop ends.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"orvana-demo-server"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"The Orvana demo academy: the academy's REST interface with demo data, for development and demonstration."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(
        u"port"_s, u"Port to listen on; 0 lets the system choose (default 8000)."_s, u"port"_s, u"8000"_s);
    const QCommandLineOption hostOption(
        u"host"_s, u"Address to listen on (default 127.0.0.1, this machine only)."_s, u"address"_s, u"127.0.0.1"_s);
    const QCommandLineOption dataOption(u"data"_s,
        u"Folder for the academy's state and uploads (default: demo-data beside the program)."_s, u"dir"_s,
        defaultFolder(u"demo-data"_s));
    const QCommandLineOption mediaOption(u"media"_s,
        u"Folder of the sample media from scripts/make-sample-media (default: sample-media beside the program)."_s,
        u"dir"_s, defaultFolder(u"sample-media"_s));
    const QCommandLineOption resetOption(u"reset"_s, u"Start again from the seed data, forgetting earlier changes."_s);
    const QCommandLineOption requestLogOption(u"request-log"_s,
        u"Also write every answered request to this file, one JSON object a line (tokens only as fingerprints)."_s,
        u"file"_s);
    parser.addOptions({portOption, hostOption, dataOption, mediaOption, resetOption, requestLogOption});
    // Ends the program by itself for --help or an unknown option, so the code below sees only
    // options that parsed.
    parser.process(application);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool portOk = false;
    // toUInt clears portOk for text and negative numbers. The upper limit needs its own check,
    // since the later cast to quint16 would turn 65536 into 0, which means any free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Accepts only a literal IP address. Host names are not looked up, so they give a null address
    // and end in the usage message.
    const QHostAddress host(parser.value(hostOption));
    if (!portOk || port > 65535 || host.isNull()) {
        err << "orvana-demo-server: give --port a number from 0 to 65535 and --host an IP address" << Qt::endl;
        return 2;
    }

    // Made absolute here, so the banner shows full paths and later lookups do not hang on the
    // working directory.
    demo::DemoStore store(QFileInfo(parser.value(dataOption)).absoluteFilePath(),
        QFileInfo(parser.value(mediaOption)).absoluteFilePath());
    QString error;
    if (!store.load(parser.isSet(resetOption), &error)) {
        err << "orvana-demo-server: " << error << Qt::endl;
        return 1;
    }

    httpengine::Server server;
    // The head may take 64 KiB. The body limit of 24 MiB leaves room above the largest direct
    // upload of 15 MiB.
    server.setLimits({.maxHeadBytes = 64 * 1024, .maxBodyBytes = maxRequestBodyBytes});
    demo::DemoApi api(server, store);
    // Declared outside the condition because the api is handed its address and uses it while
    // requests are served.
    demo::RequestLog requestLog;
    if (parser.isSet(requestLogOption)) {
        // A log that was asked for but cannot be opened stops the start, rather than letting the
        // server run without it.
        if (!requestLog.open(parser.value(requestLogOption))) {
            err << "orvana-demo-server: cannot write the request log " << parser.value(requestLogOption) << Qt::endl;
            return 1;
        }
        api.setRequestLog(&requestLog);
    }
    // Routes are in place before listening starts, so the first request already finds them.
    demo::addAllRoutes(api);
    if (!server.listen(host, quint16(port))) {
        err << "orvana-demo-server: cannot listen on " << host.toString() << ':' << port << ": " << server.errorString()
            << Qt::endl;
        return 1;
    }

    // An IPv6 address needs brackets in a URL to keep its colons apart from the port: ::1 is
    // printed as [::1].
    const QString address =
        host.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + host.toString() + u']' : host.toString();
    out << "Orvana demo academy: for development and demonstration only, never for real users." << Qt::endl;
    if (!host.isLoopback())
        out << "Warning: listening beyond this machine; anyone on the network can sign in with the demo accounts."
            << Qt::endl;
    out << "Data:  " << store.dataDir() << Qt::endl;
    out << "Media: " << store.mediaDir() << Qt::endl;
    // Only lesson.mp4 is looked for, as a sign that the media were made. Its absence is no error,
    // because the routes without media work all the same.
    if (!QFileInfo::exists(QDir(store.mediaDir()).filePath(u"lesson.mp4"_s)))
        out << "Warning: no sample media there; lessons will not play (run scripts/make-sample-media)." << Qt::endl;
    out << Qt::endl << "Demo sign-ins (demo accounts, not secrets):" << Qt::endl;
    for (const demo::DemoSignIn &signIn : demo::DemoStore::demoSignIns())
        out << "  " << signIn.label.leftJustified(20) << ' ' << signIn.email.leftJustified(26) << ' ' << signIn.password
            << Qt::endl;
    // Qt::endl also flushes, so the banner reaches a waiting script even through a pipe. The
    // address line that follows prints server.port() and not the option, which matters for --port
    // 0.
    out << Qt::endl;
    // The last line of the banner: scripts and tests wait for it.
    out << "Listening on http://" << address << ':' << server.port() << Qt::endl;
    return application.exec();
}
