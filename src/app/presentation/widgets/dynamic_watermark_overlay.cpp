/*
 * Draws a text badge at a place kept as fractions of the free room (m_shown) instead of pixels, so
 * a resize needs no new target. A controller change may start the glide. Each value of the glide
 * goes into m_shown, moves the keyed child box and asks for a repaint, and painting derives the
 * rectangles afresh from m_shown, the widget's size and the fonts. The controller is held by a
 * QPointer and may vanish first, so the methods that read it test it for null; without it the
 * texts and rectangles are empty and nothing is painted.
 */
#include "presentation/widgets/dynamic_watermark_overlay.h"

#include "core/security/watermark_controller.h"
#include "core/theme/app_fonts.h"
#include "presentation/widgets/accessibility.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace {

QFont watermarkFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(AppFonts::labelFamilies(false));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Measuring, eliding and painting all take the font from here, so the extra letter spacing is
// counted in the badge's width.
QFont badgeFont()
{
    QFont font = watermarkFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

QFont tagFont()
{
    return watermarkFont(9, QFont::Normal);
}

} // namespace

DynamicWatermarkOverlay::DynamicWatermarkOverlay(WatermarkController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_glide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("dynamic_watermark_overlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    accessibility::hideFromScreenReaders(this);
    // Keys for automation: the glide of the badge's alignment, and the badge's box (drawn by the
    // overlay; the keyed box is an empty child that follows it).
    m_glide->setObjectName(QStringLiteral("dynamic_watermark_align"));
    m_badge = new QWidget(this);
    m_badge->setObjectName(QStringLiteral("dynamic_watermark_badge"));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->setAttribute(Qt::WA_NoSystemBackground);
    m_badge->setFocusPolicy(Qt::NoFocus);
    m_glide->setDuration(moveDurationMs);
    m_glide->setEasingCurve(QEasingCurve::InOutCubic);
    // m_shown must be set before _placeBadge, which computes the box from it.
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toPointF();
        _placeBadge();
        update();
    });
    // The first place is taken directly, without a glide, and must be known before _placeBadge
    // runs below.
    m_shown = _targetFractions();
    if (controller)
        connect(controller, &WatermarkController::changed, this, &DynamicWatermarkOverlay::_onControllerChanged);
    _placeBadge();
}

void DynamicWatermarkOverlay::_placeBadge()
{
    // Rounds outwards to whole pixels, so the child covers the whole painted badge: a left edge of
    // 14.3 and a right edge of 114.8 become 14 and 115.
    const QRect box = badgeRect().toAlignedRect();
    m_badge->setGeometry(box);
    m_badge->setVisible(m_controller && !box.isEmpty());
}

void DynamicWatermarkOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _placeBadge();
}

void DynamicWatermarkOverlay::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The horizontal fraction counts from the start edge, so a flipped direction mirrors the badge
    // although m_shown stays the same.
    if (event->type() == QEvent::LayoutDirectionChange)
        _placeBadge();
}

QPointF DynamicWatermarkOverlay::_targetFractions() const
{
    if (!m_controller)
        return {WatermarkController::initialHorizontalFraction, WatermarkController::initialVerticalFraction};
    // Fractions outside 0 to 1 would push the badge past the insets.
    return {std::clamp(m_controller->horizontalFraction(), 0.0, 1.0),
        std::clamp(m_controller->verticalFraction(), 0.0, 1.0)};
}

void DynamicWatermarkOverlay::_onControllerChanged()
{
    const QPointF target = _targetFractions();
    // During a glide the goal is its end value, not the place drawn now. A change of text or
    // opacity alone then leaves the running glide undisturbed.
    const QPointF goal = m_glide->state() == QAbstractAnimation::Running ? m_glide->endValue().toPointF() : m_shown;
    if (target != goal) {
        // start() does nothing on a running animation, so the old glide is stopped first. The new
        // one sets out from the place drawn now, so a change of target midway causes no jump.
        m_glide->stop();
        m_glide->setStartValue(m_shown);
        m_glide->setEndValue(target);
        m_glide->start();
    }
    _placeBadge(); // the text's width may change
    update();      // texts and opacity change at once
}

bool DynamicWatermarkOverlay::isMoving() const
{
    return m_glide->state() == QAbstractAnimation::Running;
}

QString DynamicWatermarkOverlay::badgeText() const
{
    if (!m_controller)
        return {};
    const QRectF badge = _badgeRectAt(m_shown);
    const QFontMetricsF metrics(badgeFont());
    // The room is the badge less its padding on both sides: at the full 320 pixels, 300 remain for
    // the text.
    return metrics.elidedText(m_controller->data().formattedText(), Qt::ElideRight, badge.width() - 2 * badgePaddingX);
}

