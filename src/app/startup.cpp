#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>

#include "framework/qt_dialogs.h"

namespace App {

int Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strandwright"));
    QApplication::setApplicationDisplayName(QStringLiteral("Strandwright"));
    QApplication::setOrganizationName(QStringLiteral("Strandwright"));
    fw::installQtServices();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Strandwright"));
    window.resize(900, 600);
    window.show();
    return QApplication::exec();
}

}  // namespace App
