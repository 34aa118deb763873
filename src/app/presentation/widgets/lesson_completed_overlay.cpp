/*
 * Builds the card shown over the player at the end of a lesson and keeps its texts, visibility and
 * sizes in step with three optional lessons, the language and the compact flag. setLessons stores
 * the lessons and _apply turns them into texts and shown or hidden parts; setCompact handles
 * margins, fonts and the style sheet. Both end in _wrapButtonRow, which also runs on each resize
 * and decides whether the two lower buttons fit side by side. Button clicks leave only as signals,
 * so the owner does the navigating.
 */
#include "presentation/widgets/lesson_completed_overlay.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/line_clamp_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A missing lesson gives an empty title, which _apply then uses to hide the card's title or the
// previous line.
QString titleOf(const std::optional<LessonModel> &lesson, bool arabic)
{
    return lesson ? lesson->localizedTitle(arabic) : QString();
}

// The parent owns the returned label; the caller only has to add it to a layout.
QLabel *iconLabel(QStringView glyph, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    MaterialIcons::setOn(label, glyph, size, color);
    return label;
}

} // namespace

LessonCompletedOverlay::LessonCompletedOverlay(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"lesson_completed_overlay"_s);
    setAttribute(Qt::WA_StyledBackground);
    // With the vertical Maximum policy the card is not stretched beyond the height its content
    // asks for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 18, 22, 18);
    column->setSpacing(10);

    auto *badge = new QFrame(this);
    badge->setObjectName(u"lesson_completed_badge"_s);
    badge->setAttribute(Qt::WA_StyledBackground);
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(10, 4, 12, 4);
    badgeRow->setSpacing(6);
    badgeRow->addWidget(iconLabel(u"check_circle", 18, AppColors::success, badge));
    m_badgeText = new QLabel(badge);
    m_badgeText->setTextFormat(Qt::PlainText);
    m_badgeText->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppColors::css(AppColors::success)));
    badgeRow->addWidget(m_badgeText);
    column->addWidget(badge, 0, Qt::AlignHCenter);

    m_title = new LineClampLabel(2, this);
    m_title->setColor(AppColors::textPrimary);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(m_title);

    m_message = new QLabel(this);
    // Plain text keeps Qt from guessing the format and reading a string as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppColors::css(AppColors::textSecondary)));
    column->addWidget(m_message);

    m_nextBox = new QFrame(this);
    m_nextBox->setObjectName(u"lesson_completed_next_box"_s);
    m_nextBox->setAttribute(Qt::WA_StyledBackground);
    auto *nextRow = new QHBoxLayout(m_nextBox);
    nextRow->setContentsMargins(12, 8, 12, 8);
    nextRow->setSpacing(8);
    nextRow->addWidget(iconLabel(u"play_circle", 20, AppColors::accent, m_nextBox));
    m_nextTitle = new ElidingLabel(m_nextBox);
    m_nextTitle->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    nextRow->addWidget(m_nextTitle, 1);
    column->addWidget(m_nextBox);

    m_nextButton = new QPushButton(this);
    m_nextButton->setObjectName(u"end_overlay_next_lesson_btn"_s);
    AppTheme::setVariant(m_nextButton, u"primary"_s);
    m_nextButton->setIcon(MaterialIcons::icon(u"skip_next", AppColors::white));
    m_nextButton->setCursor(Qt::PointingHandCursor);
    // Reachable with the Tab key, while a mouse click does not move the keyboard focus onto the
    // button.
    m_nextButton->setFocusPolicy(Qt::TabFocus);
    // Forwarded as a signal only: the card neither hides itself nor changes its lessons on a
    // click.
    connect(m_nextButton, &QPushButton::clicked, this, &LessonCompletedOverlay::nextRequested);
    column->addWidget(m_nextButton);

    // Starts as a row; _wrapButtonRow turns the same layout into a column when the width runs
    // short.
    m_buttonRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttonRow->setSpacing(8);
    m_previousButton = new QPushButton(this);
    m_previousButton->setObjectName(u"end_overlay_prev_lesson_btn"_s);
    AppTheme::setVariant(m_previousButton, u"outlined"_s);
    m_previousButton->setIcon(MaterialIcons::icon(u"skip_previous"));
    connect(m_previousButton, &QPushButton::clicked, this, &LessonCompletedOverlay::previousRequested);
    m_replayButton = new QPushButton(this);
    m_replayButton->setObjectName(u"end_overlay_replay_btn"_s);
    AppTheme::setVariant(m_replayButton, u"outlined"_s);
    m_replayButton->setIcon(MaterialIcons::icon(u"replay"));
    connect(m_replayButton, &QPushButton::clicked, this, &LessonCompletedOverlay::replayRequested);
    for (QPushButton *button : {m_previousButton, m_replayButton}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
    }
    // Together with the stretch after the buttons this centres them, also when only the replay
    // button is shown.
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_previousButton);
    m_buttonRow->addWidget(m_replayButton);
    m_buttonRow->addStretch(1);
    column->addLayout(m_buttonRow);

    m_previousLine = new ElidingLabel(this);
    m_previousLine->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    m_previousLine->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(m_previousLine);

    // The flag is set to the opposite first, because setCompact returns early when nothing
    // changes. This way the call below really runs and gives the new card its width limit, fonts
    // and style sheet.
    m_compact = true;
    setCompact(false);
    // Fills in the texts and hides the parts that have no lesson yet, so a new card starts with
    // the final-lesson message and the replay button.
    _apply();
}

