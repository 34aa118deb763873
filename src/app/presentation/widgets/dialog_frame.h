#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>

class QFrame;
class QVBoxLayout;
class TextLabel;

// A modal dialog drawn as a dark rounded panel (dialogSurface) with a hairline light border.
// Escape closes it (reject). Subclasses add a title row, their content and an action row to
// column().
//
// A dialog opened above a window with setDismissOnClickOutside(true) covers that window with a
// dimming barrier and centres its panel on it; a click on the barrier closes it (reject), as a
// click outside the dialog would. setCoversWindow(true) puts up the barrier without that click (a
// dialog the user must answer, a progress the user must wait for).
class DialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit DialogFrame(QWidget *parent = nullptr);

    void setDismissOnClickOutside(bool dismiss);
    bool dismissesOnClickOutside() const { return m_barrier && m_clickDismisses; }
    void setCoversWindow(bool covers);
    // The panel's width: `width`, or less when the barrier's window is narrower (0: the content's).
    void setPanelWidth(int width);
    // The panel's border: `color`, `width` wide (the hairline until set).
    void setPanelBorder(const QColor &color, qreal width);
    // A panel that fills the barrier's window less `margin` on each side, at most `maximum` (for a
    // dialog whose content scrolls); an empty size: the content's size (the default).
    void setPanelFill(QSize maximum, int margin);
    // The panel's background, border and corner radius at once.
    void setPanelLook(const QColor &background, const QColor &border, qreal borderWidth, int radius);
    // The panel's height: at most `height`, and no more than the barrier's window leaves (0: no limit).
    void setPanelMaximumHeight(int height);
    // Fits the dialog to its content after the content changed (a barrier keeps covering its window).
    void refit();

protected:
    QVBoxLayout *column() const { return m_column; }
    QFrame *panel() const { return m_panel; }
    // A title row: the `iconName` glyph (in cyan unless a colour is given) and the title label
    // (returned; a heading).
    TextLabel *addTitleRow(const QString &iconName, const QColor &iconColor = QColor());

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window the barrier covers, or null when the dialog has none.
    QWidget *_barrierWindow() const;
    void _placeOverWindow();
    void _applyPanelWidth();

    QFrame *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
    bool m_barrier = false;        // covers the window it opens above
    bool m_clickDismisses = false; // a click on the barrier closes it
    int m_panelWidth = 0;
    QSize m_fillMaximum;
    int m_fillMargin = 0;
    int m_panelMaximumHeight = 0;
};
