/*
 * Drives the catalogue page: it fetches the course list, narrows it by viewer, program type,
 * category and search text, and shows one page of cards at a time. Data moves from the loaded
 * answer through mapForViewer into allCourses, through applyFilters into filteredCourses, and from
 * there a slice goes to the grid. User actions and context changes update the stored state first
 * and then repaint the widgets from it in _applyState. m_sliceGeneration tells that repaint when
 * the cards themselves must be handed over again. The widgets have to exist before the first load
 * starts, because its callback repaints them.
 */
#include "presentation/views/catalog/course_catalog_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/page_registry.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/catalog/catalog_course_grid.h"
#include "presentation/views/catalog/catalog_filter_chip.h"
#include "presentation/views/catalog/catalog_pagination_bar.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/chip_strip.h"
#include "presentation/widgets/course_card.h"
#include "presentation/widgets/course_card_skeleton_grid.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// `key` is what the filter compares with, while `labelKey` is looked up in the text table at each
// repaint, so the label can follow the language.
struct TypeChip {
    QString key;
    QString labelKey;
    QString glyph;
    QColor accent;
};

// Built once on first use. The order matters: _buildTypeChips fills m_typeChips in this order, and
// _applyState pairs the two lists by index.
const std::vector<TypeChip> &typeChips()
{
    static const std::vector<TypeChip> chips = {
        {u"all"_s, u"filter_all_types"_s, u"apps"_s, AppColors::accent},
        {u"masterclass"_s, u"type_masterclass"_s, u"workspace_premium"_s, QColor(0xA8, 0x55, 0xF7)},
        {u"course"_s, u"type_course"_s, u"school"_s, QColor(0x00, 0xD2, 0xFF)},
        {u"bootcamp"_s, u"type_bootcamp"_s, u"bolt"_s, QColor(0xFF, 0xC1, 0x07)},
    };
    return chips;
}

// A row of chips that scrolls sideways when it is wider than the page.
QScrollArea *chipStrip(QWidget *parent, const QString &key, QHBoxLayout **row)
{
    // The caller gets two handles: the strip to place in the page and, through `row`, the layout
    // that takes the chips. `row` is written unconditionally, so it must not be null.
    auto *strip = new ChipStrip(key, CatalogFilterChip::chipHeight, parent);
    *row = strip->row();
    return strip;
}

} // namespace

// The client is made from m_context, not from the parameter, which has been moved from by then.
// This relies on m_context being declared before m_api.
CourseCatalogView::CourseCatalogView(PageContext context, bool enrolledOnly, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_enrolledOnly(enrolledOnly), m_api(m_context.makeClient())
{
    setObjectName(u"course_catalog_view"_s);
    _build();
    _loadCourses();
}

CourseCatalogView::~CourseCatalogView() = default;

void CourseCatalogView::setContext(PageContext context)
{
    // The difference has to be taken before the move, while both the old and the new context are
    // still whole.
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient(); // a client acts for the user it was made for
    // A reload ends in _applyFilters, which reads the search text from m_context, so a search
    // change that arrives together with a new user or refresh counter needs no step of its own.
    if (changed.user || changed.refresh)
        _loadCourses();
    else if (changed.search)
        _applyFilters();
}

bool CourseCatalogView::matchesSearch(const CourseModel &course, const QString &query)
{
    return catalog::matchesSearch(course, catalog::searchNeedle(query));
}

// ----- Building ------------------------------------------------------------------------------

void CourseCatalogView::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"catalog_scroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width and the horizontal bar is off, so a row of chips that
    // is too wide has to scroll inside its own strip.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    outer->addWidget(m_scroll);

    auto *content = new QWidget(m_scroll);
    content->setObjectName(u"catalog_content"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 22, 24, 28);
    column->setSpacing(16);
    column->addWidget(_buildHeader(content));
    column->addWidget(_buildTypeChips(content));
    column->addWidget(chipStrip(content, u"catalog_category_chips"_s, &m_categoryRow));

    // Skeleton, empty state and grid share this column permanently; _applyState swaps them by
    // visibility instead of rebuilding the layout.
    m_skeleton = new CourseCardSkeletonGrid(4, content);
    column->addWidget(m_skeleton);
    m_empty = _buildEmptyState(content);
    column->addWidget(m_empty);
    m_grid = new CatalogCourseGrid(
        [this](const CourseModel &course, bool compact, QWidget *parent) { return _makeCard(course, compact, parent); },
        content);
    column->addWidget(m_grid);
    m_pagination = new CatalogPaginationBar(content);
    connect(m_pagination, &CatalogPaginationBar::pageRequested, this, [this](int page) { _onPageChange(page); });
    column->addWidget(m_pagination);
    // Takes up the spare height, so a short page of cards stays at the top.
    column->addStretch(1);
    m_scroll->setWidget(content);

    // Animates the scroll bar's own `value` property. It is kept as a member so that _onPageChange
    // can stop a run in progress before it starts another.
    m_scrollBack = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrollBack->setDuration(250);
    m_scrollBack->setEasingCurve(QEasingCurve::OutCubic);
    // Comes last because it writes to the widgets made above; it gives them their first texts and
    // visibility.
    _applyState();
}

