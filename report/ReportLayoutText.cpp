/*
 * Turns strings into lines of text and draws them, wrapping them the same way for nodes and for
 * callers that want the plain lines. Text is first normalised, then broken line by line by Qt at
 * 72 dots per inch, with each line adjusted so that addresses stay whole where possible. A text
 * node keeps its recent layouts, so that drawing normally uses the very lines that were measured.
 * Both ways into the wrapping must keep using the same preparation, options and line fitting, or
 * content split into lines would break differently from a node.
 */
#include "report/ReportLayout.h"

#include "report/ReportFonts.h"

#include "app/components/AddressSpans.h"
#include "app/components/BidiControls.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace rodad::layout {

namespace {

// Wider than any page: the width of a line that is never wrapped.
constexpr double kUnbounded = 1.0e6;
// Rounding tolerance, in points, when deciding whether a finished layout fits a narrower width.
constexpr double kEpsilon = 0.01;

const QPaintDevice& pointDevice()
{
    static const PointMetricsDevice device;
    return device;
}

// QTextLayout breaks at a line separator, not at a newline. The pair \r\n goes first, since
// replacing its halves one by one would add a blank line. Upper-casing can change the length, so
// positions found later belong to the prepared text, not to the content passed in.
QString preparedText(const QString& content, const TextStyle& style)
{
    QString prepared = style.upperCase ? content.toUpper() : content;
    prepared.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prepared.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return prepared;
}

// A word wider than the line is broken anywhere rather than run over the edge. Design metrics keep
// widths free of rounding to device pixels, so the breaks do not depend on the output's
// resolution.
QTextOption wrappingOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    return option;
}

// Lays the line out `width` wide. A web or mail address it would cut moves whole to the
// next line; only one that starts the line and is wider than it still breaks.
void fitLine(QTextLine& line, double width, AddressSpans& addresses)
{
    line.setLineWidth(width);
    // A position at or before the line's start leaves nothing to put ahead of the address, so the
    // line stays as it was laid out.
    const int address = addresses.startCutAt(line.textStart() + line.textLength());
    if (address <= line.textStart())
        return;
    // Qt counts a letter of several code units as one column: when the line runs past the
    // address, it is asked again for fewer.
    int columns = address - line.textStart();
    // For an address 20 code units in, 20 columns holding two letters of two units each run to 22;
    // the overrun of 2 leads to 18 columns, which end at 20. The tries are limited, and after the
    // last one the line falls back to the plain width.
    for (int tries = 0; tries < 8 && columns > 0; ++tries) {
        line.setNumColumns(columns, width);
        const int over = line.textStart() + line.textLength() - address;
        if (over <= 0)
            return;
        columns -= over;
    }
    line.setLineWidth(width);
}

// Prepares text and font once and lays out on demand for each width. The size, the baseline and
// drawing all come from laidOut().
class TextNode final : public Node {
public:
    TextNode(const QString& content, const TextStyle& style, TextOptions options)
        : m_text(preparedText(content, style)), m_style(style), m_options(options), m_font(fontFor(style))
    {
    }

    QSizeF measure(double width) const override { return laidOut(width).size; }
    double firstBaseline(double width) const override { return laidOut(width).baseline; }

    void draw(QPainter& painter, const QRectF& rect) const override
    {
        const Laid& laid = laidOut(rect.width());
        painter.save();
        // Without a valid colour the painter's current pen is used.
        if (m_style.color.isValid())
            painter.setPen(m_style.color);
        for (size_t i = 0; i < laid.lines.size(); ++i) {
            const ShownLine& shown = laid.lines[i];
            const QTextLine line = shown.layout->lineAt(shown.index);
            const double x = rect.left() + alignOffset(m_options.align, rect.width(), shown.width);
            // QTextLine adds its own position when it draws, so that is taken off and shown.top
            // alone decides the place. This lets the shortened line, at 0 in its own layout, sit
            // below the others.
            line.draw(&painter, QPointF(x, rect.top() + shown.top - line.y()));
        }
        painter.restore();
    }

private:
    // Does not own the layout: it points to the body or cut of the same Laid, which must stay
    // alive as long as the line is used.
    struct ShownLine {
        const QTextLayout* layout;
        int index;
        double top;
        double width;
    };
    struct Laid {
        double proposal = 0;
        std::unique_ptr<QTextLayout> body;
        std::unique_ptr<QTextLayout> cut;  // the last shown line, ended with "…"
        std::vector<ShownLine> lines;
        QSizeF size;
        double baseline = 0;
    };

    std::unique_ptr<QTextLayout> makeLayout(const QString& content) const
    {
        auto layout = std::make_unique<QTextLayout>(content, m_font, &pointDevice());
        layout->setTextOption(wrappingOption());
        hideBidiControls(*layout);
        return layout;
    }

