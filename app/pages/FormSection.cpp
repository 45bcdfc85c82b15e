#include "app/pages/FormSection.h"

#include "app/brand/SystemColors.h"
#include "app/components/Divider.h"
#include "app/pages/PageLabels.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace rodad {

namespace {

// The rounded panel behind the rows.
class FormGroup final : public QWidget {
public:
    explicit FormGroup(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintPanel(painter, rect(), 8, palette());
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
    auto* headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(10, 0, 10, 0);
    headerBox->addWidget(header);
    column->addLayout(headerBox);

    m_group = new FormGroup(this);
    m_rows = new QVBoxLayout(m_group);
    m_rows->setContentsMargins(12, 4, 12, 4);
    m_rows->setSpacing(6);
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

void FormSection::addRow(QWidget* row)
{
    if (m_rows->count() > 0)
        m_rows->addWidget(new Divider(m_group));
    row->setParent(m_group);
    m_rows->addWidget(row);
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
}

void FormSection::setFooter(const QString& text)
{
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

} // namespace rodad
