// The auditor's attachment download streamed to disk: a file of the demo academy (1 GiB unless
// given) downloaded with AuditAttachmentDownload into a folder, in one run against writing the
// same bytes to the same folder with a plain loop of 1 MiB writes. Prints each side's throughput,
// the download's peak resident memory over the idle baseline (VmHWM, reset before it) and the
// longest gap of a 4 ms timer on the UI thread while the download ran. The figures to meet:
// throughput at least half the plain loop's, growth at most 32 MiB, no gap above 16 ms.
//
//   bench_audit_download [size in MiB, default 1024]

#include "data/services/audit_attachment_download.h"
#include "support/demo_academy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using testsupport::DemoAcademy;

namespace {

constexpr qint64 piece = 1 << 20;

QByteArray pattern()
{
    QByteArray bytes(piece, Qt::Uninitialized);
    for (qint64 i = 0; i < piece; ++i)
        bytes[i] = char((i * 131 + 7) & 0xFF);
    return bytes;
}

qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The same bytes, written with a plain loop.
double plainLoopSeconds(const QString &path, qint64 mib, const QByteArray &bytes)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    for (qint64 i = 0; i < mib; ++i)
        file.write(bytes);
    file.close();
    return clock.nsecsElapsed() / 1e9;
}

double mibPerSecond(qint64 mib, double seconds)
{
    return seconds > 0 ? double(mib) / seconds : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? std::max(1LL, QByteArray(argv[1]).toLongLong()) : 1024;
    const QByteArray bytes = pattern();

    // The academy's state with a large attachment on the pending course, its file in the uploads.
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("uploads")));
    {
        QFile big(data.filePath(QStringLiteral("uploads/big_attachment.bin")));
        if (!big.open(QIODevice::WriteOnly))
            return 2;
        for (qint64 i = 0; i < mib; ++i)
            big.write(bytes);
    }
    Json state = DemoAcademy::seed();
    for (Json &course : state["courses"]) {
        if (course["id"] == 6)
            course["resources"].push_back(Json{{"id", 99}, {"title", "Large attachment"}, {"file_name", "big_attachment.bin"},
                {"file_type", "Archive"}, {"stored_file", "big_attachment.bin"}});
    }
    {
        QFile file(data.filePath(QStringLiteral("state.json")));
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(QByteArray::fromStdString(state.dump()));
    }
    DemoAcademy academy;
    if (!academy.start(data.path())) {
        std::printf("the demo academy did not start: %s\n", qPrintable(academy.output()));
        return 2;
    }
    const QString token = academy.signIn(QStringLiteral("auditor")).token;

    QTemporaryDir folder;
    const double plain = plainLoopSeconds(folder.filePath(QStringLiteral("plain.bin")), mib, bytes);
    QFile::remove(folder.filePath(QStringLiteral("plain.bin")));

    AuditAttachmentDownload::Request request{
        .address = AuditAttachmentDownload::address(academy.baseUrl(), 6, 99),
        .token = token,
        .target = folder.filePath(QStringLiteral("audit_big_attachment.bin")),
    };
    QEventLoop loop;
    std::optional<AuditAttachmentDownload::Outcome> outcome;
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(4);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
    });
    resetPeak();
    const qint64 idleKiB = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticks.start();
    auto saving = [](AuditAttachmentDownload::Request request, std::optional<AuditAttachmentDownload::Outcome> *outcome,
                      QEventLoop *loop) -> QCoro::Task<void> {
        auto task = AuditAttachmentDownload::save(std::move(request));
        *outcome = co_await std::move(task);
        loop->quit();
    }(std::move(request), &outcome, &loop);
    if (!outcome)
        loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    ticks.stop();
    const qint64 peakKiB = statusKiB("VmHWM:");
    academy.stop();

    if (!outcome || !outcome->savedPath) {
        std::printf("the download failed: %s\n", outcome ? qPrintable(outcome->error) : "no outcome");
        return 1;
    }
    const qint64 size = QFileInfo(*outcome->savedPath).size();
    const double ratio = mibPerSecond(mib, seconds) / std::max(1e-9, mibPerSecond(mib, plain));
    const double growthMiB = (peakKiB - idleKiB) / 1024.0;
    std::printf("file                          %lld MiB (%lld bytes saved)\n", mib, size);
    std::printf("plain loop (reference)        %8.2f s  %9.1f MiB/s\n", plain, mibPerSecond(mib, plain));
    std::printf("attachment download           %8.2f s  %9.1f MiB/s  (%.2fx the plain loop; at least 0.5x)\n", seconds,
        mibPerSecond(mib, seconds), ratio);
    std::printf("resident memory growth        %8.1f MiB (idle %.1f MiB, peak %.1f MiB; at most 32 MiB)\n", growthMiB,
        idleKiB / 1024.0, peakKiB / 1024.0);
    std::printf("longest UI-thread timer gap   %8lld ms (at most 16 ms)\n", longestGapMs);
    const bool met = size == mib * piece && ratio >= 0.5 && growthMiB <= 32 && longestGapMs <= 16;
    std::printf("%s\n", met ? "targets met" : "targets NOT met");
    return met ? 0 : 1;
}
