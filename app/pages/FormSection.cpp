#include "app/pages/FormSection.h"

#include "app/brand/SystemColors.h"
#include "app/pages/PageLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

namespace rodad {

namespace {

// Between a row and the hairline, and between the hairline and the next row.
constexpr int kRowSpacing = 6;
constexpr int kHairline = 1;

constexpr int kRadius = 8;

// The rounded panel of paintPanel put together from a small one: its corners and a slice
// of each edge copied, the inside filled flat. Painted as one antialiased path, a tall
// panel cost more than everything else in its section.
void paintGroupPanel(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const int side = 2 * kRadius + 1;
    if (rect.width() < side || rect.height() < side || ratio != std::floor(ratio)) {
        paintPanel(painter, rect, kRadius, palette);
        return;
    }
    const QColor base = palette.color(QPalette::Base);
    const QString key = QStringLiteral("rodad/formPanel/%1/%2@%3")
                            .arg(base.name(QColor::HexArgb), primaryColor(palette, 0.08).name(QColor::HexArgb))
                            .arg(ratio);
    QPixmap piece;
    if (!QPixmapCache::find(key, &piece)) {
        piece = QPixmap(QSize(side, side) * ratio);
        piece.setDevicePixelRatio(ratio);
        piece.fill(Qt::transparent);
        QPainter small(&piece);
        paintPanel(small, QRect(0, 0, side, side), kRadius, palette);
        small.end();
        QPixmapCache::insert(key, piece);
    }
    const auto copy = [&](const QRect& target, const QRect& source) {
        const QRectF pixels(source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio);
        painter.drawPixmap(QRectF(target), piece, pixels);
    };
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int r = kRadius;
    const int far = side - r;
    const int right = rect.right() + 1 - r;
    const int bottom = rect.bottom() + 1 - r;
    const int across = rect.width() - 2 * r;
    const int down = rect.height() - 2 * r;
    copy(QRect(rect.left(), rect.top(), r, r), QRect(0, 0, r, r));
    copy(QRect(right, rect.top(), r, r), QRect(far, 0, r, r));
    copy(QRect(rect.left(), bottom, r, r), QRect(0, far, r, r));
    copy(QRect(right, bottom, r, r), QRect(far, far, r, r));
    copy(QRect(rect.left() + r, rect.top(), across, r), QRect(r, 0, 1, r));
    copy(QRect(rect.left() + r, bottom, across, r), QRect(r, far, 1, r));
    copy(QRect(rect.left(), rect.top() + r, r, down), QRect(0, r, r, 1));
    copy(QRect(right, rect.top() + r, r, down), QRect(far, r, r, 1));
    painter.fillRect(rect.adjusted(r, r, -r, -r), base);
    painter.restore();
}

// The rounded panel behind the rows, with a hairline between each row and the next.
class FormGroup final : public QWidget {
public:
    struct Row {
        QPointer<QWidget> widget;
        int padding;
    };

    explicit FormGroup(QWidget* parent) : QWidget(parent) {}

    std::vector<Row> rows;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintGroupPanel(painter, rect(), palette());
        const QRect lines = rect().marginsRemoved(layout()->contentsMargins());
        const QColor hairline = primaryColor(palette(), 0.1);
        for (std::size_t index = 1; index < rows.size(); ++index) {
            const Row& above = rows[index - 1];
            if (!above.widget)
                continue;
            const int y = above.widget->geometry().bottom() + 1 + above.padding + kRowSpacing;
            painter.fillRect(QRect(lines.left(), y, lines.width(), kHairline), hairline);
        }
    }
};

} // namespace

FormSection::FormSection(const QString& header, QWidget* parent) : FormSection(headerLabel(header), parent) {}

FormSection::FormSection(QWidget* header, QWidget* parent) : QWidget(parent), m_header(header)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    header->setParent(this);
    // The header lines up with the text inside the panel.
    m_headerLine = new QHBoxLayout;
    m_headerLine->setContentsMargins(10, 0, 10, 0);
    m_headerLine->addWidget(header);
    column->addLayout(m_headerLine);

    m_group = new FormGroup(this);
    m_rows = new QVBoxLayout(m_group);
    m_rows->setContentsMargins(12, 4, 12, 4);
    m_rows->setSpacing(kRowSpacing);
    column->addWidget(m_group);

    m_footer = styledLabel(QString(), TextStyle::callout, this);
    m_footer->setObjectName(QStringLiteral("sectionFooter"));
    m_footer->setContentsMargins(10, 0, 10, 0);
    makeSecondary(m_footer);
    m_footer->hide();
    column->addWidget(m_footer);
}

QLabel* FormSection::headerLabel(const QString& text, QWidget* parent)
{
    auto* label = styledLabel(text, TextStyle::headline, parent);
    label->setObjectName(QStringLiteral("sectionHeader"));
    return label;
}

void FormSection::setHeaderAccessory(QWidget* accessory)
{
    accessory->setParent(this);
    m_headerLine->setStretch(0, 1);
    m_headerLine->addWidget(accessory);
}

void FormSection::addRow(QWidget* row, Qt::Alignment alignment, int padding)
{
    auto* group = static_cast<FormGroup*>(m_group);
    // Room for the hairline the panel paints; the layout's spacing lies on either side.
    if (!group->rows.empty())
        m_rows->addSpacing(kHairline + kRowSpacing);
    if (padding > 0)
        m_rows->addSpacing(padding);
    row->setParent(m_group);
    m_rows->addWidget(row, 0, alignment);
    if (padding > 0)
        m_rows->addSpacing(padding);
    group->rows.push_back({row, padding});
}

void FormSection::clearRows()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    static_cast<FormGroup*>(m_group)->rows.clear();
}

void FormSection::setFooter(const QString& text)
{
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

} // namespace rodad
