#pragma once
// CourseDetailView: the course page, pushed on the navigation stack by the catalogue and the home
// page with the context's course and user; the opener's onChanged runs after a sign-in through the
// page's prompt and after every enrolment. Closed with its back button (or Alt+Left).
//
// The page shows the opener's course at once and refreshes it from the server without a loading
// view (a failed refresh changes nothing). Access: every lesson plays and the exam opens when the
// course is enrolled or the student may administer the academy; access only grows while the page
// lives (a new course or user handed through setContext aside). A lesson plays when there is
// access or it is a preview lesson; a visitor gets the sign-in prompt for any other lesson (and
// the lesson plays after a sign-in that brings access), a signed-in student without access a
// notice offering enrolment. The lesson player, the exam and the enrolment dialog come from the
// page registry (PageKind::lessonPlayer, PageKind::courseExam, PageRegistry::enrolmentDialog).
//
// Layout: an app bar, then a scrolling body (narrow below 900: header, curriculum, sidebar; wide:
// header, then curriculum and sidebar side by side) and a bottom bar (narrow below 680).

#include "data/models/course_model.h"
#include "data/models/lesson_model.h"
#include "data/models/project_asset_model.h"
#include "data/models/user_model.h"
#include "presentation/pages/enrolment_request.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/catalog/course_teaser_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class ApiService;
class CourseTeaserViewport;
class ModalDialog;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

struct CourseDetailViewState {
    CourseModel course;                            // the course shown
    bool hasAccess = false;                        // every lesson plays; the exam opens
    std::shared_ptr<const UserModel> signedInUser; // the user of the page's own sign-in prompt
    std::optional<LessonModel> previewLesson;      // the free preview offered
    QStringList expandedSections;                  // open sections, in the order they opened
    bool allSectionsExpanded = false;              // the last use of the toggle-all button
    int resourceCount = 0;                         // downloadable resources of the course
    // The server's refresh of the course and its resources (a failure shows nothing).
    Loadable<CourseModel> liveCourse;
    Loadable<std::vector<ProjectAssetModel>> resources;
    ActionState enrolment; // the enrolment dialog is open
};

class CourseDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideWidth = 900;     // the body and header are wide from here
    static constexpr int wideBottomBar = 680; // the bottom bar is wide from here

    struct Options {
        CourseTeaserController::Options teaser; // tests choose the video component and limit
    };

    explicit CourseDetailView(PageContext context, QWidget *parent = nullptr);
    CourseDetailView(PageContext context, Options options, QWidget *parent = nullptr);
    ~CourseDetailView() override;

    // The opener hands new values: another course (id, certificate or enrolment) or another user
    // object shows the new course from scratch; anything else changes nothing.
    void setContext(PageContext context);

    const CourseDetailViewState &state() const { return m_state; }
    CourseTeaserController *teaser() const { return m_teaser; }
    // The page's prompt dialog while it is open.
    ModalDialog *signInPrompt() const;
    // The prompt's user, else the opener's, else the session holder's; null for a visitor.
    std::shared_ptr<const UserModel> activeStudent() const;
    // There is an active student who may administer the academy (in any workspace mode).
    bool hasAdminAllAccess() const;
    // A lesson plays on this page: with access, or a preview lesson.
    bool isPlayable(const LessonModel &lesson) const;
    // Completes when the course and its resources have been asked for again (tests await it); true
    // when the page took both answers (it is still open and shows the same course).
    QCoro::Task<bool> refreshFromServer() { return _fetchLiveCourseDetails(); }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Lifecycle and rules.
    void _start();
    void _refreshCourseState();
    QCoro::Task<bool> _fetchLiveCourseDetails();
    void _takeLiveCourse();
    void _playLesson(const LessonModel &lesson);
    void _promptAuthAndContinue(std::optional<LessonModel> pendingLesson);
    QCoro::Task<void> _continueAfterSignIn(std::shared_ptr<const UserModel> user, std::optional<LessonModel> pending);
    void _openCourseExam();
    void _runEnroll();
    QCoro::Task<void> _afterEnrolment(EnrolmentOutcome outcome);
    void _primaryAction();
    void _toggleSection(const QString &title);
    void _toggleAllSections();
    void _startTeaser();
    void _stopTeaser();
    void _showLockedNotice();
    void _changed();

    // Building.
    void _build();
    void _applyState();
    void _applyTeaser();
    QWidget *_buildAppBar();
    QWidget *_buildHeader(bool wide);
    QWidget *_buildBadgesRow(bool ar);
    QWidget *_buildInstructorRow(bool ar);
    QWidget *_buildMetaPills(bool ar);
    QWidget *_buildHeroButtons(bool wide, bool ar);
    QWidget *_buildCurriculumAccordion(bool ar);
    QWidget *_buildSectionCard(int number, const QString &title, const std::vector<LessonModel> &lessons,
        bool expanded, bool ar, QWidget *parent);
    QWidget *_buildLessonRow(int position, const LessonModel &lesson, bool ar, QWidget *parent);
    QWidget *_buildCertificationExamCard(bool ar);
    QWidget *_buildSidebar(bool ar);
    QWidget *_buildBottomBar(bool ar);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    CourseDetailViewState m_state;
    CourseTeaserController *m_teaser = nullptr;
    bool m_closed = false; // closed: late answers and dialog outcomes are dropped
    bool m_wide = false;
    bool m_wideBottom = false;

    QLabel *m_appBarTitle = nullptr;
    QLabel *m_rating = nullptr;
    QPushButton *m_backButton = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    QWidget *m_body = nullptr; // rebuilt by _applyState
    QVBoxLayout *m_bottomSlot = nullptr;
    QWidget *m_bottomBar = nullptr; // rebuilt by _applyState
    CourseTeaserViewport *m_viewport = nullptr;
    QPushButton *m_teaserButton = nullptr; // the hero's teaser button, when shown
    QPointer<ModalDialog> m_prompt;
};
