/*
 * Runs the auditor's page: the course review queue, the certificates and the decision log, three
 * views under one header. What is shown lives in m_state; the loaders pass parts of it to
 * coroutines, and _applyState() then writes the whole state into the widgets, so the widgets have
 * to be built before a load starts. A card's action opens a decision dialog, whose text goes
 * through _decide() to the server and ends in a fresh queue. The inspector dialog leads to the
 * same decisions and adds attachment downloads and a lesson preview.
 */
#include "presentation/views/auditor/auditor_workspace_view.h"

#include "core/constants/api_constants.h"
#include "core/constants/app_colors.h"
#include "core/platform/user_folders.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/audit_decision_answer.h"
#include "data/models/json_read.h"
#include "data/services/audit_attachment_download.h"
#include "data/services/api_service_finance.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/auditor/audit_card.h"
#include "presentation/views/auditor/audit_decision_dialog.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/views/auditor/certificate_row.h"
#include "presentation/views/auditor/course_inspector_dialog.h"
#include "presentation/views/auditor/lesson_preview.h"
#include "presentation/widgets/activity_log_panel.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/fitted_stack.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/modal_progress.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/staff_notice.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vector_list_model.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>
#include <array>

namespace {

using State = AuditorWorkspaceViewState;

constexpr QColor auditorAmber = AppColors::argb(0xFFFFC107);
constexpr QColor refreshFill = AppColors::argb(0xFFFFA000);
constexpr QColor panelSurface = AppColors::argb(0xFF0F131A);
// Used thinned out for the queue's error box, 12 % for the fill and 40 % for the border;
// bannerText is the lettering on it.
constexpr QColor bannerRed = AppColors::argb(0xFFFF2A4B);
constexpr QColor bannerText = AppColors::argb(0xFFFF4D6D);

// `key` is the status sent with the request and the end of the button's object name, while
// `countKey` names the counter shown in the label. They differ for "all", whose number is stored
// under "total". Both labels need a %1 for that number.
struct FilterChip {
    const char16_t *key;
    const char16_t *english;
    const char16_t *arabic;
    const char16_t *countKey;
};

// The order here is the order of the buttons, and _applyState() pairs a row with its button by
// index.
constexpr std::array<FilterChip, 5> filterChips{{
    {u"pending_review", u"Pending Review (%1)", u"قيد المراجعة (%1)", u"pending_review"},
    {u"rejected", u"Declined (%1)", u"مرفوضة (%1)", u"rejected"},
    {u"published", u"Published (%1)", u"منشورة (%1)", u"published"},
    {u"draft", u"Drafts (%1)", u"مسودات (%1)", u"draft"},
    {u"all", u"All (%1)", u"الكل (%1)", u"total"},
}};

QString auditorText(bool isAr, const char16_t *english, const char16_t *arabic)
{
    return lang::pick(isAr, QString::fromUtf16(english), QString::fromUtf16(arabic));
}

// The queue of a filter and search; the counts stay as they were unless the answer brings some.
QCoro::Task<AuditQueue> readAuditQueue(std::shared_ptr<ApiService> api, ApiService::AuditorCourseQuery query,
    AuditQueue::Counts previousCounts)
{
    // The parameters are taken by value, so the coroutine's frame keeps its own client, query and
    // counts across the co_await. References could dangle, because the caller returns while the
    // request is still running.
    auto reading = api->getAuditorCourses(std::move(query));
    const Json answer = co_await std::move(reading);
    co_return AuditQueue::fromJson(answer, previousCounts);
}

// Turns the answer's entries into typed records in the server's order; the page compares and shows
// records, not Json.
QCoro::Task<std::vector<AuditCertificate>> readAuditCertificates(std::shared_ptr<ApiService> api, QString search)
{
    auto reading = api->getAuditorCertificates(std::move(search));
    const std::vector<Json> entries = co_await std::move(reading);
    std::vector<AuditCertificate> certificates;
    certificates.reserve(entries.size());
    for (const Json &entry : entries)
        certificates.push_back(AuditCertificate::fromJson(entry));
    co_return certificates;
}

QCoro::Task<std::vector<ActivityLogEntry>> readActivityLogs(
    std::shared_ptr<ApiService> api, ApiService::ActivityLogQuery query)
{
    auto reading = api->getAuditorActivityLogs(std::move(query));
    const std::vector<Json> entries = co_await std::move(reading);
    std::vector<ActivityLogEntry> logs;
    logs.reserve(entries.size());
    for (const Json &entry : entries)
        logs.push_back(ActivityLogEntry::fromJson(entry));
    co_return logs;
}

// queueThumbnail is the address the queue's record already had; it goes to fromJson() beside the
// answer, so the detail isn't limited to what this request returns.
QCoro::Task<AuditCourseDetail> readCourseDetail(std::shared_ptr<ApiService> api, qint64 courseId, QString queueThumbnail)
{
    auto reading = api->getAuditorCourseDetail(courseId);
    const Json answer = co_await std::move(reading);
    co_return AuditCourseDetail::fromJson(answer, queueThumbnail);
}

// Takes a request that has already been made, so approving and declining share the reading of the
// answer.
QCoro::Task<AuditDecisionAnswer> decisionAnswer(QCoro::Task<Json> request)
{
    const Json answer = co_await std::move(request);
    co_return AuditDecisionAnswer::fromJson(answer);
}

} // namespace

