/*
 * Checks that a note quoted between Unicode isolates neither disturbs the order of the text around
 * it nor changes the fonts or the line height. The first case renders the grade reasons of the
 * overview page onto TextItems, a paint device that records text instead of drawing it, and judges
 * the order by the leftmost and rightmost items. The second lays out one string with and without
 * its isolates and compares the results, first through laidOut() and then through TextBlock.
 */
#include "app/brand/Typography.h"
#include "app/components/BidiControls.h"
#include "app/components/SymbolText.h"
#include "app/components/TextBlock.h"
#include "engine/Formatting.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextItem>
#include <QTextLayout>

#include <algorithm>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

// A screen-sized paint device that keeps each text item drawn on it with where it starts.
class TextItems final : public QPaintDevice {
public:
    struct Item {
        QString text;
        double x;
    };

    // The engine only stores the reference at this point and first uses `items` when text is
    // drawn.
    TextItems() : m_engine(*this) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<Item> items;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmWidthMM:
        // Agrees with the other metrics: 2000 dots at 96 per inch are 20.83 inches, or about 529
        // mm.
        case PdmHeightMM: return 529;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        // By claiming all features the engine receives coordinates before the painter's transform,
        // so drawTextItem() has to map them itself.
        explicit Engine(TextItems& owner) : QPaintEngine(QPaintEngine::AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // An item of isolates alone draws no glyph.
            if (!withoutBidiControls(item.text()).isEmpty())
                m_owner.items.push_back({item.text(), painter()->transform().map(p).x()});
        }

    private:
        TextItems& m_owner;
    };
    // Mutable because paintEngine() is const yet has to return a pointer through which the painter
    // can change the engine.
    mutable Engine m_engine;
};

// The faces a layout of the text uses, and its height, as the pages lay it out.
struct Laid {
    QStringList faces;
    double height = 0;
};

// Puts the text on one line, 10000 wide so that the short strings used here do not wrap. The faces
// are read from the glyph runs, which name the fonts really used after any fallback, not the one
// requested. The bidi controls are hidden before the layout begins, because fonts and height are
// settled while the line is made.
Laid laidOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    hideBidiControls(layout);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    Laid laid{{}, line.height()};
    for (const QGlyphRun& run : line.glyphRuns())
        laid.faces << run.rawFont().familyName();
    laid.faces.removeDuplicates();
    return laid;
}

TEST(ScreenIsolation, AGradeReasonQuotingANoteKeepsWhatFollowsInOrder)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    // This is a copy: the edits below reach the page only through setTests().
    FunctionalTests tests = model->tests();
    // An override that, left loose, would turn "ABC)" around; right-to-left letters and
    // a number that, left loose, would draw the parenthesis before them.
    tests.setResult(TestID::display, TestResult::failed);
    tests.setResult(TestID::speakers, TestResult::failed);
    for (TestEntry& entry : tests.entries) {
        if (entry.id == TestID::display)
            entry.note = QStringLiteral("riga \u202EABC");
        if (entry.id == TestID::speakers)
            entry.note = QStringLiteral("\u05D0\u05D1 7");
    }
    model->setTests(tests);
    ShownPage shownPage(SidebarSection::overview, *model);

    int checked = 0;
    for (SymbolText* reason : shown<SymbolText>(shownPage.page)) {
        // Reasons that do not end in a parenthesis quote no note and are passed over.
        if (reason->objectName() != QLatin1String("gradeReason") || !reason->text().endsWith(QLatin1Char(')')))
            continue;
        SCOPED_TRACE(reason->text().toStdString());
        ++checked;
        // The spoken name must contain neither the isolate U+2068 nor the override U+202E that
        // came with the note.
        EXPECT_FALSE(reason->accessibleName().contains(QChar(0x2068)));
        EXPECT_FALSE(reason->accessibleName().contains(QChar(0x202E)));
        TextItems drawn;
        reason->render(&drawn);
        ASSERT_FALSE(drawn.items.empty());
        // Items arrive in drawing order, which need not run from left to right, so the ends are
        // found by x. If the note's direction leaked out, the closing parenthesis would no longer
        // be in the rightmost item.
        const auto rightmost = std::max_element(drawn.items.begin(), drawn.items.end(),
                                                [](const auto& a, const auto& b) { return a.x < b.x; });
        EXPECT_TRUE(rightmost->text.endsWith(QLatin1Char(')'))) << rightmost->text.toStdString();
        const auto first = std::min_element(drawn.items.begin(), drawn.items.end(),
                                            [](const auto& a, const auto& b) { return a.x < b.x; });
        EXPECT_TRUE(first->text.startsWith(QStringLiteral("Test "))) << first->text.toStdString();
    }
    // One reason for the display and one for the speakers. Without this count, a page showing
    // neither would pass.
    EXPECT_EQ(checked, 2);
}

TEST(ScreenIsolation, IsolatesPickNoOtherFaceNorMakeTheLineTaller)
{
    // Run where the common desktop fonts are installed: one of them has glyphs for the
    // isolates, and a layout that looked for them would pick it.
    const QFont font = styleFont(TextStyle::body);
    const QString quoted = QStringLiteral("Test schermo: difetto (") + isolatedText(QStringLiteral("\u05D0\u05D1 7"))
                           + QStringLiteral(")");
    // Makes sure the isolates are really there; otherwise the two layouts below would compare
    // identical strings.
    ASSERT_TRUE(quoted.contains(QChar(0x2068)));
    const Laid isolated = laidOut(quoted, font);
    const Laid plain = laidOut(withoutBidiControls(quoted), font);
    EXPECT_DOUBLE_EQ(isolated.height, plain.height);
    for (const QString& face : isolated.faces)
        EXPECT_TRUE(face == interfaceFamily() || face == QLatin1String("DejaVu Sans")) << face.toStdString();

    // The pages' own text block measures it as tall as the text without isolates.
    const TextBlock withIsolates(quoted, font);
    const TextBlock without(withoutBidiControls(quoted), font);
    EXPECT_DOUBLE_EQ(withIsolates.height(400), without.height(400));
    // At 60 the text has to wrap, so this also shows that the isolates do not add a line.
    EXPECT_DOUBLE_EQ(withIsolates.height(60), without.height(60));
}

} // namespace
