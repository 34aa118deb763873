#pragma once
// The time texts of the lesson player (its clock and timeline, note time stamps): minutes and
// seconds below one hour, hours, minutes and seconds from one hour on, joined by ":"; minutes and
// seconds always two digits, hours as they are: "05:07", "1:02:03". Parts of a second are dropped
// and a negative duration reads as zero.

#include <QString>

#include <chrono>

QString formatDuration(std::chrono::milliseconds duration);