// The result is used as an index into m_views, so it has to stay between the first and the last
// view: -1 becomes QueueView and 7 becomes LogView.
int AuditorWorkspaceViewState::clampTab(int tab)
{
    return std::clamp(tab, int(QueueView), int(LogView));
}

bool AuditorWorkspaceViewState::isBusy(qint64 courseId) const
{
    // find() rather than operator[], which would add an entry on a mere question and isn't
    // available in a const method. A course without a decision so far has no entry and isn't busy.
    const auto found = decisions.find(courseId);
    return found != decisions.end() && found->second.isRunning();
}

// ----- Life ------------------------------------------------------------------------------------

AuditorWorkspaceView::AuditorWorkspaceView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(QStringLiteral("auditor_workspace_view"));
    m_state.tab = State::clampTab(m_context.tab);
    // Comes before the loads: _loadCourses() reads the search field, and the callback of a load
    // writes to widgets of all three views.
    _build();
    _loadCourses(); // whatever the view
    // The other two lists are fetched at the start just when their view is the one opened;
    // otherwise setContext() fetches them on the switch.
    if (m_state.tab == State::CertificatesView)
        _loadCertificates();
    else if (m_state.tab == State::LogView)
        _loadActivityLogs();
    // The builders leave most texts empty; this call fills them and shows the right view without
    // waiting for an answer.
    _applyState();
}

AuditorWorkspaceView::~AuditorWorkspaceView() = default;

void AuditorWorkspaceView::setContext(PageContext context)
{
    // The difference has to be taken before the next line overwrites the old context.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    // A new user needs a client of their own. Requests already under way hold a shared pointer to
    // the old client, so replacing it here doesn't pull it from under them.
    if (changed.user)
        m_api = m_context.makeClient();
    const int tab = State::clampTab(m_context.tab);
    if (tab == m_state.tab)
        return;
    m_state.tab = tab;
    // Certificates are fetched on a switch just while the list is empty, and a switch back to the
    // queue fetches nothing; the refresh button is the way to newer data there.
    if (tab == State::CertificatesView && m_state.certificates.value().empty())
        _loadCertificates();
    else if (tab == State::LogView)
        _loadActivityLogs(); // on every switch to the log
    _applyState();
}

// ----- Building --------------------------------------------------------------------------------

void AuditorWorkspaceView::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("auditor_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Created without a parent; setWidget() below makes the scroll area its owner.
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(20);
    m_column->addWidget(_buildHeader());

    m_views = new FittedStack(content);
    // The three views must be added in the order of the state's tab values, because _applyState()
    // passes the tab straight to setCurrentIndex().
    m_views->addWidget(_buildReviewQueueTab());
    m_views->addWidget(_buildCertificatesTab());
    m_views->addWidget(_buildActivityLogTab());
    m_column->addWidget(m_views);
    // Takes up the spare height, so that a short view stays at the top instead of being stretched.
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);

}

QWidget *AuditorWorkspaceView::_buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("auditor_header"));
    // A QBoxLayout rather than a QHBoxLayout, because _applyWidth() turns the row into a column on
    // a narrow page.
    m_headRow = new QBoxLayout(QBoxLayout::LeftToRight, header);
    m_headRow->setContentsMargins(0, 0, 0, 0);
    m_headRow->setSpacing(14);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(8);
    m_badge = new TagLabel(header);
    m_badge->setObjectName(QStringLiteral("auditor_department_badge"));
    m_title = new TextLabel(header);
    m_title->setObjectName(QStringLiteral("auditor_view_title"));
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    titles->addWidget(m_badge, 0, Qt::AlignLeading);
    titles->addWidget(m_title);
    m_headRow->addLayout(titles, 1);

    m_refresh = new QPushButton(header);
    m_refresh->setObjectName(QStringLiteral("auditor_refresh_btn"));
    m_refresh->setIcon(MaterialIcons::icon(u"refresh", AppColors::argb(0xFF000000)));
    m_refresh->setAutoDefault(false);
    m_refresh->setCursor(Qt::PointingHandCursor);
    // The focus border adds 2 pixels on each side and the padding gives up 2, from 9 and 16 to 7
    // and 14, so the button keeps its size when it gains focus.
    m_refresh->setStyleSheet(QStringLiteral("QPushButton { %1 background: %2; color: #000000; border: none;"
                                            " border-radius: 8px; padding: 9px 16px; }"
                                            "QPushButton:focus { border: 2px solid %3; padding: 7px 14px; }")
                                 .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(refreshFill),
                                     AppColors::css(AppColors::white)));
    // One button serves the three views; _refreshShownView() looks up the current tab when it is
    // pressed.
    connect(m_refresh, &QPushButton::clicked, this, &AuditorWorkspaceView::_refreshShownView);
    m_headRow->addWidget(m_refresh, 0, Qt::AlignTop);
    return header;
}

