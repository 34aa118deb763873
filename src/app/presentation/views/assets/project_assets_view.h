#pragma once
// ProjectAssetsView: the course resources page of a signed-in student. One course of the gate's
// list is selected at a time (chips, the whole list in its order); the page lists that course's
// downloadable resources and saves a chosen one into <profile>\Downloads\VQ_Platform_Assets,
// after which the resource offers "Open Folder" (the saved file shown in the file manager).
//
// Loads: the selected course's resources when the page starts with a non-empty course list (its
// first course is selected), when another chip is chosen, and when a new non-empty list from the
// gate does not hold the selected course (or nothing is selected yet; its first course is
// selected). An empty list changes nothing. The list never fails (an empty list stands for a
// failure); an answer for a course that is no longer selected is dropped.
//
// Downloads: several resources download side by side, one resource once at a time. The server's
// file name is made safe (AssetDownloadTarget) and the file appears only when the whole body has
// arrived, so a failed download leaves an earlier copy as it was. Which resources are downloading
// and where each was saved is kept by resource id for the page's life, across course switches.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/project_asset_model.h"
#include "data/models/shared_list.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class ApiService;
class CourseChipRow;
class LedgerSkeletonList;
class LongListView;
class PageHeader;
class QBoxLayout;
class QVBoxLayout;
class TextLabel;
template <class T>
class RecordListModel;

struct ProjectAssetsViewState {
    QString selectedCourseId; // empty: no course selected
    Loadable<SharedList<ProjectAssetModel>> assets; // shared with the list, never copied
    std::set<QString> downloadingIds;      // resource ids whose download runs
    std::map<QString, QString> savedPaths; // resource id -> the saved file's full path

    bool isLoading() const { return assets.isLoading(); }
};

class ProjectAssetsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 650; // smaller padding and title, compact cards

    explicit ProjectAssetsView(PageContext context, QWidget *parent = nullptr);
    ~ProjectAssetsView() override;

    void setContext(PageContext context);
    const ProjectAssetsViewState &state() const { return m_state; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    void _applyState();
    void _applyList();
    void _applyWidth();

    void _selectCourse(const QString &courseId);
    void _loadAssets();
    void _triggerDownload(const ProjectAssetModel &asset);
    void _openSavedFolder(const QString &path);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    ProjectAssetsViewState m_state;
    std::map<QString, ActionState> m_downloads; // by resource id; entries are kept

    // What the rows show beside the records, so that they are bound again only when it changes.
    struct ShownList {
        std::set<QString> downloading;
        std::map<QString, QString> saved;
        bool narrow = false;
        bool isAr = false;
        bool operator==(const ShownList &) const = default;
    };
    std::optional<ShownList> m_shown;

    PageHeader *m_header = nullptr;
    CourseChipRow *m_chips = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;
    QWidget *m_empty = nullptr;
    TextLabel *m_emptyText = nullptr;
    RecordListModel<ProjectAssetModel> *m_model = nullptr;
    LongListView *m_list = nullptr;
};
