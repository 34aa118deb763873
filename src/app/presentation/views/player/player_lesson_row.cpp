/*
 * Paints a lesson row by hand on top of QAbstractButton, which supplies the pressing, focus and
 * clicked(). setLesson() stores the state, sets the texts for screen readers and asks for a
 * repaint; paintEvent() then works everything out from those stored values. Positions are computed
 * as if the text ran left to right and mirrored just before drawing, so both directions share one
 * set of sums.
 */
#include "presentation/views/player/player_lesson_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

constexpr int padding = 14;
constexpr int gap = 12;
constexpr int sideGlyph = 18;

const QColor completedGreen = AppColors::success;
const QColor markDark = AppColors::argb(0xFF131824);
const QColor markGrey = AppColors::argb(0xFF94A3B8);

} // namespace

PlayerLessonRow::PlayerLessonRow(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Replaces the whole state of the row, so it can be called again for another lesson. Disabling a
// locked row is what stops clicked() from being emitted; the lock symbol and cursor only show it.
void PlayerLessonRow::setLesson(const LessonModel &lesson, bool isCurrent, bool locked, bool isAr)
{
    m_lesson = lesson;
    m_current = isCurrent;
    m_locked = locked;
    m_isAr = isAr;
    setObjectName(u"player_lesson_row_"_s + lesson.id());
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Joins the parts that apply, such as "Play lesson, Saved offline", because the painted
    // symbols mean nothing to a screen reader.
    QString description = markLabel();
    if (lesson.isOfflineSaved())
        description += u", "_s + lang::pick(isAr, u"Saved offline"_s, u"محفوظ للمشاهدة دون إنترنت"_s);
    if (locked)
        description += u", "_s + lang::pick(isAr, u"Locked lesson"_s, u"درس مقفل"_s);
    setAccessibleName(shownTitle());
    setAccessibleDescription(description);
    setToolTip(locked ? lang::pick(isAr, u"Locked lesson"_s, u"درس مقفل"_s) : QString());
    update();
}

// Completed is tested first, so a finished lesson that is playing again reads "Completed", in line
// with the check that paintEvent() draws for it.
QString PlayerLessonRow::markLabel() const
{
    if (m_lesson.isCompleted())
        return lang::pick(m_isAr, u"Completed"_s, u"مكتمل"_s);
    if (!m_current)
        return lang::pick(m_isAr, u"Play lesson"_s, u"تشغيل الدرس"_s);
    return lang::pick(m_isAr, u"Currently playing"_s, u"قيد التشغيل حالياً"_s);
}

QString PlayerLessonRow::shownTitle() const
{
    return m_lesson.localizedTitle(m_isAr);
}

// The vertical size policy is Fixed, so this height is the row's actual height in a layout; the
// width of 320 is only a preference.
QSize PlayerLessonRow::sizeHint() const
{
    return {320, rowHeight};
}

bool PlayerLessonRow::event(QEvent *event)
{
    // The hover tint is read from underMouse() while painting, so entering and leaving must each
    // ask for a repaint. The event still goes on to the base class.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void PlayerLessonRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    // The playing tint wins over the hover tint, and a disabled row shows no hover at all.
    if (m_current)
        painter.fillRect(area, AppColors::withOpacity(AppColors::accent, 0.12));
    else if (underMouse() && isEnabled())
        painter.fillRect(area, AppColors::withOpacity(AppColors::hoverSurface, 0.65));
    // A pen of width 2 is centred on its line, so the inset of 1 keeps the full stroke inside the
    // row. No brush is set yet at this point, which leaves the rectangle hollow.
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::highlight, 2));
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }

    // Places in left-to-right terms, mirrored for right-to-left.
    const auto place = [this, &area](const QRect &ltr) { return QStyle::visualRect(layoutDirection(), area, ltr); };
    // In a row 320 wide and 60 high the mark is at x 14, y (60 - 26) / 2 = 17. QRect::right() is
    // the last pixel inside (39), hence the + 1: the text starts at 39 + 1 + 12 = 52 and is 320 -
    // 52 - 14 = 254 wide, or 224 when 18 + 12 are kept free for the lock.
    const QRect markLtr(padding, (height() - markSize) / 2, markSize, markSize);
    const int lockSpace = m_locked ? sideGlyph + gap : 0;
    const QRect textLtr(
        markLtr.right() + 1 + gap, 0, width() - (markLtr.right() + 1 + gap) - padding - lockSpace, height());

    // The mark.
    const bool completed = m_lesson.isCompleted();
    QColor fill = markDark;
    QColor ring = AppColors::withOpacity(AppColors::white, 0.12);
    // Playing takes precedence over completed for the colours, but the symbol below still becomes
    // a check, so a completed lesson that is playing shows both facts.
    if (m_current) {
        fill = AppColors::accent;
        ring = AppColors::accent;
    } else if (completed) {
        fill = AppColors::withOpacity(completedGreen, 0.2);
        ring = completedGreen;
    }
    // Half a pixel of inset puts the 1 pixel ring on pixel centres and inside the mark's square.
    const QRectF mark = QRectF(place(markLtr)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(ring, 1));
    painter.setBrush(fill);
    painter.drawEllipse(mark);
    const QColor symbol = m_current || completed ? AppColors::white : markGrey;
    const QString symbolName = completed ? u"check"_s : u"play_arrow"_s;
    const auto style = completed || m_current ? MaterialIcons::Style::Filled : MaterialIcons::Style::Outlined;
    painter.setFont(MaterialIcons::font(15, style));
    painter.setPen(symbol);
    painter.drawText(mark, Qt::AlignCenter, MaterialIcons::glyph(symbolName));

    // Title over duration.
    const AppTheme &theme = AppTheme::current();
    const QFont titleFont = theme.body(13, m_current ? 600 : 400).font;
    const QFont durationFont = theme.label(11, 500, 0.3).font;
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics durationMetrics(durationFont);
    // Title, a gap of 3 and duration are centred as one block. With font heights of 17 and 14 the
    // block is 34, the title starts at (60 - 34) / 2 = 13 and the duration at 33.
    const int block = titleMetrics.height() + 3 + durationMetrics.height();
    const int top = (height() - block) / 2;
    const QRect titleLtr(textLtr.left(), top, textLtr.width(), titleMetrics.height());
    painter.setFont(titleFont);
    painter.setPen(m_current ? AppColors::white : (isEnabled() ? AppColors::textSecondary : AppColors::textSubtle));
    const Qt::Alignment start = Qt::AlignVCenter | Qt::AlignLeading;
    painter.setLayoutDirection(layoutDirection());
    // The rectangle is mirrored by place(), and the leading alignment has to be resolved for the
    // same direction, or a right-to-left title would sit at the wrong edge of it. A title that is
    // too long ends in an ellipsis.
    painter.drawText(place(titleLtr), int(QStyle::visualAlignment(layoutDirection(), start)),
        titleMetrics.elidedText(shownTitle(), Qt::ElideRight, titleLtr.width()));

    // Made as wide as the text plus 2 spare pixels, not the whole column, because the offline
    // symbol is placed 6 pixels after its end.
    const QRect durationLtr(textLtr.left(), titleLtr.bottom() + 1 + 3,
        durationMetrics.horizontalAdvance(m_lesson.duration()) + 2, durationMetrics.height());
    painter.setFont(durationFont);
    painter.setPen(AppColors::textMuted);
    painter.drawText(place(durationLtr), Qt::AlignCenter, m_lesson.duration());
    if (m_lesson.isOfflineSaved()) {
        const QRect offlineLtr(durationLtr.right() + 1 + 6, durationLtr.top(), 14, durationLtr.height());
        painter.setFont(MaterialIcons::font(13));
        painter.setPen(AppColors::success);
        painter.drawText(place(offlineLtr), Qt::AlignCenter, MaterialIcons::glyph(u"download_done"));
    }

    if (m_locked) {
        // Fills the space held back by lockSpace: at width 320 it starts at 288, which is 12 after
        // the text's end at 276.
        const QRect lockLtr(width() - padding - sideGlyph, (height() - sideGlyph) / 2, sideGlyph, sideGlyph);
        painter.setFont(MaterialIcons::font(sideGlyph));
        painter.setPen(AppColors::textMuted);
        painter.drawText(place(lockLtr), Qt::AlignCenter, MaterialIcons::glyph(u"lock"));
    }
}
