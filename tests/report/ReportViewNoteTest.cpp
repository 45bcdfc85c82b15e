/*
 * Measures a note by what it draws as well as by what it reports. The wrapping case asks for a
 * height at several widths, then compares the lines shown and the rows inked at that height with
 * those at a larger one. The other case checks that a note on one line asks for the full width of
 * its text, and asks again when the text changes.
 */
#include "app/brand/Typography.h"
#include "report/ReportViewNote.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

const QString kLong = QStringLiteral("Mancano 8 voci dello stato estetico: nel report risulteranno \"da verificare\".");

// The rows of a white picture of the note that the text (right of the symbol) inks.
std::vector<int> textRows(ReportViewNote& note, int width, int height)
{
    note.resize(width, height);
    QImage image(note.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Only the children flag is passed, without the window background, so pixels the note does not
    // paint stay white and count as empty.
    note.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    std::vector<int> rows;
    const int left = static_cast<int>(note.textRect().left());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                rows.push_back(y);
                // One inked pixel is enough: each row enters the list once, in order from top to
                // bottom.
                break;
            }
        }
    }
    return rows;
}

TEST(ReportViewNote, AWrappingNoteIsAsTallAsTheLinesItDraws)
{
    ReportViewNote note(QStringLiteral("exclamationmark.triangle"), QColor(255, 149, 0), styleFont(TextStyle::callout),
                        true);
    note.setText(kLong);
    EXPECT_EQ(note.accessibleName(), kLong);
    // At 2000 pixels the text fits on one line, so this height serves as the unit for the narrower
    // cases.
    const int line = note.heightForWidth(2000);
    struct Case {
        int width;
        int lines;
    };
    for (const Case c : {Case{2000, 1}, Case{300, 2}, Case{160, 4}}) {
        SCOPED_TRACE(c.width);
        const int height = note.heightForWidth(c.width);
        note.resize(c.width, height);
        const QStringList lines = note.shownLines();
        EXPECT_EQ(lines.size(), c.lines) << lines.join(" | ").toStdString();
        // Every word is drawn, none is cut.
        EXPECT_EQ(lines.join(QLatin1Char(' ')), kLong);
        // Allows one pixel of rounding for each line: if one line asked for 20, four lines would
        // need at least 76.
        EXPECT_GE(height, c.lines * line - c.lines);
        EXPECT_GE(note.textRect().top(), 0);
        EXPECT_LE(note.textRect().bottom(), height);

        // Given more room the same ink shows: nothing was cut at the height it asked for.
        const std::vector<int> fitted = textRows(note, c.width, height);
        const std::vector<int> roomy = textRows(note, c.width, height + 40);
        ASSERT_FALSE(fitted.empty());
        EXPECT_EQ(fitted.size(), roomy.size());
    }
}

TEST(ReportViewNote, ANoteThatDoesNotWrapAsksForItsWholeText)
{
    const QFont font = styleFont(TextStyle::callout);
    ReportViewNote note(QStringLiteral("archivebox.fill"), QColor(52, 199, 89), font, false);
    const QString text = QStringLiteral("Report VXR-20261217-ABCD salvato anche nell'archivio.");
    note.setText(text);
    EXPECT_FALSE(note.hasHeightForWidth());
    const QSize hint = note.sizeHint();
    EXPECT_EQ(note.minimumSizeHint(), hint);
    // The text's advance is rounded up to whole pixels, and the 6 more is a lower bound for what
    // the note needs beside it.
    EXPECT_GE(hint.width(), std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 6);
    note.resize(hint);
    EXPECT_EQ(note.shownLines(), QStringList{text});
    EXPECT_LE(note.textRect().right(), hint.width());

    // A new text asks for its own width.
    note.setText(text + text);
    // The doubled text must widen the hint by more than 100 pixels, so a width kept from the first
    // text would fail.
    EXPECT_GT(note.sizeHint().width(), hint.width() + 100);
}

} // namespace
