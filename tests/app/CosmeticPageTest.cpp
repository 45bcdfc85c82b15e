/*
 * Exercises the cosmetic page with simulated clicks, typing and drags, and compares what it shows
 * with what the model stores. The fixture prepares a model first; a test may change it and then
 * calls open(), so the page can start from any state. Most tests go from widget to model and back
 * to the widget. Photos are reduced in the background, so after adding some a test waits until
 * photoIntake() is empty before it looks at the result.
 */
#include "app/brand/SystemColors.h"
#include "app/pages/CosmeticEntryRow.h"
#include "app/pages/CosmeticPage.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PhotoSection.h"
#include "app/pages/PhotoTile.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"
#include "support/TempTree.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

struct CosmeticFixture : ::testing::Test {
    // A failed ASSERT here keeps the test body from running, so the tests can use the model
    // without checking it.
    void SetUp() override
    {
        model = readyModel(fixtures::macBookSnapshot());
        ASSERT_TRUE(model);
    }
    // Separate from SetUp(), so a test can fill the model before the page reads it. The cast gives
    // null for a page of another class, which is why callers assert the result.
    CosmeticPage* open()
    {
        shownPage = std::make_unique<ShownPage>(SidebarSection::cosmetic, *model);
        return qobject_cast<CosmeticPage*>(shownPage->page);
    }

    // Members are destroyed in reverse order: the page goes before the model it refers to, and the
    // folder with the photos goes last.
    TempTree tree;
    std::unique_ptr<RodadModel> model;
    std::unique_ptr<ShownPage> shownPage;
};

// A drag that enters the section and is dropped there; true when the drop is accepted.
bool drop(PhotoSection* section, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(section, &enter);
    // Sent even if the section refused the entering drag, so the drop handler has to judge the
    // files on its own.
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so that an accepted event afterwards can only come from the handler.
    event.setAccepted(false);
    QApplication::sendEvent(section, &event);
    return event.isAccepted();
}

TEST_F(CosmeticFixture, MarkRemainingAsExcellent)
{
    CosmeticAssessment cosmetic = model->cosmetic();
    // Everything is worn except entries 2 and 5, so the button has exactly two entries to fill and
    // six it must leave alone.
    for (CosmeticEntry& entry : cosmetic.entries)
        entry.condition = Condition::worn;
    cosmetic.entries[2].condition = Condition::notChecked;
    cosmetic.entries[5].condition = Condition::notChecked;
    model->setCosmetic(cosmetic);
    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    LinkButton* mark = page->markRemainingButton();
    EXPECT_EQ(mark->text(), QStringLiteral("Segna le voci rimaste come Ottimo"));
    EXPECT_TRUE(mark->isEnabled());

    QTest::mouseClick(mark, Qt::LeftButton, {}, mark->rect().center());
    std::vector<Condition> conditions;
    for (const CosmeticEntry& entry : model->cosmetic().entries)
        conditions.push_back(entry.condition);
    std::vector<Condition> expected(8, Condition::worn);
    // The six worn entries have to survive: only the unchecked ones become excellent.
    expected[2] = expected[5] = Condition::excellent;
    EXPECT_EQ(conditions, expected);
    // With nothing left to mark, the button turns itself off.
    EXPECT_FALSE(mark->isEnabled());
    const QList<CosmeticEntryRow*> rows = shown<CosmeticEntryRow>(page);
    ASSERT_EQ(rows.size(), 8);
    // The row already on screen follows the change in the model, without the page being opened
    // again.
    EXPECT_EQ(rows[2]->picker()->currentText(), QStringLiteral("Ottimo"));
}

