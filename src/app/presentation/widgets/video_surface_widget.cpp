/*
 * Keeps the newest frame together with a picture prepared from it, and paints from the prepared
 * one. A new frame comes in through _onFrame, which stores it, drops the prepared picture and asks
 * for a repaint. paintEvent then gets the picture from _picture, which prepares it again only when
 * it is missing or its size differs. Whatever makes the prepared picture stale must go through
 * _dropPicture, because _picture compares sizes and not contents.
 */
#include "presentation/widgets/video_surface_widget.h"

#include "core/platform/video_component.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

VideoSurfaceWidget::VideoSurfaceWidget(QWidget *parent) : QWidget(parent)
{
    // This promises Qt that paintEvent covers the whole region asked for, so every path there has
    // to fill black what the picture leaves open; otherwise old pixels would stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(false);
}

void VideoSurfaceWidget::setComponent(VideoComponent *component)
{
    if (component == m_component)
        return;
    // On the first call the connection is still default-constructed, and disconnecting it does
    // nothing.
    disconnect(m_frameConnection);
    m_component = component;
    m_frame = VideoFrame();
    _dropPicture();
    m_framesReceived = 0;
    if (component) {
        // Frames come from the component on this thread; the widget is the context, so a frame is
        // never delivered to a destroyed widget.
        m_frameConnection = connect(component, &VideoComponent::frameChanged, this, &VideoSurfaceWidget::_onFrame);
        // Shows what the component holds now without waiting for its next signal. This frame is
        // not counted in m_framesReceived.
        m_frame = component->frame();
    }
    update();
}

void VideoSurfaceWidget::setAspectRatio(double ratio)
{
    // NaN, infinity, zero and negative ratios all become 0. A stored NaN would never equal itself,
    // so every later call would drop the picture and repaint.
    const double valid = std::isfinite(ratio) && ratio > 0.0 ? ratio : 0.0;
    if (valid == m_aspectRatio)
        return;
    m_aspectRatio = valid;
    _dropPicture();
    update();
}

QRectF VideoSurfaceWidget::pictureRect(const QSizeF &pictureSize, const QRectF &area, double aspectRatio)
{
    if (pictureSize.isEmpty() || area.isEmpty())
        return {};
    // Only the proportion of this shape matters. A ratio of 2.0 gives 2000 x 1000, which fits an
    // 800 x 600 area as 800 x 400, placed 100 below its top.
    const QSizeF shape =
        std::isfinite(aspectRatio) && aspectRatio > 0.0 ? QSizeF(aspectRatio * 1000.0, 1000.0) : pictureSize;
    const QSizeF fitted = shape.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.x() + (area.width() - fitted.width()) / 2, area.y() + (area.height() - fitted.height()) / 2,
        fitted.width(), fitted.height()};
}

const QImage &VideoSurfaceWidget::_picture(const QRect &target)
{
    if (m_picture.isNull() || m_pictureSize != target.size()) {
        m_pictureSize = target.size();
        const QImage converted = m_frame.toImage();
        m_picture = converted.isNull()
            ? QImage()
            : converted.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
        ++m_picturesPrepared;
    }
    return m_picture;
}

void VideoSurfaceWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF target = m_frame.isValid() ? pictureRect(m_frame.size(), rect(), m_aspectRatio) : QRectF();
    if (target.isEmpty()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // The picture in device pixels; a paint copies only the part it was asked for.
    const qreal ratio = devicePixelRatioF();
    // toAlignedRect rounds outwards, so the result is cut back to the widget.
    const QRect place = target.toAlignedRect().intersected(rect());
    const QRect devicePlace(QPoint(0, 0), (QSizeF(place.size()) * ratio).toSize());
    const QImage &picture = _picture(devicePlace);
    const QRegion bars = event->region().subtracted(QRegion(place));
    for (const QRect &bar : bars)
        painter.fillRect(bar, Qt::black);
    if (picture.isNull()) {
        painter.fillRect(place, Qt::black);
        return;
    }
    for (const QRect &part : event->region().intersected(QRegion(place))) {
        // Maps the part to the prepared picture, whose origin is the corner of the place. At a
        // ratio of 1.5, a part starting 100 to the right of that corner is read from 150.
        const QRect source(
            (QPointF(part.topLeft() - place.topLeft()) * ratio).toPoint(), (QSizeF(part.size()) * ratio).toSize());
        painter.drawImage(part, picture, source);
    }
}

void VideoSurfaceWidget::_dropPicture()
{
    m_picture = QImage();
    m_pictureSize = QSize();
}

void VideoSurfaceWidget::_onFrame(const VideoFrame &frame)
{
    m_frame = frame; // an invalid frame (the component stopped or was released) clears the picture
    _dropPicture();
    if (frame.isValid())
        ++m_framesReceived;
    update();
}
