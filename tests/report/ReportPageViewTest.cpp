/*
 * Builds a ReportView on a RodadModel and checks that the two stay in step: input in the page's
 * controls reaches the model, and model writes show in the controls. Shop settings and the logo
 * live outside the model, so the tests store them first and then post a notification. Labels,
 * notes and controls are mostly checked right after a change, while the preview is rebuilt later
 * from the event loop and has to be waited for. Most tests never show the page; the two about
 * layout put it in a real window, because sizes and positions matter there.
 */
#include "ReportTestSupport.h"

#include "app/components/GradeBadge.h"
#include "app/components/SegmentedPicker.h"
#include "app/components/SymbolText.h"
#include "app/pages/ElidedLabel.h"
#include "app/pages/LinkButton.h"
#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"
#include "report/NotificationCenter.h"
#include "report/ReportDocument.h"
#include "report/ReportPages.h"
#include "report/ReportPreview.h"
#include "report/ReportView.h"
#include "report/ShopProfile.h"
#include "support/QtPrint.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

SystemSnapshot snapshotProposing(Grade proposal)
{
    // Only b and blocked alter the base snapshot: a battery warning for the first, a single lock
    // with a problem for the second. Any other grade gets the base unchanged, so passing c would
    // give the same snapshot as a.
    SystemSnapshot snapshot = makeSnapshot(true, QStringLiteral("C02PAGE0001"));
    if (proposal == Grade::b)
        snapshot.battery.status = RodadStatus::warning;
    if (proposal == Grade::blocked)
        snapshot.locks = {makeItem(QStringLiteral("Blocco attivazione"), RodadStatus::problem, QStringLiteral("Attivo"))};
    return snapshot;
}

class ReportPageView : public ::testing::Test {
protected:
    // Shop settings outlast a single fixture object, so they are reset on both sides: before, so
    // that a test starts from an unset shop name, and after, so that names stored here do not
    // reach later tests.
    void SetUp() override { resetShopSettings(); }
    void TearDown() override { resetShopSettings(); }

