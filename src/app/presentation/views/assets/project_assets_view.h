#pragma once
// ProjectAssetsView (stand-in): the course resources page; one course entry per course of the
// gate's list. With a non-empty list it selects the first course and loads its resources when it
// starts; a new non-empty list that does not hold the selected course (or nothing selected yet)
// selects its first course and loads that course's resources; an empty list leaves it as it is.

#include "data/models/project_asset_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <vector>

struct ProjectAssetsViewState {
    QString selectedCourseId;
    Loadable<std::vector<ProjectAssetModel>> assets;
};

class ProjectAssetsView : public StandInPage {
    Q_OBJECT
public:
    explicit ProjectAssetsView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const ProjectAssetsViewState &state() const { return m_state; }

private:
    void _selectCourse(const QString &courseId);
    void _loadAssets();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    ProjectAssetsViewState m_state;
};
