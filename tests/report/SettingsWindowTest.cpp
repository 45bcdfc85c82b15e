/*
 * Tests the settings window together with what lies behind it: the stored settings, the logo file,
 * the report page and the archive. Edits go in through the window's own controls, and results are
 * read back from QSettings, from the shop profile or from a second window. Scripted dialogs and a
 * recording workspace stand in for the file panel and the file manager. The last tests move the
 * settings to a folder of their own and block it with a file or folder of the wrong kind, to see
 * how failed storage is reported.
 */
#include "ArchiveTestSupport.h"
#include "ReportTestSupport.h"

#include "app/pages/FormSection.h"
#include "app/pages/LinkButton.h"
#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"
#include "platform/Workspace.h"
#include "report/ReportExport.h"
#include "report/ReportView.h"
#include "report/ShopProfile.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/LogoPreview.h"
#include "report/settings/SettingsView.h"
#include "support/TempTree.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Starts each test with no shop settings, no stored logo and no archiving choice, and clears them
// again afterwards, since QSettings outlives a single test.
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShopSettings();
        // This key lacks the "shop." prefix, so resetShopSettings() leaves it alone.
        QSettings().remove(QStringLiteral("archive.auto"));
        Dialogs::setShared(m_dialogs);
        Workspace::setShared(m_workspace);
    }
    void TearDown() override
    {
        resetShopSettings();
        QSettings().remove(QStringLiteral("archive.auto"));
    }

    // Writes a plain opaque PNG named after its size, such as logo-300x120.png for 300 by 120, and
    // returns its path.
    QString pngFile(int width, int height) const
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(QColor(200, 30, 30));
        const QString path = m_tree.path(QStringLiteral("logo-%1x%2.png").arg(width).arg(height));
        image.save(path, "PNG");
        return path;
    }
    static QVariant stored(const QString& key) { return QSettings().value(key); }
    // Asks whether the widget was hidden, not whether it is on screen: several tests never show
    // the window, and isVisible() would then be false for everything.
    static bool shown(const QWidget* widget) { return widget && !widget->isHidden(); }
    // The logo is read and stored on a worker thread: the choice ends on a later turn of the loop.
    static void chooseLogo(SettingsView& view)
    {
        view.chooseLogo();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isSavingLogo(); }, 60'000));
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<RecordingWorkspace> m_workspace = std::make_shared<RecordingWorkspace>();
    TempTree m_tree;
    // The folder is only named here. The test that opens it relies on its not existing yet.
    ReportArchive m_archive{m_tree.path(QStringLiteral("Vexo Rodad/Archivio"))};
};

TEST_F(SettingsWindow, FirstStartShowsEmptyFieldsTheBuiltInDisclaimerArchivingOnAndNoLogo)
{
    SettingsView view(m_archive);

    EXPECT_EQ(view.size(), QSize(540, 760));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    for (const char* key : {"shop.name", "shop.address", "shop.contact", "shop.vat", "shop.operator"}) {
        ASSERT_NE(view.field(QString::fromLatin1(key)), nullptr) << key;
        EXPECT_TRUE(view.field(QString::fromLatin1(key))->text().isEmpty()) << key;
    }
    EXPECT_EQ(view.field(QStringLiteral("shop.contact"))->placeholderText(), QStringLiteral("Telefono, email o sito"));
    EXPECT_EQ(view.field(QStringLiteral("shop.operator"))->placeholderText(),
              QStringLiteral("Chi esegue la verifica (facoltativo)"));
    EXPECT_EQ(view.disclaimerEditor()->toPlainText(), ShopProfile::defaultDisclaimer());
    EXPECT_TRUE(view.archiveToggle()->isChecked());
    EXPECT_FALSE(view.logoPreview()->hasLogo());
    EXPECT_EQ(view.logoPreview()->accessibleName(), QStringLiteral("Nessun logo"));
    EXPECT_FALSE(shown(view.removeLogoButton()));
    EXPECT_FALSE(shown(view.logoErrorLabel()));
    EXPECT_EQ(view.archiveCount()->text(), QStringLiteral("0"));
    // Opening the window stores nothing.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("shop.disclaimer")));

    QStringList headers;
    QStringList footers;
    for (const FormSection* section : view.findChildren<FormSection*>()) {
        headers << qobject_cast<QLabel*>(section->header())->text();
        footers << section->footer()->text();
    }
    // The sections are compared as one ordered list, so a missing, added or moved section fails
    // here before the footers are read by index.
    EXPECT_EQ(headers, (QStringList{"Dati del negozio", "Logo", "Report", "Archivio"}));
    EXPECT_EQ(footers[0], QStringLiteral("Compaiono in alto in ogni pagina del report."));
    EXPECT_TRUE(footers[1].isEmpty());
    EXPECT_TRUE(footers[3].startsWith(QStringLiteral("L'archivio resta solo su questo Mac.")));
}

