#pragma once
// One resource of the course resources page, as a row of the page's long list: the icon box, the
// title (two lines when narrow, three when wide), the tags, the description, size and file name,
// and the action (Download, "Enrolled Only", a ring while the download runs, "Open Folder" once
// saved). Wide: side by side with the 150-wide action at the end; narrow: stacked, the action
// across the card. A saved resource has a green border.
//
// Keys: "asset_card_<id>", "asset_title_<id>", "assets_download_btn_<id>",
// "assets_open_folder_btn_<id>", "assets_downloading_<id>".

#include "data/models/project_asset_model.h"
#include "presentation/widgets/long_list_row.h"

#include <QString>

#include <functional>
#include <optional>

class ElidingLabel;
class LineClampLabel;
class TagLabel;
class TextLabel;

class ProjectAssetCard : public LongListRow {
    Q_OBJECT
public:
    // What the page decides for a resource beside its record.
    struct Look {
        bool narrow = false;
        bool downloading = false;
        std::optional<QString> savedPath;
    };
    struct Host {
        std::function<Look(const ProjectAssetModel &)> look;
        std::function<void(const ProjectAssetModel &)> download;
        std::function<void(const QString &path)> openFolder;
    };

    explicit ProjectAssetCard(Host host, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;
    const ProjectAssetModel &asset() const { return m_asset; }

private:
    // What decides which parts the card has; records of the same make-up reuse them.
    struct MakeUp {
        bool narrow = false;
        bool saved = false;
        bool downloading = false;
        bool canDownload = false;
        bool freeSample = false;
        bool arabic = false;
        bool operator==(const MakeUp &) const = default;
    };

    QWidget *_buildContent(const MakeUp &makeUp);
    QWidget *_buildAction(const MakeUp &makeUp, QWidget *parent);
    // The record's texts and keys into the parts.
    void _fill(const MakeUp &makeUp);

    Host m_host;
    ProjectAssetModel m_asset;
    std::optional<QString> m_savedPath;
    QWidget *m_content = nullptr;
    std::optional<MakeUp> m_makeUp; // of the parts held
    std::optional<bool> m_savedLook; // the border the row's style sheet draws now
    LineClampLabel *m_title = nullptr;
    TextLabel *m_description = nullptr;
    TagLabel *m_kind = nullptr;
    TextLabel *m_size = nullptr; // wide only
    ElidingLabel *m_fileName = nullptr;
    QWidget *m_action = nullptr;
};
