#include "app/VexoRodadApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    rodad::VexoRodadApp::prepare(application);
    rodad::VexoRodadApp app;
    app.start();
    return QApplication::exec();
}