QWidget *AuditorWorkspaceView::_buildReviewQueueTab()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("auditor_review_queue"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *chips = new FlowLayout(nullptr, 8, 8);
    for (const FilterChip &chip : filterChips) {
        const QString key = QString::fromUtf16(chip.key);
        auto *button = new QPushButton(view);
        button->setObjectName(QStringLiteral("auditor_filter_") + key);
        // A click toggles a checkable button by itself, so pressing the selected chip would
        // uncheck it; _applyState() sets the mark again from statusFilter.
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        // The key is captured by value, since the loop's variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, key] { _chooseFilter(key); });
        chips->addWidget(button);
        // Pushed in the order of filterChips, on which the index loop in _applyState() relies.
        m_filterChips.push_back(button);
    }
    column->addLayout(chips);

    auto *search = new QHBoxLayout;
    search->setSpacing(10);
    m_courseSearch = new TextField(view);
    m_courseSearch->setObjectName(QStringLiteral("auditor_course_search_field"));
    m_courseSearch->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_searchButton = new QPushButton(view);
    m_searchButton->setObjectName(QStringLiteral("auditor_course_search_btn"));
    m_searchButton->setAutoDefault(false);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_searchButton, QStringLiteral("outlined"));
    // The text isn't copied into the state while typing; _loadCoursesAwaited() reads the field.
    // Typing alone therefore asks for nothing, but a filter chip or the refresh button also picks
    // up what has been typed.
    connect(m_courseSearch, &QLineEdit::returnPressed, this, &AuditorWorkspaceView::_loadCourses);
    connect(m_searchButton, &QPushButton::clicked, this, &AuditorWorkspaceView::_loadCourses);
    search->addWidget(m_courseSearch, 1);
    search->addWidget(m_searchButton);
    column->addLayout(search);

    m_queueBody = new FittedStack(view);
    m_queueError = new TextLabel(TextRole::BodyMedium, m_queueBody);
    m_queueError->setObjectName(QStringLiteral("auditor_queue_error"));
    m_queueError->setWordWrap(true);
    m_queueError->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 14px; }")
            .arg(AppColors::css(bannerText), AppColors::css(AppColors::withOpacity(bannerRed, 0.12)),
                AppColors::css(AppColors::withOpacity(bannerRed, 0.40))));
    m_queueBody->addWidget(m_queueError);

    auto *progress = new QWidget(m_queueBody);
    progress->setObjectName(QStringLiteral("auditor_queue_loading"));
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(0, 40, 0, 40);
    progressColumn->addWidget(new ProgressRing(36, auditorAmber, progress), 0, Qt::AlignHCenter | Qt::AlignTop);
    // Has to remain the second page: _applyState() selects it by index 1, while the error, the
    // cards and the empty text are selected by pointer.
    m_queueBody->addWidget(progress);

    m_cards = new RowListView(m_queueBody);
    m_cards->setObjectName(QStringLiteral("auditor_course_cards"));
    m_cards->setSpacing(14);
    m_cardRows = new VectorListModel<AuditCourse>(this);
    m_cards->setModel(m_cardRows);
    // The first function creates an empty card and connects it once; the second fills it for a row
    // and may do so again for another. Connections therefore belong in the first, or they would
    // pile up with each binding.
    m_cards->setRowDelegate(
        [this](QWidget *parent) -> QWidget * {
            auto *card = new AuditCard(parent);
            // The card's course is read when it acts: the row may show another one by then.
            const auto course = [this, card]() -> std::optional<AuditCourse> {
                // _bindCard() writes this property. The range check covers a card whose row has
                // gone because the list became shorter.
                const int row = card->property("row").toInt();
                if (row < 0 || row >= m_cardRows->rowCount())
                    return std::nullopt;
                // Hands out a copy, so the record a handler works with stays whole even if the
                // model's rows are replaced meanwhile.
                return m_cardRows->row(row);
            };
            connect(card, &AuditCard::approveRequested, this, [this, course] {
                if (const auto record = course())
                    _approveCourse(*record);
            });
            connect(card, &AuditCard::declineRequested, this, [this, course] {
                if (const auto record = course())
                    _declineCourse(*record);
            });
            connect(card, &AuditCard::inspectRequested, this, [this, course] {
                if (const auto record = course())
                    _openCourseInspector(*record);
            });
            return card;
        },
        [this](QWidget *row, const QModelIndex &index) { _bindCard(static_cast<AuditCard *>(row), index.row()); });
    m_queueBody->addWidget(m_cards);

    m_queueEmpty = new TextLabel(TextRole::BodyMedium, m_queueBody);
    m_queueEmpty->setObjectName(QStringLiteral("auditor_queue_empty"));
    m_queueEmpty->setWordWrap(true);
    m_queueEmpty->setAlignment(Qt::AlignCenter);
    m_queueEmpty->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px; padding: 28px; }")
            .arg(AppColors::css(AppColors::textMuted), AppColors::css(panelSurface), AppColors::css(AppColors::hairline)));
    m_queueBody->addWidget(m_queueEmpty);
    column->addWidget(m_queueBody);
    return view;
}

