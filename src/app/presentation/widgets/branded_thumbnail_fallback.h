#pragma once

#include "presentation/widgets/skeleton_box.h"

#include <QWidget>

// The branded panel a course thumbnail shows when it has no picture: a diagonal dark gradient with
// a play-circle outline in the middle, and under it the label "VA VEDORUZ" when there is room. It
// measures the space it is given: small (an 18 px icon alone) when its height is above 0 and below
// 64, or its width above 0 and below 90; otherwise a 32 px icon and the label 6 px below it.
// Key: "course_thumbnail_branded_fallback". Decoration only: screen readers skip it.
class BrandedThumbnailFallback : public QWidget {
    Q_OBJECT
public:
    static constexpr int smallHeightBelow = 64;
    static constexpr int smallWidthBelow = 90;

    explicit BrandedThumbnailFallback(QWidget *parent = nullptr);

    // Rounded corners of the panel (the card rounds its top two).
    void setCornerRadii(SkeletonBox::Radii radii);

    // True when a box of `size` shows the small form.
    static bool isSmallFor(const QSize &size);
    bool isSmall() const { return isSmallFor(size()); }

    static QString brandLabel(); // "VA VEDORUZ"

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SkeletonBox::Radii m_radii;
};
