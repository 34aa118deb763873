/*
 * Shows the course list in a card with three states: placeholder, empty box or list. The
 * constructor puts all three in the same column; apply() then shows one of them and hands the
 * courses to the model. Rows are StudioCourseCards made by the list's row factory, and their
 * signals, Enter on a row and the create button all end in the callbacks of m_actions. The section
 * changes no course itself: new figures have to come in through apply().
 */
#include "presentation/views/studio/studio_courses_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/studio_course_card.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

using namespace Qt::StringLiterals;

StudioCoursesSection::StudioCoursesSection(Actions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(u"studio_courses_section"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *card = cardFrame(this, u"studio_courses_card"_s);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(14);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    m_heading = new TextLabel(TextRole::TitleMedium, card);
    m_heading->setObjectName(u"studio_courses_title"_s);
    m_heading->setWordWrap(true);
    accessibility::markAsHeading(m_heading);
    m_count = new TextLabel(TextRole::LabelSmall, card);
    m_count->setObjectName(u"studio_courses_count"_s);
    m_count->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::highlight)));
    head->addWidget(m_heading, 1);
    head->addWidget(m_count, 0, Qt::AlignTop);
    column->addLayout(head);

    // Nothing is hidden at this point, so the three states are told apart only after the first
    // apply().
    m_skeleton = new LedgerSkeletonList(3, card);
    column->addWidget(m_skeleton);
    m_emptyBox = _buildEmptyBox(card);
    column->addWidget(m_emptyBox);

    m_list = new LongListView(card);
    m_list->setObjectName(u"studio_courses_list"_s);
    m_list->setSpacing(12);
    // A QObject child of the section, which therefore deletes it.
    m_model = new RecordListModel<StudioCourseRow>(this);
    // The connections are made once per card, not per course. The lambdas capture the card and
    // read course() at the time of the click, so a card that has been bound to another course
    // reports the new one.
    m_list->setRowFactory([this](QWidget *parent) {
        auto *courseCard = new StudioCourseCard(parent);
        connect(courseCard, &StudioCourseCard::editClicked, this, [this, courseCard] {
            // Calling an empty std::function throws, so the test lets the owner leave an action
            // out.
            if (m_actions.edit)
                m_actions.edit(courseCard->course());
        });
        connect(courseCard, &StudioCourseCard::resubmitClicked, this, [this, courseCard] {
            if (m_actions.resubmit)
                m_actions.resubmit(courseCard->course());
        });
        return courseCard;
    });
    m_list->setModel(m_model);
    // Enter on a course: its main action, Edit (as its button, only for a course with an id).
    connect(m_list, &LongListView::activated, this, [this](int row) {
        // The course comes from the model by row number, not from a card. The id test is needed
        // because a hidden Edit button does not stop a key press on the row.
        const StudioCourseRow &course = m_model->record(row);
        if (m_actions.edit && !course.id().isEmpty())
            m_actions.edit(course);
    });
    column->addWidget(m_list);
}

// Builds the box without its texts; apply() fills in the title, the text and the button label in
// the language current at that time.
QWidget *StudioCoursesSection::_buildEmptyBox(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"studio_courses_empty"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    // The object name keeps the dashed border on the box alone: a bare QFrame selector would also
    // match any QLabel inside, since QLabel derives from QFrame.
    box->setStyleSheet(u"QFrame#studio_courses_empty { background: %1; border: 1px dashed %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::withOpacity(AppColors::white, 0.18))));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(10);
    column->addWidget(decorativeGlyph(box, u"video_library", 44, AppColors::highlight), 0, Qt::AlignHCenter);
    m_emptyTitle = new TextLabel(TextRole::TitleMedium, box);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    m_emptyText = new TextLabel(TextRole::BodyMedium, box);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_createFirst = new QPushButton(box);
    m_createFirst->setObjectName(u"studio_create_first_course_btn"_s);
    // In a dialog, an auto-default button could be pressed by Enter from another control.
    m_createFirst->setAutoDefault(false);
    m_createFirst->setIcon(MaterialIcons::icon(u"add_circle_outline", AppColors::white));
    AppTheme::setVariant(m_createFirst, u"primary"_s);
    connect(m_createFirst, &QPushButton::clicked, this, [this] {
        if (m_actions.create)
            m_actions.create();
    });
    column->addWidget(m_emptyTitle);
    column->addWidget(m_emptyText);
    column->addSpacing(6);
    column->addWidget(m_createFirst, 0, Qt::AlignHCenter);
    return box;
}

void StudioCoursesSection::apply(const StudioFigures &figures, bool loading)
{
    const bool ar = lang::isArabic();
    m_heading->setText(lang::pick(ar, u"Published & Draft Courses"_s, u"الدورات المنشورة والمسودات"_s));
    m_count->setText(studiotext::courseCount(figures.courses().size(), figures.totalStorageFormatted(), ar));
    m_emptyTitle->setText(lang::pick(ar, u"No Courses Created Yet"_s, u"لم يتم إنشاء أي دورات بعد"_s));
    m_emptyText->setText(lang::pick(ar,
        u"Build your first curriculum, upload HD video lessons and project packs, and publish live to students."_s,
        u"أنشئ منهجك الأول، وارفع دروس الفيديو عالية الجودة وحزم المشاريع، وانشرها مباشرة للطلاب."_s));
    m_createFirst->setText(buttonText(lang::pick(ar, u"Create Your First Course"_s, u"أنشئ دورتك الأولى"_s)));

    // Loading wins over the data: while it is set only the placeholder shows, even if three
    // courses are already there. Afterwards no courses gives the empty box and three courses give
    // the list.
    const bool empty = figures.courses().empty();
    m_skeleton->setVisible(loading);
    m_emptyBox->setVisible(!loading && empty);
    m_list->setVisible(!loading && !empty);
    // The comparison is by content, not by pointer, so repeated calls with equal courses leave the
    // model as it is. Changed courses are handed over even while loading, when the list is hidden.
    if (*m_model->records() != figures.courses())
        m_model->setRecords(shareList(figures.courses()));
}
