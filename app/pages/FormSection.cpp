/*
 * Stacks a header line, a painted panel of rows and a footer that is hidden while empty. Rows live
 * in two places that must stay in step: the panel's layout, which positions them, and
 * FormGroup::rows, from which the panel works out where its hairlines go. addRow() and clearRows()
 * therefore change both together.
 */
#include "app/pages/FormSection.h"

#include "app/brand/SystemColors.h"
#include "app/pages/PageLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace rodad {

namespace {

// Between a row and the hairline, and between the hairline and the next row.
constexpr int kRowSpacing = 6;
constexpr int kHairline = 1;

constexpr int kRadius = 8;

// The rounded panel behind the rows, with a hairline between each row and the next.
class FormGroup final : public QWidget {
public:
    struct Row {
        // Becomes null if the row is destroyed elsewhere, so painting never touches a dead widget.
        QPointer<QWidget> widget;
        int padding;
    };

    explicit FormGroup(QWidget* parent) : QWidget(parent) {}

    std::vector<Row> rows;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintPanel(painter, rect(), kRadius, palette());
        // Hairlines span the rows, not the whole panel. The margins come from the layout that
        // FormSection installs, so the group must have one before it is painted.
        const QRect lines = rect().marginsRemoved(layout()->contentsMargins());
        const QColor hairline = primaryColor(palette(), 0.1);
        for (std::size_t index = 1; index < rows.size(); ++index) {
            const Row& above = rows[index - 1];
            if (!above.widget)
                continue;
            // QRect::bottom() is the last pixel inside, hence the + 1. A row at y 4, 20 high and
            // without padding, ends at 24 and its hairline lies at 30; the next row starts at 30 +
            // 1 + 6 = 37.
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
    // The header is used without a check, so it must not be null; the section owns it from here
    // on.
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
    // Index 0 is the header, which the constructor adds first.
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
    // The padding is kept because paintEvent() has to step over it to find the hairline.
    group->rows.push_back({row, padding});
}

void FormSection::clearRows()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop, so the row is hidden at once. The delay also
            // allows a row to trigger the clearing from its own signal.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Without this the next row would count as a later one and get space for a hairline above it.
    static_cast<FormGroup*>(m_group)->rows.clear();
}

void FormSection::setFooter(const QString& text)
{
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

} // namespace rodad
