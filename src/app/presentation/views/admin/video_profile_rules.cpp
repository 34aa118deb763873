/*
 * Supplies the tables of choices and turns stored profile numbers into the values and texts to
 * show. No state is kept apart from the tables, which are built on first use and handed out by
 * reference. The storage texts form a chain: shown bitrate plus audio goes through
 * megabytesPerHour, and its unrounded result feeds the hourly, ten-minute and capacity texts. The
 * language is picked at each call, so texts must be asked for again after it changes.
 */
#include "presentation/views/admin/video_profile_rules.h"

#include "core/localization/language.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace videoprofile {

namespace {

// A whole number of a real, halves away from zero.
qint64 roundedAway(double value)
{
    return qint64(std::llround(value));
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

const std::vector<Choice> &resolutionChoices()
{
    // The first entry doubles as the fallback of shownResolution, so reordering the list changes
    // what an unlisted size shows.
    static const std::vector<Choice> choices = {
        {u"1280x720"_s, u"720p HD (1280x720)"_s, u"720p عالي الدقة (1280x720)"_s},
        {u"1920x1080"_s, u"1080p Full HD (1920x1080)"_s, u"1080p دقة كاملة (1920x1080)"_s},
        {u"2560x1440"_s, u"1440p QHD (2560x1440)"_s, u"1440p دقة فائقة QHD (2560x1440)"_s},
        {u"3840x2160"_s, u"4K UHD (3840x2160)"_s, u"4K فائق الوضوح UHD (3840x2160)"_s},
    };
    return choices;
}

const std::vector<Choice> &audioChoices()
{
    // Each value must parse as a whole number for shownAudio, whose fallback of 128 needs its
    // entry here.
    static const std::vector<Choice> choices = {
        {u"96"_s, u"96 kbps AAC"_s, u"96 كيلوبت/ث AAC"_s},
        {u"128"_s, u"128 kbps AAC"_s, u"128 كيلوبت/ث AAC"_s},
        {u"192"_s, u"192 kbps Studio AAC"_s, u"192 كيلوبت/ث ستوديو AAC"_s},
        {u"256"_s, u"256 kbps Master AAC"_s, u"256 كيلوبت/ث ماستر AAC"_s},
        {u"320"_s, u"320 kbps Reference AAC"_s, u"320 كيلوبت/ث مرجعي AAC"_s},
    };
    return choices;
}

const std::vector<Preset> &presets()
{
    // Each kbps is a multiple of bitrateStep within the slider's range, so the slider can stand on
    // it exactly.
    static const std::vector<Preset> all = {
        {1000, u"1.0 Mbps"_s, u"Compact"_s, u"مضغوط"_s},
        {1500, u"1.5 Mbps"_s, u"Balanced 720p"_s, u"متوازن 720p"_s},
        {2500, u"2.5 Mbps"_s, u"Crisp 1080p"_s, u"واضح 1080p"_s},
        {4000, u"4.0 Mbps"_s, u"Studio 1080p"_s, u"ستوديو 1080p"_s},
        {6000, u"6.0 Mbps"_s, u"High VFX"_s, u"مؤثرات عالية VFX"_s},
        {8000, u"8.0 Mbps"_s, u"Master 1080p"_s, u"ماستر 1080p"_s},
        {12000, u"12.0 Mbps"_s, u"1440p QHD"_s, u"1440p QHD"_s},
        {16000, u"16.0 Mbps"_s, u"Cinema QHD"_s, u"سينمائي QHD"_s},
        {20000, u"20.0 Mbps"_s, u"4K UHD"_s, u"4K UHD"_s},
    };
    return all;
}

QString shownResolution(qint64 width, qint64 height)
{
    const QString value = u"%1x%2"_s.arg(width).arg(height);
    for (const Choice &choice : resolutionChoices()) {
        if (choice.value == value)
            return value;
    }
    // A stored 1920x1088 matches no entry and shows as 1280x720.
    return resolutionChoices().front().value;
}

int shownAudio(qint64 audioBitrate)
{
    for (const Choice &choice : audioChoices()) {
        if (choice.value.toLongLong() == audioBitrate)
            return int(audioBitrate);
    }
    return 128;
}

std::optional<Resolution> parseResolution(const QString &value)
{
    // Empty parts count and only a small x splits: "1920x" gives 1920 by the default 720, while
    // "1920X1080" is one part and gives none. Signs and ranges are not checked.
    const QStringList parts = value.split(u'x');
    if (parts.size() != 2)
        return std::nullopt;
    Resolution resolution;
    bool ok = false;
    const qint64 width = parts[0].toLongLong(&ok);
    if (ok)
        resolution.width = width;
    const qint64 height = parts[1].toLongLong(&ok);
    if (ok)
        resolution.height = height;
    return resolution;
}

qint64 shownBitrate(qint64 target)
{
    return std::clamp<qint64>(target, minBitrate, maxBitrate);
}

qint64 snapToStep(double sliderValue)
{
    // The division is done in floating point: 1749 ÷ 500 = 3.498 gives 1500, and 1750 ÷ 500 = 3.5
    // gives 2000. The result is not clamped, so 200 gives 0.
    return roundedAway(sliderValue / bitrateStep) * bitrateStep;
}

double megabytesPerHour(qint64 totalKbps)
{
    // 8192 kilobits make one megabyte of 1024 kilobytes; 1500 + 128 kbps come to about 715.4.
    return double(totalKbps) * 3600.0 / 8192.0;
}

QString formatStorageRatePerHour(double megabytes)
{
    // 20000 + 320 kbps come to about 8929.7 MB, which shows as 8.72 GB.
    if (megabytes >= 1024.0)
        return lang::pick(u"≈ %1 GB/hour"_s, u"≈ %1 جيجابايت/ساعة"_s).arg(fixed(megabytes / 1024.0, 2));
    return lang::pick(u"≈ %1 MB/hour"_s, u"≈ %1 ميجابايت/ساعة"_s).arg(roundedAway(megabytes));
}

QString readoutText(qint64 shown)
{
    return lang::pick(u"%1 Mbps (%2 kbps)"_s, u"%1 ميجابت/ث (%2 كيلوبت/ث)"_s).arg(fixed(shown / 1000.0, 1)).arg(shown);
}

QString thumbText(qint64 shown)
{
    return lang::pick(u"%1 Mbps"_s, u"%1 ميجابت/ث"_s).arg(fixed(shown / 1000.0, 1));
}

QString tenMinuteText(double megabytesPerHour)
{
    return lang::pick(u"≈ %1 MB / 10 min"_s, u"≈ %1 ميجابايت / 10 دقائق"_s).arg(roundedAway(megabytesPerHour / 6.0));
}

QString totalBitrateText(qint64 shown, qint64 audio)
{
    return lang::pick(u"%1 Mbps (%2k + %3k)"_s, u"%1 ميجابت/ث (%2k + %3k)"_s)
        .arg(fixed(double(shown + audio) / 1000.0, 2))
        .arg(shown)
        .arg(audio);
}

QString capacityText(double megabytesPerHour)
{
    // 100 GB are 102400 MB: at 715.4 MB per hour they last 143.1 hours, shown as 143. The test
    // keeps a zero rate from dividing by zero.
    const double hours = megabytesPerHour > 0 ? 102400.0 / megabytesPerHour : 0.0;
    return lang::pick(u"≈ %1 hrs / 100 GB"_s, u"≈ %1 ساعة / 100 جيجابايت"_s).arg(roundedAway(hours));
}

QString presetText(const Preset &preset)
{
    return preset.label + u" · "_s + lang::pick(preset.tagEn, preset.tagAr);
}

QString savedNotice(qint64 width, qint64 height, qint64 target, qint64 audio)
{
    return lang::isArabic()
               ? u"تم حفظ ملف ترميز فيديو HLS: %1x%2 بمعدل %3 كيلوبت/ث وصوت %4 كيلوبت/ث."_s.arg(width).arg(height).arg(target).arg(audio)
               : u"HLS Video Profile saved: %1x%2 @ %3kbps / %4kbps audio."_s.arg(width).arg(height).arg(target).arg(audio);
}

} // namespace videoprofile
