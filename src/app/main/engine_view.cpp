#include "main/engine_view.h"

#include <QImage>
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
        QImage frame(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        render(&frame);
    }
    ++m_framesPainted;
    // Callbacks added by a callback wait for the frame after this one.
    const std::vector<std::function<void()>> callbacks = std::exchange(m_nextFrameCallbacks, {});
    for (const auto &callback : callbacks)
        callback();
}
