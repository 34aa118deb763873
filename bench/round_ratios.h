#pragma once
// What the benchmarks report of side-by-side runs: the ratio of two measurements taken in the same
// round (so that a busy moment weighs on both), summarised over the rounds as min / median / max,
// and the machine's load average at the time.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
    std::size_t count = 0;
};

inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline Spread spreadOf(const std::vector<double> &values)
{
    Spread spread;
    if (values.empty())
        return spread;
    spread.min = *std::min_element(values.begin(), values.end());
    spread.max = *std::max_element(values.begin(), values.end());
    spread.median = medianOf(values);
    spread.count = values.size();
    return spread;
}

// numerator[i] / denominator[i] for every round both have (a round missing on either side, or a
// zero denominator, is left out).
inline std::vector<double> roundRatios(const std::vector<double> &numerator, const std::vector<double> &denominator)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(numerator.size(), denominator.size()); ++i) {
        if (denominator[i] != 0)
            ratios.push_back(numerator[i] / denominator[i]);
    }
    return ratios;
}

inline Spread ratioSpread(const std::vector<double> &numerator, const std::vector<double> &denominator)
{
    return spreadOf(roundRatios(numerator, denominator));
}

// "min 0.91 / median 1.10 / max 1.87 (15 rounds)"
inline std::string describe(const Spread &spread, const char *format = "%.2f")
{
    if (spread.count == 0)
        return "no rounds";
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, format, spread.min);
    std::snprintf(b, sizeof b, format, spread.median);
    std::snprintf(c, sizeof c, format, spread.max);
    return std::string("min ") + a + " / median " + b + " / max " + c + " (" + std::to_string(spread.count) +
        " rounds)";
}

// The first three fields of /proc/loadavg ("16.69 10.03 14.60"), or "unknown".
inline std::string loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    if (fields.size() < 3)
        return "unknown";
    return fields[0].toStdString() + " " + fields[1].toStdString() + " " + fields[2].toStdString();
}

} // namespace bench
