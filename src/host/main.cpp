#include "main/app_entry.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvana"));
    QApplication::setOrganizationName(QStringLiteral("Orvana"));

    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvana"));
    window.resize(1280, 800);
    window.setCentralWidget(orvana::createAppRoot(arguments, &window));
    window.showMaximized();
    return application.exec();
}