TEST_F(CosmeticFixture, PickerWritesTheConditionAndTintsTheSymbol)
{
    struct Case {
        Condition condition;
        QString label;
        QString symbol;
        SystemColor colour;
    };
    // A new model starts with every entry unchecked, so that case comes last. Each step then
    // really changes the picker, which reports no change when its current index is set again.
    const Case cases[] = {
        {Condition::damaged, QStringLiteral("Danneggiato"), QStringLiteral("xmark.octagon.fill"), SystemColor::red},
        {Condition::notApplicable, QStringLiteral("Non applicabile"), QStringLiteral("info.circle.fill"), SystemColor::blue},
        {Condition::worn, QStringLiteral("Segni evidenti"), QStringLiteral("exclamationmark.triangle.fill"),
         SystemColor::orange},
        {Condition::good, QStringLiteral("Buono"), QStringLiteral("checkmark.circle.fill"), SystemColor::green},
        {Condition::excellent, QStringLiteral("Ottimo"), QStringLiteral("checkmark.circle.fill"), SystemColor::green},
        {Condition::notChecked, QStringLiteral("Da verificare"), QStringLiteral("questionmark.circle.fill"),
         SystemColor::gray},
    };
    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    CosmeticEntryRow* row = shown<CosmeticEntryRow>(page).value(3);
    ASSERT_TRUE(row);
    QStringList options;
    // The order of the options is checked as well, not just which ones exist.
    for (int index = 0; index < row->picker()->count(); ++index)
        options << row->picker()->itemText(index);
    EXPECT_EQ(options, (QStringList{QStringLiteral("Da verificare"), QStringLiteral("Ottimo"), QStringLiteral("Buono"),
                                    QStringLiteral("Segni evidenti"), QStringLiteral("Danneggiato"),
                                    QStringLiteral("Non applicabile")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // Chosen by label and not by position; a label that is missing gives -1, which clears the
        // picker and fails the checks below.
        row->picker()->setCurrentIndex(row->picker()->findText(c.label));
        EXPECT_EQ(model->cosmetic().entries[3].condition, c.condition);
        EXPECT_EQ(row->symbolName(), c.symbol);
        EXPECT_EQ(row->symbolColour(), systemColor(c.colour));
        // The other entries are left alone.
        EXPECT_EQ(model->cosmetic().pendingCount(), c.condition == Condition::notChecked ? 8 : 7);
    }
}

TEST_F(CosmeticFixture, NotesAndAccessoriesFollowTheModelBothWays)
{
    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    CosmeticEntryRow* row = shown<CosmeticEntryRow>(page).value(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->noteField()->placeholderText(), QStringLiteral("Nota facoltativa, comparirà nel report"));
    // Typed key by key, so the note reaches the model through the field's own edit handling.
    QTest::keyClicks(row->noteField(), QStringLiteral("Graffio"));
    EXPECT_EQ(model->cosmetic().entries[0].note, QStringLiteral("Graffio"));

    QCheckBox* cable = withText<QCheckBox>(page, QStringLiteral("Cavo di ricarica"));
    ASSERT_TRUE(cable);
    // On the box itself: a checkbox stretched over the row takes clicks only there and on its text.
    QTest::mouseClick(cable, Qt::LeftButton, {}, QPoint(6, cable->height() / 2));
    // The two neighbouring accessories are checked too, which would reveal a checkbox wired to the
    // wrong flag.
    EXPECT_FALSE(model->cosmetic().includesCharger);
    EXPECT_TRUE(model->cosmetic().includesCable);
    EXPECT_FALSE(model->cosmetic().includesBox);

    QList<QPlainTextEdit*> notes = shown<QPlainTextEdit>(page);
    ASSERT_EQ(notes.size(), 1);
    QTest::keyClicks(notes.front(), QStringLiteral("Come nuovo"));
    EXPECT_EQ(model->notes(), QStringLiteral("Come nuovo"));

    // A new inspection clears what the page shows.
    model->startNewRodad();
    // The pointers were taken before the new inspection, so this shows that the existing controls
    // are emptied in place.
    EXPECT_TRUE(row->noteField()->text().isEmpty());
    EXPECT_FALSE(cable->isChecked());
    EXPECT_TRUE(notes.front()->toPlainText().isEmpty());
    // The new inspection starts an analysis and a scan; both have to end before the fixture
    // destroys the model.
    WAIT_UNTIL(!model->isRunning() && !model->isScanningApps());
}

TEST_F(CosmeticFixture, DropKeepsOnlyPictures)
{
    const QString jpeg = fixtures::writePhotos(tree.path(), 1).value(0);
    ASSERT_FALSE(jpeg.isEmpty());
    // Begins like a real PDF, so it is a readable document and still not a picture.
    const QString pdf = tree.write(QStringLiteral("fattura.pdf"), "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
    const QString text = tree.write(QStringLiteral("note.txt"), "solo testo\n");
    // A picture under a misleading name is judged by its content.
    QFile::copy(jpeg, tree.path(QStringLiteral("foto-senza-estensione")));
    const QString unnamedJpeg = tree.path(QStringLiteral("foto-senza-estensione"));

    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    PhotoSection* section = page->photoSection();

    // A text file and a path that does not exist leave nothing to add: the drop is refused, and no
    // error message is raised.
    EXPECT_FALSE(drop(section, {text, tree.path(QStringLiteral("missing.jpg"))}));
    EXPECT_TRUE(model->photos().empty());
    EXPECT_FALSE(model->errorMessage());

    // One picture among the files is enough for the drop to be accepted; the PDF is left out
    // without a message.
    EXPECT_TRUE(drop(section, {pdf, jpeg}));
    WAIT_UNTIL(!model->photoIntake());
    ASSERT_EQ(model->photos().size(), 1u);
    EXPECT_EQ(model->photos().front().name, QStringLiteral("foto-1.jpg"));
    EXPECT_FALSE(model->errorMessage());

    // Tests the filter directly: the copy without an extension stays, while a web address and a
    // folder are dropped.
    EXPECT_EQ(PhotoSection::imageFiles({QUrl::fromLocalFile(unnamedJpeg), QUrl(QStringLiteral("https://example.com/a.jpg")),
                                        QUrl::fromLocalFile(tree.path())}),
              QStringList{unnamedJpeg});
}

TEST_F(CosmeticFixture, DropHighlightWhileFilesHover)
{
    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    QWidget* overlay = page->findChild<QWidget*>(QStringLiteral("dropOverlay"));
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isVisible());
    QMimeData files;
    // The file is not created, so the highlight depends on the drag carrying file addresses; the
    // content is not judged until the drop.
    files.setUrls({QUrl::fromLocalFile(tree.path(QStringLiteral("a.jpg")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->photoSection(), &enter);
    EXPECT_TRUE(page->isDropTarget());
    EXPECT_TRUE(overlay->isVisible());
    // The drag enters the photo section, but the highlight covers the whole page.
    EXPECT_EQ(overlay->geometry(), page->rect());
    // Lying above everything else, the overlay would otherwise take the mouse events meant for the
    // page.
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    QDragLeaveEvent leave;
    QApplication::sendEvent(page->photoSection(), &leave);
    EXPECT_FALSE(page->isDropTarget());
    EXPECT_FALSE(overlay->isVisible());

    QMimeData plainText;
    plainText.setText(QStringLiteral("testo"));
    // A drag that carries text and no file addresses must not switch the highlight on.
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &plainText, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->photoSection(), &textEnter);
    EXPECT_FALSE(page->isDropTarget());
}

TEST_F(CosmeticFixture, PhotoCountGridAndRemoval)
{
    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    QWidget* section = page->photoSection();
    EXPECT_TRUE(labelTexts(section).contains(QStringLiteral("Foto (0)")));
    // Without photos the section offers the drop zone and its own button; the button for adding
    // more belongs to the filled state.
    EXPECT_EQ(shown<QWidget>(section, QStringLiteral("photoDropZone")).size(), 1);
    EXPECT_TRUE(labelTexts(section).contains(QStringLiteral("Trascina qui le foto del Mac, oppure")));
    EXPECT_TRUE(withText<QPushButton>(section, QStringLiteral("Scegli foto…")));
    EXPECT_FALSE(withText<QPushButton>(section, QStringLiteral("Aggiungi altre foto…")));

    model->addPhotos(fixtures::writePhotos(tree.path(), 3));
    // Reduced in the background: the section says so until they are all in.
    const auto* intake = section->findChild<QWidget*>(QStringLiteral("photoIntake"));
    ASSERT_TRUE(intake);
    ASSERT_TRUE(intake->findChild<QLabel*>());
    // No events have been processed since addPhotos(), so the progress still stands at zero.
    EXPECT_EQ(intake->findChild<QLabel*>()->text(), QStringLiteral("Preparazione delle foto: 0 di 3"));
    WAIT_UNTIL(!model->photoIntake());
    // The model is done at this point; settle() gives the page time to catch up before its widgets
    // are read.
    settle();
    // Looks for a visible indicator, since the widget itself may remain on the page, hidden.
    EXPECT_TRUE(shown<QWidget>(section, QStringLiteral("photoIntake")).isEmpty());
    EXPECT_TRUE(labelTexts(section).contains(QStringLiteral("Foto (3)")));
    EXPECT_TRUE(shown<QWidget>(section, QStringLiteral("photoDropZone")).isEmpty());
    EXPECT_TRUE(withText<QPushButton>(section, QStringLiteral("Aggiungi altre foto…")));
    QList<PhotoTile*> tiles = shown<PhotoTile>(section);
    ASSERT_EQ(tiles.size(), 3);
    // The identifiers are noted before the removal. Names or counts would not tell which of the
    // three photos is gone.
    const QUuid first = model->photos()[0].id;
    const QUuid last = model->photos()[2].id;
    EXPECT_EQ(tiles[1]->removeButton()->toolTip(), QStringLiteral("Togli la foto"));

    // Removes the middle photo, so an index that is off by one would take the first or the last
    // instead.
    QTest::mouseClick(tiles[1]->removeButton(), Qt::LeftButton, {}, tiles[1]->removeButton()->rect().center());
    settle();
    ASSERT_EQ(model->photos().size(), 2u);
    EXPECT_EQ(model->photos()[0].id, first);
    EXPECT_EQ(model->photos()[1].id, last);
    // Fetched again, because tiles from before the removal may no longer exist.
    tiles = shown<PhotoTile>(section);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->photoID(), first);
    EXPECT_TRUE(labelTexts(section).contains(QStringLiteral("Foto (2)")));

    // The counter bounds the loop: if a removal had no effect, it would end after two rounds and
    // the check below would fail. The test for an empty list protects front().
    for (int left = 2; left > 0 && !shown<PhotoTile>(section).isEmpty(); --left) {
        shown<PhotoTile>(section).front()->removeButton()->click();
        settle();
    }
    // Removing the last photo brings the section back to its empty state, drop zone included.
    EXPECT_TRUE(model->photos().empty());
    EXPECT_EQ(shown<QWidget>(section, QStringLiteral("photoDropZone")).size(), 1);
}

TEST_F(CosmeticFixture, SectionTextsInOrder)
{
    CosmeticPage* page = open();
    ASSERT_TRUE(page);
    QStringList headers;
    // The texts are collected in the order in which shown() returns them, so a section that has
    // moved fails like one that was renamed.
    for (QLabel* header : shown<QLabel>(page, QStringLiteral("sectionHeader")))
        headers << header->text();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Stato estetico e funzionale"), QStringLiteral("Accessori inclusi"),
                                    QStringLiteral("Foto (0)"), QStringLiteral("Note per il cliente")}));
    QStringList footers;
    for (QLabel* footer : shown<QLabel>(page, QStringLiteral("sectionFooter")))
        footers << footer->text();
    // Four sections but two footers, under the first and the photos. Asserted, as the indexes
    // below would otherwise run past the end.
    ASSERT_EQ(footers.size(), 2);
    // A length that differs shows at once that characters were lost or added, before the long
    // texts are compared.
    EXPECT_EQ(footers[0].size(), 152);
    EXPECT_EQ(footers[0], QStringLiteral("Valuti tu queste voci: nel report sono indicate come \"valutate "
                                         "dall'operatore\", separate dai dati letti dal Mac. Per un Mac fisso usa "
                                         "\"Non applicabile\"."));
    EXPECT_EQ(footers[1], QStringLiteral("Le foto vengono ridotte e inserite solo nel PDF. Le foto originali non "
                                         "vengono modificate."));
    QStringList toggles;
    // No name filter here: these three are all the checkboxes visible on the page, so an extra one
    // would fail the test too.
    for (QCheckBox* toggle : shown<QCheckBox>(page))
        toggles << toggle->text();
    EXPECT_EQ(toggles, (QStringList{QStringLiteral("Alimentatore"), QStringLiteral("Cavo di ricarica"),
                                    QStringLiteral("Scatola originale")}));
}

} // namespace
