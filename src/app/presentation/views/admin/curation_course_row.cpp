/*
 * Each row builds its widgets once and then shows one course after another. bind stores the course
 * and the two flags, turns the layout or swaps the thumbnail when those differ, and lets _apply
 * write every text, colour, object name and switch state from m_course. User input never changes
 * m_course: it goes out as a signal carrying the bound course, and the next bind brings the
 * result. The drop-down's entries must be filled by _applyChoices before _apply runs, because
 * _apply looks up the course's type among them.
 */
#include "presentation/views/admin/curation_course_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/curation_rules.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/toggle_switch.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor curationAmber = AppColors::argb(0xFFFFC107);
// The red colours the active Trending switch and the delete button's border; the label and button
// texts take the pink instead.
const QColor curationRed = AppColors::argb(0xFFFF2A4B);
const QColor curationPink = AppColors::argb(0xFFFF4D6D);
const QColor curationGrey = AppColors::argb(0xFF8292A8);
constexpr int textsMaxWidth = 320;

QLabel *curationSwitchLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Rows are bound again while the list scrolls: a style sheet is set only when it changes.
void setSheet(QWidget *widget, const QString &sheet)
{
    // Setting a sheet makes Qt parse it and polish the widget again even when the text is the
    // same, so the comparison keeps scrolling cheap.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Colour and weight both follow the state: an "on" label is bold (700) in its accent, an "off" one
// regular (400) in grey.
void styleSwitchLabel(QLabel *label, bool on, const QColor &onColor)
{
    setSheet(label, u"color: %1; %2"_s.arg(AppColors::css(on ? onColor : curationGrey),
        cssFont(AppTheme::current().labelFont(11, on ? 700 : 400))));
}

} // namespace

CurationCourseRow::CurationCourseRow(QWidget *parent) : QWidget(parent)
{
    _build();
}

void CurationCourseRow::_build()
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 8, 0, 8);
    m_layout->setSpacing(12);

    auto *lead = new QWidget(this);
    m_lead = new QHBoxLayout(lead);
    m_lead->setContentsMargins(0, 0, 0, 0);
    m_lead->setSpacing(12);
    // Made without an address, which matches the initially empty m_thumbUrl: a course without a
    // banner keeps this widget, since bind then sees no change.
    m_thumb = new CourseThumbnailImage(QString(), QSize(50, 36), lead);
    m_thumb->setCornerRadii(SkeletonBox::Radii::all(6));
    m_lead->addWidget(m_thumb, 0, Qt::AlignVCenter);
    auto *texts = new QWidget(lead);
    texts->setMaximumWidth(textsMaxWidth);
    auto *lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_title = new ElidingLabel(texts);
    m_subtitle = new ElidingLabel(texts);
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    m_lead->addWidget(texts, 1);
    m_lead->addStretch(1); // beyond the texts' 320 the room stays empty
    m_layout->addWidget(lead, 1);

    auto *controls = new QWidget(this);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_recommendedLabel = curationSwitchLabel(controls);
    m_recommended = new ToggleSwitch(QString(), controls);
    m_recommended->setActiveColor(curationAmber);
    m_trendingLabel = curationSwitchLabel(controls);
    m_trending = new ToggleSwitch(QString(), controls);
    m_trending->setActiveColor(curationRed);
    m_programType = new QComboBox(controls);
    m_programType->setMinimumWidth(130);
    m_delete = new BusyButton(BusyButton::RingPlace::Icon, curationPink, controls);
    // Qt makes push buttons in a dialog auto-default, so Enter could trigger them; a deleting
    // button must not be reached that way.
    m_delete->setAutoDefault(false);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setIdleIcon(MaterialIcons::icon(u"delete_outline", curationPink));
    row->addWidget(m_recommendedLabel);
    row->addWidget(m_recommended);
    row->addSpacing(8);
    row->addWidget(m_trendingLabel);
    row->addWidget(m_trending);
    row->addSpacing(8);
    row->addWidget(m_programType);
    row->addWidget(m_delete);
    // Takes up the spare width when the controls have a line of their own, so they stay together
    // at the leading edge.
    row->addStretch(1);
    m_layout->addWidget(controls, 0);
    // Fills only the drop-down. The other texts, the object names and the switch states stay unset
    // until the first bind calls _apply.
    _applyChoices();

    // The lambdas capture the row, not a course, and read m_course when the signal fires.
    // Connected once, they therefore report whichever course is bound at that moment.
    connect(m_recommended, &ToggleSwitch::flipRequested, this,
        [this](bool on) { emit recommendedFlipRequested(m_course, on); });
    connect(m_trending, &ToggleSwitch::flipRequested, this,
        [this](bool on) { emit trendingFlipRequested(m_course, on); });
    // activated comes only from a user's choice, not from setCurrentIndex, so _apply can reset the
    // selection without sending a request. It also fires when the entry already selected is picked
    // again, and programTypeChosen then goes out with the unchanged value.
    connect(m_programType, &QComboBox::activated, this, [this](int index) {
        const QString value = m_programType->itemData(index).toString();
        // The drop-down goes back to the bound course's type until a reloaded list says otherwise.
        _apply();
        // An entry without a value is not reported; the entries made by _applyChoices each carry
        // one.
        if (!value.isEmpty())
            emit programTypeChosen(m_course, value);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(m_course); });
}