// Sets no text: _applyState fills both labels, so the same path serves the first display and a
// language change.
QWidget *CourseCatalogView::_buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *titles = new QVBoxLayout(header);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(6);
    m_title = new TextLabel(TextRole::DisplayMedium, header);
    m_title->setObjectName(u"catalog_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_subtitle = new TextLabel(TextRole::BodyMedium, header);
    m_subtitle->setObjectName(u"catalog_subtitle"_s);
    m_subtitle->setWordWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    return header;
}

QWidget *CourseCatalogView::_buildTypeChips(QWidget *parent)
{
    QHBoxLayout *row = nullptr;
    QScrollArea *strip = chipStrip(parent, u"catalog_type_chips"_s, &row);
    for (const TypeChip &type : typeChips()) {
        auto *chip = new CatalogFilterChip(type.glyph, type.accent, strip->widget());
        chip->setObjectName(u"catalog_type_chip_"_s + type.key);
        const QString key = type.key;
        connect(chip, &QAbstractButton::clicked, this, [this, key] { _filterProgramType(key); });
        // Inserting at count() - 1 puts the chip before the item that ends the row. With one item
        // there, the first chip goes in at 0 and the next at 1, which keeps the table's order.
        row->insertWidget(row->count() - 1, chip);
        m_typeChips << chip;
    }
    return strip;
}

QWidget *CourseCatalogView::_buildEmptyState(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"catalog_empty_state"_s);
    // The object name limits the border to this box. A plain QFrame rule would also reach labels
    // inside it, since QLabel derives from QFrame.
    box->setStyleSheet(
        u"QFrame#catalog_empty_state { background: %1; border: 1px solid %2; border-radius: 16px; }"_s.arg(
            AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 48, 24, 48);
    column->setSpacing(14);
    column->addWidget(decorativeGlyph(box, u"filter_alt_off", 48, AppColors::textMuted), 0, Qt::AlignHCenter);
    m_emptyText = new TextLabel(TextRole::TitleMedium, box);
    m_emptyText->setObjectName(u"catalog_empty_title"_s);
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyText);
    m_resetButton = new QPushButton(box);
    m_resetButton->setObjectName(u"catalog_reset_filters_btn"_s);
    m_resetButton->setAutoDefault(false);
    m_resetButton->setCursor(Qt::PointingHandCursor);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { _resetAllFilters(); });
    column->addWidget(m_resetButton, 0, Qt::AlignHCenter);
    return box;
}

// The click action holds its own copy of the course, so it does not depend on how long the grid's
// reference stays valid.
QWidget *CourseCatalogView::_makeCard(const CourseModel &course, bool compact, QWidget *parent)
{
    // The card lives in this page's grid: it cannot outlive the page.
    auto open = [this, course] { _openCourseCard(course); };
    return new CourseCard(course, std::move(open), u"course_card_inkwell_"_s + course.id(), compact, parent);
}

// ----- State to widgets ------------------------------------------------------------------------

