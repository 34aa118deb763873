#pragma once
// ElevationUnderlay: the shadow under a widget whose shape is a rounded rectangle of a known corner
// radius, painted by a sibling that lies right below it. A graphics effect would draw the widget
// and all its children into a picture of their own on every paint and blur it; here the shadow of
// a small rounded rectangle is blurred once per look (by the same blur), kept, and stretched along
// the edges, and the widget paints as any other.
//
// The underlay follows its widget: its parent, geometry, stacking and visibility (it hides while
// the widget is disabled: a disabled filled button lies flat), and it goes when the widget goes.

#include <QColor>
#include <QPointer>
#include <QWidget>

class ElevationUnderlay : public QWidget {
    Q_OBJECT
public:
    // Looks like QGraphicsDropShadowEffect with this blur radius, offset and colour under `target`.
    ElevationUnderlay(QWidget *target, qreal blurRadius, QPointF offset, const QColor &color, qreal cornerRadius);
    ~ElevationUnderlay() override;

    QWidget *target() const { return m_target; }
    // The underlay of `target`, or null.
    static ElevationUnderlay *of(const QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _follow();
    QPixmap _shadowOf(QSize core, qreal ratio) const;

    QPointer<QWidget> m_target;
    qreal m_blurRadius;
    QPointF m_offset;
    QColor m_color;
    qreal m_cornerRadius;
};
