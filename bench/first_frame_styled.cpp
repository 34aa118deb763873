// The styled reference of the start-up benchmark (first_frame.cpp): a window of plain widgets in
// the app's own fonts, palette and style sheet (the theme applied as the app applies it), as many
// widgets as the app's first screen, half labels and half buttons with short texts. It writes
// "styled: shown" once its first paint is done. What the app's first frame costs beyond it is the
// app's own: the number of distinct fonts, the text it shapes, its layouts.
//
//   bench_first_frame_styled [widgets=95]

#include "core/theme/app_theme.h"
#include "first_paint_probe.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int widgets = argc > 1 ? std::max(2, std::atoi(argv[1])) : 95;
    AppTheme::forLanguage(u"en"_s).applyTo(app);
    QWidget window;
    auto *grid = new QGridLayout(&window);
    // The window itself and its layout's widgets make up the count.
    for (int i = 0; i < widgets - 1; ++i) {
        QWidget *widget = i % 2 ? static_cast<QWidget *>(new QPushButton(u"Action %1"_s.arg(i), &window))
                                : static_cast<QWidget *>(new QLabel(u"Course title %1"_s.arg(i), &window));
        grid->addWidget(widget, i / 6, i % 6);
    }
    bench::FirstPaintProbe probe("styled: shown");
    window.installEventFilter(&probe);
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
