#pragma once
// Where a downloaded course resource is saved: the profile's Downloads folder, its
// "VQ_Platform_Assets" folder, and a file name made safe from the server's.
//
//   const QString folder = AssetDownloadTarget::folder();
//   const QString name = AssetDownloadTarget::safeFileName(asset.fileName(), asset.id());
//
// The server's name is outside input. The safe form replaces the characters no platform takes in
// a name (< > : " / \ | ? *), control characters and the bidi controls that reorder what is shown
// (U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) with "_", removes trailing dots and blanks
// (Windows drops them), puts "_" before a Windows device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, with any extension), caps the length (keeping a short extension), and turns a name that
// is left empty, "." or ".." into "resource_<id>". The result always names a file directly
// inside the folder.

#include <QString>

class AssetDownloadTarget {
public:
    AssetDownloadTarget() = delete;

    // At most this many bytes of UTF-8 (file systems count bytes; room is left for the
    // temporary file's suffix beside it).
    static constexpr int maxNameBytes = 200;

    // <profile>\Downloads\VQ_Platform_Assets (the platform's separators); it may not exist yet.
    static QString folder();
    static QString safeFileName(const QString &fileName, const QString &resourceId);
    // The server's name as a page shows it: its bidi controls replaced with "_", so that it reads
    // in the order of its characters ("report\u202Efdp.exe" shows as "report_fdp.exe").
    static QString shownFileName(const QString &fileName);
    // The full path of the saved file: folder() joined with the safe name.
    static QString path(const QString &fileName, const QString &resourceId);
};
