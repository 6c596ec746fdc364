#include "window/main_form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The name under which desktops find the menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.marvolt.Marvolt"));
    Main_form window;
    window.show();
    return app.exec();
}
