#pragma once
// QtHostStyle: the style the host gives the application before it makes its window: Fusion (the
// app's own base look), with the arrows of a menu bar's or tool bar's extension button drawn here.
// Fusion reads those pictures from image files, and the first image file read asks every image
// format plugin whether it reads it: all of them are loaded, before the window's first frame.

#include <QProxyStyle>

class QtHostStyle : public QProxyStyle {
    Q_OBJECT
public:
    QtHostStyle();

    QIcon standardIcon(
        StandardPixmap which, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
};