TEST_F(SettingsWindow, TypingTheShopNameStoresItUntrimmedAndTheReportPageFollows)
{
    const auto model = readyModel(makeSnapshot(true));
    ASSERT_TRUE(model);
    // The page exists before the settings window does, so its label has to follow changes made
    // while it is open.
    ReportView page(*model);
    auto* shopName = page.findChild<QLabel*>(QStringLiteral("shopName"));
    ASSERT_NE(shopName, nullptr);
    EXPECT_EQ(shopName->text(), QStringLiteral("Non impostato"));

    SettingsView view(m_archive);
    QTest::keyClicks(view.field(QStringLiteral("shop.name")), QStringLiteral(" Bottega"));
    // The leading space is kept in storage. Trimming while typing would eat a space before the
    // next word could follow it.
    EXPECT_EQ(stored(QStringLiteral("shop.name")).toString(), QStringLiteral(" Bottega"));
    EXPECT_EQ(shopName->text().trimmed(), QStringLiteral("Bottega"));

    QTest::keyClicks(view.field(QStringLiteral("shop.vat")), QStringLiteral("01234567890 "));
    EXPECT_EQ(stored(QStringLiteral("shop.vat")).toString(), QStringLiteral("01234567890 "));
    // Twelve characters were stored, eleven digits and a space; loading the profile drops the
    // space and gives the eleven digits.
    EXPECT_EQ(ShopProfile::load().vat, QStringLiteral("01234567890"));

    view.field(QStringLiteral("shop.name"))->selectAll();
    QTest::keyClick(view.field(QStringLiteral("shop.name")), Qt::Key_Backspace);
    // An emptied name brings back the text shown when none was ever set.
    EXPECT_EQ(shopName->text(), QStringLiteral("Non impostato"));
}

TEST_F(SettingsWindow, AnEmptiedDisclaimerIsStoredEmptyAndRestoringStoresTheBuiltInText)
{
    SettingsView view(m_archive);
    view.disclaimerEditor()->clear();
    // Checked before the value, because a missing key would also read as an empty string.
    ASSERT_TRUE(QSettings().contains(QStringLiteral("shop.disclaimer")));
    EXPECT_EQ(stored(QStringLiteral("shop.disclaimer")).toString(), QString());
    EXPECT_TRUE(view.disclaimerEditor()->toPlainText().isEmpty());
    // For the report an empty disclaimer means the built-in one, although the editor goes on
    // showing it empty.
    EXPECT_EQ(ShopProfile::load().disclaimer, ShopProfile::defaultDisclaimer());

    // A new window shows what is stored: the empty text, not the default.
    {
        SettingsView again(m_archive);
        EXPECT_TRUE(again.disclaimerEditor()->toPlainText().isEmpty());
    }

    auto* restore = view.findChild<LinkButton*>(QStringLiteral("restoreDisclaimer"));
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->text(), QStringLiteral("Ripristina il testo predefinito"));
    restore->click();
    EXPECT_EQ(view.disclaimerEditor()->toPlainText(), ShopProfile::defaultDisclaimer());
    EXPECT_EQ(stored(QStringLiteral("shop.disclaimer")).toString(), ShopProfile::defaultDisclaimer());
}

TEST_F(SettingsWindow, TextsTooLongForTheReportsHeaderOrFooterAreNamedAboveTheFields)
{
    QStringList manyWords;
    // The words run from parola0 to parola2999: 28890 characters, or 31889 with the spaces between
    // them.
    for (int i = 0; i < 3000; ++i)
        manyWords << QStringLiteral("parola%1").arg(i);
    const QString header = QStringLiteral("Nome, indirizzo e contatti del negozio sono troppo lunghi per "
                                          "l'intestazione del report: nel PDF saranno accorciati.");
    const QString footer = QStringLiteral("L'avvertenza \u00E8 troppo lunga per il pi\u00E8 di pagina del report: "
                                          "nel PDF sar\u00E0 accorciata.");

    // Stored before the window is built, so the warning must already be there on opening, with no
    // edit to trigger it.
    setShopSetting(QStringLiteral("shop.address"), manyWords.join(QLatin1Char(' ')));
    SettingsView view(m_archive);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, 30000));
    QLabel* warning = view.lengthWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), header);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_GT(warning->height(), 0);
    // The warning's lower right corner must lie inside the window, so it can be read without
    // scrolling.
    EXPECT_TRUE(view.rect().contains(warning->mapTo(&view, warning->rect().bottomRight())));

    // It follows the edits: a long disclaimer adds its line, shortening the fields removes both.
    view.disclaimerEditor()->setPlainText(manyWords.join(QLatin1Char(' ')));
    // With both texts too long the header's line comes first and the disclaimer's follows on a new
    // line.
    EXPECT_EQ(warning->text(), header + QLatin1Char('\n') + footer);
    view.field(QStringLiteral("shop.address"))->selectAll();
    // Clearing the address and restoring the disclaimer takes away both reasons, and the label is
    // hidden, not just emptied.
    QTest::keyClick(view.field(QStringLiteral("shop.address")), Qt::Key_Backspace);
    view.restoreDefaultDisclaimer();
    EXPECT_TRUE(warning->isHidden());
}

