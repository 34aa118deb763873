/*
 * Shows one StudioCourseRow as a list row and reports clicks on its two buttons. The constructor
 * builds the widgets once without any course texts; bind() then writes the values, keys and
 * visibilities, so the same card can be given another course later. Width takes a separate path:
 * resizeEvent() passes it to setRowWidth(), which has _placeEdit() move the Edit button between
 * two layouts when the limit is crossed. The click signals carry no course, so a listener reads
 * course(), the copy made by the last bind().
 */
#include "presentation/views/studio/studio_course_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/category_names.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/studio_notice_box.h"
#include "presentation/views/studio/studio_texts.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace {

// The first colour marks Edit, the certificate icon, two of the metrics and feedback on a course
// that is not declined; the second fills only the resubmit button.
constexpr QColor courseCardCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor courseCardAmber = AppColors::argb(0xFFFFC107);

} // namespace

StudioCourseCard::StudioCourseCard(QWidget *parent) : LongListRow(parent)
{
    // A plain QWidget subclass paints a style sheet's background and border only with this
    // attribute. The selector names the class, so the border does not spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"StudioCourseCard { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    m_titleLine = new QHBoxLayout;
    m_titleLine->setSpacing(12);
    m_icon = new QLabel(this);
    accessibility::hideFromScreenReaders(m_icon);
    m_titleLine->addWidget(m_icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(TextRole::TitleMedium, this);
    m_title->setWordWrap(true);
    m_info = new TextLabel(TextRole::BodyMedium, this);
    m_info->setWordWrap(true);
    m_info->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    texts->addWidget(m_title);
    texts->addWidget(m_info);
    m_titleLine->addLayout(texts, 1);
    column->addLayout(m_titleLine);

    // The card itself is the parent, so the button can move between the title line and the row
    // under it without changing owner.
    m_edit = new QPushButton(this);
    m_edit->setAutoDefault(false);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setIcon(MaterialIcons::icon(u"edit", courseCardCyan));
    AppTheme::setVariant(m_edit, u"outlined"_s);
    m_edit->setStyleSheet(u"QPushButton { color: %1; border-color: %2; padding: 8px 14px; }"_s.arg(
        AppColors::css(courseCardCyan), AppColors::css(AppColors::withOpacity(courseCardCyan, 0.5))));
    connect(m_edit, &QPushButton::clicked, this, &StudioCourseCard::editClicked);
    m_underTitle = new QHBoxLayout;
    m_underTitle->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_underTitle);
    // setRowWidth() acts only on a change and m_narrow starts as false, so the first placement has
    // to be made here, once both layouts exist.
    _placeEdit(false);

    auto *metrics = new QWidget(this);
    auto *flow = new FlowLayout(metrics, 18, 8);
    // Label and value share one small widget, which the flow layout places as a unit: a line break
    // falls between metrics, not between a label and its value.
    for (std::size_t i = 0; i < m_metricLabels.size(); ++i) {
        auto *pair = new QWidget(metrics);
        auto *line = new QHBoxLayout(pair);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        m_metricLabels[i] = new TextLabel(TextRole::BodyMedium, pair);
        m_metricLabels[i]->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
        m_metricValues[i] = new QLabel(pair);
        // By default QLabel guesses whether a text is rich text; plain text shows markup
        // characters in a value as they are.
        m_metricValues[i]->setTextFormat(Qt::PlainText);
        line->addWidget(m_metricLabels[i]);
        line->addWidget(m_metricValues[i]);
        flow->addWidget(pair);
    }
    column->addWidget(metrics);

    m_feedback = new StudioNoticeBox(this);
    column->addWidget(m_feedback);

    m_resubmit = new QPushButton(this);
    m_resubmit->setAutoDefault(false);
    m_resubmit->setCursor(Qt::PointingHandCursor);
    m_resubmit->setIcon(MaterialIcons::icon(u"send", AppColors::background));
    // The focus border takes its 2px out of the padding (8 + 2 = 10 vertically, 14 + 2 = 16
    // sideways), so the button keeps its size when it gains focus.
    m_resubmit->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 10px 16px; font-weight: 700; }"
        u" QPushButton:hover { background: %3; } QPushButton:focus { border: 2px solid %4; padding: 8px 14px; }"_s.arg(
            AppColors::css(courseCardAmber), AppColors::css(AppColors::background),
            AppColors::css(AppColors::argb(0xFFFFD54F)), AppColors::css(AppColors::white)));
    connect(m_resubmit, &QPushButton::clicked, this, &StudioCourseCard::resubmitClicked);
    column->addWidget(m_resubmit, 0, Qt::AlignLeading);
}

// Takes the button out of both layouts before adding it to one, so it works from either state.
// removeWidget() does nothing when the button is not on the title line. In the wide form
// m_underTitle is left empty.
void StudioCourseCard::_placeEdit(bool narrow)
{
    m_narrow = narrow;
    m_titleLine->removeWidget(m_edit);
    while (QLayoutItem *item = m_underTitle->takeAt(0))
        delete item; // the button's place or the stretch, never the button
    if (narrow) {
        m_underTitle->addWidget(m_edit);
        m_underTitle->addStretch(1);
    } else {
        m_titleLine->addWidget(m_edit, 0, Qt::AlignTop);
    }
}