void CourseCatalogView::_applyState()
{
    // Can run again at any time after _build, since it derives texts, selection and visibility
    // afresh from the state and the current language. Only the cards are handed over
    // conditionally.
    const AppLocalizations table = AppLocalizations::current();
    m_title->setText(table.translate(m_enrolledOnly ? u"enrolled_masterclasses" : u"multidisciplinary_masterclasses"));
    m_subtitle->setText(catalog::subtitle(m_context.user.get(), m_enrolledOnly, table));

    for (std::size_t i = 0; i < typeChips().size(); ++i) {
        CatalogFilterChip *chip = m_typeChips[qsizetype(i)];
        chip->setLabel(table.translate(typeChips()[i].labelKey));
        chip->setSelected(typeChips()[i].key == m_state.selectedProgramType);
        // A new label can need another width, so the layout is told to ask for the chip's size
        // again.
        chip->updateGeometry();
    }
    _applyCategoryChips();

    m_emptyText->setText(table.translate(u"catalog_empty_title"));
    m_resetButton->setText(buttonText(table.translate(u"catalog_reset_filters")));

    const bool loading = m_state.isLoading;
    // Loading takes precedence over empty, so the first load shows the skeleton and not the "no
    // results" box. Exactly one of skeleton, empty state and grid is visible.
    const bool empty = !loading && m_state.filteredCourses.empty();
    const int n = int(m_state.filteredCourses.size());
    const catalog::Page page = catalog::pageOf(n, m_state.currentPage);
    m_skeleton->setVisible(loading);
    m_empty->setVisible(empty);
    m_grid->setVisible(!loading && !empty);
    // A language change or a repaint during a reload keeps the generation, so the existing cards
    // stay. While the first load runs, a newer generation is left pending and is picked up by the
    // repaint that follows it.
    if (m_shownGeneration != m_sliceGeneration && !loading) {
        m_shownGeneration = m_sliceGeneration;
        const auto first = m_state.filteredCourses.begin();
        // pageOf keeps both bounds inside the list: 17 courses on page 3 give start 12 and end 17,
        // hence five cards. With no courses the two are equal and the grid gets an empty list.
        m_grid->setCourses(std::vector<CourseModel>(first + page.start, first + page.end));
    }
    // The bar shows itself when there is more than one page (while loading there are no courses).
    m_pagination->setPage(page, n);
}

void CourseCatalogView::_applyCategoryChips()
{
    // Taken from allCourses, not from the filtered list, so choosing one category does not remove
    // the others from the row.
    const QStringList entries = catalog::dynamicCategories(m_state.allCourses);
    // The chips are remade only when the entries differ. A click on a chip leads back here through
    // _filterCategory, and as the entries are then unchanged, the clicked chip survives its own
    // handler.
    if (entries != m_categoryEntries) {
        for (CatalogFilterChip *chip : std::as_const(m_categoryChips))
            discardWidget(chip);
        m_categoryChips.clear();
        m_categoryEntries = entries;
        QWidget *holder = m_categoryRow->parentWidget();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            auto *chip = new CatalogFilterChip(QString(), AppColors::accent, holder);
            chip->setObjectName(u"catalog_category_chip_"_s + QString::number(i));
            const QString entry = entries[i];
            connect(chip, &QAbstractButton::clicked, this, [this, entry] { _filterCategory(entry); });
            m_categoryRow->insertWidget(m_categoryRow->count() - 1, chip);
            m_categoryChips << chip;
        }
    }
    const bool isAr = AppLocalizations::current().isAr();
    // Runs for kept chips too, because the language, the selection or a course's Arabic category
    // may have changed while the entries stayed the same.
    for (qsizetype i = 0; i < m_categoryChips.size(); ++i) {
        CatalogFilterChip *chip = m_categoryChips[i];
        chip->setLabel(catalog::categoryLabel(m_categoryEntries[i], isAr, m_state.allCourses));
        chip->setSelected(m_categoryEntries[i] == m_state.selectedCategory);
        chip->updateGeometry();
    }
}

void CourseCatalogView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyState();
}

// ----- Loading and filtering -------------------------------------------------------------------

void CourseCatalogView::_loadCourses()
{
    // The catalogue and My Courses read the same list; mapForViewer tells them apart later by
    // m_enrolledOnly. The callback may also run while the answer is still pending, which
    // _coursesArrived checks first.
    track(this, m_state.courses, m_api->getEnrolledCourses(), [this] { _coursesArrived(); });
}

