/*
 * Paints a rounded box with a moving gradient driven by a looping animation. Each animation tick
 * stores its value in _progress and asks for a repaint; paintEvent() turns that value into a
 * gradient and fills the outline from Radii::path(). Showing the box starts or resumes the
 * animation and hiding it pauses it, so hidden boxes cause no ticks. The constructor fixes each
 * bounded dimension and leaves the others to the layout.
 */
#include "presentation/widgets/skeleton_box.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/accessibility.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

// Walks the outline clockwise from the end of the top left corner. Each line stops one radius
// short of its corner and a quarter arc completes it; with a radius of 0 the line reaches the
// corner itself and the arc is left out.
QPainterPath SkeletonBox::Radii::path(const QRectF &r) const
{
    const Radii &radii = *this;
    // Half the shorter side is the most two neighbouring corners can share: a 100 by 16 box asked
    // for radius 20 gets 8.
    const qreal limit = std::min(r.width(), r.height()) / 2;
    const qreal tl = std::clamp(radii.topLeft, 0.0, limit);
    const qreal tr = std::clamp(radii.topRight, 0.0, limit);
    const qreal br = std::clamp(radii.bottomRight, 0.0, limit);
    const qreal bl = std::clamp(radii.bottomLeft, 0.0, limit);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr, 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(r.left(), r.top(), 2 * tl, 2 * tl, 180, -90);
    path.closeSubpath();
    return path;
}

namespace {

// Whole pixels for a bounded size (12.5 gives 13), or -1 for an infinite, NaN or negative one,
// which callers read as "let the layout decide".
int extent(qreal v)
{
    return std::isfinite(v) && v >= 0 ? qRound(v) : -1;
}

} // namespace

SkeletonBox::SkeletonBox(qreal width, qreal height, qreal radius, QWidget *parent)
    : SkeletonBox(width, height, Radii::all(radius), parent)
{
}

SkeletonBox::SkeletonBox(qreal width, qreal height, Radii radii, QWidget *parent)
    : QWidget(parent), _width(width), _height(height), _radii(radii)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    accessibility::hideFromScreenReaders(this); // a placeholder has nothing to read
    const int w = extent(width);
    const int h = extent(height);
    QSizePolicy policy(
        w >= 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding, h >= 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    setSizePolicy(policy);
    if (w >= 0)
        setFixedWidth(w);
    if (h >= 0)
        setFixedHeight(h);

    _controller = new QVariantAnimation(this);
    _controller->setDuration(periodMs);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    // -1 repeats the sweep until it is stopped.
    _controller->setLoopCount(-1);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _progress = value.toReal();
        update();
    });
}

SkeletonBox::~SkeletonBox()
{
    // The animation is a child that the base class deletes later, so it is stopped while the box
    // is still whole.
    _controller->stop();
}

void SkeletonBox::setProgress(qreal t)
{
    _progress = std::clamp(t, 0.0, 1.0);
    // A paused animation is moved too, so a hidden box resumes from the new place; 0.5 becomes 700
    // ms.
    if (_controller->state() != QAbstractAnimation::Stopped)
        _controller->setCurrentTime(int(_progress * periodMs));
    update();
}

bool SkeletonBox::isAnimating() const
{
    return _controller->state() == QAbstractAnimation::Running;
}

QSize SkeletonBox::sizeHint() const
{
    const int w = extent(_width);
    const int h = extent(_height);
    // An unbounded side still needs a finite hint, here 40 wide or 16 high.
    return {w >= 0 ? w : 40, h >= 0 ? h : 16};
}

// The band's centre s runs from -1.2 to 1.2, just beyond both edges: in a box 100 wide it lies at
// x = -10 for t = 0, at 50 for t = 0.5 and at 110 for t = 1. The small difference in y between the
// two end points tilts the band, and pad spread continues the surface colour on both sides.
QLinearGradient SkeletonBox::gradientFor(const QRectF &rect, qreal t)
{
    // Box coordinates: -1 is the left or top edge, +1 the right or bottom edge.
    const qreal s = 2.4 * t - 1.2;
    const auto toPoint = [&rect](qreal x, qreal y) {
        return QPointF(rect.left() + (x + 1) / 2 * rect.width(), rect.top() + (y + 1) / 2 * rect.height());
    };
    QLinearGradient gradient(toPoint(s - 0.8, -0.2), toPoint(s + 0.8, 0.2));
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0.0, AppColors::surface);
    gradient.setColorAt(0.1, AppColors::surface);
    gradient.setColorAt(0.5, AppColors::shimmerHighlight);
    gradient.setColorAt(0.9, AppColors::surface);
    gradient.setColorAt(1.0, AppColors::surface);
    return gradient;
}

void SkeletonBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF r = rect();
    painter.setBrush(gradientFor(r, _progress));
    painter.drawPath(_radii.path(r));
}

void SkeletonBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_controller->state() == QAbstractAnimation::Paused)
        _controller->resume();
    else if (_controller->state() == QAbstractAnimation::Stopped) {
        _controller->start();
        _controller->setCurrentTime(int(_progress * periodMs));
    }
}

void SkeletonBox::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Pausing, unlike stopping, keeps the current time, so showEvent() can resume in mid-sweep.
    if (_controller->state() == QAbstractAnimation::Running)
        _controller->pause();
}
