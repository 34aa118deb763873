#pragma once

#include <QLabel>

// A one-line plain-text label that cuts its text with an ellipsis when it gets less room than the
// text needs. text() and the accessible name stay the whole text; of a long text only the start
// that one line can show is measured.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // The text as shown now (cut or whole).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