QWidget *AuditorWorkspaceView::_buildCertificatesTab()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("auditor_certificates"));
    // A plain QWidget subclass or container may leave a style sheet's background unpainted without
    // this attribute; the panel's fill and border depend on it.
    view->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, which keeps the border and fill from spreading to the
    // labels and fields inside.
    view->setStyleSheet(QStringLiteral("#auditor_certificates { background: %1; border: 1px solid %2; border-radius: 14px; }")
                            .arg(AppColors::css(panelSurface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto *search = new QHBoxLayout;
    search->setSpacing(10);
    m_certificateSearch = new TextField(view);
    m_certificateSearch->setObjectName(QStringLiteral("auditor_certificate_search_field"));
    m_certificateSearch->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    // Here the text goes into the state with each keystroke, but a request starts just on Enter,
    // the filter button or the header's refresh.
    connect(m_certificateSearch, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.certificateSearch = text; });
    connect(m_certificateSearch, &QLineEdit::returnPressed, this, &AuditorWorkspaceView::_loadCertificates);
    m_certificateFilter = new QPushButton(view);
    m_certificateFilter->setObjectName(QStringLiteral("auditor_certificate_filter_btn"));
    m_certificateFilter->setAutoDefault(false);
    m_certificateFilter->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_certificateFilter, QStringLiteral("outlined"));
    connect(m_certificateFilter, &QPushButton::clicked, this, &AuditorWorkspaceView::_loadCertificates);
    search->addWidget(m_certificateSearch, 1);
    search->addWidget(m_certificateFilter);
    column->addLayout(search);

    m_certificateBody = new QStackedWidget(view);
    auto *progress = new QWidget(m_certificateBody);
    progress->setObjectName(QStringLiteral("auditor_certificates_loading"));
    auto *progressColumn = new QVBoxLayout(progress);
    progressColumn->setContentsMargins(0, 30, 0, 30);
    progressColumn->addWidget(new ProgressRing(34, auditorAmber, progress), 0, Qt::AlignHCenter | Qt::AlignTop);
    // Must stay the first page, as _applyState() shows it by index 0.
    m_certificateBody->addWidget(progress);
    m_certificatesEmpty = new TextLabel(TextRole::BodyMedium, m_certificateBody);
    m_certificatesEmpty->setObjectName(QStringLiteral("auditor_certificates_empty"));
    m_certificatesEmpty->setAlignment(Qt::AlignCenter);
    m_certificatesEmpty->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 24px; }").arg(AppColors::css(AppColors::textMuted)));
    m_certificateBody->addWidget(m_certificatesEmpty);
    m_certificateList = new RowListView(m_certificateBody);
    m_certificateList->setObjectName(QStringLiteral("auditor_certificate_rows"));
    m_certificateList->setSpacing(10);
    m_certificateRows = new VectorListModel<AuditCertificate>(this);
    m_certificateList->setModel(m_certificateRows);
    // Certificate rows have no actions connected here, so the creating function needs nothing from
    // the page; the language is read at each binding.
    m_certificateList->setRowDelegate([](QWidget *parent) -> QWidget * { return new CertificateRow(parent); },
        [this](QWidget *row, const QModelIndex &index) {
            static_cast<CertificateRow *>(row)->bind(m_certificateRows->row(index.row()), index.row(), lang::isArabic());
        });
    m_certificateBody->addWidget(m_certificateList);
    column->addWidget(m_certificateBody);
    return view;
}

QWidget *AuditorWorkspaceView::_buildActivityLogTab()
{
    // Collected in index order, because the panel gets the keys as a list but asks for a label by
    // the chip's number; the two have to agree.
    std::vector<QString> chipKeys;
    for (int i = 0; i < auditortexts::logChipCount; ++i)
        chipKeys.push_back(auditortexts::logChipKey(i));
    // The panel is given what is special to the auditor as data and functions. The wording
    // functions take the language as an argument instead of storing a text, so a change of
    // language needs no new panel.
    ActivityLogPanel::Config config{
        .key = QStringLiteral("auditor_activity_log_panel"),
        .keyPrefix = QStringLiteral("auditor_log"),
        .accent = auditorAmber,
        .chipSize = 12,
        .chipKeys = std::move(chipKeys),
        .chipLabel = [](int chip, bool isAr) { return auditortexts::logChipLabel(chip, isAr); },
        .look =
            [](const ActivityLogEntry &entry, bool isAr) {
                // An entry without an actor's role is labelled as "staff", a word the role table
                // knows in both languages.
                return ActivityLogRow::Look{auditortexts::actionLabel(entry.action(), isAr), auditortexts::actionColor(entry.action()),
                    auditortexts::roleLabel(entry.actorRole().value_or(QStringLiteral("staff")), isAr)};
            },
        .hint =
            [](bool isAr) {
                return auditorText(isAr, u"Search by auditor/admin name, course title, or notes...",
                    u"ابحث باسم المدقق أو المدير أو عنوان الدورة أو الملاحظات...");
            },
        .emptyText =
            [](bool isAr) {
                return auditorText(isAr,
                    u"No audit decisions recorded yet. Every approval, decline, and resubmission is logged automatically with actor identity.",
                    u"لا توجد قرارات تدقيق مسجلة بعد. يتم توثيق كل اعتماد أو رفض أو إعادة تقديم تلقائياً مع هوية المنفّذ.");
            },
    };
    m_activityLog = new ActivityLogPanel(std::move(config), this);
    connect(m_activityLog, &ActivityLogPanel::actionChosen, this, [this](const QString &action) {
        m_state.logAction = action; // the selected chip too: the log loads again
        _loadActivityLogs();
    });
    // Editing just keeps the text; the load waits for searchSubmitted below.
    connect(m_activityLog, &ActivityLogPanel::searchEdited, this, [this](const QString &text) { m_state.logSearch = text; });
    connect(m_activityLog, &ActivityLogPanel::searchSubmitted, this, &AuditorWorkspaceView::_loadActivityLogs);
    return m_activityLog;
}

