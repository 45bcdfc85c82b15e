#include "app/pages/SignatureCard.h"

#include "app/brand/SystemColors.h"
#include "app/components/CardTitle.h"
#include "app/components/ProgressSpinner.h"
#include "app/components/StatusPill.h"
#include "app/components/StatusStyle.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"
#include "engine/RodadModel.h"
#include "platform/Workspace.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

QWidget* appRow(const AppSignature& app, const QFileIconProvider& icons, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("appRow"));
    widget->setAccessibleName(app.name);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);

    const QIcon fileIcon = icons.icon(QFileInfo(app.path));
    if (fileIcon.isNull()) {
        // No icon theme on this desktop: a neutral application shape instead of a hole.
        row->addWidget(new SymbolView(QStringLiteral("app"), secondaryTextColor(widget->palette()), 28, 0, widget), 0,
                       Qt::AlignTop);
    } else {
        auto* icon = new QLabel(widget);
        icon->setObjectName(QStringLiteral("appIcon"));
        icon->setFixedSize(28, 28);
        icon->setPixmap(fileIcon.pixmap(28, 28).scaled(28, 28));
        row->addWidget(icon, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(styledLabel(app.name, systemFont(stylePoints(TextStyle::body), QFont::DemiBold), widget), 1,
                         Qt::AlignVCenter);
    titleLine->addWidget(new StatusPill(signatureKindStatus(app.kind), signatureKindLabel(app.kind), widget), 0,
                         Qt::AlignVCenter);
    column->addLayout(titleLine);
    auto* explanation = styledLabel(signatureKindExplanation(app.kind), TextStyle::caption, widget);
    makeSecondary(explanation);
    column->addWidget(explanation);
    auto* reveal = new LinkButton(QStringLiteral("Mostra nel Finder"), styleFont(TextStyle::caption), QString(), widget);
    const QString path = app.path;
    QObject::connect(reveal, &QAbstractButton::clicked, widget, [path] { Workspace::shared().revealFile(path); });
    column->addWidget(reveal, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    return widget;
}

} // namespace

SignatureCard::SignatureCard(const RodadModel& model, QWidget* parent) : Card(parent)
{
    setObjectName(QStringLiteral("signatureCard"));
    const bool scanning = model.isScanningApps();
    // A scan that could not judge counted nothing: no count, and an unknown state.
    const bool counted = !scanning && model.appsChecked();
    addWidget(new CardTitle(QStringLiteral("Firma delle app"),
                            counted ? std::optional(QString::number(model.apps().size())
                                                    + QStringLiteral(" app controllate"))
                                    : std::nullopt));
    if (scanning) {
        auto* progress = new QHBoxLayout;
        progress->setSpacing(10);
        progress->addWidget(new ProgressSpinner(16, this), 0, Qt::AlignVCenter);
        auto* text = styledLabel(QStringLiteral("Controllo le app in Applicazioni…"), TextStyle::body, this);
        makeSecondary(text);
        progress->addWidget(text, 1, Qt::AlignVCenter);
        addLayout(progress);
        return;
    }
    if (!model.appsChecked()) {
        auto* notChecked = new SymbolLabel(
            QStringLiteral("questionmark.circle.fill"),
            QStringLiteral("Su questo sistema non è possibile verificare la firma delle app."),
            styleFont(TextStyle::body), statusColor(RodadStatus::unknown), secondaryTextColor(palette()), this);
        notChecked->setObjectName(QStringLiteral("appsNotCheckedLabel"));
        addWidget(notChecked);
        return;
    }
    const std::vector<AppSignature> flagged = model.flaggedApps();
    if (flagged.empty()) {
        const QColor green = systemColor(SystemColor::green);
        auto* allGood = new SymbolLabel(QStringLiteral("checkmark.seal.fill"),
                                        QStringLiteral("Tutte le app sono firmate da Apple o da sviluppatori identificati."),
                                        styleFont(TextStyle::body), green, green, this);
        allGood->setObjectName(QStringLiteral("allSignedLabel"));
        addWidget(allGood);
        return;
    }
    const QFileIconProvider icons;
    for (const AppSignature& app : flagged)
        addWidget(appRow(app, icons, this));
}

} // namespace rodad