void CourseCatalogView::_coursesArrived()
{
    if (m_state.courses.isLoading()) {
        _applyState(); // a later load keeps the cards on screen until its answer
        return;
    }
    // The list read never fails; should it ever, the page shows what it had (or the empty state).
    if (const auto *courses = m_state.courses.valueIfReady())
        m_state.allCourses = catalog::mapForViewer(*courses, m_context.user.get(), m_enrolledOnly);
    // Cleared before _applyFilters, whose repaint would otherwise keep the skeleton up and hold
    // the cards back. It is not raised again here, so later reloads do not bring the skeleton
    // back.
    m_state.isLoading = false;
    _applyFilters();
}

void CourseCatalogView::_applyFilters()
{
    // Starts from the full list each time, so loosening a filter brings courses back. The search
    // text comes from the context, as the page does not own it.
    m_state.filteredCourses = catalog::applyFilters(m_state.allCourses,
        {.programType = m_state.selectedProgramType, .category = m_state.selectedCategory, .search = m_context.search});
    m_state.currentPage = 1;
    // Raised even when the same courses pass, since a reload may have changed their details.
    ++m_sliceGeneration;
    _applyState();
}

void CourseCatalogView::_filterProgramType(const QString &type)
{
    // The category and the search text stay in force; the filters combine.
    m_state.selectedProgramType = type;
    _applyFilters();
}

void CourseCatalogView::_filterCategory(const QString &category)
{
    m_state.selectedCategory = category;
    _applyFilters();
}

void CourseCatalogView::_resetAllFilters()
{
    // Both selections are reset before clearSearch runs, because a setContext call from inside it
    // filters at once and must already find the defaults.
    m_state.selectedCategory = catalog::allCategories();
    m_state.selectedProgramType = catalog::allProgramTypes();
    // The gate hands the emptied search text back through setContext, and may close the page.
    const std::function<void()> applyFilters = whileAlive(this, [](CourseCatalogView *page) { page->_applyFilters(); });
    if (m_context.clearSearch)
        m_context.clearSearch();
    // Needed even though setContext may have filtered already: without a clearSearch, or with a
    // search that was empty before, nothing else would apply the reset. After clearSearch the page
    // is reached only through this guarded callable.
    applyFilters();
}

void CourseCatalogView::_onPageChange(int page)
{
    // Clamped page numbers are compared, not the raw ones: with 17 courses there are three pages,
    // so asking for page 9 while page 3 is shown does nothing.
    const catalog::Page target = catalog::pageOf(int(m_state.filteredCourses.size()), page);
    if (target.shown == catalog::pageOf(int(m_state.filteredCourses.size()), m_state.currentPage).shown)
        return; // the shown page: nothing to do
    m_state.currentPage = target.shown;
    // The slice is renewed without _applyFilters, which would set the page back to 1.
    ++m_sliceGeneration;
    _applyState();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // A run left from an earlier page change would go on moving the bar.
    m_scrollBack->stop();
    if (bar->value() != 0) {
        m_scrollBack->setStartValue(bar->value());
        m_scrollBack->setEndValue(0);
        m_scrollBack->start();
    }
}

void CourseCatalogView::_openCourseCard(const CourseModel &course)
{
    // Changes a copy, so the page's own context does not take on the opened course.
    PageContext next = m_context;
    next.course = std::make_shared<const CourseModel>(course);
    next.lesson.reset(); // the player starts with the course's first lesson
    if (course.isEnrolled() && m_context.isSignedIn()) {
        // Without this the copy would carry this page's own onChanged into the player.
        next.onChanged = {};
        openPage(next, PageKind::lessonPlayer);
        return;
    }
    // After an enrolment or a sign-in there the course page has the gate reload the course list,
    // and this page reloads with it (it follows the refresh counter); only a catalogue without a
    // gate reloads itself, which would read the same lists once more.
    if (m_context.reloadCourses)
        next.onChanged = {};
    else
        next.onChanged = whileAlive(this, [](CourseCatalogView *page) { page->_loadCourses(); });
    openPage(next, PageKind::courseDetail);
}
