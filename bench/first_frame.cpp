// Start-up: the time from starting the program to its first frame, and its resident memory then,
// for the Orvana program against a bare window with one label (the reference) and against a styled
// window (bench_first_frame_styled: the app's fonts and style sheet on as many plain widgets as
// Orvana's first screen has), each in a process of its own, alternating in the same run. The first
// frame is found by a probe, the same for all: a line written once the first paint of the shown
// window is done ("orvana-host: painted" from Orvana's host trace, "bare: shown" and "styled: shown"
// from the references). Orvana's "shown" trace (the window made visible after the app's first
// frame, before it has painted on screen) is reported beside it.
//
//   bench_first_frame [rounds=9] [other Orvana program ...]    (runs with QT_QPA_PLATFORM=offscreen)
//
// Other programs (another build of Orvana, with its data folder beside it) are measured in the same
// rounds, after the same bare window, for a comparison side by side.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "first_paint_probe.h"
#include "round_ratios.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The reference: a bare window with one label.
int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(u"Orvana"_s);
    bench::FirstPaintProbe probe("bare: shown");
    label.installEventFilter(&probe);
    label.resize(800, 600);
    label.show();
    return QApplication::exec();
}

// Resident memory of a process in KiB (VmRSS), 0 when unknown.
qint64 residentKiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct Sample {
    QByteArray output; // what the program wrote on its error stream until then
    double ms = -1;
    qint64 rssKiB = 0;
    double earlyMs = -1; // when the earlier probe line came, if one was asked for
};

// Starts a program and waits (in the event loop, no spinning) for its probe line on stderr.
Sample measure(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
    const QByteArray &probe, const QByteArray &earlyProbe = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    Sample sample;
    QEventLoop loop;
    QElapsedTimer clock;
    QByteArray seen;
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        seen += process.readAllStandardError();
        if (!earlyProbe.isEmpty() && sample.earlyMs < 0 && seen.contains(earlyProbe))
            sample.earlyMs = double(clock.nsecsElapsed()) / 1e6;
        if (sample.ms < 0 && seen.contains(probe)) {
            sample.ms = double(clock.nsecsElapsed()) / 1e6;
            sample.rssKiB = residentKiB(process.processId());
            loop.quit();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program, arguments);
    loop.exec();
    process.kill();
    process.waitForFinished(5000);
    sample.output = seen;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QString self = QCoreApplication::applicationFilePath();
    const QString orvana = QDir(QCoreApplication::applicationDirPath()).filePath(u"../Orvana"_s);
    if (!QFile::exists(orvana)) {
        std::printf("Orvana not found at %s\n", qPrintable(orvana));
        return 1;
    }

    // A home of its own (preferences), offscreen, probe on. The runtime folder (the single-instance
    // lock and socket) lies in memory, as a session's runtime folder does (/run/user/<id>): on a
    // disk the lock file's flush to disk would be timed, at whatever the disk is doing then.
    QTemporaryDir home;
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString memoryFolder = u"/dev/shm"_s;
    QTemporaryDir runtime(QDir(memoryFolder).exists() ? memoryFolder + u"/orvana-first-frame-XXXXXX"_s
                                                      : home.path() + u"/runtime-XXXXXX"_s);
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
    env.insert(u"XDG_DATA_HOME"_s, home.path() + u"/data"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"ORVANA_HOST_TRACE"_s, u"1"_s);

    // The programs: this build's Orvana, and any other build named on the command line (an older
    // build, to compare against in the same run), each against the same bare windows.
    struct Program {
        QString label;
        QString path;
        std::vector<double> ms, shownMs, rss;
    };
    std::vector<Program> programs{{u"Orvana"_s, orvana, {}, {}, {}}};
    for (int i = 2; i < argc; ++i)
        programs.push_back({QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath(),
            QString::fromLocal8Bit(argv[i]), {}, {}, {}});

    // One start of each first, unmeasured: all find their libraries in the page cache. Orvana's
    // tells how many widgets its first screen has, for the styled reference.
    measure(self, {u"--bare"_s}, env, "bare: shown");
    int widgets = 0;
    for (const Program &program : programs) {
        const QByteArray output = measure(program.path, {}, env, "orvana-host: painted").output;
        const qsizetype at = output.indexOf("orvana-host: painted (");
        if (widgets == 0 && at >= 0)
            widgets = output.mid(at + 22).split(' ').value(0).toInt();
    }
    const QString styled = QDir(QCoreApplication::applicationDirPath()).filePath(u"bench_first_frame_styled"_s);
    const QStringList styledArguments{QString::number(std::max(widgets, 2))};
    measure(styled, styledArguments, env, "styled: shown");

    std::vector<double> bareMs, bareRss, styledMs;
    for (int i = 0; i < rounds; ++i) {
        const Sample bare = measure(self, {u"--bare"_s}, env, "bare: shown");
        const Sample plain = measure(styled, styledArguments, env, "styled: shown");
        if (bare.ms < 0 || plain.ms < 0) {
            std::printf("no first frame seen from a reference window\n");
            return 1;
        }
        bareMs.push_back(bare.ms);
        bareRss.push_back(double(bare.rssKiB) / 1024.0);
        styledMs.push_back(plain.ms);
        for (Program &program : programs) {
            const Sample full = measure(program.path, {}, env, "orvana-host: painted", "orvana-host: shown");
            if (full.ms < 0) {
                std::printf("no first frame seen from %s\n", qPrintable(program.path));
                return 1;
            }
            program.ms.push_back(full.ms);
            program.shownMs.push_back(full.earlyMs);
            program.rss.push_back(double(full.rssKiB) / 1024.0);
        }
    }
    const double bareBest = *std::min_element(bareMs.begin(), bareMs.end());
    std::printf("first frame, %d alternating rounds (start to first frame; resident memory then)\n", rounds);
    std::printf("bare window with one label: best %6.1f ms  median %6.1f ms  RSS %6.1f MiB\n", bareBest, median(bareMs),
        median(bareRss));
    std::printf("styled window of %d widgets: best %6.1f ms  median %6.1f ms\n", widgets,
        *std::min_element(styledMs.begin(), styledMs.end()), median(styledMs));
    for (const Program &program : programs) {
        const double best = *std::min_element(program.ms.begin(), program.ms.end());
        std::printf("%s\n  best %6.1f ms  median %6.1f ms  RSS %6.1f MiB; window shown (before its first paint on "
                    "screen) median %6.1f ms\n",
            qPrintable(program.label), best, median(program.ms), median(program.rss), median(program.shownMs));
        std::printf("  ratio to the bare window: time best %.2f, median %.2f; RSS %.2f\n", best / bareBest,
            median(program.ms) / median(bareMs), median(program.rss) / median(bareRss));
        std::printf("  per-round time ratio to the bare window: %s\n",
            bench::describe(bench::ratioSpread(program.ms, bareMs)).c_str());
        std::printf("  per-round time ratio to the styled window: %s\n",
            bench::describe(bench::ratioSpread(program.ms, styledMs)).c_str());
    }
    QFile loadavg(u"/proc/loadavg"_s);
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", loadavg.readAll().trimmed().constData());
    return 0;
}
