/*
 * Paints a seek bar as a track drawn by the widget itself under four child parts, and turns
 * pointer gestures into seek callbacks. Setters, hover and drag handlers change the state and then
 * call _layoutParts, which places the children using the same rect methods that _paintPart draws
 * from. The children are plain widgets whose paint events are taken over by an event filter.
 * m_pressed opens a gesture, the first horizontal move makes it a drag, and the release ends both.
 * m_activation, animated between 0 and 1, scales the track, thumb and glow together.
 */
#include "presentation/widgets/timeline_seek_bar.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Keeps each part's unrounded rectangle on the part, so _layoutParts can notice moves that
// whole-pixel geometry hides.
const char *const exactRectProperty = "timelineExactRect";

QColor trackColor()
{
    return AppColors::withOpacity(AppColors::white, 0.22);
}

QColor bufferedColor()
{
    return AppColors::withOpacity(AppColors::white, 0.45);
}

// The radius is half the shorter side, so a narrow part stays rounded: 2 wide by 3.5 high gives
// radius 1. An empty rectangle draws nothing, which leaves no dot at fraction 0.
void fillRounded(QPainter &painter, const QRectF &rect, const QColor &color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const qreal radius = std::min(rect.height(), rect.width()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

} // namespace

TimelineSeekBar::TimelineSeekBar(QWidget *parent) : QWidget(parent), m_activationAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("timeline_video_progress_bar"));
    // The timeline runs left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus comes by Tab alone; a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves would arrive only with a button held and hovering would not follow
    // the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);

    // Creation order is stacking order: later siblings lie on top, so the thumb covers both bars
    // and the time label covers the thumb.
    m_buffered = _makePart("timeline_buffered_bar");
    m_played = _makePart("timeline_played_bar");
    m_thumb = _makePart("timeline_thumb");
    m_preview = _makePart("timeline_time_preview");
    m_preview->hide();

    m_activationAnimation->setDuration(resizeAnimationMs);
    connect(m_activationAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_activation = value.toReal();
        _layoutParts();
        // The track belongs to this widget's own paint, so resizing the parts alone would leave
        // its old thickness on screen.
        update(boxRect().toAlignedRect());
    });
    _layoutParts();
}

QWidget *TimelineSeekBar::_makePart(const char *name)
{
    auto *part = new QWidget(this);
    part->setObjectName(QString::fromLatin1(name));
    // Pointer events fall through to the bar, which keeps all hit testing in one widget and one
    // coordinate system.
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
    part->setAttribute(Qt::WA_NoSystemBackground);
    part->setFocusPolicy(Qt::NoFocus);
    part->installEventFilter(this);
    return part;
}

void TimelineSeekBar::setPlayedFraction(double fraction)
{
    // NaN needs its own test: std::clamp would let it through, and it never equals the stored
    // value, so the early return would not work either.
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    if (fraction == m_playedFraction)
        return;
    m_playedFraction = fraction;
    _layoutParts();
}

void TimelineSeekBar::setBufferedFraction(double fraction)
{
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    if (fraction == m_bufferedFraction)
        return;
    m_bufferedFraction = fraction;
    _layoutParts();
}

void TimelineSeekBar::setDuration(std::chrono::milliseconds duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    _layoutParts();
}

void TimelineSeekBar::setFormatDuration(DurationFormatter format)
{
    m_format = std::move(format);
    // Forgetting the old text makes _layoutParts repaint the label if the new formatter gives any
    // text.
    m_previewText.clear();
    _layoutParts();
}

void TimelineSeekBar::setOnSeek(std::function<void(double)> onSeek)
{
    m_onSeek = std::move(onSeek);
}

double TimelineSeekBar::shownPlayedFraction() const
{
    // The drag position wins, so calls to setPlayedFraction during a drag are stored but do not
    // pull the thumb away from the pointer.
    const double shown = m_isDragging && m_dragFraction ? *m_dragFraction : m_playedFraction;
    return std::clamp(shown, 0.0, 1.0);
}

