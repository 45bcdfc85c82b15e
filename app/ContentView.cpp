/*
 * Assembles the main window and keeps it in step with the model, whose changed signal leads to
 * followModel(). Start-up waits for the first paint, or for a timer set at the first show, and
 * both lead to contentShown(), which takes effect once. From there the analysis starts directly if
 * the legal documents are accepted; otherwise a sheet goes up, a blocker holds back input to the
 * window, and accept() later removes both and starts the analysis.
 */
#include "app/ContentView.h"

#include "app/AppCommands.h"
#include "app/DetailView.h"
#include "app/EULAAcceptanceView.h"
#include "app/LegalDocument.h"
#include "app/SidebarView.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/components/TrailingToolbar.h"
#include "platform/Dialogs.h"
#include "platform/SettingsFiles.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

namespace rodad {

namespace {

// "Rileggi i dati del Mac (⌘R)" on a Mac, with this platform's notation elsewhere.
QString helpWithShortcut(const QString& help, const QKeySequence& shortcut)
{
    return help + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Flat, on the window's background, with a hairline below.
class MainToolbar final : public QToolBar {
public:
    explicit MainToolbar(QWidget* parent) : QToolBar(QStringLiteral("Azioni"), parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.fillRect(QRect(0, height() - 1, width(), 1), primaryColor(palette(), 0.12));
    }
};

} // namespace

// While the acceptance sheet is up, the window's content takes no input (as behind a
// window-modal sheet), yet the menu bar and the application's shortcuts keep working.
class ContentView::ContentBlocker final : public QObject {
public:
    ContentBlocker(ContentView& window, QWidget* sheet) : QObject(&window), m_window(window), m_sheet(sheet)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ContentBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Filters input events alone, so painting, timers and layout go on under the sheet.
        // ShortcutOverride is not in the list either, which leaves the shortcut handling in
        // AppCommands working.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // The sheet is a window of its own, so its widgets report a different window() and keep
        // their input. Objects that are not widgets pass as well. Once the sheet is hidden or
        // destroyed, nothing is blocked, even if this filter still exists.
        if (!m_sheet || !m_sheet->isVisible() || !widget || widget->window() != &m_window)
            return false;
        QMenuBar* bar = m_window.menuBar();
        // True swallows the event: a click in the sidebar is dropped, while one on the menu bar or
        // a child of it goes through.
        return widget != bar && !bar->isAncestorOf(widget);
    }

private:
    ContentView& m_window;
    QPointer<QWidget> m_sheet;
};

bool ContentView::isAccepted()
{
    // Compares versions rather than storing a yes or no, so changing kAcceptedLegalVersion makes
    // the documents come up again for everyone who accepted an earlier text. A missing entry
    // counts as not accepted.
    return QSettings().value(QLatin1String(kAcceptedLegalVersionKey)).toString()
           == QLatin1String(kAcceptedLegalVersion);
}

ContentView::ContentView(RodadModel& model, AppCommands& commands, OpenWindow openWindow, QWidget* parent)
    : QMainWindow(parent), m_model(model), m_commands(commands), m_openWindow(std::move(openWindow)),
      m_splitter(new QSplitter(Qt::Horizontal, this)), m_sidebar(new SidebarView(model, m_splitter)),
      m_detail(new DetailView(model, m_splitter))
{
    setWindowTitle(QStringLiteral("Vexo Rodad"));
    setMinimumSize(860, 580);
    resize(1080, 740);

    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    // With stretch 0 the sidebar keeps its width while the detail pane takes the change: widening
    // the window from 1080 to 1200 gives the extra 120 to the detail pane.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({SidebarView::kIdealWidth, 1080 - SidebarView::kIdealWidth});
    setCentralWidget(m_splitter);

    m_commands.populate(*menuBar());
    buildToolbar();
    connect(&m_model, &RodadModel::changed, this, &ContentView::followModel);
    // Picks up the model's present state, since changed reports later changes only. It must follow
    // buildToolbar(), because the button pointers it uses are null until then.
    followModel();
}

ContentView::~ContentView() = default;

EULAAcceptanceView* ContentView::acceptanceSheet() const
{
    return m_sheet.data();
}

void ContentView::buildToolbar()
{
    auto* toolbar = new MainToolbar(this);
    addToolBar(toolbar);
    toolbar->setObjectName(QStringLiteral("mainToolbar"));
    setUpTrailingToolbar(*toolbar);

    const QColor ink = palette().color(QPalette::WindowText);
    m_archiveButton = toolbar->addAction(symbolIcon(QStringLiteral("archivebox"), ink), QStringLiteral("Archivio report"));
    m_archiveButton->setToolTip(
        helpWithShortcut(QStringLiteral("Apri l'archivio dei report"), m_commands.archive->shortcut()));
    m_analyzeButton =
        toolbar->addAction(symbolIcon(QStringLiteral("arrow.clockwise"), ink), QStringLiteral("Analizza di nuovo"));
    m_analyzeButton->setToolTip(helpWithShortcut(QStringLiteral("Rileggi i dati del Mac"), m_commands.analyze->shortcut()));
    m_exportButton =
        toolbar->addAction(symbolIcon(QStringLiteral("doc.badge.arrow.up"), ink), QStringLiteral("Crea report PDF"));
    m_exportButton->setToolTip(helpWithShortcut(QStringLiteral("Crea il report da consegnare al cliente"),
                                                m_commands.exportReport->shortcut()));

    // The buttons trigger the shared commands instead of acting themselves, so whatever is
    // connected to a command runs the same way from toolbar, menu and shortcut.
    connect(m_archiveButton, &QAction::triggered, m_commands.archive, &QAction::trigger);
    connect(m_analyzeButton, &QAction::triggered, m_commands.analyze, &QAction::trigger);
    connect(m_exportButton, &QAction::triggered, m_commands.exportReport, &QAction::trigger);
}

void ContentView::followModel()
{
    m_analyzeButton->setEnabled(!m_model.isRunning());
    m_exportButton->setEnabled(m_model.snapshot().has_value());
    // The two flags keep it to one alert at a time: three changes before the event loop runs again
    // queue a single timer, and changes made while the alert is up queue none.
    if (m_model.errorMessage() && !m_alertShowing && !m_alertQueued) {
        // Shown from the event loop, never from inside the change that set it.
        m_alertQueued = true;
        QTimer::singleShot(0, this, &ContentView::showPendingAlert);
    }
}

void ContentView::showPendingAlert()
{
    m_alertQueued = false;
    // Read again here because the message may have been cleared or replaced since the timer was
    // queued. The copy also stays valid if the model changes while the alert is up.
    const std::optional<QString> message = m_model.errorMessage();
    if (!message || m_alertShowing)
        return;
    m_alertShowing = true;
    Dialogs::shared().alert(QStringLiteral("Attenzione"), *message);
    m_alertShowing = false;
    // However the alert went away, the message is dealt with.
    m_model.setErrorMessage(std::nullopt);
}

void ContentView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Should no frame come (a window that is never drawn), the start still happens.
    QTimer::singleShot(250, this, &ContentView::contentShown);
}

