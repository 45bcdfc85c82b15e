#include "app/pages/PageLabels.h"

#include "app/brand/SystemColors.h"
#include "app/pages/SymbolView.h"

#include "app/components/DetailLine.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace rodad {

namespace {

// A wrapping label that remembers its heights and measures its hints once: nested
// layouts ask a label the same widths over and over, and each answer lays the whole
// text out again (QLabel's own hints try up to three widths).
class WrappingLabel final : public QLabel {
public:
    WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

    int heightForWidth(int width) const override
    {
        forgetIfChanged();
        for (const auto& [known, height] : m_heights) {
            if (known == width)
                return height;
        }
        const int height = QLabel::heightForWidth(width);
        if (m_heights.size() >= 4)
            m_heights.erase(m_heights.begin());
        m_heights.emplace_back(width, height);
        return height;
    }

    // The text on one line, up to about 80 characters wide.
    QSize sizeHint() const override
    {
        forgetIfChanged();
        if (!m_hint.isValid()) {
            const QFontMetrics metrics(font());
            const QMargins margins = contentsMargins();
            const int line = std::min(metrics.horizontalAdvance(text()), metrics.averageCharWidth() * 80);
            const int width = line + margins.left() + margins.right() + 2 * margin();
            m_hint = QSize(width, heightForWidth(width));
        }
        return m_hint;
    }

    // Narrow as the layout needs it; the words wrap.
    QSize minimumSizeHint() const override
    {
        const QSize hint = sizeHint();
        return {std::min(hint.width(), QFontMetrics(font()).averageCharWidth() * 8), hint.height() > 0 ? 1 : 0};
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
            forget();
        QLabel::changeEvent(event);
    }

private:
    void forgetIfChanged() const
    {
        if (text() != m_text) {
            m_text = text();
            forget();
        }
    }
    void forget() const
    {
        m_heights.clear();
        m_hint = QSize();
    }

    mutable QString m_text;
    mutable std::vector<std::pair<int, int>> m_heights;
    mutable QSize m_hint;
};

} // namespace

QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool wrap)
{
    return styledLabel(text, styleFont(style), parent, wrap);
}

QLabel* styledLabel(const QString& text, const QFont& font, QWidget* parent, bool wrap)
{
    QLabel* label = wrap ? new WrappingLabel(text, parent) : new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void makeSecondary(QWidget* widget)
{
    setTextColour(widget, secondaryTextColor(widget->palette()));
}

double symbolSide(const QFont& font)
{
    return std::round(fontPoints(font) * 1.15);
}

QWidget* detailGrid(const std::vector<std::pair<QString, QString>>& lines, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    for (const auto& [label, value] : lines)
        DetailLine::addTo(*grid, label, value);
    return holder;
}

void paintPanel(QPainter& painter, const QRect& rect, double radius, const QPalette& palette,
                std::optional<QColor> fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point border lies inside the edge.
    const QRectF outline = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, radius - 0.5, radius - 0.5);
    painter.fillPath(shape, fill.value_or(palette.color(QPalette::Base)));
    painter.setPen(QPen(primaryColor(palette, 0.08), 1));
    painter.drawPath(shape);
}

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& symbolColour,
                         std::optional<QColor> textColour, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const double side = symbolSide(font);
    m_symbol = new SymbolView(symbol, symbolColour, side, 0, this);
    auto* symbolBox = new QVBoxLayout;
    symbolBox->setContentsMargins(
        0, std::max(0, static_cast<int>(std::round((QFontMetricsF(font).height() - side) / 2))), 0, 0);
    symbolBox->addWidget(m_symbol);
    symbolBox->addStretch(1);
    row->addLayout(symbolBox);

    m_text = styledLabel(text, font, this);
    if (textColour)
        setTextColour(m_text, *textColour);
    row->addWidget(m_text, 1, Qt::AlignTop);
    setAccessibleName(text);
}

void SymbolLabel::setSpacing(int spacing)
{
    static_cast<QHBoxLayout*>(layout())->setSpacing(spacing);
}

} // namespace rodad
