/*
 * Switches a push button between its idle look and a spinning ring drawn as its icon. setBusy
 * starts and stops the timer whose ticks redraw the ring; the label and icon are stored in
 * members, from which _applyIdle restores them.
 */
#include "presentation/widgets/busy_button.h"

#include "presentation/widgets/button_text.h"

#include <QPainter>
#include <QTimer>

BusyButton::BusyButton(RingPlace place, const QColor &ringColor, QWidget *parent)
    : QPushButton(parent), m_place(place), m_ringColor(ringColor), m_spin(new QTimer(this))
{
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // 18 degrees every 40 ms makes a full turn in 20 ticks, about 800 ms.
        m_angle = (m_angle + 18) % 360;
        _showFrame();
    });
}

QPixmap BusyButton::ringPixmap(int size, const QColor &color, int angle, qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The pixmap is sized in device pixels but drawn in logical ones: size 16 at ratio 2 has 32
    // pixels a side, and the ring keeps its coordinates.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 2.0;
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box(stroke, stroke, size - 2 * stroke, size - 2 * stroke);
    // Qt angles run counter-clockwise in sixteenths of a degree; the ring turns clockwise.
    painter.drawArc(box, -angle * 16, 270 * 16);
    return pm;
}

void BusyButton::setLabel(const QString &label)
{
    m_label = label;
    // With RingPlace::Label the text would appear beside the ring, so it waits for _applyIdle.
    if (!m_busy || m_place == RingPlace::Icon)
        setText(buttonText(label));
}

void BusyButton::setIdleIcon(const QIcon &icon)
{
    m_idleIcon = icon;
    if (!m_busy)
        setIcon(icon);
}

void BusyButton::setBusy(bool busy)
{
    // Stands before the early return, so a repeated call still applies the enabled state.
    setEnabled(!busy);
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        // Keep the idle size so the button does not jump when its label goes.
        m_idleMinimum = minimumSize();
        // Must come before the text is cleared, because sizeHint would then measure the button
        // without its label.
        setMinimumSize(minimumSize().expandedTo(sizeHint()));
        if (m_place == RingPlace::Label)
            setText(QString());
        _showFrame();
        m_spin->start();
    } else {
        m_spin->stop();
        setMinimumSize(m_idleMinimum);
        _applyIdle();
    }
}

void BusyButton::_showFrame()
{
    const int size = m_place == RingPlace::Label ? 18 : 16;
    const QPixmap frame = ringPixmap(size, m_ringColor, m_angle, devicePixelRatioF());
    QIcon icon;
    icon.addPixmap(frame, QIcon::Normal);
    icon.addPixmap(frame, QIcon::Disabled); // a busy button is disabled: keep the ring's colour
    setIconSize(QSize(size, size));
    setIcon(icon);
}

void BusyButton::_applyIdle()
{
    setIcon(m_idleIcon);
    if (!m_idleIcon.isNull())
        setIconSize(QSize(18, 18));
    setText(buttonText(m_label));
}
