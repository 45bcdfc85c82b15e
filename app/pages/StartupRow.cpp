#include "app/pages/StartupRow.h"

#include "app/brand/SystemColors.h"
#include "app/pages/ElidedLabel.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"
#include "platform/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

StartupRow::StartupRow(const StartupItem& item, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startupRow"));
    setAccessibleName(item.label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);

    const QFont labelFont = systemFont(stylePoints(TextStyle::body), QFont::Medium);
    const QColor orange = systemColor(SystemColor::orange);
    auto* icon = item.programMissing
                     ? new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), orange, symbolSide(labelFont), 22, this)
                     : new SymbolView(QStringLiteral("gearshape"), secondaryTextColor(palette()), symbolSide(labelFont), 22, this);
    icon->setObjectName(QStringLiteral("startupIcon"));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto* label = styledLabel(item.label, labelFont, this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titleLine->addWidget(label, 0, Qt::AlignVCenter);
    if (item.disabled) {
        auto* disabled = styledLabel(QStringLiteral("disattivato"), TextStyle::caption, this, false);
        makeSecondary(disabled);
        titleLine->addWidget(disabled, 0, Qt::AlignVCenter);
    }
    titleLine->addStretch(1);
    auto* scope = styledLabel(item.scope, TextStyle::caption, this, false);
    makeSecondary(scope);
    titleLine->addWidget(scope, 0, Qt::AlignVCenter);
    column->addLayout(titleLine);

    if (!item.program.isEmpty()) {
        auto* program = new ElidedLabel(item.program, 1, Qt::ElideMiddle, this);
        program->setObjectName(QStringLiteral("programPath"));
        program->setFont(monospacedFont(stylePoints(TextStyle::caption)));
        makeSecondary(program);
        column->addWidget(program);
    }
    if (item.programMissing) {
        auto* missing = styledLabel(
            QStringLiteral("Il programma non esiste più: probabilmente è un residuo di un'app disinstallata."),
            TextStyle::caption, this);
        missing->setObjectName(QStringLiteral("missingNote"));
        setTextColour(missing, orange);
        column->addWidget(missing);
    }
    auto* reveal = new LinkButton(QStringLiteral("Mostra il file nel Finder"), styleFont(TextStyle::caption), QString(), this);
    const QString path = item.plistPath;
    connect(reveal, &QAbstractButton::clicked, this, [path] { Workspace::shared().revealFile(path); });
    column->addWidget(reveal, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
}

} // namespace rodad
