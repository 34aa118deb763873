#pragma once

#include <QPushButton>

// A push button whose label is cut with an ellipsis when the button is narrower than its text
// (a long translation in a fixed-width column), instead of being clipped at the edge. The whole
// text stays the button's accessible name and, while cut, its tooltip.
class ElidingButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElidingButton(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_fullText; }

    QSize sizeHint() const override;        // room for the whole text
    QSize minimumSizeHint() const override; // room for the icon and an ellipsis

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _elide();
    int _textRoom() const;
    QSize _hintFor(const QString &label) const;

    QString m_fullText;
};
