#pragma once

#include "engine/CosmeticAssessment.h"
#include "engine/FunctionalTests.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace rodad {

class RodadModel;
class Page;

// The first page: the machine, the grade with its reasons, earlier reports of the same
// Mac and one tile per inspection section. Empty without a snapshot.
class OverviewPage : public QWidget {
    Q_OBJECT
public:
    explicit OverviewPage(RodadModel& model, QWidget* parent = nullptr);

    // Makes the card of earlier reports of a Mac, given its serial number and the current
    // report number (left out); nullptr when there is nothing to show. It is placed in the
    // slot named "historyCardSlot" between the grade card and the tiles.
    using HistoryCardMaker = std::function<QWidget*(const QString& serial, const QString& reportID)>;
    static void setHistoryCardMaker(HistoryCardMaker maker);

    // "Valutazione completata", "1 voce da verificare", "N voci da verificare".
    static QString cosmeticSummary(const CosmeticAssessment& cosmetic);
    // Failures first ("1 test con difetto"), then what is left to run.
    static QString testsSummary(const FunctionalTests& tests);

private:
    QWidget* buildPage();
    QWidget* buildDeviceCard();
    QWidget* buildTiles();

    RodadModel& m_model;
};

} // namespace rodad
