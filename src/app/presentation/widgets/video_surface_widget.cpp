#include "presentation/widgets/video_surface_widget.h"

#include "core/platform/video_component.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVideoSink>

VideoSurfaceWidget::VideoSurfaceWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(false);
}

void VideoSurfaceWidget::setComponent(VideoComponent *component)
{
    if (component == m_component)
        return;
    disconnect(m_frameConnection);
    m_component = component;
    m_frame = QVideoFrame();
    m_framesReceived = 0;
    if (component) {
        // Frames come from the sink on this thread; the widget is the context, so a frame is
        // never delivered to a destroyed widget.
        m_frameConnection =
            connect(component->videoSink(), &QVideoSink::videoFrameChanged, this, &VideoSurfaceWidget::_onFrame);
        const QVideoFrame current = component->videoSink()->videoFrame();
        if (current.isValid())
            m_frame = current;
    }
    update();
}

QRectF VideoSurfaceWidget::pictureRect(const QSizeF &pictureSize, const QRectF &area)
{
    if (pictureSize.isEmpty() || area.isEmpty())
        return {};
    const QSizeF fitted = pictureSize.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.x() + (area.width() - fitted.width()) / 2, area.y() + (area.height() - fitted.height()) / 2,
        fitted.width(), fitted.height()};
}

void VideoSurfaceWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (!m_frame.isValid())
        return;
    const QRectF target = pictureRect(m_frame.size(), rect());
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    m_frame.paint(&painter, target, options);
}

void VideoSurfaceWidget::_onFrame(const QVideoFrame &frame)
{
    m_frame = frame; // an invalid frame (the component stopped or was released) clears the picture
    if (frame.isValid())
        ++m_framesReceived;
    update();
}