void LessonCompletedOverlay::setLessons(const std::optional<LessonModel> &current,
    const std::optional<LessonModel> &previous, const std::optional<LessonModel> &next)
{
    // Equal lessons change nothing on the card. A language change therefore cannot be picked up by
    // passing the same lessons again; that is what retranslate is for.
    if (current == m_current && previous == m_previous && next == m_next)
        return;
    m_current = current;
    m_previous = previous;
    m_next = next;
    _apply();
}

// Switches every size that depends on the player's width: maximum width, margins, spacing, fonts
// and button padding. The constructor relies on this method for the first styling too, so a new
// size-dependent setting belongs here.
void LessonCompletedOverlay::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    setMaximumWidth(compact ? compactMaxWidth : maxWidth);
    layout()->setContentsMargins(compact ? 14 : 22, compact ? 10 : 18, compact ? 14 : 22, compact ? 10 : 18);
    layout()->setSpacing(compact ? 6 : 10);
    _applyFonts();
    // Compact players get smaller buttons than the theme's; the heights of the filled and the
    // outlined buttons stay equal (the filled one has no border).
    const QString buttons = compact
        ? u"#lesson_completed_overlay QPushButton { padding: 6px 12px; }"
          u"#lesson_completed_overlay QPushButton[variant=\"primary\"] { padding: 7px 13px; }"
          u"#lesson_completed_overlay QPushButton:focus { padding: 5px 11px; }"_s
        : u"#lesson_completed_overlay QPushButton { padding: 9px 16px; }"
          u"#lesson_completed_overlay QPushButton[variant=\"primary\"] { padding: 10px 17px; }"
          u"#lesson_completed_overlay QPushButton:focus { padding: 8px 15px; }"_s;
    // setStyleSheet replaces the whole sheet, so the rules for card, next box and badge are
    // written again along with the button padding. The selectors go by object name: renaming one
    // of these widgets in the constructor would silently drop its styling.
    setStyleSheet(u"#lesson_completed_overlay { background: %1; border: 1px solid %2; border-radius: 16px; }"
                  u"#lesson_completed_next_box { background: %3; border: 1px solid %2; border-radius: 10px; }"
                  u"#lesson_completed_badge { background: %4; border-radius: 13px; }"_s.arg(
                      AppColors::css(AppColors::withOpacity(AppColors::dialogSurface, 0.94)),
                      AppColors::css(AppColors::hairline), AppColors::css(AppColors::sunkenSurface),
                      AppColors::css(AppColors::withOpacity(AppColors::success, 0.18))) +
        buttons);
    // The new padding and margins change both the room the buttons need and the room they have.
    _wrapButtonRow();
}

// Runs on a LanguageChange event as well, and keeps the stored lessons and the compact flag as
// they are.
void LessonCompletedOverlay::retranslate()
{
    _applyFonts();
    _apply();
}

void LessonCompletedOverlay::_applyFonts()
{
    // The current theme's families follow the language.
    const AppTheme &theme = AppTheme::current();
    m_badgeText->setFont(theme.headingFont(m_compact ? 12 : 13, 700));
    m_title->setFont(theme.headingFont(m_compact ? 14 : 17, 700));
    m_message->setFont(theme.bodyFont(m_compact ? 12 : 13));
    m_nextTitle->setFont(theme.bodyFont(m_compact ? 12 : 13, 600));
    m_previousLine->setFont(theme.bodyFont(12));
}

