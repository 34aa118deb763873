#pragma once

#include "presentation/widgets/painted_button.h"

#include <QString>

// A square button of the pagination bar: a page number, or an arrow glyph. The current page is
// highlighted (selected); a disabled button is dimmed.
class CatalogPagerButton : public PaintedButton {
    Q_OBJECT
public:
    static constexpr int side = 38;

    explicit CatalogPagerButton(QWidget *parent = nullptr);

    // An arrow glyph instead of a label ("chevron_left", "chevron_right").
    void setGlyph(const QString &glyph);
    const QString &glyph() const { return m_glyph; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_glyph;
};
