/*
 * Checks the application menus and the registry that opens windows by identifier. The menu tests
 * build AppCommands from a set of help links, populate a bare QMenuBar and read the texts back
 * through menuTexts, so they need no main window. The registry test takes one window through
 * opening, hiding, reopening, closing and being made anew, and its steps depend on that order.
 */
#include "app/AppCommands.h"
#include "app/WindowRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Gives the item texts of the first menu with this title, in order, with "---" for a separator, so
// that one comparison covers wording, order and grouping.
QStringList menuTexts(const QMenuBar& bar, const QString& title)
{
    for (QAction* menu : bar.actions()) {
        if (menu->text() != title || !menu->menu())
            continue;
        QStringList texts;
        for (QAction* item : menu->menu()->actions())
            texts << (item->isSeparator() ? QStringLiteral("---") : item->text());
        return texts;
    }
    // A marker rather than an empty list, so a missing menu is not mistaken for one without items.
    return {QStringLiteral("<no menu>")};
}

TEST(AppCommands, MenusTextsAndShortcuts)
{
    AppCommands commands(HelpLinks::fromBuild());
    QMenuBar bar;
    commands.populate(bar);
    EXPECT_EQ(menuTexts(bar, "Vexo Rodad"),
              QStringList({"Informazioni su Vexo Rodad", "---", "Impostazioni\u2026", "---", "Esci da Vexo Rodad"}));
    EXPECT_EQ(menuTexts(bar, "File"), QStringList({"Nuova verifica"}));
    EXPECT_EQ(menuTexts(bar, "Verifica"),
              QStringList({"Analizza di nuovo", "Crea report PDF\u2026", "---", "Archivio report"}));
    EXPECT_EQ(menuTexts(bar, "Aiuto"),
              QStringList({"Licenza e privacy", "Sito di Vexo Tech Lab", "Scrivi all'assistenza"}));

    EXPECT_EQ(commands.newRodad->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(commands.analyze->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(commands.exportReport->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(commands.archive->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(commands.about->shortcut().isEmpty());
    EXPECT_TRUE(commands.legal->shortcut().isEmpty());
    // On macOS Qt uses these roles to place the items in the application menu.
    EXPECT_EQ(commands.about->menuRole(), QAction::AboutRole);
    EXPECT_EQ(commands.settings->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(commands.supportUrl()->toString(), QStringLiteral("mailto:") + HelpLinks::fromBuild().supportEmail);
}

TEST(AppCommands, AnUnparsableHelpAddressHidesOnlyItsItem)
{
    const struct {
        HelpLinks links;
        QStringList help;
    } cases[] = {
        {{"not a web address", "assistenza@example.com"}, {"Licenza e privacy", "Scrivi all'assistenza"}},
        {{"https://www.example.com", "due parole@example.com"}, {"Licenza e privacy", "Sito di Vexo Tech Lab"}},
        {{"https://", "a b"}, {"Licenza e privacy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links.website.toStdString());
        AppCommands commands(c.links);
        QMenuBar bar;
        commands.populate(bar);
        EXPECT_EQ(menuTexts(bar, "Aiuto"), c.help);
        // Three commands and a separator: the other menus must not shrink.
        EXPECT_EQ(menuTexts(bar, "Verifica").size(), 4);
    }
}

TEST(WindowRegistry, OpensOneWindowPerIdentifierAndAgainAfterClosing)
{
    WindowRegistry registry;
    int made = 0;
    registry.registerWindow(QStringLiteral("legal"), [&made] {
        ++made;
        return new QWidget;
    });
    EXPECT_EQ(registry.open(QStringLiteral("archive")), nullptr);
    EXPECT_FALSE(registry.hasWindow(QStringLiteral("archive")));

    QWidget* first = registry.open(QStringLiteral("legal"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Hiding does not destroy the window, so the next open must show the same object and leave the
    // count at 1.
    first->hide();
    QWidget* again = registry.open(QStringLiteral("legal"));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(made, 1);

    QSignalSpy destroyed(first, &QObject::destroyed);
    first->close();
    // No event loop runs here, so the posted deletion has to be delivered by hand; first must not
    // be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(destroyed.count(), 1);
    EXPECT_EQ(registry.window(QStringLiteral("legal")), nullptr);
    QWidget* reopened = registry.open(QStringLiteral("legal"));
    EXPECT_EQ(made, 2);
    reopened->close();
}

} // namespace
