/*
 * Builds the application, plugs the report makers into it and runs the event loop; the makers are
 * set before start().
 */
#include "app/DetailView.h"
#include "app/VexoRodadApp.h"
#include "app/pages/OverviewPage.h"
#include "report/ReportExport.h"
#include "report/ReportView.h"
#include "report/archive/HistoryCard.h"
#include "report/archive/ReportArchive.h"

#include <QApplication>

namespace {

// The report library sits above the application library: its page, its history card
// and its export are plugged in here.
void plugInReport(rodad::VexoRodadApp& app)
{
    using namespace rodad;
    DetailView::setSectionPageMaker([](SidebarSection section, RodadModel& model) -> QWidget* {
        if (section != SidebarSection::report)
            return nullptr;
        return new ReportView(model);
    });
    // Holds app by reference, so it may be called only while main's app lives. The card is made
    // without a parent, and the connection ends with either the card or app.
    OverviewPage::setHistoryCardMaker([&app](const QString& serial, const QString& reportID) -> QWidget* {
        auto* card = new HistoryCard(ReportArchive::shared(), serial, reportID);
        QObject::connect(card, &HistoryCard::openArchive, &app, [&app] { app.commands().archive->trigger(); });
        return card;
    });
    app.setReportExporter([](RodadModel& model) { createReportPDF(model); });
}

} // namespace

int main(int argc, char* argv[])
{
    // Needed before any widget is made; declared first, it is also destroyed last.
    QApplication application(argc, argv);
    rodad::VexoRodadApp::prepare(application);
    rodad::VexoRodadApp app;
    plugInReport(app);
    app.start();
    return QApplication::exec();
}