TEST_F(SettingsWindow, AFailedLogoKeepsTheEarlierOneAndItsErrorOutlivesARemovalUntilALaterSuccess)
{
    SettingsView view(m_archive);
    const QString good = pngFile(300, 120);
    // The name ends in .png and passes the panel's filters, but the contents are text, so only
    // reading the image can reveal the failure.
    const QString text = m_tree.write(QStringLiteral("note.png"), "non è un'immagine");

    // Each queued answer serves one opening of the panel.
    m_dialogs->openAnswers.push_back(QStringList{good});
    chooseLogo(view);
    ASSERT_EQ(m_dialogs->openRequests.size(), 1u);
    const OpenFilesRequest& request = m_dialogs->openRequests.front();
    EXPECT_EQ(request.message, QStringLiteral("Scegli il logo del negozio (meglio un PNG con sfondo trasparente)"));
    EXPECT_FALSE(request.multipleSelection);
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.heic", "*.tif", "*.tiff"})
        EXPECT_TRUE(request.nameFilters.join(' ').contains(QLatin1String(pattern))) << pattern;
    EXPECT_TRUE(view.logoPreview()->hasLogo());
    EXPECT_TRUE(shown(view.removeLogoButton()));
    // The stored bytes are kept for comparison: after the failed choice the file must be
    // identical, not merely present.
    const QByteArray storedLogo = archivetest::contents(ShopProfile::logoURL());

    m_dialogs->openAnswers.push_back(QStringList{text});
    chooseLogo(view);
    EXPECT_TRUE(shown(view.logoErrorLabel()));
    EXPECT_EQ(view.logoErrorLabel()->text(), QStringLiteral("Non è stato possibile usare questa immagine."));
    EXPECT_TRUE(view.logoPreview()->hasLogo());
    EXPECT_EQ(archivetest::contents(ShopProfile::logoURL()), storedLogo);

    // Removing the logo deletes the file and hides its button, but the message about the failed
    // choice stays.
    view.removeLogoButton()->click();
    EXPECT_FALSE(view.logoPreview()->hasLogo());
    EXPECT_FALSE(shown(view.removeLogoButton()));
    EXPECT_FALSE(QFileInfo::exists(ShopProfile::logoURL()));
    EXPECT_TRUE(shown(view.logoErrorLabel()));

    // A cancelled panel changes nothing.
    chooseLogo(view);
    // No answer was queued for this opening, which counts as a cancelled panel; neither the error
    // nor the absent logo may change.
    EXPECT_TRUE(shown(view.logoErrorLabel()));
    EXPECT_FALSE(view.logoPreview()->hasLogo());

    m_dialogs->openAnswers.push_back(QStringList{good});
    chooseLogo(view);
    // Only now, with a valid image stored, does the error go away.
    EXPECT_FALSE(shown(view.logoErrorLabel()));
    EXPECT_TRUE(view.logoPreview()->hasLogo());
}

