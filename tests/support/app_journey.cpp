/*
 * Drives the real program from a test, as a separate process with its own temporary home. start()
 * launches it with a driver library preloaded and waits for that driver to connect to a local
 * socket. After that each public step becomes a map with an "op", which _ask sends over the socket
 * and whose answer it waits for. stop() asks the program to quit, kills it if it stays, and fails
 * the running test when it ended badly. Without a running program the steps return empty results
 * instead of blocking.
 */
#include "support/app_journey.h"

#include "support/journey/journey_wire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace testsupport {

namespace {

// Handles the events already pending, for at most ms milliseconds, and returns sooner when there
// are none. The waiting loops call it so that objects living in the test process keep working
// while the test waits for the program.
void pumpFor(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

} // namespace

// One run of the program: its process, and the driver's line to it.
class AppJourney::Program {
public:
    // Declared before process so that it is destroyed after it: the process is ended first, then
    // the server goes together with the socket it owns.
    QLocalServer server;
    QProcess process;
    // Owned by server, which hands it out in start(); null until the driver has connected.
    QLocalSocket *line = nullptr;

    bool running() const { return process.state() != QProcess::NotRunning; }
    // Sends one step and waits for the driver's answer (none when the program went).
    QVariant ask(const QVariantMap &step, int ms = 30000);
};

// Steps run strictly one at a time, since this returns only with an answer, a lost program or an
// expired deadline. The last two give an invalid QVariant, which callers turn into false, an empty
// text or no widget.
QVariant AppJourney::Program::ask(const QVariantMap &step, int ms)
{
    Program *program = this;
    if (!program->line || program->line->state() != QLocalSocket::ConnectedState)
        return {};
    QVariantMap sent = step;
    sent.insert(QStringLiteral("ms"), ms);
    wire::send(*program->line, sent);
    // A step waits up to `ms` inside the program; its answer comes within that and some more.
    QDeadlineTimer deadline(ms + 30000);
    while (true) {
        // The line is read before the program's state is checked, so an answer that arrived just
        // before the program ended still counts.
        if (const std::optional<QVariantMap> answer = wire::receive(*program->line))
            return answer->value(QStringLiteral("value"));
        if (!program->running() || program->line->state() != QLocalSocket::ConnectedState) {
            qWarning("journey: the program ended during \"%s\"", qPrintable(step.value("op").toString()));
            return {};
        }
        if (deadline.hasExpired()) {
            qWarning("journey: no answer to \"%s\"", qPrintable(step.value("op").toString()));
            return {};
        }
        // Both waits are short, so the loop comes round often enough to notice an ended program
        // long before the deadline.
        program->line->waitForReadyRead(20);
        pumpFor(5);
    }
}


// The home and its two files are made once per object, not per start(), so what one run stores
// there is still present when the program is started again. The body reads m_baseUrl because the
// parameter has been moved from.
AppJourney::AppJourney(QString baseUrl, QSize size)
    : m_baseUrl(std::move(baseUrl)), m_size(size), m_home(std::make_unique<QTemporaryDir>())
{
    // The user's own setting of the academy's address, in the program's settings file.
    QSettings settings(m_home->filePath(QStringLiteral(".config/Orvana/Orvana.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("vq_api_base_url_override"), m_baseUrl);
    settings.sync();
    // The screen the program opens on: the program shows its window maximized, at the screen's size.
    QJsonObject screen{{"name", "journey"}, {"x", 0}, {"y", 0}, {"width", m_size.width()},
        {"height", m_size.height()}, {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
    // start() names this file in QT_QPA_PLATFORM, from where Qt's offscreen platform takes its
    // screens.
    QFile config(m_home->filePath(QStringLiteral("screen.json")));
    if (config.open(QIODevice::WriteOnly))
        config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
}

AppJourney::~AppJourney()
{
    // The program has to be gone before the members are destroyed, because its home directory is
    // deleted with m_home.
    stop();
}

// Returns true only once the driver has connected and has answered with a main window. After a
// failure the object can be started again, since each start() begins with stop().
bool AppJourney::start()
{
    stop(); // a program that runs ends first
    m_program = std::make_unique<Program>();
    Program &program = *m_program;
    const QString socketPath = m_home->filePath(QStringLiteral("journey.socket"));
    // A socket file left by an earlier run in the same home would make listen() fail.
    QLocalServer::removeServer(socketPath);
    if (!program.server.listen(socketPath)) {
        qWarning("journey: cannot listen at %s: %s", qPrintable(socketPath), qPrintable(program.server.errorString()));
        return false;
    }

    // The program under test: the sanitized one in the sanitizer pass (its runtime first).
    const QString sanitized = qEnvironmentVariable("ORVANA_SANITIZED_PROGRAM");
    const QString path = !sanitized.isEmpty() ? sanitized
        : qEnvironmentVariableIsSet("ORVANA_PROGRAM") ? qEnvironmentVariable("ORVANA_PROGRAM")
                                                     : QStringLiteral(ORVANA_PROGRAM_PATH);
    QString preload = QStringLiteral(ORVANA_JOURNEY_DRIVER_PATH);
    // LD_PRELOAD takes a list separated by spaces and loads it in order, so the sanitizer's
    // runtime goes in front of the driver.
    if (!sanitized.isEmpty())
        preload.prepend(qEnvironmentVariable("ORVANA_SANITIZER_PRELOAD") + QLatin1Char(' '));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANA_KEYRING_HOME"), m_home->path());
    environment.insert(QString::fromLatin1(wire::serverVariable), socketPath);
    program.process.setProcessEnvironment(environment);
    // Output goes straight to the test's own output, so there is no pipe here that would have to
    // be read.
    program.process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its own process group: a program that will not end is ended with everything it started.
    program.process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // The secret store's session, then the program with the driver preloaded into it alone.
    program.process.start(QStringLiteral(ORVANA_WITH_KEYRING_PATH),
        {QStringLiteral("env"), QStringLiteral("LD_PRELOAD=") + preload,
            QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") + m_home->filePath(QStringLiteral("screen.json")),
            path});
    // This covers only the start of the keyring wrapper. If the program behind it cannot run, that
    // shows in the loop below, when the process ends or no driver connects in time.
    if (!program.process.waitForStarted(30000)) {
        qWarning("journey: %s did not start: %s", qPrintable(path), qPrintable(program.process.errorString()));
        return false;
    }
    QDeadlineTimer deadline(60000);
    while (!program.server.hasPendingConnections()) {
        if (!program.running() || deadline.hasExpired()) {
            qWarning("journey: the program's driver never called");
            // No line exists yet, so stop() skips the steps and goes straight to waiting for the
            // process, then killing it.
            stop();
            return false;
        }
        program.server.waitForNewConnection(20);
        pumpFor(5);
    }
    program.line = program.server.nextPendingConnection();
    return _shown({{QStringLiteral("op"), QStringLiteral("mainWindow")}}).has_value();
}

void AppJourney::stop()
{
    if (!m_program)
        return;
    // Taking the program out first makes a second stop() return at once and lets later steps find
    // no program. The local pointer destroys it at the end of this function.
    const std::unique_ptr<Program> program = std::move(m_program);
    // Only a run that was asked to quit is judged at the end. One whose driver never connected was
    // already reported by start() returning false.
    bool quitAsked = false;
    if (program->running() && program->line && program->line->state() == QLocalSocket::ConnectedState) {
        // A program that ends has no request left under way.
        program->ask({{QStringLiteral("op"), QStringLiteral("idle")}}, 20000);
        program->ask({{QStringLiteral("op"), QStringLiteral("quit")}});
        quitAsked = true;
    }
    QDeadlineTimer deadline(30000);
    while (program->running() && !deadline.hasExpired()) {
        program->process.waitForFinished(20);
        pumpFor(5);
    }
    // A negative id addresses a process group. setpgid(0, 0) made the group's id equal to the
    // started process's id, so the signal reaches the wrapper and whatever is still in its group.
    if (program->running()) {
        qWarning("journey: the program did not end; it is killed");
        ::kill(-pid_t(program->process.processId()), SIGKILL);
        program->process.waitForFinished(10000);
    }
    // A killed process reports CrashExit, so a program that ignored the quit step counts as badly
    // ended too.
    const bool clean = program->process.exitStatus() == QProcess::NormalExit && program->process.exitCode() == 0;
    // Outside a test function there is nothing to fail, and a test that has already failed keeps
    // its first message.
    if (quitAsked && !clean && QTest::currentTestFunction() && !QTest::currentTestFailed()) {
        QTest::qFail(qPrintable(QStringLiteral("the program ended badly (%1 %2)")
                                    .arg(program->process.exitStatus() == QProcess::CrashExit ? "crash" : "exit code")
                                    .arg(program->process.exitCode())),
            __FILE__, __LINE__);
    }
}

QVariant AppJourney::_ask(const QVariantMap &step, int ms) const
{
    return m_program ? m_program->ask(step, ms) : QVariant();
}

Shown AppJourney::_shown(const QVariantMap &step, int ms) const
{
    const QVariant value = _ask(step, ms);
    // An answer that is not a map, including the invalid one of a lost program, means that no
    // widget is shown.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return ShownWidget::fromMap(value.toMap());
}

namespace {

// The key is sent even when it is empty, as for "press", so each step made here has the same two
// fields to extend.
QVariantMap step(const char *op, const QString &key = {})
{
    return {{QStringLiteral("op"), QString::fromLatin1(op)}, {QStringLiteral("key"), key}};
}

} // namespace

Shown AppJourney::window() const
{
    return _shown(step("mainWindow"));
}

Shown AppJourney::find(const QString &key) const
{
    return _shown(step("find", key));
}

QList<ShownWidget> AppJourney::findAll(const QString &prefix) const
{
    QList<ShownWidget> all;
    // An invalid answer converts to an empty list, so a lost program looks like no matches.
    for (const QVariant &one : _ask(step("findAll", prefix)).toList())
        all << ShownWidget::fromMap(one.toMap());
    return all;
}

Shown AppJourney::waitFor(const QString &key, int ms) const
{
    // The limit applies inside the program; ask() allows another 30 seconds for the answer, so a
    // wait of 5000 ms can hold the test for 35 seconds at worst.
    return _shown(step("waitFor", key), ms);
}

bool AppJourney::waitUntilGone(const QString &key, int ms) const
{
    return _ask(step("waitUntilGone", key), ms).toBool();
}

QString AppJourney::text(const QString &key) const
{
    return _ask(step("text", key)).toString();
}

bool AppJourney::waitForText(const QString &key, const QString &expected, int ms) const
{
    QVariantMap asked = step("waitForText", key);
    asked.insert(QStringLiteral("expected"), expected);
    return _ask(asked, ms).toBool();
}

bool AppJourney::click(const QString &key, QPoint at, int ms)
{
    QVariantMap asked = step("click", key);
    asked.insert(QStringLiteral("at"), at);
    return _ask(asked, ms).toBool();
}

bool AppJourney::type(const QString &key, const QString &text, int ms)
{
    QVariantMap asked = step("type", key);
    asked.insert(QStringLiteral("text"), text);
    return _ask(asked, ms).toBool();
}

void AppJourney::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QVariantMap asked = step("press");
    asked.insert(QStringLiteral("pressed"), int(key));
    asked.insert(QStringLiteral("modifiers"), int(modifiers.toInt()));
    // The answer is dropped but still awaited, so the next step is not sent before this one has
    // been answered. A lost program shows only as a warning.
    _ask(asked);
}

void AppJourney::typeHere(const QString &text)
{
    QVariantMap asked = step("typeHere");
    asked.insert(QStringLiteral("text"), text);
    _ask(asked);
}

bool AppJourney::choose(const QString &key, const QString &entry, int ms)
{
    QVariantMap asked = step("choose", key);
    asked.insert(QStringLiteral("entry"), entry);
    return _ask(asked, ms).toBool();
}

QImage AppJourney::picture(const QString &key) const
{
    return _ask(step("picture", key)).value<QImage>();
}

namespace {

// Whether a picture shows a frame of the test media: it is colourful from edge to edge, where an
// empty surface is dark (with, at most, the watermark's few light lines).
bool showsVideo(const QImage &picture)
{
    if (picture.isNull())
        return false;
    // Every eighth pixel in both directions is sampled: a 64 by 32 picture gives 8 * 4 = 32
    // samples, and 8 of them must be brighter than 48.
    int lit = 0;
    int sampled = 0;
    for (int y = 0; y < picture.height(); y += 8) {
        for (int x = 0; x < picture.width(); x += 8) {
            ++sampled;
            lit += qGray(picture.pixel(x, y)) > 48 ? 1 : 0;
        }
    }
    // This is lit / sampled >= 1/4 without the rounding of an integer division.
    return sampled > 0 && lit * 4 >= sampled;
}

} // namespace

bool AppJourney::waitForVideo(const QString &key, int ms) const
{
    QImage first;
    // Each poll overwrites first, so after success it holds the very picture that passed, which
    // the second wait compares against.
    const bool shown = QTest::qWaitFor([&] { return showsVideo(first = picture(key)); }, ms);
    // A still frame would pass the first wait, so playing is proved by a second lit picture that
    // differs from it. Each wait has its own limit, so the call can take about twice ms.
    if (shown && QTest::qWaitFor([&] {
            const QImage next = picture(key);
            return showsVideo(next) && next != first;
        }, ms))
        return true;
    qWarning("%s shows no playing video", qPrintable(key));
    return false;
}

Shown AppJourney::scrollToFind(const QString &key, const QString &within, int ms)
{
    QVariantMap asked = step("scrollToFind", key);
    asked.insert(QStringLiteral("within"), within);
    return _shown(asked, ms);
}

bool AppJourney::signIn(const QString &role)
{
    // Passes the result through and, only on failure, names the step and asks the program which
    // keys it shows. The && chain below then stops, so just the first failing step is reported.
    const auto done = [this](bool done, const char *what) {
        if (!done)
            qWarning("sign-in stopped at %s; shown keys: %s", what, qPrintable(shownKeys()));
        return done;
    };
    return done(click(QStringLiteral("sidebar_sign_in_btn")), "the sign-in button") &&
        done(waitFor(QStringLiteral("auth_dialog")).has_value(), "the sign-in dialog") &&
        done(type(QStringLiteral("login_email_field"), DemoAcademy::email(role)), "the e-mail") &&
        done(type(QStringLiteral("login_password_field"), DemoAcademy::password(role)), "the password") &&
        done(click(QStringLiteral("login_submit_btn")), "the submit button") &&
        done(waitUntilGone(QStringLiteral("auth_dialog")), "the dialog closing") &&
        done(waitFor(QStringLiteral("sidebar_persona_card")).has_value(), "the signed-in sidebar");
}

bool AppJourney::signOut()
{
    // The guest card is the proof of success: the clicks alone do not show that the session has
    // ended.
    return click(QStringLiteral("desktop_profile_menu_btn")) && click(QStringLiteral("desktop_menu_signout")) &&
        waitFor(QStringLiteral("sidebar_guest_card")).has_value();
}

QList<DemoAcademy::LoggedRequest> AppJourney::requestsSince(const DemoAcademy &academy, qsizetype mark) const
{
    // Waiting for idle lets requests still under way reach the log before it is read. The result
    // is ignored, so after 20 seconds the log is read as it stands.
    _ask(step("idle"), 20000);
    // The mark is the log's length noted earlier: with mark 12 and 15 entries now, the entries at
    // index 12 to 14 are returned.
    return academy.requestLog().mid(mark);
}

QString AppJourney::describe(const QString &key) const
{
    return _ask(step("describe", key)).toString();
}

QString AppJourney::shownKeys() const
{
    return _ask(step("shownKeys")).toString();
}

} // namespace testsupport
