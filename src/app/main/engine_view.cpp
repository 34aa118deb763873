#include "main/engine_view.h"

#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EngineView::EngineView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"engine_view"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EngineView::setRoot(std::unique_ptr<QWidget> root)
{
    if (!root)
        return;
    delete m_root;
    m_root = root.release();
    if (m_root->parentWidget() != this)
        m_root->setParent(this);
    layout()->addWidget(m_root);
    m_root->show();
    emit rootArrived(m_root);
    scheduleFrame();
}

void EngineView::runAfterNextFrame(std::function<void()> callback)
{
    if (callback)
        m_nextFrameCallbacks.push_back(std::move(callback));
}

void EngineView::scheduleFrame()
{
    if (m_frameScheduled)
        return;
    m_frameScheduled = true;
    QTimer::singleShot(0, this, [this] { _paintFrame(); });
}

void EngineView::_paintFrame()
{
    m_frameScheduled = false;
    if (!m_root)
        return; // painted when the root arrives
    if (isVisible()) {
        repaint();
    } else {
        // Hidden, the frame is made ready to paint: every widget styled and laid out, so that the
        // window paints it at once when it is shown. Painting it into an image no one sees would
        // only double the first paint.
        ensurePolished();
        if (QLayout *rootLayout = layout())
            rootLayout->activate();
    }
    ++m_framesPainted;
    // Callbacks added by a callback wait for the frame after this one.
    const std::vector<std::function<void()>> callbacks = std::exchange(m_nextFrameCallbacks, {});
    for (const auto &callback : callbacks)
        callback();
    emit frameFinished();
}

bool EngineView::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_paintedOnScreen && isVisible()) {
        m_paintedOnScreen = true;
        QTimer::singleShot(0, this, [this] { emit paintedOnScreen(); });
    }
    return QWidget::event(event);
}
