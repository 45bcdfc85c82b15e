// Line breaking: any text, from a few letters to one word of tens of thousands, broken
// at a width taken from the input's first byte, with or without a cap on the number of
// lines and even spacing (second byte), and drawn, in its box or centred on one line.
#include "app/components/TextBlock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_text_block";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // First byte: the width in pixels (0 included); second: the maximum number of lines.
    const double width = data[0] * 3.5;
    const int maximumLines = data[1] % 8;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    rodad::TextBlock block(text, QGuiApplication::font());
    block.setMaximumLines(maximumLines);
    block.setEvenlySpaced(data[1] & 8);
    block.lines(width);
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    if (data[1] & 16)
        rodad::drawCentred(painter, block, QRectF(0, 0, 64, 64));
    else
        block.draw(painter, QRectF(0, 0, width, 64));
    return 0;
}
