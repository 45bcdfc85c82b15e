#include "app/pages/PrepRowView.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/components/StatusPill.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"
#include "platform/Workspace.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace rodad {

PrepRowView::PrepRowView(const PrepRow& row, bool ticked, QWidget* parent) : QWidget(parent), m_step(row.id)
{
    setObjectName(QStringLiteral("prepRow"));
    setAccessibleName(prepStepTitle(row.id));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);

    m_pill = new StatusPill(row.status, row.state, this);
    const QFont titleFont = systemFont(stylePoints(TextStyle::body), QFont::DemiBold);
    // The mark sits on the title line, which the pill makes the tallest.
    const int lineHeight = m_pill->sizeHint().height();
    auto* markBox = new QVBoxLayout;
    markBox->setContentsMargins(0, 0, 0, 0);
    if (isReadFromMac(row.id)) {
        auto* mark = new SymbolView(QStringLiteral("sparkle.magnifyingglass"), brandAccent(), symbolSide(titleFont), 22, this);
        mark->setObjectName(QStringLiteral("readFromMacMark"));
        mark->setToolTip(QStringLiteral("Verificato da Vexo Rodad"));
        markBox->addSpacing(std::max(0, (lineHeight - mark->height()) / 2));
        markBox->addWidget(mark);
    } else {
        m_checkBox = new QCheckBox(this);
        m_checkBox->setAccessibleName(prepStepTitle(row.id));
        m_checkBox->setChecked(ticked);
        m_checkBox->setFixedWidth(22);
        markBox->addSpacing(std::max(0, (lineHeight - m_checkBox->sizeHint().height()) / 2));
        markBox->addWidget(m_checkBox);
        connect(m_checkBox, &QCheckBox::toggled, this, [this](bool checked) { emit tickedChanged(m_step, checked); });
    }
    markBox->addStretch(1);
    layout->addLayout(markBox);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_titleLine = new QHBoxLayout;
    m_titleLine->setSpacing(8);
    auto* title = styledLabel(prepStepTitle(row.id), titleFont, this);
    // Title and pill share their first baseline.
    title->setContentsMargins(
        0, static_cast<int>(std::round(std::max(0.0, m_pill->baseline() - QFontMetricsF(titleFont).ascent()))), 0, 0);
    m_titleLine->addWidget(title, 1, Qt::AlignTop);
    m_titleLine->addWidget(m_pill, 0, Qt::AlignTop);
    column->addLayout(m_titleLine);

    auto* instruction = styledLabel(prepStepInstruction(row.id), TextStyle::callout, this);
    makeSecondary(instruction);
    column->addWidget(instruction);
    if (const std::optional<QString> address = prepStepSettingsAddress(row.id)) {
        auto* link = new LinkButton(QStringLiteral("Apri Impostazioni di Sistema"), styleFont(TextStyle::callout),
                                    QString(), this);
        link->setObjectName(QStringLiteral("settingsLink"));
        const QUrl url(*address);
        connect(link, &QAbstractButton::clicked, this, [url] { Workspace::shared().openAddress(url); });
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    layout->addLayout(column, 1);
}

void PrepRowView::setRow(const PrepRow& row, bool ticked)
{
    if (m_checkBox && m_checkBox->isChecked() != ticked) {
        const QSignalBlocker quiet(m_checkBox);
        m_checkBox->setChecked(ticked);
    }
    if (m_pill->status() == row.status && m_pill->text() == row.state)
        return;
    auto* pill = new StatusPill(row.status, row.state, this);
    delete m_titleLine->replaceWidget(m_pill, pill, Qt::FindDirectChildrenOnly);
    m_titleLine->setAlignment(pill, Qt::AlignTop);
    delete m_pill;
    m_pill = pill;
}

} // namespace rodad
