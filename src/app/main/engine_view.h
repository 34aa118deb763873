#pragma once
// EngineView: the view the engine hands the host. It holds the app's root view once the entry
// point has handed it over, and paints frames: a frame is painted when the root arrives and
// whenever one is asked for; callbacks waiting for the next frame run right after it. While the
// host keeps its window hidden, a frame is made ready to paint (styled and laid out) and painted
// when the window is shown.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QWidget *parent = nullptr);

    // Takes the root view and paints the first frame.
    void setRoot(std::unique_ptr<QWidget> root);
    QWidget *root() const { return m_root; }

    void runAfterNextFrame(std::function<void()> callback);
    // Paints a frame from the event loop (several requests make one frame). Before the root has
    // arrived, the frame waits for it.
    void scheduleFrame();
    int framesPainted() const { return m_framesPainted; }

signals:
    void rootArrived(QWidget *root);
    // After a frame and the callbacks that waited for it.
    void frameFinished();
    // Once, after the view's first paint on screen has been flushed.
    void paintedOnScreen();

protected:
    bool event(QEvent *event) override;

private:
    void _paintFrame();

    QPointer<QWidget> m_root;
    std::vector<std::function<void()>> m_nextFrameCallbacks;
    bool m_frameScheduled = false;
    int m_framesPainted = 0;
    bool m_paintedOnScreen = false;
};
