#pragma once
// The server storage drive card (key "admin_server_storage_drive_card"), shown first in the
// console's overview and system sections: the drive's title and status pill, its free space or
// "Fetching live server disk capacity...", the used percentage, the usage bar and, once the server
// reported a capacity, the used/free/total line and the four breakdown chips. The level colour
// (by the used percent) tints the border, the icon, the pill, the percentage and the bar; the pill
// says what the server's status says. It only shows what it is given.

#include "data/models/storage_drive.h"

#include <QFrame>

#include <array>

class ElidingLabel;
class QGridLayout;
class QLabel;
class StorageUsageBar;
class TagLabel;
class TextLabel;

class StorageDriveCard : public QFrame {
    Q_OBJECT
public:
    explicit StorageDriveCard(QWidget *parent = nullptr);

    void setDrive(const StorageDrive &drive);
    const StorageDrive &drive() const { return m_drive; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Chip {
        QFrame *frame = nullptr;
        QLabel *icon = nullptr;
        ElidingLabel *caption = nullptr;
        QLabel *value = nullptr;
    };

    void _build();
    Chip _buildStorageBreakdownChip(const QString &key, const QColor &color, const QString &icon);
    void _apply();
    void _placeChips();

    StorageDrive m_drive;
    QLabel *m_iconTile = nullptr;
    TextLabel *m_title = nullptr;
    TagLabel *m_pill = nullptr;
    TextLabel *m_capacity = nullptr;
    QLabel *m_percent = nullptr;
    StorageUsageBar *m_bar = nullptr;
    QWidget *m_details = nullptr;
    QLabel *m_used = nullptr;
    QLabel *m_free = nullptr;
    QLabel *m_total = nullptr;
    QGridLayout *m_chipGrid = nullptr;
    std::array<Chip, 4> m_chips;
    int m_chipColumns = 0;
};