// Every label and control of the settings stays whole, with or without the logo's
// error line: nothing is cut at the bottom, and what does not fit the window scrolls.
TEST_F(SettingsWindow, TheLogoErrorPushesTheRestDownWithoutCuttingIt)
{
    SettingsView view(m_archive);
    view.show();
    auto* content = view.findChild<QWidget*>(QStringLiteral("settingsContent"));
    ASSERT_NE(content, nullptr);
    // Run once without and once with the error line. It finds the lowest visible descendant,
    // checks that wrapped labels have their full height, then scrolls to the end.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // Lets pending layout work finish, so the positions read below belong to the current
        // state.
        QCoreApplication::processEvents();
        int lowest = 0;
        for (QWidget* child : content->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(content))
                continue;
            // Children may sit inside nested widgets, so their corners are mapped to the content's
            // coordinates before they are compared.
            const QRect area(child->mapTo(content, QPoint(0, 0)), child->size());
            lowest = std::max(lowest, area.bottom());
            // A wrapped label shorter than its height for the width it has would lose its last
            // line.
            if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            }
        }
        // QRect::bottom() is the last row inside the rectangle: in a content 100 high the lowest
        // allowed value is 99, hence the strict comparison.
        EXPECT_LT(lowest, content->height());
        // Scrolled to the end, the content's end is in view.
        auto* scroll = qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget());
        // The content's parent is the scroll area's viewport, and the viewport's parent is the
        // scroll area itself.
        ASSERT_NE(scroll, nullptr);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_LE(content->mapTo(scroll->viewport(), QPoint(0, lowest)).y(), scroll->viewport()->height());
    };
    check("without error");
    m_dialogs->openAnswers.push_back(QStringList{m_tree.write(QStringLiteral("note.png"), "non è un'immagine")});
    chooseLogo(view);
    // Makes sure the error line really shows, or the second check would only repeat the first.
    ASSERT_TRUE(shown(view.logoErrorLabel()));
    check("with the error");
}

TEST_F(SettingsWindow, SwitchingArchivingOffStoresFalseAndANewWindowShowsIt)
{
    SettingsView view(m_archive);
    view.archiveToggle()->click();
    EXPECT_FALSE(view.archiveToggle()->isChecked());
    EXPECT_FALSE(archivesAutomatically());
    // Compared as text, since a value read back from a settings file is a string, while one still
    // in memory may be a boolean; both give "false".
    EXPECT_EQ(stored(QStringLiteral("archive.auto")).toString(), QStringLiteral("false"));

    SettingsView again(m_archive);
    EXPECT_FALSE(again.archiveToggle()->isChecked());
    // Switching on again from the second window proves that its toggle writes as well as reads.
    again.archiveToggle()->click();
    EXPECT_TRUE(archivesAutomatically());
}

TEST_F(SettingsWindow, TheCountFollowsTheArchive)
{
    SettingsView view(m_archive);
    const QString pdf = m_tree.write(QStringLiteral("report.pdf"), "%PDF-1.4\n");
    const ArchiveEntry first = archivetest::sampleEntry(QStringLiteral("VXR-20260301-AAAA"), archivetest::utc(2026, 3, 1));
    m_archive.add(first, pdf);
    m_archive.add(archivetest::sampleEntry(QStringLiteral("VXR-20260302-BBBB"), archivetest::utc(2026, 3, 2)), pdf);
    // The archive has to settle before the count is read; the label is then right without the
    // window being reopened.
    ASSERT_TRUE(archivetest::settled(m_archive));
    EXPECT_EQ(view.archiveCount()->text(), QStringLiteral("2"));
    m_archive.deleteEntry(first);
    ASSERT_TRUE(archivetest::settled(m_archive));
    EXPECT_EQ(view.archiveCount()->text(), QStringLiteral("1"));
}

