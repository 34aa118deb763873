#pragma once
// An on/off switch: a rounded track (the on colour when on, grey when off) with a round knob at
// its end (the reading end when on: right in English, left in Arabic). It shows the state it is
// given and never turns by itself: a click or Space reports clicked(), and its owner decides
// (setOn) — at once for a local choice, or when the server's answer brings the new value.
//
//   auto *active = new ToggleSwitch(AppColors::success, this);
//   connect(active, &QAbstractButton::clicked, this, [this, active] { _save(!active->isOn()); });

#include "presentation/widgets/painted_button.h"

#include <QColor>

class ToggleSwitch : public PaintedButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QColor &onColor, QWidget *parent = nullptr);

    void setOn(bool on) { setSelected(on); }
    bool isOn() const { return isSelected(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_onColor;
};
