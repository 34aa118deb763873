#pragma once
// CreatorStudioView: the instructor's studio, one page for the four studio destinations (overview,
// courses, earnings, policies; the context's tab). It loads the instructor's statistics and
// analytics together once, again when the refresh counter changes, on Refresh, after a course was
// created or edited and after a resubmission; a change of section alone never loads (the section
// shows at once what the page holds). isAdmin is true in the "admin" and "superadmin" modes.
//
// The figures of the last load stay on screen while a new load runs and after a failure, which
// shows its banner under the header. A load that stops at a value of the wrong kind keeps the
// figures it took before it (StudioFigures::updatedWith). The newest load wins.
//
// The payout button (overview and earnings) opens the payout request dialog; the studio runs the
// request, so that it ends well also when the dialog was closed meanwhile: a success closes the
// dialog, reloads the studio and then shows the server's message; a failure shows in the dialog
// that sent it, or nowhere when that dialog is gone.
//
// Create and edit open the course creator registered in the page registry
// (PageRegistry::setCourseCreator); after it closes with a result the studio reloads, then calls
// reloadCourses and shows its notice. Edit first loads the course's editor view under a progress.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/studio_course_row.h"
#include "data/models/studio_figures.h"
#include "presentation/pages/course_creator_request.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/refreshable.h"
#include "presentation/views/studio/instructor_studio_section.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>

class ApiService;
class InlineBanner;
class QBoxLayout;
class QPushButton;
class QVBoxLayout;
class StudioCoursesSection;
class StudioEarningsSection;
class StudioPayoutDialog;
class StudioOverviewSection;
class StudioPoliciesSection;
class TagLabel;
class TextLabel;

struct CreatorStudioViewState {
    Refreshable<StudioFigures> figures;
    ActionState creator;  // the course creator is open
    ActionState editLoad; // an edited course's editor view is loading
    std::map<QString, ActionState> resubmits; // by course id
    ActionState payout;                       // a payout request runs
};

class CreatorStudioView : public QWidget {
    Q_OBJECT
public:
    // Below this width the header's buttons go under its texts.
    static constexpr int narrowBelow = 960;

    explicit CreatorStudioView(PageContext context, QWidget *parent = nullptr);
    ~CreatorStudioView() override;
    void setContext(PageContext context);

    const CreatorStudioViewState &state() const { return m_state; }
    InstructorStudioSection section() const;
    bool isAdmin() const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_sectionWidget(InstructorStudioSection section);
    void _applyState();
    void _applyWidth();

    void _loadStudioData();
    void _openCourseCreatorDialog();
    void _openCourseEditorDialog(const StudioCourseRow &row);
    void _runCourseCreator(CourseCreatorRequest request);
    QCoro::Task<void> _afterCourseSaved(CourseCreatorResult result, bool edited);
    void _reportSavedCourse(const CourseCreatorResult &result, bool edited, bool admin);
    void _resubmitCourse(const StudioCourseRow &row);
    void _openPayoutRequestDialog();
    void _requestPayout(QPointer<StudioPayoutDialog> dialog, double amount, QString method, QString details);
    QCoro::Task<void> _afterPayout(std::optional<QString> message);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    CreatorStudioViewState m_state;
    std::optional<bool> m_shownNarrow;
    QPointer<StudioPayoutDialog> m_payoutDialog;

    QVBoxLayout *m_column = nullptr;
    QBoxLayout *m_headerLayout = nullptr;
    QBoxLayout *m_buttonsLayout = nullptr;
    QWidget *m_buttons = nullptr;
    TagLabel *m_eyebrow = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_payout = nullptr;
    InlineBanner *m_error = nullptr;
    QVBoxLayout *m_sectionsLayout = nullptr;
    StudioOverviewSection *m_overview = nullptr;
    StudioCoursesSection *m_courses = nullptr;
    StudioEarningsSection *m_earnings = nullptr;
    StudioPoliciesSection *m_policies = nullptr;
};