TEST_F(SettingsWindow, ShowingTheArchiveFolderCreatesItAndOpensIt)
{
    SettingsView view(m_archive);
    // Guards the test's premise: if the folder were already there, the click would not prove that
    // it creates it.
    ASSERT_FALSE(QFileInfo::exists(m_archive.archiveFolder()));
    auto* button = view.findChild<QPushButton*>(QStringLiteral("openArchiveFolder"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Mostra la cartella dell'archivio"));
    button->click();
    EXPECT_TRUE(QFileInfo(m_archive.archiveFolder()).isDir());
    ASSERT_EQ(m_workspace->opened.size(), 1u);
    EXPECT_EQ(m_workspace->opened.front(), QUrl::fromLocalFile(m_archive.archiveFolder()));

    // An existing folder is no obstacle.
    button->click();
    // The second click is recorded too, so the folder is opened again and not only when it has
    // just been made.
    EXPECT_EQ(m_workspace->opened.size(), 2u);
}

} // namespace

namespace {

// The user's settings in a folder of the test for as long as it lives.
class SettingsFolder {
public:
    // QSettings::setPath() holds for the whole process and affects only QSettings objects made
    // afterwards, so this object must exist before the window under test.
    SettingsFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_tree.path()); }
    ~SettingsFolder()
    {
        // Points the user settings back at the generic configuration folder, so later tests do not
        // use a tree that is about to be deleted.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    const TempTree& tree() const { return m_tree; }
    QString organizationFolder() const { return m_tree.path(QStringLiteral("Vexo Tech Lab")); }
    // Reads the file itself and not QSettings, which could answer from memory. A file that cannot
    // be opened gives an empty text, so a contains() check on it fails.
    QByteArray savedText() const
    {
        QFile file(m_tree.path(QStringLiteral("Vexo Tech Lab/Vexo Rodad.conf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    TempTree m_tree;
};

// Stricter than the fixture's shown(): the label must be on screen with a real size and some text,
// so the window has to be shown first.
bool seen(const QLabel* label)
{
    return label->isVisible() && label->width() > 0 && label->height() > 0 && !label->text().isEmpty();
}

} // namespace

// A regular file where the settings folder should be stops every write, even for root.
TEST_F(SettingsWindow, SettingsThatCannotBeSavedAreSaidTheTextIsKeptAndSavedOnceItCanBe)
{
    // Declared before the window so that it is destroyed after it, and the window keeps this
    // folder for its whole life.
    const SettingsFolder settings;
    SettingsView view(m_archive);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QLineEdit* name = view.field(QStringLiteral("shop.name"));
    QTest::keyClicks(name, QStringLiteral("Mela"));
    EXPECT_FALSE(view.storageErrorLabel()->isVisible());
    // The text must be on disk as soon as it is typed, while the window is still open.
    EXPECT_TRUE(settings.savedText().contains("shop.name=Mela")) << settings.savedText().toStdString();

    // The folder is removed first, because a file cannot be created under the same name while it
    // exists.
    ASSERT_TRUE(QDir(settings.organizationFolder()).removeRecursively());
    settings.tree().write(QStringLiteral("Vexo Tech Lab"), "not a folder");
    QTest::keyClicks(name, QStringLiteral(" Verde"));
    // A second setting changes while nothing can be written. It is looked for in the file at the
    // end.
    view.archiveToggle()->setChecked(false);
    EXPECT_TRUE(seen(view.storageErrorLabel()));
    EXPECT_TRUE(view.storageErrorLabel()->text().startsWith(QStringLiteral("Le impostazioni non si possono salvare")))
        << view.storageErrorLabel()->text().toStdString();
    // Nothing typed is lost: the field and this run's reports keep it.
    EXPECT_EQ(name->text(), QStringLiteral("Mela Verde"));
    EXPECT_EQ(ShopProfile::load().name, QStringLiteral("Mela Verde"));

    ASSERT_TRUE(QFile::remove(settings.organizationFolder()));
    ASSERT_TRUE(QDir().mkpath(settings.organizationFolder()));
    // A single further character is the only trigger: it must save the whole name and clear the
    // error.
    QTest::keyClicks(name, QStringLiteral("!"));
    EXPECT_FALSE(view.storageErrorLabel()->isVisible());
    EXPECT_TRUE(settings.savedText().contains("shop.name=Mela Verde!")) << settings.savedText().toStdString();
    // The toggle was not touched again after the folder came back, so the change made during the
    // failure must have been kept and written with the name.
    EXPECT_TRUE(settings.savedText().contains("archive.auto=false")) << settings.savedText().toStdString();
}

TEST_F(SettingsWindow, OpeningSaysAtOnceWhenTheSettingsCannotBeReadOrSaved)
{
    struct Case {
        const char* name;
        const char* blocker;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a file in place of the settings folder", "Vexo Tech Lab", "Le impostazioni non si possono salvare"},
        {"a folder in place of the settings file", "Vexo Tech Lab/Vexo Rodad.conf/", "Il file delle impostazioni"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so the blocker of the first cannot affect the second.
        const SettingsFolder settings;
        const QString blocker = QString::fromLatin1(c.blocker);
        // A trailing slash asks for a folder at that path, here one that occupies the name of the
        // settings file; otherwise a regular file is written.
        if (blocker.endsWith(QLatin1Char('/')))
            settings.tree().folder(blocker);
        else
            settings.tree().write(blocker, "not a folder");
        // Built after the blocker is in place, so the message has to come from opening the window
        // and not from a failed edit.
        SettingsView view(m_archive);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view)) << c.name;
        EXPECT_TRUE(seen(view.storageErrorLabel())) << c.name;
        EXPECT_TRUE(view.storageErrorLabel()->text().startsWith(QString::fromUtf8(c.message)))
            << c.name << ": " << view.storageErrorLabel()->text().toStdString();
        // The fields stay usable: typing keeps its eleven digits, and the message remains because
        // the cause is still there.
        QTest::keyClicks(view.field(QStringLiteral("shop.vat")), QStringLiteral("01234567890"));
        EXPECT_EQ(view.field(QStringLiteral("shop.vat"))->text(), QStringLiteral("01234567890")) << c.name;
        EXPECT_TRUE(seen(view.storageErrorLabel())) << c.name;
    }
}
