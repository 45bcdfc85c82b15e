#pragma once

#include "app/AppCommands.h"
#include "app/WindowRegistry.h"

#include <QObject>

#include <functional>
#include <memory>

class QApplication;

namespace rodad {

class ContentView;
class RodadModel;

// The application: the one model of the process, the menu commands and the
// single-instance windows ("main", "archive", "legal" and the settings window).
class VexoRodadApp : public QObject {
    Q_OBJECT
public:
    using ModelFactory = std::function<std::unique_ptr<RodadModel>()>;

    // The factory makes the model on first use; by default one that reads this machine.
    explicit VexoRodadApp(const HelpLinks& links = HelpLinks::fromBuild(), ModelFactory makeModel = {},
                          QObject* parent = nullptr);
    ~VexoRodadApp() override;

    // Process-wide set-up: names, fonts, look, icon and the dialogs. Once, before start().
    static void prepare(QApplication& application);

    // Opens the main window.
    ContentView* start();

    // The report export behind "Crea report PDF…" (menu and toolbar), which lives in the
    // report library above this one; without it the command does nothing.
    using ReportExporter = std::function<void(RodadModel& model)>;
    void setReportExporter(ReportExporter exporter) { m_exportReport = std::move(exporter); }

    // Created when first read, then the same for the life of the process.
    RodadModel& model();
    AppCommands& commands() { return m_commands; }
    WindowRegistry& windows() { return m_windows; }
    ContentView* mainWindow() const;

private:
    void wireCommands();
    void followModel();

    ModelFactory m_makeModel;
    ReportExporter m_exportReport;
    AppCommands m_commands;
    WindowRegistry m_windows;
    std::unique_ptr<RodadModel> m_model;
};

} // namespace rodad
