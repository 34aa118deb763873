#pragma once
// TimelineSeekBar: the timeline of the player controls. It shows the played part (accent) over the
// buffered part over a faint track, with a thumb at the end of the played part, and while the
// pointer is over it a small label with the time under the pointer. Pressing seeks to that point;
// dragging seeks on every move, and the played part follows the pointer at once. It knows nothing
// of the player: it is handed two fractions, the duration, a time formatter and a seek callback.
//
// The bar runs left to right in every language. The widget is the 28-high bar (the box, the only
// pointer target) with room above it for the time label; presses and moves above the box pass on
// to the widgets beneath. Its parts are child widgets named for automation
// ("timeline_buffered_bar", "timeline_played_bar", "timeline_thumb", "timeline_time_preview"),
// so a new position repaints only the parts that moved.

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

class TimelineSeekBar : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal boxHeight = 28;
    static constexpr int previewRise = 22; // the time label's top stands this far above the box
    static constexpr qreal previewWidth = 52;
    static constexpr qreal previewHeight = 18;
    static constexpr int unboundedWidth = 300;
    static constexpr qreal trackThickness = 3.5;
    static constexpr qreal activeTrackThickness = 5.5;
    static constexpr qreal thumbRadius = 5;
    static constexpr qreal activeThumbRadius = 7;
    static constexpr qreal glowBlur = 3;
    static constexpr qreal activeGlowBlur = 8;
    static constexpr int resizeAnimationMs = 120;

    using DurationFormatter = std::function<QString(std::chrono::milliseconds)>;

    explicit TimelineSeekBar(QWidget *parent = nullptr);

    // 0..1 (clamped). The controls keep the buffered fraction at or above the played one; the bar
    // draws it so in any case.
    void setPlayedFraction(double fraction);
    void setBufferedFraction(double fraction);
    void setDuration(std::chrono::milliseconds duration);
    void setFormatDuration(DurationFormatter format);
    // Called with the fraction 0..1 to seek to.
    void setOnSeek(std::function<void(double fraction)> onSeek);

    double playedFraction() const { return m_playedFraction; }
    double bufferedFraction() const { return m_bufferedFraction; }
    std::chrono::milliseconds duration() const { return m_duration; }

    bool isHovering() const { return m_isHovering; }
    bool isDragging() const { return m_isDragging; }
    std::optional<double> hoverFraction() const { return m_hoverFraction; }
    std::optional<double> dragFraction() const { return m_dragFraction; }
    // Hovered or dragged: the track thickens and the thumb grows.
    bool isActive() const { return m_isHovering || m_isDragging; }

    // What is drawn: the drag fraction while dragging, else the played fraction; the buffered
    // fraction never behind it.
    double shownPlayedFraction() const;
    double shownBufferedFraction() const;
    // The fraction the time label shows: the drag's while dragging, else the hover's; none
    // without either or below a duration of one millisecond.
    std::optional<double> previewFraction() const;
    QString previewText() const;

    // W, the bar's length.
    qreal barWidth() const { return width(); }
    // The 28-high box (the pointer target) and the parts, in this widget's coordinates. Empty
    // rectangles for parts not drawn.
    QRectF boxRect() const;
    QRectF trackRect() const;
    QRectF bufferedRect() const;
    QRectF playedRect() const;
    QRectF thumbRect() const;
    QRectF previewRect() const;
    // The current (possibly mid-animation) sizes.
    qreal currentTrackThickness() const;
    qreal currentThumbRadius() const;

    // x / width within 0..1; 0 for a width of 0 or less.
    static double calcFraction(qreal x, qreal width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *_makePart(const char *name);
    void _hoverAt(std::optional<QPointF> position);
    void _press(QPointF position);
    void _seek(double fraction);
    void _activeChanged();
    // Moves and sizes the parts; only the parts that change repaint.
    void _layoutParts();
    void _paintPart(QWidget *part);

    double m_playedFraction = 0.0;
    double m_bufferedFraction = 0.0;
    std::chrono::milliseconds m_duration{0};
    DurationFormatter m_format;
    std::function<void(double)> m_onSeek;

    bool m_isHovering = false;
    bool m_isDragging = false;
    std::optional<double> m_hoverFraction;
    std::optional<double> m_dragFraction;
    bool m_pressed = false;
    qreal m_pressX = 0;

    qreal m_activation = 0.0; // 0 idle .. 1 active, animated
    QVariantAnimation *m_activationAnimation;
    QString m_previewText;

    QWidget *m_buffered;
    QWidget *m_played;
    QWidget *m_thumb;
    QWidget *m_preview;
};
