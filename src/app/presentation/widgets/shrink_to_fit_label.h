#pragma once
// One line of plain text that keeps its font while it fits and is scaled down as a whole when it
// is wider than the label (a figure that must stay whole, never cut). Aligned to the reading
// start; the colour is the palette's text colour (a style sheet's "color" sets it).

#include <QFont>
#include <QString>
#include <QWidget>

class ShrinkToFitLabel : public QWidget {
    Q_OBJECT
public:
    explicit ShrinkToFitLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The scale the text is drawn at now: 1 while it fits, less when it is scaled down.
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
};
