#include "app/pages/GradeCard.h"

#include "app/brand/SystemColors.h"
#include "app/components/GradeBadge.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "engine/RodadModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

GradeCard::GradeCard(RodadModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gradeCard"));
    const GradeResult suggested = model.gradeResult();
    const Grade final = model.finalGrade();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    row->addWidget(new GradeBadge(final, 68, this), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = styledLabel(gradeTitle(final), systemFont(stylePoints(TextStyle::title3), QFont::DemiBold), this);
    title->setObjectName(QStringLiteral("gradeTitle"));
    column->addWidget(title);

    if (model.gradeOverride() && suggested.grade != Grade::blocked) {
        auto* line = styledLabel(QStringLiteral("Giudizio modificato dall'operatore (suggerito: ")
                                     + rawValue(suggested.grade) + QStringLiteral(")."),
                                 TextStyle::callout, this);
        line->setObjectName(QStringLiteral("overrideLine"));
        makeSecondary(line);
        column->addWidget(line);
    }

    const QColor secondary = secondaryTextColor(palette());
    for (const QString& reason : suggested.reasons) {
        auto* line = new SymbolLabel(QStringLiteral("smallcircle.filled.circle"), reason, styleFont(TextStyle::callout),
                                     secondary, secondary, this);
        line->setObjectName(QStringLiteral("gradeReason"));
        column->addWidget(line);
    }

    auto addLink = [&](const QString& text, const char* name, SidebarSection section) {
        auto* link = new LinkButton(text, styleFont(TextStyle::callout), QStringLiteral("arrow.right.circle"), this);
        link->setObjectName(QString::fromLatin1(name));
        connect(link, &QAbstractButton::clicked, &model, [&model, section] { model.setSection(section); });
        column->addWidget(link, 0, Qt::AlignLeft);
    };
    if (suggested.pendingTests > 0) {
        addLink(QStringLiteral("Esegui i test funzionali: mancano ") + QString::number(suggested.pendingTests)
                    + QStringLiteral(" test"),
                "testsLink", SidebarSection::tests);
    }
    if (suggested.pendingChecks > 0) {
        column->addSpacing(2);
        addLink(QStringLiteral("Completa lo stato estetico: mancano ") + QString::number(suggested.pendingChecks)
                    + QStringLiteral(" voci"),
                "cosmeticLink", SidebarSection::cosmetic);
    }
    row->addLayout(column, 1);
}

} // namespace rodad
