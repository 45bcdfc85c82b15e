// The baseline of the cold start: a Qt program that opens an empty main window of the
// application's size and title.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vexo Rodad"));
    window.resize(1080, 740);
    window.show();
    return QApplication::exec();
}