QRectF DynamicWatermarkOverlay::_badgeRectAt(QPointF fractions) const
{
    if (!m_controller)
        return {};
    // The fractions divide the room left over beside the badge, so 0 and 1 both keep it whole
    // within the insets. In a widget 828 wide the area is 800; a 320 wide badge leaves 480, and a
    // fraction of 0.25 gives x = 14 + 120 = 134, or 14 + 360 = 374 right to left.
    const QRectF area = QRectF(rect()).adjusted(insetX, insetY, -insetX, -insetY);
    const QFontMetricsF metrics(badgeFont());
    const qreal textWidth = metrics.horizontalAdvance(m_controller->data().formattedText());
    // The narrowest of the padded text, the maximum and the area wins. The inner zero covers a
    // widget narrower than its two insets, whose area has a negative width.
    const qreal width = std::max<qreal>(
        0.0, std::min({textWidth + 2 * badgePaddingX, qreal(maxBadgeWidth), std::max<qreal>(area.width(), 0.0)}));
    const qreal height = metrics.height() + 2 * badgePaddingY;
    // The horizontal fraction runs from the start edge, which is the right edge right to left.
    const qreal across = layoutDirection() == Qt::RightToLeft ? 1.0 - fractions.x() : fractions.x();
    const qreal x = area.left() + (area.width() - width) * across;
    const qreal y = area.top() + (area.height() - height) * fractions.y();
    return {x, y, width, height};
}

QRectF DynamicWatermarkOverlay::badgeRect() const
{
    return _badgeRectAt(m_shown);
}

QRectF DynamicWatermarkOverlay::restingBadgeRect() const
{
    // Skips the glide by using the target fractions, so it differs from badgeRect() only while
    // m_shown has not reached them.
    return _badgeRectAt(_targetFractions());
}

QString DynamicWatermarkOverlay::cornerTagText() const
{
    if (!m_controller)
        return {};
    const QFontMetricsF metrics(tagFont());
    return metrics.elidedText(m_controller->data().cornerTag(), Qt::ElideRight, std::max(0, width() - 2 * tagEndInset));
}

QRectF DynamicWatermarkOverlay::cornerTagRect() const
{
    if (!m_controller)
        return {};
    const QFontMetricsF metrics(tagFont());
    // Measures the text after it was cut, so the tag stays between its insets. With 60 pixels of
    // text in a widget 400 wide, x is 400 - 14 - 60 = 326, or 14 right to left.
    const qreal textWidth = metrics.horizontalAdvance(cornerTagText());
    const qreal height = metrics.height();
    const qreal y = height <= 0 ? 0 : this->height() - tagBottomInset - height;
    const qreal x = layoutDirection() == Qt::RightToLeft ? tagEndInset : width() - tagEndInset - textWidth;
    return {x, y, textWidth, height};
}

void DynamicWatermarkOverlay::paintEvent(QPaintEvent *)
{
    if (!m_controller)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The badge.
    const QRectF badge = badgeRect();
    if (badge.width() > 0) {
        painter.save();
        // This opacity multiplies the alpha of each colour below, fading box, border and text
        // together; save and restore confine it to the badge.
        painter.setOpacity(std::clamp(m_controller->opacity(), 0.0, 1.0));
        QPainterPath box;
        // The 0.5 wide pen is centred on the path, so an inset of half its width keeps the border
        // inside the badge.
        box.addRoundedRect(badge.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
        painter.fillPath(box, QColor(0, 0, 0, qRound(255 * 0.35)));
        painter.setPen(QPen(QColor(255, 255, 255, qRound(255 * 0.12)), 0.5));
        painter.drawPath(box);

        painter.setFont(badgeFont());
        const QRectF textRect = badge.adjusted(badgePaddingX, badgePaddingY, -badgePaddingX, -badgePaddingY);
        const QString text = badgeText();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        // A soft black halo (the text's shadow) keeps it readable on light pictures.
        painter.setPen(QColor(0, 0, 0, 90));
        for (const QPointF offset : {QPointF(-0.8, 0), QPointF(0.8, 0), QPointF(0, -0.8), QPointF(0, 0.8)})
            painter.drawText(textRect.translated(offset), flags, text);
        // The white text comes last, on top of its four shadow copies.
        painter.setPen(Qt::white);
        painter.drawText(textRect, flags, text);
        painter.restore();
    }

    // The corner tag.
    const QRectF tag = cornerTagRect();
    if (tag.width() > 0) {
        painter.setOpacity(tagOpacity);
        painter.setFont(tagFont());
        painter.setPen(Qt::white);
        painter.drawText(tag, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cornerTagText());
    }
}