    template <typename T>
    T* child(const ReportView& page, const char* name) const
    {
        // Finds by type and object name together, so a renamed widget or one of another class
        // gives null. The failure is not fatal, as ASSERT macros cannot be used in a function that
        // returns a value; callers that go on to use the pointer need their own check.
        T* found = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Uses isHidden rather than isVisible because most pages here are never shown, and isVisible
    // is false for a child of an unshown window. isHidden tells whether the widget itself was
    // hidden. A null widget counts as not shown.
    static bool shown(const QWidget* widget) { return widget && !widget->isHidden(); }
    static Grade badgeGrade(const ReportView& page) { return page.findChild<GradeBadge*>()->grade(); }
};

TEST_F(ReportPageView, ABlockedProposalShowsOnlyTheBlockedText)
{
    const auto model = readyModel(snapshotProposing(Grade::blocked));
    ASSERT_TRUE(model);
    model->setGradeOverride(Grade::a);  // chosen before the lock appeared
    model->setOverrideReason(QStringLiteral("Motivo"));
    ReportView page(*model);

    EXPECT_TRUE(shown(child<QLabel>(page, "blockedText")));
    EXPECT_FALSE(shown(page.findChild<SegmentedPicker*>()));
    EXPECT_FALSE(shown(child<QLineEdit>(page, "reasonField")));
    EXPECT_FALSE(shown(child<QWidget>(page, "pendingTestsNote")));
    EXPECT_FALSE(shown(child<QWidget>(page, "pendingChecksNote")));
    // The override to A is still in the model, yet the badge keeps the blocked grade: a lock wins
    // over the operator's choice.
    EXPECT_EQ(badgeGrade(page), Grade::blocked);
}

TEST_F(ReportPageView, TheOverrideControlWritesTheModelAndShowsTheReasonField)
{
    const auto model = readyModel(snapshotProposing(Grade::b));
    ASSERT_TRUE(model);
    ReportView page(*model);
    auto* picker = child<SegmentedPicker>(page, "overridePicker");
    auto* reason = child<QLineEdit>(page, "reasonField");
    ASSERT_TRUE(picker && reason);
    // The order matters below, where options are chosen by index: 0 is automatic, 1 to 3 are
    // grades A to C. The letter in brackets is the proposed grade.
    EXPECT_EQ(picker->options(), (QStringList{"Automatico (B)", "Grado A", "Grado B", "Grado C"}));
    EXPECT_FALSE(shown(child<QLabel>(page, "blockedText")));
    EXPECT_FALSE(shown(reason));
    EXPECT_EQ(badgeGrade(page), Grade::b);

    // "Grado B" on a B proposal is still an override and asks for a reason.
    picker->setCurrentIndex(2);
    EXPECT_EQ(model->gradeOverride(), Grade::b);
    EXPECT_TRUE(shown(reason));
    EXPECT_EQ(reason->placeholderText(), "Motivo della modifica (obbligatorio, compare nel report)");
    QTest::keyClicks(reason, QStringLiteral("Batteria nuova"));
    EXPECT_EQ(model->overrideReason(), "Batteria nuova");

    picker->setCurrentIndex(1);
    EXPECT_EQ(badgeGrade(page), Grade::a);

    // Automatic hides the field; the reason stays in the model and comes back.
    picker->setCurrentIndex(0);
    EXPECT_EQ(model->gradeOverride(), std::nullopt);
    EXPECT_FALSE(shown(reason));
    EXPECT_EQ(model->overrideReason(), "Batteria nuova");
    // The other direction: a write to the model moves the picker, here to index 3 for grade C.
    model->setGradeOverride(Grade::c);
    EXPECT_EQ(picker->currentIndex(), 3);
    EXPECT_TRUE(shown(reason));
    EXPECT_EQ(reason->text(), "Batteria nuova");
}

TEST_F(ReportPageView, PendingNotesShowTheirCounts)
{
    const auto model = readyModel(snapshotProposing(Grade::a));
    ASSERT_TRUE(model);
    // Completes the cosmetic checks first, so that only the tests note has something to count.
    model->markRemainingExcellent();
    FunctionalTests tests = model->tests();
    // Starting at 3 leaves entries 0, 1 and 2 without a result, which gives the 3 in the note's
    // text. The entries are changed in a local copy, so nothing reaches the model until setTests.
    for (size_t i = 3; i < tests.entries.size(); ++i)
        tests.entries[i].result = TestResult::passed;
    model->setTests(tests);
    ReportView page(*model);

    auto* testsNote = child<SymbolText>(page, "pendingTestsNote");
    auto* checksNote = child<SymbolText>(page, "pendingChecksNote");
    ASSERT_TRUE(testsNote && checksNote);
    EXPECT_TRUE(shown(testsNote));
    EXPECT_FALSE(shown(checksNote));
    EXPECT_EQ(testsNote->text(), "Mancano 3 test funzionali: nel report risulteranno \"da provare\".");
    EXPECT_EQ(testsNote->accessibleName(), testsNote->text());

    // A fresh assessment discards the marks made above and leaves its 8 items open, so the second
    // note appears on a page that already exists.
    model->setCosmetic(CosmeticAssessment());
    EXPECT_TRUE(shown(checksNote));
    EXPECT_EQ(checksNote->text(), "Mancano 8 voci dello stato estetico: nel report risulteranno \"da verificare\".");
}

TEST_F(ReportPageView, InANarrowWindowTheGradeControlsGetTheHeightTheirLinesNeed)
{
    const auto model = readyModel(snapshotProposing(Grade::a));  // every test and check still to do
    ASSERT_TRUE(model);
    QWidget window;
    window.resize(520, 740);
    auto* page = new ReportView(*model, &window);
    // The window has no layout, so the page is given its size by hand.
    page->setGeometry(window.rect());
    window.show();
    QCoreApplication::processEvents();

    auto* picker = page->findChild<SegmentedPicker*>(QStringLiteral("overridePicker"));
    auto* tests = child<SymbolText>(*page, "pendingTestsNote");
    auto* checks = child<SymbolText>(*page, "pendingChecksNote");
    ASSERT_TRUE(picker && tests && checks);
    ASSERT_TRUE(checks->isVisible());
    // Makes sure the case is a real one: with a single line, the height checks below would say
    // nothing about wrapped text.
    EXPECT_GE(checks->shownLines().size(), 2) << "the window is narrow enough to wrap";
    EXPECT_GE(picker->height(), picker->sizeHint().height());
    for (const SymbolText* note : {tests, checks})
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << note->text().toStdString();
    // From top to bottom the order is picker, tests note, checks note. Each must end before the
    // next begins, and the last must fit in its parent, so a widget given too little room shows up
    // as an overlap or a cut.
    EXPECT_LE(picker->geometry().bottom(), tests->geometry().top());
    EXPECT_LE(tests->geometry().bottom(), checks->geometry().top());
    EXPECT_LE(checks->geometry().bottom(), checks->parentWidget()->height());
}

TEST_F(ReportPageView, ALongShopNameIsCutInTheMiddleAndThePageFitsItsPane)
{
    const auto model = readyModel(snapshotProposing(Grade::b));
    ASSERT_TRUE(model);
    QWidget window;
    window.resize(760, 700);
    auto* page = new ReportView(*model, &window);
    page->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));

    auto* shop = child<ElidedLabel>(*page, "shopName");
    auto* link = child<LinkButton>(*page, "settingsLink");
    auto* picker = child<SegmentedPicker>(*page, "overridePicker");
    ASSERT_TRUE(shop && link && picker);
    const QRect pane = page->viewport()->rect();
    // Widgets with different parents have geometries that cannot be compared, so their rectangles
    // are mapped to the viewport's coordinates first.
    const auto inPane = [page](const QWidget* widget) {
        return QRect(widget->mapTo(page->viewport(), QPoint(0, 0)), widget->size());
    };
    for (const int length : {120, 270}) {
        SCOPED_TRACE(length);
        // The two ends take 8 characters each, hence the 16: a length of 120 gets 104 letters x
        // between them.
        const QString name = QStringLiteral("Bottega ") + QString(length - 16, QLatin1Char('x'))
                             + QStringLiteral(" Milano.");
        // Stored before the notification is posted, so that a reader woken by it finds the new
        // name.
        setShopSetting(QStringLiteral("shop.name"), name);
        NotificationCenter::defaultCenter().post(ReportView::shopSettingsChangedNotification());
        WAIT_UNTIL(inPane(page->column()).left() >= 0 && inPane(page->column()).right() <= pane.right());
        // text() keeps the full name; the cut exists only in the lines that shownLines returns for
        // a width.
        EXPECT_EQ(shop->text(), name);
        // Both ends of the name are seen, the middle is cut.
        const QStringList lines = shop->shownLines(shop->width());
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("Bottega"))) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().endsWith(QStringLiteral("Milano."))) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().contains(QChar(0x2026)));
        EXPECT_GT(shop->width(), 0);
        // The link and the grade picker are whole inside the pane.
        EXPECT_TRUE(pane.contains(inPane(link))) << inPane(link).x() << " " << inPane(link).width();
        // Room is taken from the shop name, not from the link, which keeps at least its preferred
        // width.
        EXPECT_GE(link->width(), link->sizeHint().width());
        EXPECT_LE(inPane(shop).right(), inPane(link).left());
        EXPECT_TRUE(pane.contains(inPane(picker).topLeft()));
        EXPECT_LE(inPane(picker).right(), pane.right());
    }
}

