// The least a window that shows any text pays: the bare window with one line in Qt's default
// font. Above the bare window it adds only fontconfig's set-up, one font and its glyphs.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vexo Rodad"));
    window.setCentralWidget(new QLabel(QStringLiteral("Vexo Rodad")));
    window.resize(1080, 740);
    window.show();
    return QApplication::exec();
}
