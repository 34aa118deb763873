#pragma once
// CourseCreatorDialog: the course creator, in which an instructor (or an administrator) creates a
// course or edits one in four steps: 0 basics and pricing, 1 curriculum and resources, 2
// certificate and exam, 3 preview and launch. The studio opens it through the page registry's
// course creator seam and awaits it:
//
//   registry.setCourseCreator([](CourseCreatorRequest r) { return CourseCreatorDialog::run(std::move(r)); });
//
// It is the content of a ModalDialog over the studio's window, at most 980 by 840, on the dark
// background; neither a click outside nor Escape closes it, only its close button and Cancel
// (both disabled while publishing), with no result.
//
// The opening, in order: the programme type ("masterclass" for an administrator, else "course");
// the detail's own top-level minimum of exam questions; the edit-mode prefill, else the starting
// curriculum (one empty module with one empty lesson, no resources, the minimum number of generated
// English questions); the subscription to the dropped files; the live categories and the live
// minimum, not awaited. Right after comes the one-time language pass (Arabic generated questions
// in create mode). The rules live in creatorflow (course_creator_flow.h); this class shows them.
//
// Closing releases everything: the drop subscription first, then the texts and every draft;
// answers that arrive afterwards change nothing.
//
// A page of the page pattern: the state is CourseCreatorState, _applyState() writes it into the
// widgets (made once, never rebuilt), requests run through trackAction().
//
// Keys: course_creator_dialog, course_creator_title, course_creator_subtitle,
// course_creator_close_btn, course_creator_step_<i> (course_creator_step_label_<i>),
// course_creator_step_content_<i>, course_creator_inline_error_banner
// (course_creator_inline_error_close_btn), course_creator_cancel_btn, course_creator_back_btn,
// course_creator_primary_action_btn.

#include "core/services/drop_subscription.h"
#include "presentation/pages/course_creator_request.h"
#include "presentation/views/studio/course_creator_state.h"

#include <QCoroTask>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class BusyButton;
class CourseCreatorBasicsStep;
class CourseCreatorExamStep;
class InlineBanner;
class ModalDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TextLabel;

class CourseCreatorDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 980;
    static constexpr int maximumHeight = 840;

    explicit CourseCreatorDialog(CourseCreatorRequest request, QWidget *parent = nullptr);
    ~CourseCreatorDialog() override;

    // Opens the creator over the window of the request's page; null without a page.
    static ModalDialog *open(CourseCreatorRequest request);
    // Opens the creator and completes once it has closed: none when it was cancelled or closed (or
    // its window went), else the summary of the saved course. Never throws.
    static QCoro::Task<std::optional<CourseCreatorResult>> run(CourseCreatorRequest request);

    const CourseCreatorState &state() const { return m_state; }
    bool isEditMode() const { return m_request.isEditMode(); }
    bool isAdmin() const { return m_request.isAdmin; }
    // Runs once when the creator closes, with its result.
    void setOnClosed(std::function<void(const std::optional<CourseCreatorResult> &)> onClosed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_buildStepBar();
    QWidget *_buildFooter();
    void _applyState();
    void _applyTexts(bool ar);
    void _applyTabOrder();

    void _open();
    void _loadLiveCategories();
    void _loadLiveCertificationConfig();
    void _handleNativeDrop(const QStringList &paths);

    void _nextStep();
    void _prevStep();
    void _submitCourse();
    void _close(std::optional<CourseCreatorResult> result);
    void _release();

    CourseCreatorRequest m_request;
    CourseCreatorState m_state;
    DropSubscription m_dropSubscription;
    std::function<void(const std::optional<CourseCreatorResult> &)> m_onClosed;
    bool m_closed = false;
    int m_textsLanguage = -1;

    QLabel *m_icon = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_stepBar = nullptr;
    std::array<QLabel *, CourseCreatorState::stepCount> m_stepCircles{};
    std::array<QLabel *, CourseCreatorState::stepCount> m_stepLabels{};
    QScrollArea *m_scroll = nullptr;
    CourseCreatorBasicsStep *m_basics = nullptr;
    CourseCreatorExamStep *m_exam = nullptr;
    std::array<QWidget *, CourseCreatorState::stepCount> m_stepContents{};
    InlineBanner *m_banner = nullptr;
    QToolButton *m_bannerClose = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_back = nullptr;
    BusyButton *m_primary = nullptr;
};