void LessonCompletedOverlay::_apply()
{
    // Read afresh on each call instead of being stored, so the texts follow the language current
    // at that moment.
    const bool ar = lang::isArabic();
    m_badgeText->setText(lang::pick(ar, u"Lesson Completed"_s, u"اكتمل الدرس"_s));
    const QString title = titleOf(m_current, ar);
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());

    // The presence of a next lesson decides here, not its title: with an empty title the box and
    // the button still appear.
    const bool hasNext = m_next.has_value();
    m_message->setText(hasNext
            ? lang::pick(ar, u"Would you like to watch the next lesson?"_s, u"هل ترغب في مشاهدة الدرس التالي؟"_s)
            : lang::pick(ar, u"You have completed the final lesson in this course."_s,
                  u"لقد أتممت الدرس الأخير في هذه الدورة."_s));
    m_nextTitle->setText(titleOf(m_next, ar));
    m_nextBox->setVisible(hasNext);
    m_nextButton->setText(lang::pick(ar, u"Watch Next Lesson"_s, u"مشاهدة الدرس التالي"_s));
    m_nextButton->setVisible(hasNext);

    m_previousButton->setText(lang::pick(ar, u"Previous Lesson"_s, u"الدرس السابق"_s));
    // The button depends on the previous lesson being there, whereas the line further down needs a
    // title that is not empty. A previous lesson without a title thus shows the button alone.
    m_previousButton->setVisible(m_previous.has_value());
    m_replayButton->setText(lang::pick(ar, u"Replay"_s, u"إعادة التشغيل"_s));

    const QString previousTitle = titleOf(m_previous, ar);
    m_previousLine->setText(
        previousTitle.isEmpty() ? QString() : lang::pick(ar, u"Previous: "_s, u"السابق: "_s) + previousTitle);
    m_previousLine->setVisible(!previousTitle.isEmpty());
    // Texts and visibility have just changed, so the width the buttons need may have changed too.
    _wrapButtonRow();
}

// Compares the width the visible buttons ask for with the width inside the margins. In a compact
// card 340 wide, with no margins besides the layout's 14 on each side, 312 remain: buttons of 150
// and 160 with the 8 between them need 318 and are stacked.
void LessonCompletedOverlay::_wrapButtonRow()
{
    const int spacing = m_buttonRow->spacing();
    int needed = m_replayButton->sizeHint().width();
    // isHidden looks at the button's own flag. isVisible would also be false while the card itself
    // is not shown, and the button would then be left out of the sum.
    if (!m_previousButton->isHidden())
        needed += m_previousButton->sizeHint().width() + spacing;
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const int available = width() - margins.left() - margins.right();
    // A lone replay button stays in the row direction however narrow the card is, since stacking
    // would gain nothing.
    const auto direction =
        needed > available && !m_previousButton->isHidden() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Setting the direction invalidates the layout, so it is left alone when unchanged; this
    // method runs on every resize.
    if (m_buttonRow->direction() != direction)
        m_buttonRow->setDirection(direction);
}

// Gives an empty string for a hidden title. The check uses the label's own flag, so the text can
// be read even before the card is on screen; the next title and previous line work alike.
QString LessonCompletedOverlay::titleText() const
{
    return m_title->isHidden() ? QString() : m_title->text();
}

QString LessonCompletedOverlay::messageText() const
{
    return m_message->text();
}

QString LessonCompletedOverlay::nextTitleText() const
{
    return m_nextBox->isHidden() ? QString() : m_nextTitle->text();
}

QString LessonCompletedOverlay::previousLineText() const
{
    return m_previousLine->isHidden() ? QString() : m_previousLine->text();
}

void LessonCompletedOverlay::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void LessonCompletedOverlay::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The available width is taken from width(), so the choice has to be made again whenever the
    // size changes.
    _wrapButtonRow();
}

void LessonCompletedOverlay::mousePressEvent(QMouseEvent *event)
{
    // A click on the card is not a click on the video beneath it.
    event->accept();
}

// A double click arrives as an event type of its own; accepting it here ends it at the card, just
// like a single press.
void LessonCompletedOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