TEST_F(ReportPageView, ReportDataFollowTheModelAndTheShopSettings)
{
    const auto model = readyModel(snapshotProposing(Grade::a));
    ASSERT_TRUE(model);
    ReportView page(*model);
    auto* number = child<QLabel>(page, "reportNumber");
    EXPECT_EQ(number->text(), model->reportID());
    EXPECT_TRUE(number->textInteractionFlags() & Qt::TextSelectableByMouse);

    QTest::keyClicks(child<QLineEdit>(page, "referenceField"), QStringLiteral("PERMUTA-7"));
    EXPECT_EQ(model->reference(), "PERMUTA-7");

    auto* shop = child<QLabel>(page, "shopName");
    EXPECT_EQ(shop->text(), "Non impostato");
    // A name of blanks is not treated as unset: the label shows the three spaces, not "Non
    // impostato".
    for (const QString& name : {QStringLiteral("   "), QStringLiteral("Bottega Mac")}) {
        setShopSetting(QStringLiteral("shop.name"), name);
        NotificationCenter::defaultCenter().post(ReportView::shopSettingsChangedNotification());
        EXPECT_EQ(shop->text(), name) << "shown unchanged";
    }

    // The spy has to exist before the click, as it records only signals emitted after its
    // creation.
    QSignalSpy settings(&page, &ReportView::settingsRequested);
    child<LinkButton>(page, "settingsLink")->click();
    EXPECT_EQ(settings.count(), 1);

    EXPECT_FALSE(shown(child<QWidget>(page, "archivedNote")));
    model->setLastArchived(QStringLiteral("Report X salvato anche nell'archivio."));
    EXPECT_TRUE(shown(child<QWidget>(page, "archivedNote")));
    EXPECT_EQ(child<SymbolText>(page, "archivedNote")->text(), "Report X salvato anche nell'archivio.");
    EXPECT_FALSE(shown(child<QLabel>(page, "scanningNote")));
}

