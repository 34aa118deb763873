#pragma once
// The user's folders that the app writes into on request (certificate images, downloads).
//
//   const QString folder = UserFolders::downloadsFolder();       // <profile>/Downloads, else <profile>
//   const QString path = UserFolders::filePath(folder, name);    // with the platform's separators
//
// The profile folder is read from the environment when asked, so a change of USERPROFILE or HOME
// (a test pointing them at a temporary folder) counts at once. Nothing here creates a folder.

#include <QString>

class UserFolders {
public:
    UserFolders() = delete;

    // The profile folder: USERPROFILE when it is set and not empty, else HOME, else the system's
    // temporary folder.
    static QString profileFolder();
    // The profile folder's "Downloads" folder when it exists, else the profile folder itself.
    static QString downloadsFolder();
    // The profile folder's "Downloads" folder, whether it exists or not (a saver creates it).
    static QString profileDownloadsFolder();
    // `name` inside `folder`, written with the platform's separators ("\" on Windows).
    static QString filePath(const QString &folder, const QString &name);
};
