#pragma once

#include "core/navigation/workspace_mode_rules.h"
#include "presentation/widgets/painted_button.h"

// One entry of a navigation list: a glyph and a one-line label (cut with an ellipsis) in a rounded
// row with a hover highlight. Screen readers get a button with the label and its selected state.
// Pressing it emits clicked(); it never changes its own selection.
//
// Sidebar look: at least 40 high; selected shows the selected glyph in the highlight colour
// (FF4D6D by default), a background of the highlight colour at 16 % and a border of it at 45 %
// (FF2A4B by default) and a semi-bold white label; idle shows the idle glyph in CBD5E1.
// Drawer look: a dense row; always the idle glyph; selected shows it in the highlight colour
// (FF2A4B by default), a bold white label and a background of the highlight colour at 15 %.
class NavItemButton : public PaintedButton {
    Q_OBJECT
public:
    enum class Look { Sidebar, Drawer };

    NavItemButton(Look look, const NavigationItem &item, QWidget *parent = nullptr);

    const NavigationItem &item() const { return m_item; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _labelFont() const;

    Look m_look;
    NavigationItem m_item;
};
