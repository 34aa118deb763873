#pragma once

#include "presentation/widgets/painted_button.h"

#include <QColor>
#include <QString>

// A chip of the catalogue's filter rows: an optional glyph in the chip's accent colour and a
// label. The selected chip is filled with its accent at 35 %, with an accent border, a white glyph
// and a bold label. Tapping it reports clicked(); the page decides what is selected.
class CatalogFilterChip : public PaintedButton {
    Q_OBJECT
public:
    static constexpr int chipHeight = 38;

    CatalogFilterChip(const QString &glyph, const QColor &accent, QWidget *parent = nullptr);

    const QColor &accent() const { return m_accent; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _labelFont() const;

    QString m_glyph;
    QColor m_accent;
};