bool ContentView::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The gate and the launch task follow the window's first frame, which they need not
    // hold up.
    if (event->type() == QEvent::Paint && !m_contentShown)
        QTimer::singleShot(0, this, &ContentView::contentShown);
    return handled;
}

void ContentView::contentShown()
{
    if (m_contentShown)
        return;
    m_contentShown = true;
    if (!isAccepted())
        showAcceptanceGate();
    // The launch task: with the documents accepted, the first analysis starts by itself.
    if (isAccepted())
        m_model.analyzeIfNeeded();
}

void ContentView::showAcceptanceGate()
{
    if (m_sheet)
        return;
    m_sheet = new EULAAcceptanceView([this] { accept(); }, this);
    // An acceptance that cannot be read is not taken as given: the documents are asked
    // again, saying why.
    if (const QSettings settings; settingsFileUnreadable(settings))
        m_sheet->explainUnreadableSettings(settings.fileName());
    // Created before the sheet is shown, yet it blocks nothing until the sheet is visible.
    m_blocker = new ContentBlocker(*this, m_sheet);
    m_sheet->show();
}

void ContentView::accept()
{
    QSettings().setValue(QLatin1String(kAcceptedLegalVersionKey), QLatin1String(kAcceptedLegalVersion));
    if (m_sheet) {
        m_sheet->dismiss();
        // accept() runs inside the click handler of the sheet's own button, so the sheet must
        // outlive this call; deleting it directly would destroy the button while its signal is
        // still being delivered.
        m_sheet->deleteLater();
        m_sheet = nullptr;
    }
    // Deleting the blocker also takes its filter off the application.
    delete m_blocker;
    m_blocker = nullptr;
    // Starts without asking isAccepted() again, so the acceptance holds for this session even when
    // the setting could not be stored.
    m_model.analyzeIfNeeded();
}

} // namespace rodad
