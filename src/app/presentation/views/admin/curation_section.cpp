/*
 * Shows the list of courses under a fixed heading and passes the rows' requests on as its own
 * signals. setView stores the whole view, hands the courses to the list model and lets _apply
 * choose between placeholder, empty text and list. The row delegate reads m_view and m_stacked
 * while it binds, so both must be up to date before the list is told to bind again. Heading texts
 * and colours do not depend on the view and are renewed only on a language change.
 */
#include "presentation/views/admin/curation_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/curation_course_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/end_side_row.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vector_list_model.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor showcaseAmber = AppColors::argb(0xFFFFC107);
const QColor showcaseCyan = AppColors::argb(0xFF00D2FF);
// Width handed to the heading's EndSideRow for moving the tag; it is independent of
// stackRowsBelow, which governs the course rows.
constexpr int showcaseTagStackBelow = 680;

} // namespace

// _build must come first, since the other two write to the widgets it makes. The default view has
// loading set, so a new section starts with the placeholders.
CurationSection::CurationSection(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"admin_curation_section"_s);
    _build();
    _applyFaces();
    _apply();
}

void CurationSection::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(14);

    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(14);
    m_iconTile = new QLabel(head);
    accessibility::hideFromScreenReaders(m_iconTile);
    headRow->addWidget(m_iconTile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(head);
    m_title->setObjectName(u"admin_curation_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_explanation = new TextLabel(head);
    m_explanation->setObjectName(u"admin_curation_explanation"_s);
    m_explanation->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_explanation);
    headRow->addLayout(texts, 1);
    // Created without text; _applyFaces supplies it, so that a language change takes the same
    // path.
    m_tag = adminTag(QString(), showcaseCyan, nullptr);
    m_tag->setObjectName(u"admin_curation_tag"_s);
    column->addWidget(new EndSideRow(head, m_tag, showcaseTagStackBelow, this));

    m_skeleton = new LedgerSkeletonList(3, this);
    m_skeleton->setObjectName(u"admin_curation_loading"_s);
    column->addWidget(m_skeleton);
    m_empty = new TextLabel(this);
    m_empty->setObjectName(u"admin_curation_empty"_s);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_rows = new VectorListModel<CourseModel>(this);
    m_list = new RowListView(this);
    m_list->setObjectName(u"admin_curation_list"_s);
    m_list->setModel(m_rows);
    // Starts with the one-line height because m_stacked starts as false; _applyWidth changes both
    // together.
    m_list->setUniformRowHeight(CurationCourseRow::wideHeight);
    // The first function makes a row widget, the second fills it for an index. Signals are
    // connected only on creation: connecting on each bind would repeat every request, and each
    // signal already carries the course bound at the time.
    m_list->setRowDelegate(
        [this](QWidget *parent) {
            auto *row = new CurationCourseRow(parent);
            connect(row, &CurationCourseRow::recommendedFlipRequested, this, &CurationSection::recommendedFlipRequested);
            connect(row, &CurationCourseRow::trendingFlipRequested, this, &CurationSection::trendingFlipRequested);
            connect(row, &CurationCourseRow::programTypeChosen, this, &CurationSection::programTypeChosen);
            connect(row, &CurationCourseRow::deleteRequested, this, &CurationSection::deleteRequested);
            return row;
        },
        [this](QWidget *row, const QModelIndex &index) {
            const CourseModel &course = m_rows->row(index.row());
            // The cast holds because the function above creates nothing but CurationCourseRow. The
            // busy mark is looked up by course id, not position, so it stays with its course when
            // the order changes.
            static_cast<CurationCourseRow *>(row)->bind(course, m_view.deleting.contains(course.id()), m_stacked);
        });
    column->addWidget(m_list);
}

// An equal view returns at once and leaves the rows untouched.
void CurationSection::setView(const CurationView &view)
{
    if (view == m_view)
        return;
    // Must be compared before m_view is overwritten, or the two lists would always be equal.
    const bool sameRows = view.courses == m_view.courses;
    // Stored ahead of setRows, because binding a row looks up m_view.deleting and would otherwise
    // see the previous marks.
    m_view = view;
    m_rows->setRows(m_view.courses);
    if (sameRows)
        m_list->invalidateRows(); // the busy marks changed: bind the rows on screen again
    _apply();
}

// Exactly one of the three parts is visible. Loading wins: with 12 courses and loading set, only
// the placeholders show. Once loading ends, an empty list shows the text and any other the rows.
void CurationSection::_apply()
{
    const AppTheme &theme = AppTheme::current();
    m_skeleton->setVisible(m_view.loading);
    const bool empty = !m_view.loading && m_view.courses.empty();
    m_empty->setVisible(empty);
    m_empty->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF8292A8)), cssFont(theme.bodyFont(13))));
    m_empty->setText(lang::pick(u"No published courses found."_s, u"لا توجد دورات منشورة حالياً."_s));
    m_list->setVisible(!m_view.loading && !m_view.courses.empty());
}

void CurationSection::_applyFaces()
{
    const AppTheme &theme = AppTheme::current();
    // The selector names this frame, since a bare rule would pass the background and border on to
    // the child widgets.
    setStyleSheet(u"QFrame#admin_curation_section { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(showcaseAmber, 0.30))));
    setIconTile(m_iconTile, u"dashboard", 22, 44, showcaseAmber, AppColors::withOpacity(showcaseAmber, 0.14), 12);
    m_title->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(15, 700))));
    m_title->setText(lang::pick(u"Front Page Masterclass Showcase Manager"_s, u"إدارة عرض الدورات في الصفحة الرئيسية"_s));
    m_explanation->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF8292A8)), cssFont(theme.bodyFont(12))));
    m_explanation->setText(lang::pick(
        u"Configure which courses appear under Section 1 (Recommended), Section 2 (Trending), and tier badges."_s,
        u"تحديد الدورات التي تظهر في القسم الأول (الموصى بها) والقسم الثاني (الرائجة) وتصنيف فئة البرنامج."_s));
    // Only the text changes; the tag's present look is read back and handed in again.
    m_tag->setTag(lang::pick(u"HOME SHOWCASE LIVE SYNC"_s, u"مزامنة مباشرة للواجهة الرئيسية"_s), m_tag->look());
}

// The limit is exclusive: 899 stacks, 900 does not. It measures the whole section, so with margins
// of 20 on each side the rows have at most 860 at that point.
void CurationSection::_applyWidth()
{
    const bool stacked = width() < stackRowsBelow;
    // Resizing sends many events; only crossing the limit is worth new row heights and a fresh
    // bind.
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    m_list->setUniformRowHeight(stacked ? CurationCourseRow::stackedHeight : CurationCourseRow::wideHeight);
    // A new height alone would not turn the rows' layouts: each learns of m_stacked only through
    // bind.
    m_list->invalidateRows();
}

void CurationSection::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    _applyWidth();
}

void CurationSection::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Renews the heading and the empty text; the rows translate themselves in their own
    // changeEvent.
    if (event->type() == QEvent::LanguageChange) {
        _applyFaces();
        _apply();
    }
}
