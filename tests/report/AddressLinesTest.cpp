/*
 * Checks that line wrapping in the PDF moves a web or mail address to the next line in one piece,
 * and splits it only when it is wider than a line. Filler words are sized so that a chosen part of
 * the address would still fit, which tempts the wrapper to split there. The result is read in
 * three ways: from recorded paint calls, from wrappedLines, and from a finished PDF opened with
 * Poppler.
 */
#include "ReportFixture.h"

#include "report/PDFBlocks.h"
#include "report/ReportPDFWriter.h"
#include "support/TempTree.h"

#include <QFontMetricsF>
#include <QPainter>

#include <poppler-qt6.h>

#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::layout;

namespace {

const QString kFind = QStringLiteral(RODAD_FIND_URL);
const QString kMail = QStringLiteral("assistenza-clienti@negozio-esempio.it");
const QString kWeb = QStringLiteral("www.negozio-esempio.it/assistenza");
// Invisible Unicode marks that isolate a value's text direction. They may surround a value, so
// they are stripped before lines are compared.
const QString kOpen = QStringLiteral("\u2068");
const QString kClose = QStringLiteral("\u2069");
// Where a lock row's value starts and how wide it is: page margin 40, section padding 10,
// title column 160 and 8 between; then, within the section's 495.28 of content, 4 of
// space, 8 and the status symbol.
constexpr double kValueLeft = 40 + 10 + 160 + 8;
// 168 is the title column with its gap, 160 + 8, which leaves 306.78 for the text.
constexpr double kValueWidth = 495.28 - 168 - 4 - 8 - 8.5;

TextStyle valueStyle()
{
    return printStyle(8.5, QFont::Medium);
}

double advance(const QString& text)
{
    // Measures against a point-based device instead of the screen, so the widths can be compared
    // with the layout's own. The device has to live as long as the metrics that use it.
    const PointMetricsDevice device;
    return QFontMetricsF(fontFor(valueStyle()), &device).horizontalAdvance(text);
}

// Words before `address` so that, at `width`, its first `head` letters would still fit
// on the line, ending `room` to `room` + 7 points short of its end, and the whole
// address would not.
QString wordsBefore(const QString& address, qsizetype head, double width, double room = 3)
{
    QString words = QStringLiteral("Si rimuove da");
    // Looks one " a" ahead: on leaving, the words and the head still end before width - room, and
    // one more " a" would reach it. With width 240 and room 3, the head ends short of 237.
    while (advance(words + QStringLiteral(" a ") + address.left(head)) < width - room)
        words += QStringLiteral(" a");
    // If the whole address fitted, nothing would have to move and the caller's test would prove
    // nothing. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_GT(advance(words + QLatin1Char(' ') + address), width + 10) << address.toStdString();
    return words;
}

QString withoutIsolates(QString text)
{
    // Works on its own copy, since QString::remove changes the string in place.
    return text.remove(kOpen).remove(kClose);
}

// The lines the PDF draws for the text `width` wide, as drawn.
QStringList drawnLines(const QString& content, double width)
{
    PaintRecorder recorder;
    QPainter painter(&recorder);
    const NodePtr node = text(content, valueStyle());
    node->draw(painter, QRectF(QPointF(0, 0), QSizeF(width, node->measure(width).height())));
    // Painting is ended before the recorder is read. The hundredth of a point allowed below is for
    // rounding.
    painter.end();
    EXPECT_LE(recorder.inkBounds().right(), width + 0.01);
    QStringList lines;
    for (const QString& line : recorder.lines())
        lines << withoutIsolates(line);
    return lines;
}

TEST(PDFAddressLines, AnAddressMovesWholeToTheNextLine)
{
    constexpr double width = 240;
    struct Case {
        const char* name;
        QString address;
        qsizetype head;  // the letters that fit after the words before: "https://", "assistenza-"
        bool isolated;
        QString after;
    };
    const Case cases[] = {
        {"web address at the end", kFind, 8, false, {}},
        {"web address in an isolated value", kFind, 8, true, {}},
        {"web address followed by words", kFind, 8, false, QStringLiteral(" e si attende.")},
        {"mail address", kMail, 11, false, {}},
        {"mail address in an isolated value", kMail, 11, true, QStringLiteral(".")},
        {"address starting with www", kWeb, 12, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString words = wordsBefore(c.address, c.head, width);
        QString content = words + QLatin1Char(' ') + c.address + c.after;
        if (c.isolated)
            content = kOpen + content + kClose;
        // The space at the break belongs to neither line, and whatever follows the address stays
        // on its line.
        const QStringList expected{words, c.address + c.after};
        EXPECT_EQ(drawnLines(content, width), expected);
        QStringList measured;
        for (const QString& line : wrappedLines(content, valueStyle(), width))
            measured << withoutIsolates(line);
        // Measuring and drawing must agree on the breaks, or a block would reserve a height that
        // its text does not fill or overruns.
        EXPECT_EQ(measured, expected);
    }
}

TEST(PDFAddressLines, AnAddressWiderThanTheLineBreaksAndKeepsEveryLetter)
{
    constexpr double width = 120;
    // The 40 letters at the end offer no natural break, so the wrapper has to split inside a run
    // of letters.
    const QString address = QStringLiteral("https://www.negozio-esempio.it/assistenza/") + QString(40, QLatin1Char('x'));
    for (const QString& before : {QString(), QStringLiteral("Vedi ")}) {
        SCOPED_TRACE(before.toStdString());
        const QString content = before + address + QStringLiteral(" ora");
        const QStringList lines = drawnLines(content, width);
        // Fatal, because lines[1] is read below.
        ASSERT_GE(lines.size(), 3);
        // Words before it stay alone on their line; the address then starts the next one.
        if (!before.isEmpty()) {
            EXPECT_EQ(lines.front().toStdString(), before.trimmed().toStdString());
        }
        EXPECT_TRUE(lines[before.isEmpty() ? 0 : 1].startsWith(QStringLiteral("https://"))) << lines.join('|').toStdString();
        // Spaces are dropped on both sides because a break may swallow one. What remains must
        // match letter for letter, in order, with no hyphen added.
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(content).remove(QLatin1Char(' ')));
        EXPECT_EQ(wrappedLines(content, valueStyle(), width), lines);
    }
}

TEST(PDFAddressLines, TheWrittenFileKeepsTheLockAddressesWhole)
{
    ReportDocument document = richDocument(0);
    ASSERT_GE(document.snapshot.locks.size(), 4u);
    // With room 15, the head would fit even in a column up to 15 points narrower than kValueWidth,
    // so small differences in the real layout do not spoil the case.
    const QString findWords = wordsBefore(kFind, 8, kValueWidth, 15);
    const QString mailWords = wordsBefore(kMail, 11, kValueWidth, 15);
    // The closing bracket touches the address and must move with it, which is why the search below
    // looks for both as one word.
    document.snapshot.locks[0].value = findWords + QLatin1Char(' ') + kFind + QLatin1Char(')');
    document.snapshot.locks[3].value = mailWords + QLatin1Char(' ') + kMail;

    TempTree tree;
    const QString path = tree.path(QStringLiteral("report.pdf"));
    ASSERT_EQ(writeReportPDF(document, path), std::nullopt);
    const auto pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    std::vector<std::pair<QString, QRectF>> words;
    for (int i = 0; i < pdf->numPages(); ++i) {
        // Poppler returns one box per word, so an address split over two lines gives two boxes and
        // neither equals the whole.
        for (const auto& box : pdf->page(i)->textList())
            words.emplace_back(withoutIsolates(box->text()), box->boundingBox());
    }
    for (const QString& address : {kFind + QLatin1Char(')'), kMail}) {
        SCOPED_TRACE(address.toStdString());
        const auto found = std::find_if(words.begin(), words.end(), [&](const auto& word) { return word.first == address; });
        // Goes on to the other address instead of stopping, and keeps the end iterator from being
        // dereferenced.
        if (found == words.end()) {
            ADD_FAILURE() << "not one word";
            continue;
        }
        // At the start of the value's second line.
        EXPECT_NEAR(found->second.left(), kValueLeft, 0.5);
    }
}

} // namespace
