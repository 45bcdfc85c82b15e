#include "app/pages/CosmeticEntryRow.h"

#include "app/components/StatusStyle.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rodad {

namespace {

QColor conditionColour(Condition condition)
{
    return statusColor(conditionStatus(condition));
}

} // namespace

CosmeticEntryRow::CosmeticEntryRow(const CosmeticEntry& entry, QWidget* parent) : QWidget(parent), m_id(entry.id)
{
    setObjectName(QStringLiteral("cosmeticEntryRow"));
    setAccessibleName(entry.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(6);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->setSpacing(8);
    m_symbol = new SymbolView(conditionSymbol(entry.condition), conditionColour(entry.condition),
                              symbolSide(styleFont(TextStyle::title3)), 0, this);
    m_symbol->setObjectName(QStringLiteral("conditionSymbol"));
    pickerRow->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(styledLabel(entry.title, TextStyle::body, this));
    auto* hint = styledLabel(entry.hint, TextStyle::caption, this);
    makeSecondary(hint);
    texts->addWidget(hint);
    pickerRow->addLayout(texts, 1);

    m_picker = new QComboBox(this);
    m_picker->setAccessibleName(entry.title);
    for (Condition condition : kAllConditions)
        m_picker->addItem(conditionLabel(condition));
    m_picker->setCurrentIndex(static_cast<int>(entry.condition));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pickerRow->addWidget(m_picker, 0, Qt::AlignVCenter);
    column->addLayout(pickerRow);

    m_note = new QLineEdit(entry.note, this);
    m_note->setAccessibleName(QStringLiteral("Nota (facoltativa)"));
    m_note->setPlaceholderText(QStringLiteral("Nota facoltativa, comparirà nel report"));
    column->addWidget(m_note);

    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(kAllConditions.size()))
            emit conditionChosen(m_id, kAllConditions[static_cast<std::size_t>(index)]);
    });
    connect(m_note, &QLineEdit::textEdited, this, [this](const QString& text) { emit noteEdited(m_id, text); });
}

void CosmeticEntryRow::setEntry(const CosmeticEntry& entry)
{
    const int index = static_cast<int>(entry.condition);
    if (m_picker->currentIndex() != index) {
        const QSignalBlocker quiet(m_picker);
        m_picker->setCurrentIndex(index);
    }
    m_symbol->setSymbol(conditionSymbol(entry.condition), conditionColour(entry.condition));
    if (m_note->text() != entry.note)
        m_note->setText(entry.note);
}

} // namespace rodad