double TimelineSeekBar::shownBufferedFraction() const
{
    // The lower bound is the shown played part, not the stored one: with 0.4 buffered, a drag to
    // 0.7 draws the buffered part to 0.7.
    return std::clamp(m_bufferedFraction, shownPlayedFraction(), 1.0);
}

std::optional<double> TimelineSeekBar::previewFraction() const
{
    if (m_duration < 1ms)
        return std::nullopt;
    if (m_isDragging && m_dragFraction)
        return m_dragFraction;
    if (m_isHovering && m_hoverFraction)
        return m_hoverFraction;
    return std::nullopt;
}

QString TimelineSeekBar::previewText() const
{
    const std::optional<double> fraction = previewFraction();
    if (!fraction || !m_format)
        return {};
    // Rounds to the nearest millisecond: a quarter of 90000 ms is handed to the formatter as 22500
    // ms.
    const auto at = std::chrono::milliseconds(std::llround(double(m_duration.count()) * *fraction));
    return m_format(at);
}

double TimelineSeekBar::calcFraction(qreal x, qreal width)
{
    // Written as a negation so that a NaN width also gives 0.
    if (!(width > 0))
        return 0.0;
    // A drag can run past either end: on a 300 wide bar, x = -10 gives 0 and x = 310 gives 1.
    return std::clamp(double(x / width), 0.0, 1.0);
}

qreal TimelineSeekBar::currentTrackThickness() const
{
    // Halfway through the animation, at 0.5, this gives 3.5 + 2 × 0.5 = 4.5.
    return trackThickness + (activeTrackThickness - trackThickness) * m_activation;
}

qreal TimelineSeekBar::currentThumbRadius() const
{
    return thumbRadius + (activeThumbRadius - thumbRadius) * m_activation;
}

QRectF TimelineSeekBar::boxRect() const
{
    // The box covers y 22 to 50, so the parts centre on y 36 and the strip above is left to the
    // time label.
    return {0, qreal(previewRise), barWidth(), boxHeight};
}

QRectF TimelineSeekBar::trackRect() const
{
    const qreal thickness = currentTrackThickness();
    return {0, boxRect().center().y() - thickness / 2, barWidth(), thickness};
}

QRectF TimelineSeekBar::bufferedRect() const
{
    QRectF rect = trackRect();
    rect.setWidth(barWidth() * shownBufferedFraction());
    return rect;
}

QRectF TimelineSeekBar::playedRect() const
{
    QRectF rect = trackRect();
    rect.setWidth(barWidth() * shownPlayedFraction());
    return rect;
}

QRectF TimelineSeekBar::thumbRect() const
{
    const qreal radius = currentThumbRadius();
    const qreal diameter = radius * 2;
    const qreal width = barWidth();
    // Keeps the whole thumb inside the bar. With width 300 and radius 5, fraction 0 gives -5,
    // raised to 0, and fraction 1 gives 295, lowered to 290. The inner max stops the upper bound
    // from going below 0 on a bar narrower than the thumb, which std::clamp does not allow.
    const qreal left = std::clamp(width * shownPlayedFraction() - radius, 0.0, std::max(0.0, width - diameter));
    return {left, boxRect().center().y() - radius, diameter, diameter};
}

QRectF TimelineSeekBar::previewRect() const
{
    const std::optional<double> fraction = previewFraction();
    if (!fraction)
        return {};
    const qreal width = barWidth();
    // Centred on the fraction but held inside the bar: at width 300, fraction 0.5 gives 124, while
    // 0.05 gives -11, raised to 0.
    const qreal left = std::clamp(*fraction * width - previewWidth / 2, 0.0, std::max(0.0, width - previewWidth));
    return {left, boxRect().top() - previewRise, previewWidth, previewHeight};
}

QSize TimelineSeekBar::sizeHint() const
{
    return {unboundedWidth, previewRise + int(boxHeight)};
}

QSize TimelineSeekBar::minimumSizeHint() const
{
    return {0, previewRise + int(boxHeight)};
}