// ----- Applying the state ----------------------------------------------------------------------

void AuditorWorkspaceView::_applyState()
{
    // Writes the state into the widgets of all three views, shown or not, so a switch of view has
    // nothing left to catch up on. It starts no request, which lets the callbacks of the loads
    // call it freely.
    const bool ar = lang::isArabic();
    const int tab = m_state.tab;
    m_badge->setTag(auditorText(ar, u"AUDITOR DEPARTMENT — QUALITY ASSURANCE", u"قسم التدقيق — ضمان الجودة"),
        TagLabel::Look{auditorAmber, 0.10, 0.35, 10, 700, true, 6, 10, 4});
    m_title->setText(tab == State::QueueView          ? auditorText(ar, u"Course Review & Approval Queue", u"قائمة مراجعة واعتماد الدورات")
                     : tab == State::CertificatesView ? auditorText(ar, u"Quality & Issued Certificates Audit", u"تدقيق الجودة والشهادات الصادرة")
                                                      : auditorText(ar, u"Auditor Activity & Decision Log", u"سجل نشاط وقرارات المدقق"));
    // The queue and the certificates share one wording; just the log has its own.
    m_refresh->setText(buttonText(tab == State::LogView ? auditorText(ar, u"Refresh Log", u"تحديث السجل")
                                                        : auditorText(ar, u"Refresh Queue", u"تحديث القائمة")));
    m_views->setCurrentIndex(tab);

    // The queue's chips, search and body.
    const AuditQueue &queue = m_state.queue.value();
    // filterChips and m_filterChips run in parallel, filled in the same order by
    // _buildReviewQueueTab().
    for (std::size_t i = 0; i < filterChips.size(); ++i) {
        const FilterChip &chip = filterChips[i];
        QPushButton *button = m_filterChips[i];
        const bool selected = m_state.statusFilter == QStringView(chip.key);
        // A counter of 3 under "rejected" turns "Declined (%1)" into "Declined (3)"; for the last
        // chip the counter read is "total".
        button->setText(buttonText(
            auditorText(ar, chip.english, chip.arabic).arg(lang::isolated(queue.count(QString::fromUtf16(chip.countKey))))));
        button->setChecked(selected);
        // Focus widens the border from 1 to 2 pixels and takes 1 off the padding, 7 and 14
        // becoming 6 and 13, so the chips don't shift in their row. The weight of the font marks
        // the selected chip beside its colour.
        button->setStyleSheet(
            selected ? QStringLiteral("QPushButton { %1 background: %2; color: #000000; border: 1px solid %2;"
                                      " border-radius: 16px; padding: 7px 14px; }"
                                      "QPushButton:focus { border: 2px solid %3; padding: 6px 13px; }")
                           .arg(cssFont(AppTheme::current().bodyFont(12.5, 800)), AppColors::css(auditorAmber),
                               AppColors::css(AppColors::white))
                     : QStringLiteral("QPushButton { %1 background: %2; color: %3; border: 1px solid %4;"
                                      " border-radius: 16px; padding: 7px 14px; }"
                                      "QPushButton:hover { border-color: %5; }"
                                      "QPushButton:focus { border: 2px solid %6; padding: 6px 13px; }")
                           .arg(cssFont(AppTheme::current().bodyFont(12.5, 600)), AppColors::css(panelSurface),
                               AppColors::css(AppColors::textSecondary), AppColors::css(AppColors::hairline),
                               AppColors::css(AppColors::withOpacity(auditorAmber, 0.5)), AppColors::css(auditorAmber)));
    }
    m_courseSearch->setPlaceholderText(auditorText(ar, u"Search by course title or instructor...", u"ابحث بعنوان الدورة أو اسم المدرب..."));
    m_searchButton->setText(buttonText(auditorText(ar, u"Search", u"بحث")));
    m_queueEmpty->setText(auditorText(ar, u"No courses found in this audit queue filter.", u"لا توجد دورات ضمن عامل التصفية المحدد."));

    // The rows are replaced just when the records differ. With equal records the cards stay in
    // place and are bound again, which is how a course's busy mark appears and goes although its
    // record hasn't changed.
    if (queue.courses() != m_cardRows->rows()) {
        m_cardRows->setRows(queue.courses());
    } else { // busy marks or the language moved: the built cards show them
        for (QWidget *row : m_cards->builtRows())
            _bindCard(static_cast<AuditCard *>(row), row->property("row").toInt());
    }
    // The order decides what wins: an error hides the ring and the cards, loading hides the cards,
    // and the empty text appears just when there is neither an error nor a load under way.
    if (m_state.queue.error()) {
        m_queueError->setText(*m_state.queue.error());
        m_queueBody->setCurrentWidget(m_queueError);
    } else if (m_state.queue.isLoading()) {
        m_queueBody->setCurrentIndex(1);
    } else if (!queue.courses().empty()) {
        m_queueBody->setCurrentWidget(m_cards);
    } else {
        m_queueBody->setCurrentWidget(m_queueEmpty);
    }

    m_certificateSearch->setPlaceholderText(
        auditorText(ar, u"Search certificate code, student, or course...", u"ابحث برمز الشهادة أو اسم الطالب أو الدورة..."));
    m_certificateFilter->setText(buttonText(auditorText(ar, u"Filter", u"تصفية")));
    m_certificatesEmpty->setText(auditorText(ar, u"No issued certificates found.", u"لا توجد شهادات صادرة."));
    const std::vector<AuditCertificate> &certificates = m_state.certificates.value();
    // No second branch as for the cards: certificate rows carry no busy mark, and changeEvent()
    // marks them stale when the language changes.
    if (certificates != m_certificateRows->rows())
        m_certificateRows->setRows(certificates);
    // A failed load isn't visible here, since the old list or the empty text shows again;
    // _loadCertificates() reports it in a notice.
    if (m_state.certificates.isLoading())
        m_certificateBody->setCurrentIndex(0);
    else if (certificates.empty())
        m_certificateBody->setCurrentWidget(m_certificatesEmpty);
    else
        m_certificateBody->setCurrentWidget(m_certificateList);
    // The entries go in as a pointer into m_state, which spares a copy of the log each time the
    // state is applied.
    m_activityLog->present(
        {.entries = &m_state.activityLogs.value(), .action = m_state.logAction, .loading = m_state.activityLogs.isLoading()}, ar);
}

