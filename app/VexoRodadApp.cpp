#include "app/VexoRodadApp.h"

#include "app/AppInfo.h"
#include "app/ContentView.h"
#include "app/DesktopWorkspace.h"
#include "app/LegalWindowView.h"
#include "app/QtDialogs.h"
#include "app/brand/AboutPanel.h"
#include "app/brand/AppIcon.h"
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "engine/CommandRunner.h"
#include "engine/RodadModel.h"
#include "platform/SettingsFiles.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rodad {

VexoRodadApp::VexoRodadApp(const HelpLinks& links, ModelFactory makeModel, QObject* parent)
    : QObject(parent), m_makeModel(std::move(makeModel)), m_commands(links, this), m_windows(this)
{
    m_windows.registerWindow(QStringLiteral("main"), [this] {
        return new ContentView(model(), m_commands, [this](const QString& id) { m_windows.open(id); });
    });
    m_windows.registerWindow(QStringLiteral("legal"), [] { return new LegalWindowView; });
    // "archive" and "settings" live in the report library: the executable registers them.
    wireCommands();
}

VexoRodadApp::~VexoRodadApp()
{
    // Windows refer to the model: they go first.
    for (const QString& id :
         {QStringLiteral("main"), QStringLiteral("legal"), QStringLiteral("archive"), QStringLiteral("settings")})
        delete m_windows.window(id);
}

void VexoRodadApp::prepare(QApplication& application)
{
    QApplication::setOrganizationName(QStringLiteral("Vexo Tech Lab"));
    QApplication::setApplicationName(QStringLiteral("Vexo Rodad"));
    QApplication::setApplicationVersion(appVersionString());
    setAsideSettingsThatAreNotFiles();
    loadApplicationFonts();
    applyAppearance(application);
    QApplication::setWindowIcon(appIcon());
    // Qt's own words (text fields' menus, file dialogs) in the interface's language.
    auto* qtTexts = new QTranslator(&application);
    if (qtTexts->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    // Closing the last window, whichever it is, ends the application, without waiting
    // minutes for the tools of an analysis or scan still running.
    QApplication::setQuitOnLastWindowClosed(true);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &stopRunningCommands);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application, &stopRunningCommands);
    Dialogs::setShared(std::make_shared<QtDialogs>());
    Workspace::setShared(std::make_shared<DesktopWorkspace>());
}

RodadModel& VexoRodadApp::model()
{
    if (!m_model) {
        m_model = m_makeModel ? m_makeModel() : std::make_unique<RodadModel>();
        connect(m_model.get(), &RodadModel::changed, this, &VexoRodadApp::followModel);
        followModel();
    }
    return *m_model;
}

ContentView* VexoRodadApp::start()
{
    return qobject_cast<ContentView*>(m_windows.open(QStringLiteral("main")));
}

ContentView* VexoRodadApp::mainWindow() const
{
    return qobject_cast<ContentView*>(m_windows.window(QStringLiteral("main")));
}

void VexoRodadApp::wireCommands()
{
    connect(m_commands.about, &QAction::triggered, this, [] { showAboutPanel(); });
    // The main window first: the acceptance sheet over it closes only once it is gone.
    connect(m_commands.quit, &QAction::triggered, qApp, [this] {
        if (QWidget* main = mainWindow())
            main->close();
        QApplication::closeAllWindows();
    });
    connect(m_commands.newRodad, &QAction::triggered, this, [this] { model().startNewRodad(); });
    connect(m_commands.analyze, &QAction::triggered, this, [this] { model().analyze(); });
    connect(m_commands.archive, &QAction::triggered, this, [this] { m_windows.open(QStringLiteral("archive")); });
    connect(m_commands.legal, &QAction::triggered, this, [this] { m_windows.open(QStringLiteral("legal")); });
    if (m_commands.website) {
        connect(m_commands.website, &QAction::triggered, this,
                [this] { QDesktopServices::openUrl(*m_commands.websiteUrl()); });
    }
    if (m_commands.support) {
        connect(m_commands.support, &QAction::triggered, this,
                [this] { QDesktopServices::openUrl(*m_commands.supportUrl()); });
    }
    // Queued: the save panel is modal, and whoever pressed (a menu, the toolbar, an
    // assistive tool's press action) gets its answer before the panel closes.
    connect(
        m_commands.exportReport, &QAction::triggered, this,
        [this] {
            if (m_exportReport)
                m_exportReport(model());
        },
        Qt::QueuedConnection);
    // "Impostazioni…" opens the settings window, which the executable plugs in with its library.
}

void VexoRodadApp::followModel()
{
    const bool running = m_model->isRunning();
    m_commands.newRodad->setEnabled(!running);
    m_commands.analyze->setEnabled(!running);
    m_commands.exportReport->setEnabled(m_model->snapshot().has_value());
}

} // namespace rodad
