#pragma once
// The transient notices of the staff pages, through the window's NoticeHost. Two colour sets:
//
//   staffnotice::showMailNotice(this, text);                 // the console's routine (and the
//   staffnotice::showMailNotice(this, error, true);          // panels', consoles', workspaces'):
//                                                             // green 0xFF047857 / red 0xFFD41838
//   staffnotice::showSectionNotice(this, text, isError);     // the sections' own: 0xFF10B981 /
//   staffnotice::showSectionNotice(this, text, false, 2s);   // 0xFFFF2A4B, 4 s unless given
//   staffnotice::showColoredNotice(this, text, amber, 2s);   // a section's notice in its own colour
//
// The message is plain text. A page that is gone (a null pointer, or a QPointer that was
// cleared) shows nothing; callbacks that outlive their page reach these through whileAlive or
// trackAction, which drop them once the page is gone.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

namespace staffnotice {

inline constexpr std::chrono::milliseconds standardDuration{4000};

// The console's notice: green, or red for an error; 4 seconds.
void showMailNotice(const QPointer<QWidget> &page, const QString &message, bool isError = false);

// A section's notice: 0xFF10B981, or 0xFFFF2A4B for an error; shown for `duration`.
void showSectionNotice(const QPointer<QWidget> &page, const QString &message, bool isError = false,
    std::chrono::milliseconds duration = standardDuration);

// A section's notice on a fill of its own (the curation's amber), shown for `duration`.
void showColoredNotice(const QPointer<QWidget> &page, const QString &message, const QColor &fill,
    std::chrono::milliseconds duration = standardDuration);

} // namespace staffnotice
