#pragma once
// A one-line plain text that shrinks to fit: drawn at its font's size while it fits the label's
// width, else scaled down as a whole (its height with it) until it does, never cut. It sits at
// the start of the line (the right in right-to-left layouts), centred in its height. Key figures
// use it, so that a large amount stays whole in a narrow tile.

#include <QWidget>

class FitTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit FitTextLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // How much the text is scaled down now (1: drawn at its font's size).
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};
