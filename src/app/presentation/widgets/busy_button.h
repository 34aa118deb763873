#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>

class QTimer;

// A push button that shows a small spinning ring while busy, in place of its label
// (RingPlace::Label) or of its icon (RingPlace::Icon), and is disabled while busy. The label and
// icon set while busy come back when it is idle again.
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    enum class RingPlace { Label, Icon };

    BusyButton(RingPlace place, const QColor &ringColor, QWidget *parent = nullptr);

    // The label shown while idle (kept while busy and shown again afterwards).
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    // The icon shown while idle.
    void setIdleIcon(const QIcon &icon);

    // Busy: the ring turns and the button is disabled; idle: enabled again.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    // A rotating ring (three quarters of a circle) of `size` pixels at `angle` degrees.
    static QPixmap ringPixmap(int size, const QColor &color, int angle, qreal devicePixelRatio = 1.0);

private:
    void _showFrame();
    void _applyIdle();

    RingPlace m_place;
    QColor m_ringColor;
    QString m_label;
    QIcon m_idleIcon;
    bool m_busy = false;
    int m_angle = 0;
    QSize m_idleMinimum;
    QTimer *m_spin = nullptr;
};
