// A bare Qt program's first PDF: reads pages of texts, lines and boxes (one per line, as
// the export benchmark records them), waits a second as a session would, then writes them
// with QPdfWriter and prints "RESULT <milliseconds>" from making the writer to the file
// closed. Usage: rodad-bare-writer <pages> <output.pdf>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <vector>

namespace {

struct Item {
    bool text = false;
    QRectF box;  // a text's baseline point in its top-left corner
    QFont font;
    QColor colour;
    QString shown;
};

// The same files the program prints with, added when the font database lacks the family.
void addFonts()
{
    const QStringList listed = QFontDatabase::families();
    if (!listed.contains(QStringLiteral("Inter"), Qt::CaseInsensitive)) {
        for (const char* name : {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf"})
            QFontDatabase::addApplicationFont(QStringLiteral(RODAD_INTER_FOLDER) + QLatin1String(name));
    }
    if (!listed.contains(QStringLiteral("DejaVu Sans Mono"), Qt::CaseInsensitive)) {
        for (const char* name : {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
            QFontDatabase::addApplicationFont(QStringLiteral(RODAD_DEJAVU_FOLDER) + QLatin1String(name));
    }
}

std::vector<std::vector<Item>> readPages(const QString& path)
{
    std::vector<std::vector<Item>> pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.value(0) == QLatin1String("P")) {
            pages.emplace_back();
        } else if (fields.value(0) == QLatin1String("T") && fields.size() == 6 && !pages.empty()) {
            Item item;
            item.text = true;
            item.box = QRectF(fields[1].toDouble(), fields[2].toDouble(), 0, 0);
            item.font.fromString(fields[3]);
            // The program's own copies of the faces carry a prefix; a bare program uses the family.
            item.font.setFamily(item.font.family().remove(QStringLiteral("Rodad Print ")));
            item.colour = QColor::fromString(fields[4]);
            item.shown = fields[5];
            pages.back().push_back(item);
        } else if (fields.value(0) == QLatin1String("S") && fields.size() == 6 && !pages.empty()) {
            Item item;
            item.box = QRectF(fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble());
            item.colour = QColor::fromString(fields[5]);
            pages.back().push_back(item);
        }
    }
    return pages;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    addFonts();
    const std::vector<std::vector<Item>> pages = readPages(QString::fromLocal8Bit(argv[1]));
    if (pages.empty())
        return 2;
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);

    QElapsedTimer clock;
    clock.start();
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        for (const Item& item : pages[index]) {
            if (item.text) {
                painter.setFont(item.font);
                painter.setPen(item.colour);
                painter.drawText(item.box.topLeft(), item.shown);
            } else if (item.box.width() < 0.01 || item.box.height() < 0.01) {
                painter.setPen(QPen(item.colour, 0.5));
                painter.drawLine(item.box.topLeft(), item.box.bottomRight());
            } else {
                painter.fillRect(item.box, item.colour);
            }
        }
    }
    const bool written = painter.end();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    std::printf("RESULT %f\n", elapsed);
    return written ? 0 : 3;
}