void AuditorWorkspaceView::_bindCard(AuditCard *card, int row)
{
    // A built card may still carry the number of a row that no longer exists; it then keeps its
    // last content.
    if (row < 0 || row >= m_cardRows->rowCount())
        return;
    const AuditCourse &course = m_cardRows->row(row);
    // The card's action handlers read this number back to find their course, so it has to be set
    // together with the content.
    card->setProperty("row", row);
    card->bind(course, m_state.isBusy(course.id()), lang::isArabic());
}

void AuditorWorkspaceView::_applyWidth()
{
    const bool narrow = width() < narrowBelow;
    // Resizing sends many events; margins, direction and title font change just when the width
    // crosses narrowBelow.
    if (m_appliedNarrow == narrow)
        return;
    m_appliedNarrow = narrow;
    const int margin = narrow ? 16 : 28;
    m_column->setContentsMargins(margin, margin, margin, margin);
    // On a narrow page the refresh button moves under the title, the margins shrink from 28 to 16
    // and the title from 24 to 20.
    m_headRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_title->setStyleSheet(cssFont(AppTheme::current().headingFont(narrow ? 20 : 24, 800)));
}

void AuditorWorkspaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void AuditorWorkspaceView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Rows got their words when they were bound. _applyState() leaves the certificate rows
        // alone while the records are equal, so without marking the rows stale they would keep the
        // old language.
        m_cards->invalidateRows();
        m_certificateList->invalidateRows();
        m_activityLog->invalidateRows();
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- Requests --------------------------------------------------------------------------------

void AuditorWorkspaceView::_loadCourses()
{
    auto loading = _loadCoursesAwaited();
    Q_UNUSED(loading); // runs on by itself
}

QCoro::Task<bool> AuditorWorkspaceView::_loadCoursesAwaited()
{
    // Filter and search are read when the load starts, so a later keystroke doesn't alter a
    // request already sent.
    ApiService::AuditorCourseQuery query{.status = m_state.statusFilter, .search = m_courseSearch->text()};
    return trackAwaited(this, m_state.queue,
        readAuditQueue(m_api, std::move(query), m_state.queue.value().counts()), [this] { _applyState(); });
}

void AuditorWorkspaceView::_loadCertificates()
{
    // The search goes in as a copy, so the field can be edited while the request runs. The task is
    // kept, because the error can be reported just after the load has ended.
    auto loading = trackAwaited(this, m_state.certificates, readAuditCertificates(m_api, m_state.certificateSearch),
        [this] { _applyState(); });
    // A coroutine lambda called on the spot: the closure dies at the end of this statement, so
    // page and task come in as parameters, which the coroutine's frame keeps. Captures would
    // dangle after the first co_await.
    [](AuditorWorkspaceView *page, QCoro::Task<bool> ended) -> QCoro::Task<void> {
        // Taken before the wait, because the page may be deleted during it; afterwards the raw
        // pointer must not be used without asking the guard.
        QPointer<AuditorWorkspaceView> guard(page);
        const bool current = co_await std::move(ended);
        // The error is read from the state after the wait, and shown just if the load reports true
        // and the page still exists.
        if (current && guard && guard->m_state.certificates.error())
            guard->_showNotice(*guard->m_state.certificates.error(), true);
    }(this, std::move(loading));
}

