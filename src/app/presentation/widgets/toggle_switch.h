#pragma once
// An on/off switch that shows what its owner says (setOn) and reports a press as the wanted value
// (flipRequested), without moving by itself: a switch that mirrors server data moves only when the
// data changes. Space and a click press it; the knob sits at the end side when on (mirrored right
// to left). On, the track takes the active colour.
//
//   auto *trending = new ToggleSwitch(u"admin_trending_switch"_s, row);
//   trending->setActiveColor(AppColors::argb(0xFFFF2A4B));
//   connect(trending, &ToggleSwitch::flipRequested, this, [this](bool on) { ... });
//   trending->setOn(course.isTrending());                     // from the state

#include <QAbstractButton>
#include <QColor>

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString &key, QWidget *parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setActiveColor(const QColor &color);

    QSize sizeHint() const override;

signals:
    void flipRequested(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = false;
    QColor m_active;
};
