#pragma once

#include <QFont>
#include <QLineEdit>

// A line edit that draws its hint (placeholder text) in the theme's hint style (body 13,
// textMuted) while what is typed keeps the input style (body 14). The hint is still the line
// edit's placeholderText, so screen readers and automation read it as usual.
//
// setMonospace() gives what is typed a monospace face (optionally spaced out); the hint keeps the
// body face, since it is prose and may be Arabic.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    void setMonospace(bool monospace, qreal letterSpacing = 0.0);
    bool isMonospace() const { return m_monospace; }

    // The face the hint is drawn in.
    QFont hintFont() const;

    // Sets the text and drops the undo history (a cleared password leaves no trace).
    void wipe();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _applyFace();
    void _hideOwnHint();

    bool m_monospace = false;
    qreal m_letterSpacing = 0.0;
};