void AuditorWorkspaceView::_loadActivityLogs()
{
    // A failed log load keeps the list and says nothing.
    ApiService::ActivityLogQuery query{.action = m_state.logAction, .search = m_state.logSearch};
    track(this, m_state.activityLogs, readActivityLogs(m_api, std::move(query)), [this] { _applyState(); });
}

// Any view other than certificates and log falls to the queue, matching the page the header's
// wording is made for.
void AuditorWorkspaceView::_refreshShownView()
{
    if (m_state.tab == State::CertificatesView)
        _loadCertificates();
    else if (m_state.tab == State::LogView)
        _loadActivityLogs();
    else
        _loadCourses();
}

void AuditorWorkspaceView::_chooseFilter(const QString &filter)
{
    m_state.statusFilter = filter; // the selected chip too: the queue loads again
    _loadCourses();
}

void AuditorWorkspaceView::_approveCourse(const AuditCourse &course)
{
    // A record without a positive id can't be named in a request, so nothing opens. The id is
    // copied out because the dialog answers long after this call, when the reference to the course
    // may be gone.
    const qint64 id = course.id();
    if (id <= 0)
        return;
    AuditDecisionDialog::ask(this, AuditDecisionDialog::Approve, course, lang::isArabic(),
        [this, id](const QString &note) { _decide(id, true, note); }); // the page's child: gone with it
}

void AuditorWorkspaceView::_declineCourse(const AuditCourse &course)
{
    const qint64 id = course.id();
    if (id <= 0)
        return;
    // The text has already passed the dialog's length check, so _decide() sends it without another
    // one.
    AuditDecisionDialog::ask(this, AuditDecisionDialog::Decline, course, lang::isArabic(),
        [this, id](const QString &feedback) { _decide(id, false, feedback); });
}

void AuditorWorkspaceView::_decide(qint64 courseId, bool approve, const QString &text)
{
    // The request is made first, from the client of this moment; both answers have the same form,
    // so the rest of the method serves both decisions.
    auto request = approve ? m_api->approveAuditorCourse(courseId, text) : m_api->declineAuditorCourse(courseId, text);
    trackAction(
        this, m_state.decisions[courseId],
        thenWhileAlive(this, decisionAnswer(std::move(request)),
            [approve](AuditorWorkspaceView *page, const AuditDecisionAnswer &answer) {
                // The server's own message goes first; the fixed wording is for an answer without
                // one.
                page->_showNotice(answer.message().value_or(approve ? auditorText(lang::isArabic(), u"Course approved and published.",
                                                                          u"تم اعتماد الدورة ونشرها بنجاح.")
                                                                    : auditorText(lang::isArabic(), u"Course declined.", u"تم رفض الدورة.")));
                // The callback is optional in the context, so it is tested before the call.
                if (page->m_context.reloadCourses)
                    page_detail::callSafely(page->m_context.reloadCourses); // the gate's reload, not awaited
                // Handing back the reload's task makes it part of the tracked action, so the
                // decision doesn't count as finished before the queue has been read again.
                return page->_loadCoursesAwaited();
            }),
        [this](const Result<void> &decided) {
            if (!decided.ok())
                _showNotice(decided.error(), true); // nothing reloads
        },
        [this] { _applyState(); });
}

void AuditorWorkspaceView::_showNotice(const QString &text, bool isError)
{
    staffnotice::showMailNotice(this, text, isError);
}

// ----- Course inspector ------------------------------------------------------------------------

void AuditorWorkspaceView::_openCourseInspector(const AuditCourse &record)
{
    // The same guard as for the decisions: without a positive id there is no detail to ask for.
    const qint64 id = record.id();
    if (id <= 0)
        return;
    // Held in a QPointer, since the progress dialog may be gone before the answer comes; finish()
    // is called just if it still exists.
    const QPointer<ModalProgress> progress = ModalProgress::open(this, QString(), auditortexts::amber);
    // `record` is captured by value, because the reference belongs to the card's handler, which
    // returns at once. The empty function at the end is where the other actions call
    // _applyState(): m_state.inspection isn't shown in a widget, so there is nothing to repaint.
    trackAction(this, m_state.inspection, readCourseDetail(m_api, id, record.thumbnail()),
        [this, progress, record](const Result<AuditCourseDetail> &read) {
            // Ends the progress before the result is looked at, so that neither the error notice
            // nor the inspector appears under it.
            if (progress)
                progress->finish();
            if (!read.ok()) {
                _showNotice(read.error(), true);
                return;
            }
            _showCourseInspector(record, read.value());
        },
        [] {});
}

