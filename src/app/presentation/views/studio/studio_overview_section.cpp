/*
 * Lays out the overview once in the constructor and afterwards refreshes it through apply, which
 * takes the figures and sets the texts in the current language. The courses go into a record
 * model, from which the long list fills StudioPerformanceRow widgets. Edit presses and row
 * activations travel back the other way: row number, model record, then the callback given to
 * setOnEdit. Until apply has run, the heading, the tiles' content and the table header are not
 * filled in.
 */
#include "presentation/views/studio/studio_overview_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/studio/studio_notice_box.h"
#include "presentation/views/studio/studio_performance_row.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/kpi_card.h"
#include "presentation/widgets/kpi_grid_layout.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/sideways_scroll_area.h"
#include "presentation/widgets/table_header_row.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QFrame>

using namespace Qt::StringLiterals;

StudioOverviewSection::StudioOverviewSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"studio_overview_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tiles = new QWidget(this);
    tiles->setObjectName(u"studio_overview_kpi_grid"_s);
    auto *grid = new KpiGridLayout(4, tiles);
    const char *keys[4] = {"studio_kpi_students", "studio_kpi_completion", "studio_kpi_satisfaction", "studio_kpi_earnings"};
    // The order of the keys must stay that of studiotext::overviewTiles, as apply matches cards
    // and contents by position: index 3 is the earnings card. It indexes m_tiles unchecked, so
    // that list may hold four entries at most.
    for (int i = 0; i < 4; ++i) {
        m_tiles[std::size_t(i)] = new KpiCard(QString::fromLatin1(keys[i]), tiles);
        grid->addWidget(m_tiles[std::size_t(i)]);
    }
    column->addWidget(tiles);

    m_unanswered = new StudioNoticeBox(this);
    m_unanswered->setObjectName(u"studio_unanswered_notice"_s);
    m_unanswered->setLook({AppColors::argb(0xFFFFC107), u"forum"_s, 0.10, 0.45, QColor()});
    column->addWidget(m_unanswered);

    column->addWidget(_buildPerformanceCard());
}

QWidget *StudioOverviewSection::_buildPerformanceCard()
{
    QFrame *card = cardFrame(this, u"studio_performance_card"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    m_heading = new TextLabel(TextRole::TitleMedium, card);
    m_heading->setObjectName(u"studio_performance_title"_s);
    m_heading->setWordWrap(true);
    accessibility::markAsHeading(m_heading);
    m_count = new TextLabel(TextRole::LabelSmall, card);
    m_count->setObjectName(u"studio_performance_count"_s);
    m_count->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::highlight)));
    head->addWidget(m_heading, 1);
    head->addWidget(m_count, 0, Qt::AlignTop);
    column->addLayout(head);

    m_skeleton = new LedgerSkeletonList(3, card);
    column->addWidget(m_skeleton);
    m_empty = new TextLabel(TextRole::BodyMedium, card);
    m_empty->setObjectName(u"studio_performance_empty"_s);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    // Header and rows share one parent widget, so they scroll sideways together and their columns
    // stay aligned.
    auto *table = new QWidget;
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    m_header = new TableHeaderRow(StudioPerformanceRow::columnWeights(), table);
    tableColumn->addWidget(m_header);
    m_rows = new LongListView(table);
    m_rows->setObjectName(u"studio_performance_rows"_s);
    m_rows->setUniformRowHeights(true);
    m_model = new RecordListModel<StudioCourseRow>(this);
    // A row can be bound to another record later, so the handler asks for boundRow at the moment
    // of the click instead of remembering a number; a negative one is no index into the model and
    // is ignored. The captured row pointer stays valid because the connection ends with the row
    // that sends the signal.
    m_rows->setRowFactory([this](QWidget *parent) {
        auto *row = new StudioPerformanceRow(parent);
        connect(row, &TableRow::editClicked, this, [this, row] {
            if (m_onEdit && row->boundRow() >= 0)
                m_onEdit(m_model->record(row->boundRow()));
        });
        return row;
    });
    m_rows->setModel(m_model);
    // Activating a row does the same as its Edit button. A course without an id is turned away
    // here, since this path does not look at the row's editable flag.
    connect(m_rows, &LongListView::activated, this, [this](int row) {
        const StudioCourseRow &course = m_model->record(row);
        if (m_onEdit && !course.id().isEmpty())
            m_onEdit(course);
    });
    tableColumn->addWidget(m_rows);
    m_table = new SidewaysScrollArea(table, tableMinimumWidth, card);
    m_table->setObjectName(u"studio_performance_table"_s);
    column->addWidget(m_table);
    return card;
}

void StudioOverviewSection::apply(const StudioFigures &figures, bool loading)
{
    const bool ar = lang::isArabic();
    const auto tiles = studiotext::overviewTiles(figures, ar);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        m_tiles[i]->setContent(tiles[i]);

    m_unanswered->setVisible(figures.unansweredQuestionsCount() > 0);
    m_unanswered->setTexts(QString(), studiotext::unansweredNotice(figures.unansweredQuestionsCount(), ar));

    m_heading->setText(lang::pick(
        ar, u"Your Courses Conversion & Performance Breakdown"_s, u"تحليل الأداء ومعدلات التحويل لدوراتك"_s));
    m_count->setText(studiotext::activeCourses(figures.courses().size(), ar));
    m_empty->setText(lang::pick(ar,
        u"You have not published any courses yet. Click \"Create & Upload Course\" above to launch your first course."_s,
        u"لم تقم بنشر أي دورات بعد. اضغط على \"إنشاء ورفع دورة\" أعلاه لإطلاق دورتك الأولى."_s));
    // Six titles for the six weights of StudioPerformanceRow::columnWeights, in the order of the
    // cells its bind fills.
    m_header->setTexts({lang::pick(ar, u"Course Title"_s, u"عنوان الدورة"_s), lang::pick(ar, u"Students"_s, u"الطلاب"_s),
        lang::pick(ar, u"Completion"_s, u"الإكمال"_s), lang::pick(ar, u"Conversion"_s, u"التحويل"_s),
        lang::pick(ar, u"Your Share"_s, u"حصتك"_s), lang::pick(ar, u"Actions"_s, u"إجراءات"_s)});

    // Exactly one of the three shows. With loading true it is the placeholder, whatever the list
    // holds; with loading false, 0 courses show the empty text and 3 courses the table.
    const bool empty = figures.courses().empty();
    m_skeleton->setVisible(loading);
    m_empty->setVisible(!loading && empty);
    m_table->setVisible(!loading && !empty);
    // Setting the records only when the list differs spares the model a refill when the same
    // courses come back or only the loading flag changed.
    if (*m_model->records() != figures.courses())
        m_model->setRecords(shareList(figures.courses()));
}