// Runs for a fresh row and for one that showed another course before, so everything that depends
// on the course must be refreshed from here. _apply comes last because it reads the members stored
// above and writes to the widgets as they now stand.
void CurationCourseRow::bind(const CourseModel &course, bool deleting, bool stacked)
{
    m_course = course;
    m_deleting = deleting;
    // m_stacked starts as false, in step with the LeftToRight layout from _build; the two must
    // change together or this test would miss a turn.
    if (stacked != m_stacked) {
        m_stacked = stacked;
        m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    // Comparing addresses keeps the thumbnail when the same course is bound again, for example
    // after only its deleting flag changed.
    if (course.bannerUrl() != m_thumbUrl) {
        // The thumbnail takes its address when made: a new address makes a new one.
        m_thumbUrl = course.bannerUrl();
        auto *thumb = new CourseThumbnailImage(m_thumbUrl, QSize(50, 36), m_thumb->parentWidget());
        thumb->setCornerRadii(SkeletonBox::Radii::all(6));
        // replaceWidget puts the new thumbnail in the old one's place and gives up ownership of
        // the old layout item. Deleting that item does not delete the widget it held, which is why
        // the old thumbnail is disposed of separately.
        delete m_lead->replaceWidget(m_thumb, thumb); // the layout hands back the old item
        discardWidget(m_thumb);
        m_thumb = thumb;
        // A child created after its parent is already on screen starts hidden, so it has to be
        // shown explicitly.
        m_thumb->show();
    }
    _apply();
}

// Refilling loses the selection: the combo box moves to its first entry, whatever the course's
// type is. Follow it with _apply, as changeEvent does, or let the next bind do so. The blocker
// keeps the box from announcing these passing index changes.
void CurationCourseRow::_applyChoices()
{
    const QSignalBlocker quiet(m_programType);
    m_programType->clear();
    for (const curation::ProgramType &type : curation::programTypes()) {
        m_programType->addItem(lang::pick(type.en, type.ar), type.value);
        // The entry just added is the last one, at count() - 1; its text takes the colour of its
        // own type in the open list.
        m_programType->setItemData(m_programType->count() - 1, type.color, Qt::ForegroundRole);
    }
}

// Can be repeated at any time, as it derives everything from m_course, m_deleting and the current
// language and theme. bind, a language change and a choice in the drop-down all end here.
void CurationCourseRow::_apply()
{
    const AppTheme &theme = AppTheme::current();
    const QString id = m_course.id();
    setObjectName(u"admin_curation_row_"_s + id);
    m_recommended->setObjectName(u"admin_recommended_switch_"_s + id);
    m_trending->setObjectName(u"admin_trending_switch_"_s + id);
    m_programType->setObjectName(u"admin_program_type_"_s + id);
    m_delete->setObjectName(u"admin_delete_course_btn_"_s + id);

    setSheet(m_title, u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(13.5, 700))));
    m_title->setText(curation::courseTitle(m_course));
    setSheet(m_subtitle, u"color: %1; %2"_s.arg(AppColors::css(curationGrey), cssFont(theme.bodyFont(12))));
    m_subtitle->setText(curation::courseSubtitle(m_course));

    m_recommendedLabel->setText(lang::pick(u"Recommended"_s, u"موصى بها"_s));
    styleSwitchLabel(m_recommendedLabel, m_course.isRecommended(), curationAmber);
    m_recommended->setOn(m_course.isRecommended());
    m_recommended->setAccessibleName(m_recommendedLabel->text());
    m_trendingLabel->setText(lang::pick(u"Trending"_s, u"رائجة"_s));
    styleSwitchLabel(m_trendingLabel, m_course.isTrending(), curationPink);
    m_trending->setOn(m_course.isTrending());
    m_trending->setAccessibleName(m_trendingLabel->text());

    // An unknown type is shown as "course": "workshop" gives "course", which findData finds at
    // index 1, the second entry. The course itself keeps its own value.
    const QString shown = curation::shownProgramType(m_course.programType());
    const int index = m_programType->findData(shown);
    {
        const QSignalBlocker quiet(m_programType);
        m_programType->setCurrentIndex(index);
    }
    // The entries are added in the order of programTypes(), so the combo index also indexes that
    // list. findData returns -1 when nothing matches, and max turns that into 0 to keep the access
    // in range.
    const QColor typeColor = curation::programTypes()[std::size_t(std::max(index, 0))].color;
    setSheet(m_programType, u"QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                 u" padding: 5px 10px; %4 } QComboBox:focus { border: 1px solid %2; }"_s.arg(
                                     AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(typeColor),
                                     AppColors::css(AppColors::withOpacity(Qt::white, 0.12)),
                                     cssFont(theme.bodyFont(12.5, 700))));

    m_delete->setLabel(buttonText(lang::pick(u"Delete"_s, u"حذف"_s)));
    setSheet(m_delete, u"QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                            u" padding: 6px 12px; %3 } QPushButton:disabled { color: %4; }"
                            u" QPushButton:focus { border: 2px solid %1; }"_s.arg(AppColors::css(curationPink),
                                AppColors::css(AppColors::withOpacity(curationRed, 0.55)),
                                cssFont(theme.bodyFont(12.5, 700)),
                                AppColors::css(AppColors::withOpacity(curationPink, 0.6))));
    // Set on every pass, also to false, because the row may have shown a course that was being
    // deleted just before.
    m_delete->setBusy(m_deleting);
}

void CurationCourseRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Entries first, then _apply: the refill drops the selection and _apply restores it along with
    // the translated labels.
    if (event->type() == QEvent::LanguageChange) {
        _applyChoices();
        _apply();
    }
}

// The thin divider under every row.
void CurationCourseRow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Fills the last pixel line inside the widget: at a height of 64 that is y = 63.
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppColors::withOpacity(Qt::white, 0.08));
}
