#pragma once

#include "engine/RodadModel.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QSplitter;

namespace rodad {

class AppCommands;
class DetailView;
class EULAAcceptanceView;
class SidebarView;

// The main window: sidebar and detail pane, the toolbar, the menus, the first-run
// acceptance of the legal documents, the launch task and the alert on the model's
// error message.
class ContentView : public QMainWindow {
    Q_OBJECT
public:
    using OpenWindow = std::function<void(const QString& id)>;

    ContentView(RodadModel& model, AppCommands& commands, OpenWindow openWindow, QWidget* parent = nullptr);
    ~ContentView() override;

    SidebarView* sidebar() const { return m_sidebar; }
    DetailView* detail() const { return m_detail; }
    QSplitter* splitter() const { return m_splitter; }
    // Null unless the acceptance sheet is up.
    EULAAcceptanceView* acceptanceSheet() const;

    QAction* archiveButton() const { return m_archiveButton; }
    QAction* analyzeButton() const { return m_analyzeButton; }
    QAction* exportButton() const { return m_exportButton; }

    // The legal documents are accepted in their current version.
    static bool isAccepted();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildToolbar();
    void contentShown();
    void followModel();
    void showAcceptanceGate();
    void accept();
    void showPendingAlert();

    class ContentBlocker;

    RodadModel& m_model;
    AppCommands& m_commands;
    OpenWindow m_openWindow;
    QSplitter* m_splitter;
    SidebarView* m_sidebar;
    DetailView* m_detail;
    QPointer<EULAAcceptanceView> m_sheet;
    ContentBlocker* m_blocker = nullptr;   // child; only while the sheet is up
    QAction* m_archiveButton = nullptr;
    QAction* m_analyzeButton = nullptr;
    QAction* m_exportButton = nullptr;
    bool m_shownOnce = false;
    bool m_contentShown = false;
    bool m_alertShowing = false;
    bool m_alertQueued = false;
};

} // namespace rodad