TEST_F(ReportPageView, TheExportButtonRunsTheExport)
{
    auto dialogs = std::make_shared<ScriptedDialogs>();
    // Replaces the shared dialogs before the click, so the export's save request is recorded by
    // the script instead of opening a dialog.
    Dialogs::setShared(dialogs);
    const auto model = readyModel(snapshotProposing(Grade::a));
    ASSERT_TRUE(model);
    ReportView page(*model);
    child<QPushButton>(page, "exportButton")->click();
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);  // answered by cancelling
    // The proposed name joins the product name, the serial set in snapshotProposing and the report
    // number.
    EXPECT_EQ(dialogs->saveRequests[0].proposedName, "Vexo Rodad C02PAGE0001 " + model->reportID() + ".pdf");
}

TEST_F(ReportPageView, ThePreviewHasOnePagePerPlanEntryAndFollowsChanges)
{
    const auto model = readyModel(snapshotProposing(Grade::a));
    ASSERT_TRUE(model);
    ReportView page(*model);
    ReportPreview* preview = page.preview();
    ASSERT_NE(preview, nullptr);
    // The page shows before its preview is drawn, then the preview follows once.
    EXPECT_EQ(preview->buildCount(), 0);
    EXPECT_TRUE(preview->isHidden());
    WAIT_UNTIL(preview->buildCount() == 1);
    EXPECT_FALSE(preview->isHidden());
    // The expected count is worked out separately, by laying out a document made from the same
    // model.
    EXPECT_EQ(preview->pageCount(), ReportSheets(*makeReportDocument(*model)).count());
    EXPECT_EQ(preview->scale(), 0.72);
    const int built = preview->buildCount();

    // A stretch of model writes rebuilds once, after it.
    model->setNotes(QStringLiteral("Uno"));
    model->setReference(QStringLiteral("Due"));
    // Checked without returning to the event loop: neither write may rebuild at once.
    EXPECT_EQ(preview->buildCount(), built);
    WAIT_UNTIL(preview->buildCount() == built + 1);
    // Leaves time for a surplus rebuild to run; without this pause, a second one still queued
    // would go unnoticed.
    QTest::qWait(20);
    EXPECT_EQ(preview->buildCount(), built + 1);

    // A new logo by itself changes nothing the page watches; its notification does.
    const QImage before = preview->pageImage(0);
    QImage logo(300, 100, QImage::Format_ARGB32);
    logo.fill(QColor(200, 30, 30));
    // QImage::save does not create folders, so the logo's folder has to exist first.
    QDir().mkpath(QFileInfo(ShopProfile::logoURL()).absolutePath());
    ASSERT_TRUE(logo.save(ShopProfile::logoURL()));
    NotificationCenter::defaultCenter().post(ShopProfile::logoChangedNotification());
    // The version rises as soon as the notification is posted, while the redrawn preview comes
    // later and is waited for.
    EXPECT_EQ(page.logoVersion(), 1);
    WAIT_UNTIL(preview->buildCount() == built + 2);
    EXPECT_NE(preview->pageImage(0), before) << "the header now carries the logo";
}

TEST_F(ReportPageView, WithoutSnapshotNothingFollowsTheHeading)
{
    // Built directly instead of through readyModel, and nothing here starts an analysis, so the
    // model has no snapshot to report on.
    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    ReportView page(model);
    // Still hidden once the preview had its turn.
    QTest::qWait(20);
    EXPECT_TRUE(page.preview()->isHidden());
}

} // namespace
