#pragma once
// The video profile's own rules, apart from its card: the choices it offers, what it shows of the
// stored values and the storage estimates of a bitrate. Texts follow the current language.
//
// The stored target bitrate is shown clamped to 500..20000 kbps (the slider's range); the stored
// value itself is what a save sends. Estimates use the shown bitrate plus the stored audio bitrate.

#include <QString>

#include <optional>

#include <vector>

namespace videoprofile {

inline constexpr int minBitrate = 500;
inline constexpr int maxBitrate = 20000;
inline constexpr int bitrateStep = 500;

struct Choice {
    QString value; // "1280x720", or the audio kbps as text
    QString en;
    QString ar;
};

struct Preset {
    int kbps = 0;
    QString label; // the same in both languages
    QString tagEn;
    QString tagAr;
};

// The four resolutions and the five audio bitrates, in the order shown.
const std::vector<Choice> &resolutionChoices();
const std::vector<Choice> &audioChoices();
// The nine bitrate presets, in the order shown.
const std::vector<Preset> &presets();

// The value the resolution drop-down shows: "<width>x<height>" when it is a choice, else the first.
QString shownResolution(qint64 width, qint64 height);
// The value the audio drop-down shows: the stored bitrate when it is a choice, else 128.
int shownAudio(qint64 audioBitrate);
// A chosen resolution's width and height: the value split at "x" into two parts, each a whole
// number or its default (1280, 720); none unless there are exactly two parts.
struct Resolution {
    qint64 width = 1280;
    qint64 height = 720;
};
std::optional<Resolution> parseResolution(const QString &value);

// The shown bitrate: the stored target clamped to 500..20000.
qint64 shownBitrate(qint64 target);
// A slider position as stored: round(value ÷ 500) × 500.
qint64 snapToStep(double sliderValue);

// Megabytes per hour of a total bitrate (kbps): total × 3600 ÷ 8192.
double megabytesPerHour(qint64 totalKbps);
// "≈ 8.72 GB/hour" from 1024 MB/h upwards, else "≈ 715 MB/hour" (halves away from zero).
QString formatStorageRatePerHour(double megabytes);
// "1.5 Mbps (1500 kbps)" of the shown bitrate.
QString readoutText(qint64 shown);
// The thumb's label while dragged: "1.5 Mbps".
QString thumbText(qint64 shown);
// "≈ 119 MB / 10 min".
QString tenMinuteText(double megabytesPerHour);
// "1.63 Mbps (1500k + 128k)".
QString totalBitrateText(qint64 shown, qint64 audio);
// "≈ 143 hrs / 100 GB" (0 hours when nothing is sent).
QString capacityText(double megabytesPerHour);
// A preset chip: "<label> · <tag>".
QString presetText(const Preset &preset);
// The green notice of a save: "HLS Video Profile saved: 1920x1080 @ 2500kbps / 128kbps audio."
QString savedNotice(qint64 width, qint64 height, qint64 target, qint64 audio);

} // namespace videoprofile
