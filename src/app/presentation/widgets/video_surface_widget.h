#pragma once
// Draws the pictures of a video component: the latest decoded frame, scaled to fit with its
// aspect ratio kept and centred, black bars around it, black while there is no picture. Controls
// and the watermark are ordinary widgets stacked over it. It never mirrors in right-to-left
// layouts.

#include <QPointer>
#include <QVideoFrame>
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

    bool hasFrame() const { return m_frame.isValid(); }
    const QVideoFrame &currentFrame() const { return m_frame; }
    // Frames received from the current component.
    int framesReceived() const { return m_framesReceived; }
    // Where the current picture is drawn: its size fitted into `area`, centred (empty without a
    // picture).
    static QRectF pictureRect(const QSizeF &pictureSize, const QRectF &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _onFrame(const QVideoFrame &frame);

    QPointer<VideoComponent> m_component;
    QMetaObject::Connection m_frameConnection;
    QVideoFrame m_frame;
    int m_framesReceived = 0;
};