// Must run after any change to fractions, duration, hover, drag, activation or size, because the
// parts keep no state that would refresh them by itself.
void TimelineSeekBar::_layoutParts()
{
    const qreal glow = glowBlur + (activeGlowBlur - glowBlur) * m_activation;
    const QRectF thumb = thumbRect();
    const QRectF preview = previewRect();
    const std::pair<QWidget *, QRectF> parts[] = {
        {m_buffered, bufferedRect()},
        {m_played, playedRect()},
        {m_thumb, thumb.adjusted(-glow, -glow, glow, glow)},
        {m_preview, preview},
    };
    for (const auto &[part, exact] : parts) {
        const QRect aligned = exact.isEmpty() ? QRect() : exact.toAlignedRect();
        const QVariant known = part->property(exactRectProperty);
        part->setProperty(exactRectProperty, exact);
        if (part->geometry() != aligned)
            part->setGeometry(aligned);
        else if (known.toRectF() != exact)
            part->update(); // moved within its pixels
    }
    m_preview->setVisible(!preview.isEmpty());
    const QString text = previewText();
    // The text can change while the label stays put, for example when the duration changes under a
    // resting pointer.
    if (text != m_previewText) {
        m_previewText = text;
        m_preview->update();
    }
}

bool TimelineSeekBar::eventFilter(QObject *watched, QEvent *event)
{
    // Painting here is valid because the filter runs during the part's own paint event. Returning
    // true ends the event, so the part's default painting does not follow.
    if (event->type() == QEvent::Paint && watched->parent() == this) {
        _paintPart(static_cast<QWidget *>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TimelineSeekBar::_paintPart(QWidget *part)
{
    QPainter painter(part);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rect methods use the bar's coordinates and the painter the part's. A thumb at 145 with a
    // glow of 3 sits in a child at 142, so its disc starts at 3 locally.
    const QPointF origin = -QPointF(part->pos());
    if (part == m_buffered) {
        fillRounded(painter, bufferedRect().translated(origin), bufferedColor());
    } else if (part == m_played) {
        fillRounded(painter, playedRect().translated(origin), AppColors::accent);
    } else if (part == m_thumb) {
        const QRectF disc = thumbRect().translated(origin);
        const qreal glow = glowBlur + (activeGlowBlur - glowBlur) * m_activation;
        QRadialGradient halo(disc.center(), disc.width() / 2 + glow);
        halo.setColorAt(0.0, AppColors::withOpacity(AppColors::accent, 0.55));
        // This stop falls on the disc's edge: 5 / (5 + 3) = 0.625 when idle, 7 / (7 + 8) ≈ 0.47
        // when active. From there the halo fades to nothing.
        halo.setColorAt(disc.width() / 2 / (disc.width() / 2 + glow), AppColors::withOpacity(AppColors::accent, 0.35));
        halo.setColorAt(1.0, AppColors::withOpacity(AppColors::accent, 0.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(disc.center(), disc.width() / 2 + glow, disc.height() / 2 + glow);
        painter.setBrush(AppColors::accent);
        painter.drawEllipse(disc);
    } else if (part == m_preview) {
        const QRectF label = previewRect().translated(origin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::withOpacity(AppColors::background, 0.88));
        painter.drawRoundedRect(label, 4, 4);
        QFont font = AppTheme::current().labelFont(10.5, 600);
        painter.setFont(font);
        painter.setPen(AppColors::textPrimary);
        painter.drawText(label, Qt::AlignCenter, m_previewText);
    }
}

void TimelineSeekBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A parent paints before its children, so the track and the focus ring lie beneath the parts.
    fillRounded(painter, trackRect(), trackColor());
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::highlight, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(boxRect().adjusted(1, 3, -1, -3), 6, 6);
    }
}

void TimelineSeekBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutParts();
}

void TimelineSeekBar::_activeChanged()
{
    const qreal target = isActive() ? 1.0 : 0.0;
    const bool running = m_activationAnimation->state() == QAbstractAnimation::Running;
    // A running animation is judged by where it is heading, an idle one by where it stands; a
    // change that asks for the same target does not restart it.
    if ((running && m_activationAnimation->endValue().toReal() == target) || (!running && m_activation == target))
        return;
    m_activationAnimation->stop();
    // Starting from the size reached so far avoids a jump: leaving at 0.4 shrinks from 0.4, not
    // from 1.
    m_activationAnimation->setStartValue(m_activation);
    m_activationAnimation->setEndValue(target);
    m_activationAnimation->start();
}

void TimelineSeekBar::_hoverAt(std::optional<QPointF> position)
{
    const bool inside = position && boxRect().contains(*position);
    const std::optional<double> fraction =
        inside ? std::optional<double>(calcFraction(position->x(), barWidth())) : std::nullopt;
    if (inside)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (inside == m_isHovering && fraction == m_hoverFraction)
        return;
    // Read before the flags change, since isActive is computed from them.
    const bool wasActive = isActive();
    m_isHovering = inside;
    m_hoverFraction = fraction;
    if (wasActive != isActive())
        _activeChanged();
    _layoutParts();
}

void TimelineSeekBar::_seek(double fraction)
{
    if (m_onSeek)
        m_onSeek(fraction);
}

// A press seeks at once but is not yet a drag, so the played part waits for setPlayedFraction.
// m_pressX lets mouseMoveEvent tell a real move from a still pointer.
void TimelineSeekBar::_press(QPointF position)
{
    m_pressed = true;
    m_pressX = position.x();
    _seek(calcFraction(position.x(), barWidth()));
}

void TimelineSeekBar::enterEvent(QEnterEvent *event)
{
    _hoverAt(event->position());
    QWidget::enterEvent(event);
}

void TimelineSeekBar::leaveEvent(QEvent *event)
{
    _hoverAt(std::nullopt);
    QWidget::leaveEvent(event);
}

void TimelineSeekBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !boxRect().contains(event->position())) {
        event->ignore(); // above the box: for the widgets beneath
        return;
    }
    event->accept();
    _press(event->position());
}

