#pragma once

#include <QWidget>

// The brand mark: the logo picture (":/assets/images/logo.png") scaled to fit a square box, or,
// when the picture cannot be loaded, the text "VQ" in its place. Screen readers skip it.
class BrandLogo : public QWidget {
    Q_OBJECT
public:
    explicit BrandLogo(int box, QWidget *parent = nullptr);

    // True when the picture was loaded (false: the "VQ" text is shown).
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