    const Laid& laidOut(double width) const
    {
        // A layout made for a wider proposal is drawn as is when it fits: laying out
        // again at its own width could break lines differently by a rounding error.
        for (const auto& laid : m_cache) {
            // A text laid out for 200 that came out 120 wide serves a request for 120, but not one
            // for 100.
            if (laid->proposal == width
                || (laid->proposal >= width && laid->size.width() <= width + kEpsilon))
                return *laid;
        }
        // At most four widths are kept and the oldest goes first, so a returned reference may end
        // with a later call for a new width. Entries live on the heap, so growth of the vector
        // does not move them.
        if (m_cache.size() >= 4)
            m_cache.erase(m_cache.begin());
        m_cache.push_back(layOut(width));
        return *m_cache.back();
    }

    std::unique_ptr<Laid> layOut(double width) const
    {
        auto laid = std::make_unique<Laid>();
        laid->proposal = width;
        // An empty text has no lines, no size and a baseline of 0.
        if (m_text.isEmpty())
            return laid;
        // Even a proposal of 0 is laid out with one point of width.
        const double lineWidth = std::max(width, 1.0);
        laid->body = makeLayout(m_text);
        QTextLayout& body = *laid->body;
        double top = 0;
        double widest = 0;
        int cutStart = -1;
        AddressSpans addresses(m_text);
        body.beginLayout();
        for (int index = 0;; ++index) {
            QTextLine line = body.createLine();
            if (!line.isValid())
                break;
            fitLine(line, lineWidth, addresses);
            line.setPosition(QPointF(0, top));
            const bool last = m_options.maxLines > 0 && index == m_options.maxLines - 1;
            // Only when text remains after the last permitted line is that line replaced by a
            // shortened one; a text that just fits stays untouched.
            if (last && line.textStart() + line.textLength() < m_text.size()) {
                cutStart = line.textStart();
                break;
            }
            laid->lines.push_back({&body, index, top, line.naturalTextWidth()});
            if (index == 0)
                laid->baseline = line.ascent();
            widest = std::max(widest, line.naturalTextWidth());
            top += line.height();
            if (last)
                break;
        }
        body.endLayout();
        if (cutStart >= 0) {
            // Starts from all the remaining text, not just the words that fitted, so that the
            // shortened line can fill the width up to the middle of a word. It ends at the next
            // forced break.
            QString rest = m_text.mid(cutStart);
            const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
            if (lineEnd >= 0)
                rest.truncate(lineEnd);
            while (!rest.isEmpty() && rest.back().isSpace())
                rest.chop(1);
            const QFontMetricsF metrics(m_font, &pointDevice());
            // The ellipsis is added before eliding so that it shows even if this piece fits:
            // limited to one line, a text of two short lines still ends its first with it. If it
            // is too wide, elidedText() cuts it and sets its own.
            const QString shown =
                metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, lineWidth);
            laid->cut = makeLayout(shown);
            laid->cut->beginLayout();
            QTextLine line = laid->cut->createLine();
            // The text was already cut to fit, so it must not wrap again over a rounding
            // difference.
            line.setLineWidth(kUnbounded);
            line.setPosition(QPointF(0, 0));
            laid->cut->endLayout();
            laid->lines.push_back({laid->cut.get(), 0, top, line.naturalTextWidth()});
            if (laid->lines.size() == 1)
                laid->baseline = line.ascent();
            widest = std::max(widest, line.naturalTextWidth());
            top += line.height();
        }
        // Lines may come out slightly wider than allowed; the reported width never does.
        laid->size = QSizeF(std::min(widest, lineWidth), top);
        return laid;
    }

    QString m_text;
    TextStyle m_style;
    TextOptions m_options;
    QFont m_font;
    // Filled from const methods, so a node must not be used by two threads at once.
    mutable std::vector<std::unique_ptr<Laid>> m_cache;
};

} // namespace

int PointMetricsDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return 1000;
    case PdmWidthMM:
    case PdmHeightMM:
        return 353;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

QFont fontFor(const TextStyle& style)
{
    // The first call in the process may wait here until the faces are loaded.
    ensureReportFonts();
    QFont font(style.monospaced ? reportMonospacedFamily() : reportFontFamily());
    font.setPointSizeF(style.size);
    font.setWeight(style.weight);
    // Unshaped text keeps every letter a letter: ligatures would break search and copy.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Hinting would fit letters to a pixel grid and make their widths depend on the scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Absolute spacing is counted in dots, which are points on the 72 dpi device.
    if (style.tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking);
    return font;
}

NodePtr text(const QString& content, const TextStyle& style, TextOptions options)
{
    return std::make_shared<TextNode>(content, style, options);
}

// Follows the same steps as TextNode::layOut(), without a line limit; a change to the wrapping in
// one has to be made in the other.
QStringList wrappedLines(const QString& content, const TextStyle& style, double width)
{
    const QString prepared = preparedText(content, style);
    QTextLayout layout(prepared, fontFor(style), &pointDevice());
    layout.setTextOption(wrappingOption());
    hideBidiControls(layout);
    QStringList lines;
    AddressSpans addresses(prepared);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        fitLine(line, std::max(width, 1.0), addresses);
        QString shown = prepared.mid(line.textStart(), line.textLength());
        // The break character and trailing spaces are dropped, so that each string can be set as a
        // line by itself without starting another.
        while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
            shown.chop(1);
        lines << (shown.isEmpty() ? QStringLiteral(" ") : shown);
    }
    layout.endLayout();
    return lines;
}

} // namespace rodad::layout
