#include "core/theme/elevation_underlay.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <qdrawutil.h>

#include <cmath>

using namespace Qt::StringLiterals;

QT_BEGIN_NAMESPACE
// Qt's own blur, the one its drop-shadow filter uses (exported by Qt Widgets for Qt's modules).
Q_WIDGETS_EXPORT void qt_blurImage(
    QPainter *p, QImage &blurImage, qreal radius, bool quality, bool alphaOnly, int transposed = 0);
QT_END_NAMESPACE

namespace {

const char *const underlayProperty = "orvana_elevation_underlay";

} // namespace

ElevationUnderlay::ElevationUnderlay(
    QWidget *target, qreal blurRadius, QPointF offset, const QColor &color, qreal cornerRadius)
    : QWidget(target->parentWidget()), m_target(target), m_blurRadius(blurRadius), m_offset(offset), m_color(color),
      m_cornerRadius(cornerRadius)
{
    setObjectName(u"elevation_underlay"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->setProperty(underlayProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    target->installEventFilter(this);
    // Gone with the widget; the widget's parent takes both when it goes.
    connect(target, &QObject::destroyed, this, [this] { delete this; });
    _follow();
}

ElevationUnderlay::~ElevationUnderlay()
{
    if (m_target && m_target->property(underlayProperty).value<QObject *>() == this) {
        m_target->removeEventFilter(this);
        m_target->setProperty(underlayProperty, QVariant());
    }
}

ElevationUnderlay *ElevationUnderlay::of(const QWidget *target)
{
    return target ? qobject_cast<ElevationUnderlay *>(target->property(underlayProperty).value<QObject *>()) : nullptr;
}

bool ElevationUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
        case QEvent::EnabledChange:
            _follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ElevationUnderlay::_follow()
{
    if (!m_target)
        return;
    QWidget *parent = m_target->parentWidget();
    if (parentWidget() != parent) {
        setParent(parent); // hides it
        if (!parent)
            return; // a widget of its own window casts no shadow outside it
    }
    if (!parent)
        return;
    const int pad = int(std::ceil(m_blurRadius));
    setGeometry(m_target->geometry().translated(m_offset.toPoint()).adjusted(-pad, -pad, pad, pad));
    stackUnder(m_target);
    setVisible(!m_target->isHidden() && m_target->isEnabled());
}

void ElevationUnderlay::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    const int pad = int(std::ceil(m_blurRadius));
    // A corner piece: the rounded corner and the blur's reach on both sides of the edge.
    const int corner = int(std::ceil(m_cornerRadius)) + 2 * pad;
    const QSize shape = m_target->size();
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    if (shape.width() < 2 * corner + 1 || shape.height() < 2 * corner + 1) {
        // Too small to stretch: the whole shape blurred.
        painter.drawPixmap(0, 0, _shadowOf(shape, ratio));
        return;
    }
    const int edge = corner + pad;
    qDrawBorderPixmap(
        &painter, rect(), QMargins(edge, edge, edge, edge), _shadowOf(QSize(2 * corner + 1, 2 * corner + 1), ratio));
}

// The blurred shadow of a rounded rectangle of size `core`, with the blur's margin on every side:
// what Qt's drop-shadow filter makes of an opaque rounded rectangle (its blur, in device pixels,
// on the alpha channel; then the colour), without drawing the shape through a graphics scene.
QPixmap ElevationUnderlay::_shadowOf(QSize core, qreal ratio) const
{
    const QString key = u"orvana-elevation-%1-%2-%3-%4-%5x%6"_s.arg(m_cornerRadius)
                            .arg(m_blurRadius)
                            .arg(m_color.rgba(), 0, 16)
                            .arg(ratio)
                            .arg(core.width())
                            .arg(core.height());
    QPixmap piece;
    if (QPixmapCache::find(key, &piece))
        return piece;
    const int pad = int(std::ceil(m_blurRadius));
    const QSize side = core + QSize(2 * pad, 2 * pad);
    QImage shape(side * ratio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(pad, pad), QSizeF(core)), m_cornerRadius, m_cornerRadius);
    }
    QImage shadow(shape.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(ratio);
    shadow.fill(0);
    {
        QPainter painter(&shadow);
        qt_blurImage(&painter, shape, m_blurRadius, false, true);
    }
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), m_color);
    }
    piece = QPixmap::fromImage(std::move(shadow));
    QPixmapCache::insert(key, piece);
    return piece;
}
