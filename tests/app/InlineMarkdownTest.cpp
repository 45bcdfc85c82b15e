#include "app/InlineMarkdown.h"
#include "app/brand/Typography.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

struct TextRun {
    QString text;
    bool italic;
    bool bold;
};

std::vector<TextRun> runsOf(const QString& line)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    appendInlineMarkdown(cursor, line, systemFont(13), Qt::black);
    std::vector<TextRun> runs;
    for (auto fragment = document.begin().begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        runs.push_back({fragment.fragment().text(), format.font().italic(), format.font().bold()});
    }
    return runs;
}

TEST(InlineMarkdown, ManyAlternatingRunsKeepTheirOwnFormats)
{
    // Every other "a" is emphasised: 2,000 runs, each with its own look.
    const std::vector<TextRun> runs = runsOf(QStringLiteral("*a").repeated(2000));
    ASSERT_EQ(runs.size(), 2000u);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, QStringLiteral("a"));
        EXPECT_EQ(runs[i].italic, i % 2 == 0) << i;
    }
}

TEST(InlineMarkdown, TextsOfOneLookBecomeOneRun)
{
    // Entities and the parser's pieces of plain text join the run around them; leading
    // blanks join the first plain run.
    const std::vector<TextRun> runs = runsOf(QStringLiteral("  a &amp; b **c** d &euro; e"));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, QStringLiteral("  a & b "));
    EXPECT_EQ(runs[1].text, QStringLiteral("c"));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].text, QStringLiteral(" d \u20AC e"));
    EXPECT_FALSE(runs[2].bold || runs[2].italic);
}

} // namespace
