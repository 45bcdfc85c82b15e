/*
 * Creates the application's menu actions, lays them out in a menu bar and watches the
 * application's events so that their shortcuts win over the focused widget. The actions belong to
 * the AppCommands object, and the menus only refer to them, so it has to outlive any bar it fills.
 * The application object must exist before the constructor runs, because the event filter is
 * installed on it.
 */
#include "app/AppCommands.h"

#include "app/AppInfo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace rodad {

namespace {

QAction* command(QObject* owner, const QString& text, const QKeySequence& shortcut = {},
                 QAction::MenuRole role = QAction::NoRole)
{
    auto* action = new QAction(text, owner);
    action->setShortcut(shortcut);
    // Qt's default role guesses from the item's text and, on macOS, may move it into the
    // application menu; NoRole keeps an item where populate() puts it.
    action->setMenuRole(role);
    // Shortcuts work from every window of the application, not only the main one.
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
}

} // namespace

HelpLinks HelpLinks::fromBuild()
{
    return {websiteAddress(), supportEmailAddress()};
}

AppCommands::AppCommands(const HelpLinks& links, QObject* parent)
    : QObject(parent), m_websiteUrl(parsedAddress(links.website)), m_supportUrl(mailAddress(links.supportEmail))
{
    about = command(this, QStringLiteral("Informazioni su ") + QStringLiteral("Vexo Rodad"), {}, QAction::AboutRole);
    settings = command(this, QStringLiteral("Impostazioni\u2026"), QKeySequence(QStringLiteral("Ctrl+,")),
                       QAction::PreferencesRole);
    quit = command(this, QStringLiteral("Esci da Vexo Rodad"), QKeySequence::Quit, QAction::QuitRole);
    newRodad = command(this, QStringLiteral("Nuova verifica"), QKeySequence(QStringLiteral("Ctrl+N")));
    analyze = command(this, QStringLiteral("Analizza di nuovo"), QKeySequence(QStringLiteral("Ctrl+R")));
    exportReport = command(this, QStringLiteral("Crea report PDF\u2026"), QKeySequence(QStringLiteral("Ctrl+E")));
    archive = command(this, QStringLiteral("Archivio report"), QKeySequence(QStringLiteral("Shift+Ctrl+A")));
    legal = command(this, QStringLiteral("Licenza e privacy"));
    // The pointer stays null without a parsed address, and populate() tests it before adding the
    // entry.
    website = m_websiteUrl ? command(this, QStringLiteral("Sito di Vexo Tech Lab")) : nullptr;
    support = m_supportUrl ? command(this, QStringLiteral("Scrivi all'assistenza")) : nullptr;
    QCoreApplication::instance()->installEventFilter(this);
}

bool AppCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride ahead of the key press to ask whether the focused widget wants the
    // key for itself. If a widget accepts it, the key arrives there as ordinary input and no
    // shortcut fires.
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // Under a modal dialog the commands cannot run: its fields keep their keys.
    if (QApplication::activeModalWidget())
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    // These are the actions created with a shortcut. A disabled one does not match, so its key
    // stays with the focused widget: Ctrl+E still moves the cursor in a text field while
    // exportReport is disabled.
    for (const QAction* action : {settings, quit, newRodad, analyze, exportReport, archive}) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            // Ignored, the override is not granted, and the shortcut runs.
            event->ignore();
            // Returning true ends delivery here, so the focused widget never sees the event and
            // cannot accept it.
            return true;
        }
    }
    return false;
}

void AppCommands::populate(QMenuBar& bar) const
{
    QMenu* application = bar.addMenu(QStringLiteral("Vexo Rodad"));
    application->addAction(about);
    application->addSeparator();
    application->addAction(settings);
    application->addSeparator();
    application->addAction(quit);

    QMenu* file = bar.addMenu(QStringLiteral("File"));
    file->addAction(newRodad);

    QMenu* check = bar.addMenu(QStringLiteral("Verifica"));
    check->addAction(analyze);
    check->addAction(exportReport);
    check->addSeparator();
    check->addAction(archive);

    QMenu* help = bar.addMenu(QStringLiteral("Aiuto"));
    help->addAction(legal);
    if (website)
        help->addAction(website);
    if (support)
        help->addAction(support);
}

} // namespace rodad
