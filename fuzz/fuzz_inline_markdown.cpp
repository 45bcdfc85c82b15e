// Inline markdown: one line, rendered into a text document the way the legal
// documents are, with whatever emphasis, code, links and entities it holds.
#include "app/InlineMarkdown.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_inline_markdown";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument document;
    QTextCursor cursor(&document);
    rodad::appendInlineMarkdown(cursor, line, QGuiApplication::font(), Qt::black);
    return 0;
}
