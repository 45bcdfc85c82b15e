#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vexo Tech Lab"));
    QApplication::setApplicationName(QStringLiteral("Vexo Rodad"));
    QApplication::setApplicationVersion(QStringLiteral(RODAD_VERSION));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vexo Rodad"));
    window.resize(1080, 740);
    window.show();
    return QApplication::exec();
}
