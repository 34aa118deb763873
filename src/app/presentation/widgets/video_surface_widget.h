#pragma once
// Draws the pictures of a video component: the latest decoded frame, scaled to fit with its
// aspect ratio kept and centred, black bars around it, black while there is no picture. Controls
// and the watermark are ordinary widgets stacked over it. It never mirrors in right-to-left
// layouts.
//
// Painting: a frame is converted and scaled to the picture's place once, when it is first painted;
// every paint then copies only the region asked for. The layers over the video (the controls'
// clock and timeline, the moving watermark) repaint small parts of it many times a second, and
// none of those converts or scales the frame again.

#include "core/platform/video_frame.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class VideoComponent;

class VideoSurfaceWidget : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurfaceWidget(QWidget *parent = nullptr);

    // Shows the pictures of `component` (null: none). The widget does not own the component and
    // lets go of it when it is destroyed.
    void setComponent(VideoComponent *component);
    VideoComponent *component() const { return m_component; }

    // The width-to-height ratio the picture is laid out at; 0 (the default): the picture's own.
    void setAspectRatio(double ratio);
    double aspectRatio() const { return m_aspectRatio; }

    bool hasFrame() const { return m_frame.isValid(); }
    const VideoFrame &currentFrame() const { return m_frame; }
    // Frames received from the current component.
    int framesReceived() const { return m_framesReceived; }
    // Times a frame was converted and scaled for painting (once per frame and picture size).
    int picturesPrepared() const { return m_picturesPrepared; }
    // Where the current picture is drawn: its size fitted into `area`, centred (empty without a
    // picture). A ratio above 0 replaces the picture's own.
    static QRectF pictureRect(const QSizeF &pictureSize, const QRectF &area, double aspectRatio = 0.0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _onFrame(const VideoFrame &frame);
    void _dropPicture();
    // The current frame converted and scaled for `target` (device pixels), made once.
    const QImage &_picture(const QRect &target);

    QPointer<VideoComponent> m_component;
    QMetaObject::Connection m_frameConnection;
    VideoFrame m_frame;
    double m_aspectRatio = 0.0;
    int m_framesReceived = 0;
    int m_picturesPrepared = 0;
    QImage m_picture; // the frame as last painted, at m_pictureSize
    QSize m_pictureSize;
};
