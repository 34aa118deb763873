#include "presentation/widgets/modal_dialog.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

ModalDialog::ModalDialog(QWidget *content, Options options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_content(content), m_options(options)
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_TranslucentBackground);
    if (content) {
        content->setParent(this);
        content->show();
    }
    if (parent) {
        m_window = parent->window();
        m_window->installEventFilter(this);
    }
    _coverWindow();
}

QRect ModalDialog::contentGeometry() const
{
    return m_content ? m_content->geometry() : QRect();
}

void ModalDialog::reject()
{
    if (m_options.dismissible)
        QDialog::reject();
}

void ModalDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrier);
}

void ModalDialog::mousePressEvent(QMouseEvent *event)
{
    if (m_options.dismissible && !contentGeometry().contains(event->position().toPoint())) {
        event->accept();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void ModalDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    _placeContent();
}

void ModalDialog::showEvent(QShowEvent *event)
{
    _coverWindow();
    QDialog::showEvent(event);
    _placeContent();
}

void ModalDialog::closeEvent(QCloseEvent *event)
{
    // A close from outside (the window system, close()) is a dismissal; accept() and done() do
    // not come here.
    if (!m_options.dismissible) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool ModalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        _coverWindow();
    return QDialog::eventFilter(watched, event);
}

void ModalDialog::_coverWindow()
{
    if (m_window)
        setGeometry(m_window->geometry());
    else
        resize(m_options.maximumWidth + 2 * m_options.margin, 480);
}

void ModalDialog::_placeContent()
{
    if (!m_content)
        return;
    const int available = std::max(0, width() - 2 * m_options.margin);
    const int w = std::min(m_options.maximumWidth, available);
    const int room = std::max(0, height() - 2 * m_options.margin);
    int h = room;
    if (!m_options.fillHeight) {
        const int hint = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : m_content->sizeHint().height();
        h = std::clamp(std::max(hint, m_content->minimumSizeHint().height()), 0, room);
    }
    m_content->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    if (m_options.cornerRadius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(0, 0, w, h), m_options.cornerRadius, m_options.cornerRadius);
        m_content->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }
}