void StudioCourseCard::resizeEvent(QResizeEvent *event)
{
    LongListRow::resizeEvent(event);
    setRowWidth(event->size().width());
}

// Moves the button only when the width crosses the limit: 519 puts Edit under the title line, 520
// keeps it at the end, and growing from 520 to 900 touches no layout.
void StudioCourseCard::setRowWidth(int width)
{
    const bool narrow = width < narrowBelow;
    if (narrow != m_narrow)
        _placeEdit(narrow);
}

void StudioCourseCard::bind(const QModelIndex &index)
{
    bind(recordAt<StudioCourseRow>(index));
}

// The parts that depend on a condition are set both ways, shown or hidden, since the card may
// still be showing the previous course.
void StudioCourseCard::bind(const StudioCourseRow &course)
{
    m_course = course;
    const bool ar = lang::isArabic();
    const QString &id = course.id();
    // The keys contain the id, so they have to follow the course: id 42 gives
    // studio_edit_course_42.
    setKey(this, u"studio_course_card_"_s + id);
    setKey(m_edit, u"studio_edit_course_"_s + id);
    setKey(m_resubmit, u"studio_resubmit_course_"_s + id);
    setKey(m_feedback, u"studio_course_feedback_"_s + id);
    setKey(m_title, u"studio_course_title_"_s + id);

    MaterialIcons::setOn(m_icon, course.hasCertificate() ? u"verified" : u"ondemand_video", 22,
        course.hasCertificate() ? courseCardCyan : AppColors::textSubtle);
    m_title->setText(studiotext::courseTitle(course, ar));
    m_info->setText(localizeCategoryName(course.category(), ar) + u"  •  "_s +
        lang::pick(ar,
            QString::number(course.sectionsCount()) + u" sections · "_s + QString::number(course.lessonsCount()) +
                u" lessons"_s,
            QString::number(course.sectionsCount()) + u" أقسام · "_s + QString::number(course.lessonsCount()) +
                u" درساً"_s) +
        u"  •  "_s + studiotext::priceLabel(course.price(), ar));

    // Without an id there is no Edit button; StudioCoursesSection ignores Enter on such a course
    // by the same test.
    m_edit->setVisible(!id.isEmpty());
    m_edit->setText(buttonText(lang::pick(ar, u"Edit"_s, u"تعديل"_s)));

    struct Metric {
        QString label;
        QString value;
        QColor color;
    };
    // Entries pair with the label and value widgets by index, so the order here is the order on
    // the card. The status has to stay at index 5, where its key is set below.
    const Metric metrics[6] = {
        {lang::pick(ar, u"Students"_s, u"الطلاب"_s), studiotext::studentsLabel(course),
            AppColors::withOpacity(AppColors::white, 0.7)},
        {lang::pick(ar, u"Completion"_s, u"الإكمال"_s), studiotext::completionLabel(course), AppColors::argb(0xFF10B981)},
        {lang::pick(ar, u"Conversion"_s, u"التحويل"_s), studiotext::conversionLabel(course), courseCardCyan},
        {lang::pick(ar, u"Your Share"_s, u"حصتك"_s), studiotext::shareLabel(course), AppColors::white},
        {lang::pick(ar, u"Converted Size"_s, u"الحجم بعد التحويل"_s), course.storageFormatted(), courseCardCyan},
        {lang::pick(ar, u"Status"_s, u"الحالة"_s), studiotext::courseStatusLabel(course.status(), ar),
            studiotext::courseStatusColor(course.status())},
    };
    const QFont valueFont = AppTheme::current().labelFont(12, 700);
    for (std::size_t i = 0; i < m_metricLabels.size(); ++i) {
        m_metricLabels[i]->setText(metrics[i].label + u":"_s);
        m_metricValues[i]->setText(metrics[i].value);
        m_metricValues[i]->setFont(valueFont);
        m_metricValues[i]->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(metrics[i].color)));
    }
    setKey(m_metricValues[5], u"studio_course_status_"_s + id);

    // Trimming serves the test only: notes made of blanks hide the box, while other notes are
    // shown with their own spacing. A hidden box keeps its old texts until a course with notes is
    // bound.
    const bool hasNotes = !course.reviewNotes().trimmed().isEmpty();
    m_feedback->setVisible(hasNotes);
    if (hasNotes) {
        m_feedback->setLook({studiotext::feedbackIsDeclined(course.status()) ? AppColors::argb(0xFFFF2A4B) : courseCardCyan,
            u"rate_review"_s, 0.10, 0.35, QColor()});
        m_feedback->setTexts(
            QString(), lang::pick(ar, u"Auditor Feedback: "_s, u"ملاحظات المراجع: "_s) + course.reviewNotes());
    }

    m_resubmit->setVisible(studiotext::canResubmit(course));
    m_resubmit->setText(buttonText(lang::pick(ar, u"Resubmit for Auditor Review"_s, u"إعادة الإرسال للمراجعة"_s)));
}