// Qt delivers this in place of the second press, so forwarding it also sets m_pressed and lets a
// drag follow.
void TimelineSeekBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second press in quick succession seeks again.
    mousePressEvent(event);
}

void TimelineSeekBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        _hoverAt(event->position());
        event->ignore(); // pointer movement also counts for the widgets around the bar
        return;
    }
    const qreal x = event->position().x();
    // Vertical movement alone does not start a drag; once one has started, returning to the
    // pressed x still counts.
    if (!m_isDragging && x == m_pressX)
        return;
    const double fraction = calcFraction(x, barWidth());
    const bool starts = !m_isDragging;
    m_isDragging = true;
    m_dragFraction = fraction;
    if (starts)
        _activeChanged();
    // The parts move before the callback runs, so they already stand at the new position whatever
    // the callback does.
    _layoutParts();
    _seek(fraction);
}

void TimelineSeekBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const bool wasDragging = m_isDragging;
    m_isDragging = false;
    // From here the shown position is the stored played fraction again; the release itself sends
    // no seek, as the last move already did.
    m_dragFraction.reset();
    if (wasDragging)
        _activeChanged();
    // Moves during the press skipped _hoverAt, so the hover state is brought up to date from the
    // release point.
    _hoverAt(rect().contains(event->position().toPoint()) ? std::optional<QPointF>(event->position()) : std::nullopt);
    // _hoverAt returns early when the hover is unchanged, and the parts would then keep their drag
    // positions.
    _layoutParts();
}

void TimelineSeekBar::focusInEvent(QFocusEvent *event)
{
    // The focus ring is drawn in paintEvent around the box, so gaining or losing focus has to
    // repaint that area.
    update(boxRect().toAlignedRect());
    QWidget::focusInEvent(event);
}

void TimelineSeekBar::focusOutEvent(QFocusEvent *event)
{
    update(boxRect().toAlignedRect());
    QWidget::focusOutEvent(event);
}
