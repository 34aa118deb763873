#pragma once
// The player's clock: the position, " / " and the duration ("01:05 / 12:00"), on one line, cut
// with an ellipsis when narrow, aligned to the start side. The times keep their left-to-right
// order in Arabic too. It takes whatever width its layout gives it, so a new text never moves
// other widgets, and it repaints only when the text shown changes (once a second while playing).

#include <QString>
#include <QWidget>

#include <chrono>

class PlaybackTimeLabel : public QWidget {
    Q_OBJECT
public:
    explicit PlaybackTimeLabel(QWidget *parent = nullptr);

    void setTimes(std::chrono::milliseconds position, std::chrono::milliseconds duration);
    const QString &text() const { return m_text; }
    void setPixelSize(qreal pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
