#pragma once
// The storage drive card's bar: 16 high across the card, a faint white track and a fill in the
// level colour that starts at the reading start (the right edge in Arabic) and covers the given
// share of the width (clamped to 0..1).

#include <QColor>
#include <QWidget>

class StorageUsageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 16;

    explicit StorageUsageBar(QWidget *parent = nullptr);

    void setFill(double fraction, const QColor &color);
    double fraction() const { return m_fraction; }
    QColor color() const { return m_color; }
    // Where the fill is drawn now, in the bar's coordinates.
    QRectF fillRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction = 0.0;
    QColor m_color;
};
