#pragma once

#include "core/navigation/workspace_mode_rules.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

// The base of the buttons that draw themselves (navigation items, menu rows, bar entries, chips):
// Tab focus, a pointing hand, a repaint when the pointer comes and goes, a label whose "&" stays a
// literal ampersand, and screen readers told the label. A selectable button carries a selected
// state (checked, read as such by screen readers) that only setSelected changes: pressing it
// reports clicked() and leaves the state alone.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PaintedButton(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    const QString &label() const { return m_label; }

    void setSelectable(bool selectable) { setCheckable(selectable); }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

protected:
    bool event(QEvent *event) override;
    void nextCheckState() override { }

    // Draws a row inside `area`: the glyph at the start edge (the right edge in right-to-left), a
    // gap, then the label in one line cut with an ellipsis.
    void paintGlyphRow(QPainter &painter, const QRect &area, const MaterialGlyph &glyph, int glyphSize,
        const QColor &glyphColor, int gap, const QFont &font, const QColor &labelColor) const;

private:
    QString m_label;
};
