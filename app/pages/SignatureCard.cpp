/*
 * Builds a card for the state the model has at construction: a running scan, a check that was not
 * possible, nothing flagged, or one row for each flagged application. The first three return
 * early, so exactly one body follows the title. The card connects to no signal and stays as built;
 * showing a new state takes a new card, which StartupPage gets through a LiveSlot.
 */
#include "app/pages/SignatureCard.h"

#include "app/brand/SystemColors.h"
#include "app/components/CardTitle.h"
#include "app/components/ProgressSpinner.h"
#include "app/components/StatusStyle.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SignatureRow.h"
#include "engine/RodadModel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace rodad {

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
    // Tested before the results, so a list is not shown while a scan is still running.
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
    // Must precede the flagged test: with no check made, an empty list would otherwise read as
    // every application being properly signed.
    if (!model.appsChecked()) {
        auto* notChecked = new SymbolText(
            QStringLiteral("questionmark.circle.fill"),
            QStringLiteral("Su questo sistema non è possibile verificare la firma delle app."),
            styleFont(TextStyle::body), statusColor(RodadStatus::unknown), secondaryTextColor(palette()),
            SymbolText::Wrap::wrap, this);
        notChecked->setObjectName(QStringLiteral("appsNotCheckedLabel"));
        addWidget(notChecked);
        return;
    }
    const std::vector<AppSignature> flagged = model.flaggedApps();
    if (flagged.empty()) {
        // One colour for both symbol and text, unlike the unknown state above, whose text is
        // secondary.
        const QColor green = systemColor(SystemColor::green);
        auto* allGood = new SymbolText(QStringLiteral("checkmark.seal.fill"),
                                        QStringLiteral("Tutte le app sono firmate da Apple o da sviluppatori identificati."),
                                        styleFont(TextStyle::body), green, green, SymbolText::Wrap::wrap, this);
        allGood->setObjectName(QStringLiteral("allSignedLabel"));
        addWidget(allGood);
        return;
    }
    const QFileIconProvider icons;
    for (const AppSignature& app : flagged) {
        const QIcon icon = icons.icon(QFileInfo(app.path));
        // QIcon may return a pixmap smaller than asked for but does not enlarge one, so scaled()
        // brings it to the icon box of the row. A null icon is passed on as a null pixmap, which
        // makes the row draw its neutral shape.
        addWidget(new SignatureRow(app, icon.isNull() ? QPixmap() : icon.pixmap(28, 28).scaled(28, 28), this));
    }
}

} // namespace rodad
