#pragma once
// AuditorWorkspaceView: the auditor's page. Three views, chosen by the navigation (the context's
// tab, clamped to 0..2): the review queue (0), the issued certificates (1) and the decision log
// (2). The frame: the department badge, the view's title and a refresh button that reloads the
// view shown.
//
// Loads: the queue when the page starts, whatever the view; the certificates too when it starts
// on view 1, the log on view 2. A new tab from the navigation: to 1 loads the certificates while
// there are none, to 2 reloads the log every time, to 0 loads nothing. The queue keeps its cards
// and counts while it loads and after a failure (whose text shows in a banner until the next queue
// load starts); counts change only with an answer that carries them. A failed certificates load
// shows a red notice, a failed log load nothing; both keep their lists. Overlapping loads of one
// list: the newest request's answer is shown, an older one arriving later is dropped.
//
// Decisions: approving (with an optional note) or declining (with feedback) a course asks first
// in a dialog; after its button the course is busy (its card's buttons disabled) while the request
// runs, then a green notice, the gate's course list reloaded (not awaited) and the queue reloaded
// (awaited) before the course is free again; a refusal shows a red notice and reloads nothing.
//
// The certificates view searches with its field ("q", Enter or "Filter"); the log view filters by
// its action chips (the selected one too loads again) and its search (Enter or "Filter").
//
// The course inspector: "Inspect & Watch Lessons" reads the course's details under a modal ring
// and shows them in CourseInspectorDialog (a failed read: a red notice, no dialog). From it an
// attachment is downloaded into the user's Downloads folder as "audit_<safe name>" (each press its
// own download; the notice follows over the inspector while it is open, else over the page; the
// file is written even when the page went meanwhile), a lesson is previewed in the player (the
// inspector closes; closing the player comes back here), and the decisions run as from the card.
//
// A page of the page pattern (presentation/pages/page_task.h). The cards and rows are built only
// while on screen (RowListView over VectorListModel).

#include "data/models/activity_log_entry.h"
#include "data/models/audit_certificate.h"
#include "data/models/audit_course.h"
#include "data/models/audit_course_detail.h"
#include "data/models/audit_queue.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/refreshable.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class ActivityLogPanel;
class ApiService;
class AuditAttachment;
class AuditCard;
class CourseInspectorDialog;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class FittedStack;
class RowListView;
class TagLabel;
class TextLabel;
template <typename T>
class VectorListModel;

struct AuditorWorkspaceViewState {
    enum View { QueueView = 0, CertificatesView = 1, LogView = 2 };

    int tab = QueueView;
    QString statusFilter = QStringLiteral("pending_review");
    QString logAction = QStringLiteral("all");
    QString certificateSearch;
    QString logSearch;
    Refreshable<AuditQueue> queue;                               // loading, its error, courses, counts
    Refreshable<std::vector<AuditCertificate>> certificates;
    Refreshable<std::vector<ActivityLogEntry>> activityLogs;
    std::map<qint64, ActionState> decisions;                     // by course id
    ActionState inspection;                                      // the inspector's details read

    // The view the navigation's tab asks for.
    static int clampTab(int tab);
    bool isLoadingCourses() const { return queue.isLoading(); }
    bool isBusy(qint64 courseId) const;
};

class AuditorWorkspaceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 600;

    explicit AuditorWorkspaceView(PageContext context, QWidget *parent = nullptr);
    ~AuditorWorkspaceView() override;

    // Follows a new tab from the navigation (see above); keeps the new user for later requests.
    void setContext(PageContext context);
    const AuditorWorkspaceViewState &state() const { return m_state; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_buildReviewQueueTab();
    QWidget *_buildCertificatesTab();
    QWidget *_buildActivityLogTab();
    void _applyState();
    void _applyWidth();
    void _bindCard(AuditCard *card, int row);

    void _loadCourses();
    QCoro::Task<bool> _loadCoursesAwaited();
    void _loadCertificates();
    void _loadActivityLogs();
    void _refreshShownView();
    void _chooseFilter(const QString &filter);
    void _approveCourse(const AuditCourse &course);
    void _declineCourse(const AuditCourse &course);
    void _decide(qint64 courseId, bool approve, const QString &text);
    void _showNotice(const QString &text, bool isError = false);
    void _openCourseInspector(const AuditCourse &record);
    void _showCourseInspector(const AuditCourse &record, const AuditCourseDetail &detail);
    void _downloadAuditorResource(qint64 courseId, const AuditAttachment &attachment);
    void _launchLessonPreview(const Json &course, const Json &sections, qint64 lessonId);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AuditorWorkspaceViewState m_state;
    std::optional<bool> m_appliedNarrow;
    QPointer<CourseInspectorDialog> m_inspector;

    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_column = nullptr;
    QBoxLayout *m_headRow = nullptr;
    TagLabel *m_badge = nullptr;
    TextLabel *m_title = nullptr;
    QPushButton *m_refresh = nullptr;
    FittedStack *m_views = nullptr;

    // Review queue
    std::vector<QPushButton *> m_filterChips;
    QLineEdit *m_courseSearch = nullptr;
    QPushButton *m_searchButton = nullptr;
    FittedStack *m_queueBody = nullptr; // banner, progress, cards, empty
    TextLabel *m_queueError = nullptr;
    TextLabel *m_queueEmpty = nullptr;
    RowListView *m_cards = nullptr;
    VectorListModel<AuditCourse> *m_cardRows = nullptr;

    // Certificates
    QLineEdit *m_certificateSearch = nullptr;
    QPushButton *m_certificateFilter = nullptr;
    QStackedWidget *m_certificateBody = nullptr; // progress, empty, rows
    TextLabel *m_certificatesEmpty = nullptr;
    RowListView *m_certificateList = nullptr;
    VectorListModel<AuditCertificate> *m_certificateRows = nullptr;

    // Decision log
    ActivityLogPanel *m_activityLog = nullptr;
};
