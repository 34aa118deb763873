#pragma once

#include <QScrollArea>

class QHBoxLayout;
class QToolButton;

// A row of chips that scrolls sideways when it is wider than the page. Where more chips lie beyond
// an edge, a round arrow button at that edge (keys: the strip's key + "_scroll_back" / "_forward")
// scrolls by most of the strip's width; the mouse wheel over the strip scrolls it sideways, and a
// chip that takes the keyboard focus is scrolled into view. A thin scroll bar sits under the chips.
//
//   auto *strip = new ChipStrip(u"catalog_category_chips"_s, 38, parent);
//   strip->row()->insertWidget(strip->row()->count() - 1, chip);   // before the closing stretch
class ChipStrip : public QScrollArea {
    Q_OBJECT
public:
    ChipStrip(const QString &key, int chipHeight, QWidget *parent = nullptr);

    // The chips' row; it ends with a stretch.
    QHBoxLayout *row() const { return m_row; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *forwardButton() const { return m_forward; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void _placeArrows();
    void _scrollBy(int direction);
    bool _moveForward(int pixels); // negative: back; true when the row moved
    bool _moveRow(int dx);         // moves the row dx pixels to the right (negative: left)
    void _bringIntoView(QWidget *chip);

    QHBoxLayout *m_row = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    int m_chipHeight;
    bool m_keepStart = true; // the row shows its start until the user scrolls it
};
