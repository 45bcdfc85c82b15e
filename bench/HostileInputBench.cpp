// Hostile inputs stay linear: a line of alternating emphasis, and a binary property
// list whose arrays share their children.
#include "app/InlineMarkdown.h"
#include "platform/PlistSafety.h"

#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <QtEndian>

namespace {

void BM_InlineMarkdownAlternatingEmphasis(benchmark::State& state)
{
    // A count of 1000 gives 2000 characters, since each repeat adds an asterisk and a letter.
    const QString line = QStringLiteral("*a").repeated(state.range(0));
    for (auto _ : state) {
        // A new document each time, so text from earlier iterations does not add to the cost.
        QTextDocument document;
        QTextCursor cursor(&document);
        rodad::appendInlineMarkdown(cursor, line, QFont(), Qt::black);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InlineMarkdownAlternatingEmphasis)->RangeMultiplier(2)->Range(1000, 16000)->Complexity();

// Arrays that each hold the next one twice, levels deep.
QByteArray sharedArrays(int levels)
{
    // The eight-byte header comes first, so the first object's offset is 8.
    QByteArray out = "bplist00";
    std::vector<quint32> offsets;
    const auto append = [&out](quint64 value, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            out.append(static_cast<char>((value >> shift) & 0xFF));
    };
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(quint32(out.size()));
        // 0xA2 marks an array of two references; the last level is an empty array, 0xA0, which
        // ends the chain.
        out.append(static_cast<char>(i + 1 < levels ? 0xA2 : 0xA0));
        if (i + 1 < levels) {
            append(quint64(i + 1), 4);
            append(quint64(i + 1), 4);
        }
    }
    const quint64 table = quint64(out.size());
    for (const quint32 offset : offsets)
        append(offset, 4);
    // The 32-byte trailer: six unused bytes, the widths of offsets and references (4 each), the
    // object count, the top object (0) and the offset table's position. All numbers are
    // big-endian.
    out.append(QByteArray(6, '\0'));
    out.append(char(4));
    out.append(char(4));
    append(quint64(levels), 8);
    append(0, 8);
    append(table, 8);
    return out;
}

void BM_PlistSafetySharedArrays(benchmark::State& state)
{
    const QByteArray bytes = sharedArrays(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rodad::isSafeForPlistParser(bytes, 256));
}
// Following each reference anew would visit 2^24 − 1 = 16,777,215 arrays at 24 levels, and at 200
// would not end.
BENCHMARK(BM_PlistSafetySharedArrays)->Arg(24)->Arg(200);

} // namespace
