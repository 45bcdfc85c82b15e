#include "ReportFixture.h"

#include "report/ReportPDFWriter.h"
#include "support/TempTree.h"

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace rodad;

namespace {

// Where a row's value starts: page margin 40, section padding 10, title column 160, gap 8.
constexpr double kValueColumn = 40 + 10 + 160 + 8;

struct Word {
    QString text;
    QRectF box;
};

// One printed line of the file as a reader meets it: the words poppler finds on it, left
// to right by where they are drawn.
struct PrintedLine {
    std::vector<Word> words;

    QString joined() const
    {
        QStringList texts;
        for (const Word& word : words)
            texts << word.text;
        return texts.join(QLatin1Char(' '));
    }
    bool holdsAnyOf(const QString& characters) const
    {
        return std::any_of(words.begin(), words.end(), [&](const Word& word) {
            return std::any_of(characters.begin(), characters.end(), [&](QChar c) { return word.text.contains(c); });
        });
    }
};

struct WrittenReport {
    std::vector<PrintedLine> lines;
    QString text;  // every page's text, as copied out of the file
    QImage firstPage;
};

WrittenReport written(const ReportDocument& document)
{
    WrittenReport report;
    TempTree tree;
    const QString path = tree.path(QStringLiteral("report.pdf"));
    EXPECT_EQ(writeReportPDF(document, path), std::nullopt);
    const auto pdf = Poppler::Document::load(path);
    EXPECT_TRUE(pdf);
    if (!pdf)
        return report;
    for (int i = 0; i < pdf->numPages(); ++i) {
        const auto page = pdf->page(i);
        if (i == 0)
            report.firstPage = page->renderToImage(144, 144);
        report.text += page->text(QRectF());
        std::vector<Word> words;
        for (const auto& box : page->textList())
            words.push_back({box->text(), box->boundingBox()});
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return a.box.bottom() != b.box.bottom() ? a.box.bottom() < b.box.bottom() : a.box.left() < b.box.left();
        });
        for (const Word& word : words) {
            if (report.lines.empty() || std::abs(report.lines.back().words.front().box.bottom() - word.box.bottom()) > 1)
                report.lines.push_back({});
            report.lines.back().words.push_back(word);
        }
    }
    for (PrintedLine& line : report.lines) {
        std::sort(line.words.begin(), line.words.end(),
                  [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    }
    return report;
}

// The first printed line holding any of the characters (or starting with the text).
const PrintedLine* lineWith(const WrittenReport& report, const QString& start, const QString& characters)
{
    for (const PrintedLine& line : report.lines) {
        if (line.joined().startsWith(start) && (characters.isEmpty() || line.holdsAnyOf(characters)))
            return &line;
    }
    return nullptr;
}

QString withoutBidiControls(QString text)
{
    text.removeIf([](QChar c) {
        return (c.unicode() >= 0x202A && c.unicode() <= 0x202E) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
    });
    return text;
}

const QString kHebrew = QStringLiteral("\u05DE\u05E7\u05D1\u05D5\u05E7");  // "macbook" in Hebrew letters
const QString kArabic = QStringLiteral("\u0645\u0627\u0643");

TEST(IsolatedValues, BidiControlsInAValueReorderNeitherItsRowNorWhatFollows)
{
    struct Case {
        const char* name;
        std::function<void(ReportDocument&)> tweak;
        QString start;    // the printed line starts with these words
        QString holding;  // and holds one of these characters, if any are given
        QString copied;   // the value's letters in their order, as copied out of the file
        QString shown;    // the whole line read left to right; empty for right-to-left values
        QString after;    // what follows the value, at the line's right end
        bool row;         // the value of a row, which starts at the value column
    };
    const auto startupItem = [](const QString& label) {
        return [label](ReportDocument& d) {
            StartupItem item;
            item.label = label;
            item.programMissing = true;
            d.snapshot.startupItems.insert(d.snapshot.startupItems.begin(), item);
        };
    };
    const QString identifier = QStringLiteral("Identificativo \u00B7 numero di modello");
    const QString missing = QStringLiteral("(programma mancante)");
    const Case cases[] = {
        {"override in the serial",
         [](ReportDocument& d) { d.snapshot.device.serial = QStringLiteral("C02\u202EXY12"); },
         QStringLiteral("Numero di serie"), {}, QStringLiteral("C02XY12"), QStringLiteral("Numero di serie C02XY12"), {},
         false},
        {"embedding in the model name",
         [](ReportDocument& d) { d.snapshot.device.marketingName = QStringLiteral("MacBook Pro\u202B (14 pollici)"); },
         QStringLiteral("MacBook"), {}, QStringLiteral("MacBook Pro (14 pollici)"),
         QStringLiteral("MacBook Pro (14 pollici)"), {}, false},
        {"embedding in the model identifier, the model number after it",
         [](ReportDocument& d) { d.snapshot.device.modelIdentifier = QStringLiteral("Mac15,6\u202B (A)"); }, identifier,
         {}, QStringLiteral("Mac15,6 (A)"), identifier + QStringLiteral(" Mac15,6 (A) \u00B7 MRX33T/A"),
         QStringLiteral("\u00B7 MRX33T/A"), true},
        {"unpaired PDI before an override in a start-up item", startupItem(QStringLiteral("zz.agent\u2069\u202E 42")),
         QStringLiteral("\u2022 zz.agent"), {}, QStringLiteral("zz.agent 42"),
         QStringLiteral("\u2022 zz.agent 42 ") + missing, missing, false},
        {"override closed early in the macOS version",
         [](ReportDocument& d) { d.snapshot.device.macOS = QStringLiteral("macOS \u202ESonoma\u202C 14.5 (23F79)"); },
         QStringLiteral("macOS"), {}, QStringLiteral("macOS Sonoma 14.5 (23F79)"),
         QStringLiteral("macOS macOS Sonoma 14.5 (23F79)"), {}, true},
        {"Hebrew model identifier",
         [](ReportDocument& d) { d.snapshot.device.modelIdentifier = kHebrew + QStringLiteral(" 15"); }, identifier,
         kHebrew, kHebrew, {}, QStringLiteral("\u00B7 MRX33T/A"), true},
        {"Arabic start-up item", startupItem(kArabic), QStringLiteral("\u2022"), kArabic, kArabic, {}, missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument document = richDocument(0);
        c.tweak(document);
        const WrittenReport report = written(document);

        // Nothing of the controls or the isolates shows or is copied.
        for (const QChar character : report.text) {
            EXPECT_FALSE(character.unicode() >= 0x2066 && character.unicode() <= 0x2069) << int(character.unicode());
            EXPECT_NE(character, QChar::ReplacementCharacter);
        }
        // Poppler marks the right-to-left runs it finds with embeddings of its own.
        EXPECT_TRUE(withoutBidiControls(report.text).contains(c.copied)) << report.text.toStdString();

        const PrintedLine* line = lineWith(report, c.start, c.holding);
        ASSERT_TRUE(line) << c.start.toStdString();
        const QString joined = line->joined();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(joined.toStdString(), c.shown.toStdString());
        }
        // The line's own words keep their places on both sides of the value.
        EXPECT_TRUE(joined.startsWith(c.start + QLatin1Char(' '))) << joined.toStdString();
        EXPECT_TRUE(joined.endsWith(c.after)) << joined.toStdString();
        // The value starts at its column: the isolate marks take no room.
        if (c.row) {
            const size_t valueWord = size_t(c.start.count(QLatin1Char(' ')) + 1);
            ASSERT_GT(line->words.size(), valueWord);
            EXPECT_NEAR(line->words[valueWord].box.left(), kValueColumn, 0.5) << line->words[valueWord].text.toStdString();
        }
    }
}

TEST(IsolatedValues, ControlsInTheSerialLeaveThePageAsWithoutThem)
{
    ReportDocument clean = richDocument(0);
    clean.snapshot.device.serial = QStringLiteral("C02XY12");
    ReportDocument hostile = clean;
    hostile.snapshot.device.serial = QStringLiteral("C02\u2069\u202EX\u202BY1\u202C2\u2066");
    const QImage cleanPage = written(clean).firstPage;
    ASSERT_FALSE(cleanPage.isNull());
    EXPECT_EQ(written(hostile).firstPage, cleanPage);
}

} // namespace
