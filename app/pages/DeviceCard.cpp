/*
 * Lays out and paints a card by hand, without a QLayout: a symbol at the left, a column of painted
 * labels beside it and one child label per value. The constructor fixes the lines; labelColumn()
 * and valueWidth() feed lineHeights(), which serves both the reported heights and place(). A
 * resize runs place(), and paintEvent() then reads each value's y to put its label on the same
 * line, so painting depends on placement having run. Values become selectable later, through
 * eventFilter().
 */
#include "app/pages/DeviceCard.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/components/Card.h"
#include "app/components/TextLabel.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"
#include "engine/Formatting.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <numeric>

namespace rodad {

namespace {

constexpr int kPadding = 18;
constexpr int kSymbolGap = 20;
constexpr int kColumnGap = 18;
constexpr int kLineGap = 6;
constexpr Qt::TextInteractionFlags kSelectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

} // namespace

DeviceCard::DeviceCard(const QString& symbol, const std::vector<std::pair<QString, QString>>& lines, QWidget* parent)
    : QWidget(parent), m_symbol(new SymbolView(symbol, brandAccent(), 64, 80, this))
{
    setObjectName(QStringLiteral("deviceCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_symbol->setBrandGradient(true);
    for (const auto& [label, value] : lines) {
        // A value stands alone on its line: its own bidi controls go, as on paper.
        auto* valueText = new TextLabel(withoutBidiControls(value), this);
        // Selectable from the first pointer or focus on it: a selectable label builds a
        // whole text document, which nine values would pay for on every first frame.
        valueText->setFocusPolicy(Qt::StrongFocus);
        valueText->setCursor(Qt::IBeamCursor);
        valueText->installEventFilter(this);
        // The label is only painted, so the value's accessible name carries both, as in "Model,
        // X1".
        valueText->setAccessibleName(withoutBidiControls(label + QStringLiteral(", ") + value));
        m_lines.push_back({TextBlock(label, font(), false), valueText});
    }
}

QStringList DeviceCard::labels() const
{
    QStringList texts;
    for (const Line& line : m_lines)
        texts << line.label.text();
    return texts;
}

QLabel* DeviceCard::valueLabel(const QString& label) const
{
    // The first match wins if two lines share a label.
    for (const Line& line : m_lines) {
        if (line.label.text() == label)
            return line.value;
    }
    return nullptr;
}

QString DeviceCard::value(const QString& label) const
{
    const QLabel* found = valueLabel(label);
    return found ? found->text() : QString();
}

int DeviceCard::labelColumn() const
{
    // As wide as the widest label; the values take the rest.
    double widest = 0;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.label.naturalWidth());
    return static_cast<int>(std::ceil(widest));
}

int DeviceCard::valueWidth(int width) const
{
    // With an 80 px symbol and a 100 px label column, a 500 px card leaves 500 - 36 - 80 - 20 -
    // 100 - 18 = 246 for the values. A card too narrow for the fixed parts gives 0, not a negative
    // width.
    return std::max(0, width - 2 * kPadding - m_symbol->width() - kSymbolGap - labelColumn() - kColumnGap);
}

std::vector<int> DeviceCard::lineHeights(int width) const
{
    std::vector<int> heights;
    const int values = valueWidth(width);
    // The taller of label and value sets the line, so neither runs into the next.
    for (const Line& line : m_lines)
        heights.push_back(std::max(line.label.pixelHeight(values), line.value->heightForWidth(values)));
    return heights;
}

int DeviceCard::heightForWidth(int width) const
{
    const std::vector<int> heights = lineHeights(width);
    // Gaps lie only between lines: three lines of 20 give 60 + 2 * 6 = 72, and with an 80 px
    // symbol the card is 36 + 80 = 116 high. The max() keeps an empty list from subtracting a gap.
    const int lines = std::accumulate(heights.begin(), heights.end(), 0)
                      + kLineGap * std::max(0, static_cast<int>(heights.size()) - 1);
    return 2 * kPadding + std::max(m_symbol->height(), lines);
}

QSize DeviceCard::sizeHint() const
{
    int values = 0;
    for (const Line& line : m_lines)
        values = std::max(values, line.value->sizeHint().width());
    const int width = 2 * kPadding + m_symbol->width() + kSymbolGap + labelColumn() + kColumnGap + values;
    return {width, heightForWidth(width)};
}

QSize DeviceCard::minimumSizeHint() const
{
    int values = 0;
    for (const Line& line : m_lines)
        values = std::max(values, line.value->minimumSizeHint().width());
    const int width = 2 * kPadding + m_symbol->width() + kSymbolGap + labelColumn() + kColumnGap + values;
    // The height belongs to the preferred width; a narrower card gets its extra height from
    // heightForWidth().
    return {width, heightForWidth(sizeHint().width())};
}

void DeviceCard::place()
{
    m_symbol->move(kPadding, kPadding);
    // This sum must match the one in valueWidth() and the hints, or the values would overrun the
    // right padding.
    const int left = kPadding + m_symbol->width() + kSymbolGap + labelColumn() + kColumnGap;
    const int values = valueWidth(width());
    const std::vector<int> heights = lineHeights(width());
    int y = kPadding;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        m_lines[index].value->setGeometry(left, y, values, heights[index]);
        y += heights[index] + kLineGap;
    }
}

bool DeviceCard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::FocusIn || type == QEvent::MouseButtonPress
        || type == QEvent::ContextMenu) {
        if (auto* value = qobject_cast<QLabel*>(watched)) {
            // Once is enough, so the filter leaves at the first such event. The flags are set
            // before the base call lets the event go on to the label, which then handles it as
            // selectable text.
            value->removeEventFilter(this);
            value->setTextInteractionFlags(kSelectable);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeviceCard::resizeEvent(QResizeEvent*)
{
    place();
}

void DeviceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter, rect(), Card::kCornerRadius, palette());
    const int left = kPadding + m_symbol->width() + kSymbolGap;
    const int column = labelColumn();
    painter.setPen(secondaryTextColor(palette()));
    for (const Line& line : m_lines) {
        const int top = line.value->y();
        line.label.draw(painter, QPointF(left, top), column);
    }
}

} // namespace rodad
