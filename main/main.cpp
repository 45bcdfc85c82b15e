#include "app/ContentView.h"
#include "app/TerminationSignals.h"
#include "app/DetailView.h"
#include "app/VexoRodadApp.h"
#include "app/brand/Typography.h"
#include "app/pages/OverviewPage.h"
#include "functional/TestsView.h"
#include "report/ReportExport.h"
#include "report/ReportFonts.h"
#include "report/ReportView.h"
#include "report/archive/ArchiveView.h"
#include "report/archive/HistoryCard.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/SettingsView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// The libraries above the application library plug their section pages in here.
void plugInSectionPages(rodad::VexoRodadApp& app)
{
    using namespace rodad;
    DetailView::setSectionPageMaker([&app](SidebarSection section, RodadModel& model) -> QWidget* {
        switch (section) {
        case SidebarSection::report: {
            auto* page = new ReportView(model);
            QObject::connect(page, &ReportView::settingsRequested, &app, [&app] { app.commands().settings->trigger(); });
            return page;
        }
        case SidebarSection::tests: return new TestsView(model);
        default: return nullptr;
        }
    });
}

// The report library's history card and export.
void plugInReport(rodad::VexoRodadApp& app)
{
    using namespace rodad;
    OverviewPage::setHistoryCardMaker([&app](const QString& serial, const QString& reportID) -> QWidget* {
        auto* card = new HistoryCard(ReportArchive::shared(), serial, reportID);
        QObject::connect(card, &HistoryCard::openArchive, &app, [&app] { app.commands().archive->trigger(); });
        return card;
    });
    app.setReportExporter([](RodadModel& model) { createReportPDF(model); });
    // The settings and archive windows, one of each.
    app.windows().registerWindow(QStringLiteral("settings"), [] { return new SettingsView(ReportArchive::shared()); });
    app.windows().registerWindow(QStringLiteral("archive"), [] { return new ArchiveView(ReportArchive::shared()); });
    QObject::connect(app.commands().settings, &QAction::triggered, &app,
                     [&app] { app.windows().open(QStringLiteral("settings")); });
}

// Runs a task once the window has painted its first frame, which it must not hold up.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWidget* window, std::function<void()> task) : QObject(window), m_task(std::move(task))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_task) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_task, nullptr));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_task;
};

} // namespace

int main(int argc, char* argv[])
{
    // Fontconfig's set-up is read while the application object connects to the display.
    rodad::startReadingFontConfiguration();
    QApplication application(argc, argv);
    rodad::VexoRodadApp::prepare(application);
    rodad::VexoRodadApp app;
    plugInSectionPages(app);
    plugInReport(app);
    // Ended from outside (a logout, a kill), the program ends as by its quit command: sheets
    // closed, recordings and their folders deleted, nothing left half-written.
    rodad::endOnTerminationSignals(&app, [&app] {
        app.commands().quit->trigger();
        // A window that refuses to close (the first-run agreement) does not keep it running.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    // The first report, or the report page's preview, then finds its fonts ready.
    if (QWidget* window = app.start())
        new AfterFirstFrame(window, &rodad::prepareReportFontsInBackground);
    return QApplication::exec();
}