void AuditorWorkspaceView::_showCourseInspector(const AuditCourse &record, const AuditCourseDetail &detail)
{
    auto *dialog = new CourseInspectorDialog(detail, lang::isArabic(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Remembered so that a download's notice can appear over the inspector instead of on the page
    // behind it.
    m_inspector = dialog;
    const qint64 courseId = record.id();
    // The index counts the attachments of the detail the dialog itself holds, and at() throws if
    // it lies outside them. The dialog is the sender, so it exists while this runs.
    connect(dialog, &CourseInspectorDialog::downloadRequested, this, [this, dialog, courseId](int index) {
        _downloadAuditorResource(courseId, dialog->detail().attachments().at(std::size_t(index)));
    });
    // Captures its own copy of the detail, as the reference passed to this method ends with the
    // call while the dialog stays open.
    connect(dialog, &CourseInspectorDialog::previewRequested, this, [this, detail](qint64 lessonId) {
        _launchLessonPreview(detail.course(), detail.sectionsJson(), lessonId);
    });
    // Both buttons lead to the same dialogs as those on the card. The queue's record is what they
    // get, because it carries the title and the earlier notes the decision dialog shows.
    connect(dialog, &CourseInspectorDialog::approveRequested, this, [this, record] { _approveCourse(record); });
    connect(dialog, &CourseInspectorDialog::declineRequested, this, [this, record] { _declineCourse(record); });
    dialog->open();
}

void AuditorWorkspaceView::_downloadAuditorResource(qint64 courseId, const AuditAttachment &attachment)
{
    const qint64 id = attachment.id();
    if (id <= 0)
        return;
    // The token of the context's user comes first; without a user, or with an empty token, the
    // session's token is taken, and failing that the string stays empty.
    QString token = m_context.user ? m_context.user->token() : QString();
    if (token.isEmpty())
        token = ApiService::sessionToken().value_or(QString());
    // Everything the download needs is put together here by value, so the saving doesn't depend on
    // the page afterwards. The id goes into the file name's making along with address and title.
    AuditAttachmentDownload::Request request{
        .address = AuditAttachmentDownload::address(ApiConstants::defaultBaseUrl(), courseId, id),
        .token = std::move(token),
        .target = UserFolders::filePath(UserFolders::profileDownloadsFolder(),
            AuditAttachmentDownload::savedName(attachment.fileUrl(), attachment.title(), id)),
    };
    // Each press runs on its own; the file is written whether or not the page is still there.
    auto saving = resultWhileAlive(this, AuditAttachmentDownload::save(std::move(request)));
    // Again a lambda without captures, with page and task as parameters kept in the coroutine's
    // frame.
    [](AuditorWorkspaceView *page, QCoro::Task<std::optional<Result<AuditAttachmentDownload::Outcome>>> saved)
        -> QCoro::Task<void> {
        const std::optional<Result<AuditAttachmentDownload::Outcome>> outcome = co_await std::move(saved);
        // Has to come before `page` is used: an empty outcome means the raw pointer is no longer
        // valid.
        if (!outcome || !outcome->ok())
            co_return; // the page is gone (the outcome itself never fails)
        const AuditAttachmentDownload::Outcome &done = outcome->value();
        const bool ar = lang::isArabic();
        // Looked up after the wait, since the inspector may have been closed during the download;
        // the notice then goes to the page.
        QWidget *over = page->m_inspector ? static_cast<QWidget *>(page->m_inspector.data()) : page;
        // A failed download arrives as an ordinary outcome without a path, so this test, not ok()
        // above, tells success from failure. The path is isolated left to right to stay readable
        // in an Arabic sentence, and both notices carry the same key.
        if (done.savedPath)
            NoticeHost::show(over, Notice(auditorText(ar, u"Saved attachment for inspection: ", u"تم حفظ المرفق للفحص: ") +
                                              lang::isolatedLtr(*done.savedPath),
                                       AppColors::argb(0xFF10B981))
                                       .withKey(QStringLiteral("auditor_download_notice")));
        else
            NoticeHost::show(over, Notice(auditorText(ar, u"Failed to download attachment: ", u"تعذر تنزيل المرفق: ") +
                                              lang::isolatedLtr(done.error),
                                       AppColors::argb(0xFFD41838))
                                       .withKey(QStringLiteral("auditor_download_notice")));
    }(this, std::move(saving));
}

void AuditorWorkspaceView::_launchLessonPreview(const Json &course, const Json &sections, qint64 lessonId)
{
    // The detail holds the course and its sections apart, while CourseModel reads one object;
    // courseObject() joins them first.
    const CourseModel model = CourseModel::fromJson(lessonpreview::courseObject(course, sections));
    const std::optional<LessonModel> lesson = lessonpreview::initialLesson(model, lessonId);
    // Changes are made to a copy, so this page's own context keeps its course, lesson and handler.
    PageContext next = m_context;
    next.course = std::make_shared<const CourseModel>(model);
    // Without a lesson to start with, the player gets a null pointer. Course and lesson are shared
    // copies, which outlive this call and the inspector.
    next.lesson = lesson ? std::make_shared<const LessonModel>(*lesson) : nullptr;
    // Cleared so that the player doesn't inherit the change handler given to this page.
    next.onChanged = {};
    openPage(next, PageKind::lessonPlayer);
}
