/*
 * Checks the licence and privacy texts from the loader that reads them up to the two views that
 * show them. The loader tests build small folders and expect either the decoded text or one
 * fallback sentence. The window tests switch documents through the picker and read back the
 * displayed text and the scroll bar. The sheet tests share a fixture that shows the acceptance
 * view over a host widget and counts the calls of its accept callback. A scroll position means
 * something only once a view is exposed and its text laid out, so the tests that look at one wait
 * for that first.
 */
#include "app/AppInfo.h"
#include "app/EULAAcceptanceView.h"
#include "app/LegalDocument.h"
#include "app/LegalTextView.h"
#include "app/LegalWindowView.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"

#include "support/NonFiles.h"
#include "support/TempTree.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Reads the text as displayed, after the Markdown is rendered, so a title comes back without the
// "# " it has in the source.
QString firstLine(const LegalTextView& view)
{
    return view.document()->toPlainText().section(QLatin1Char('\n'), 0, 0);
}

// The check on the new value keeps later tests for 0 meaningful: with a text that fits its view
// the bar would be at 0 all along. A failed ASSERT leaves only this helper, not the test that
// called it.
void scrollDown(LegalTextView& view)
{
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    ASSERT_GT(view.verticalScrollBar()->value(), 0);
}

TEST(LegalDocument, RawValuesAndLabels)
{
    // The match is exact and case-sensitive: "EULA" is found, "eula" and a null string give
    // nullopt.
    EXPECT_EQ(legalDocumentFromRaw(QStringLiteral("EULA")), LegalDocument::eula);
    EXPECT_EQ(legalDocumentFromRaw(QStringLiteral("PRIVACY")), LegalDocument::privacy);
    EXPECT_EQ(legalDocumentFromRaw(QStringLiteral("eula")), std::nullopt);
    EXPECT_EQ(legalDocumentFromRaw(QString()), std::nullopt);
    EXPECT_EQ(legalDocumentLabel(LegalDocument::eula), QStringLiteral("Licenza d'uso"));
    EXPECT_EQ(legalDocumentLabel(LegalDocument::privacy), QStringLiteral("Privacy"));
}

TEST(LegalDocument, BundledDocumentsLoad)
{
    EXPECT_TRUE(loadLegalText(LegalDocument::eula).startsWith(QStringLiteral("# Contratto di licenza d'uso")));
    EXPECT_TRUE(loadLegalText(LegalDocument::privacy).startsWith(QStringLiteral("# Informativa sulla privacy")));
}

TEST(LegalDocument, MissingOrInvalidFilesGiveTheFallback)
{
    const QString fallback = QStringLiteral("Documento non disponibile. Scrivi a ") + supportEmailAddress() + ".";
    EXPECT_EQ(legalFallbackText(), fallback);

    TempTree tree;
    // The bytes C3 A8 are one UTF-8 letter, U+00E8. The loader returns the Markdown source
    // untouched, with its "# " and its final line break.
    tree.write(QStringLiteral("EULA.md"), QByteArray("# Licenza\n\xC3\xA8 valida\n"));
    EXPECT_EQ(loadLegalText(LegalDocument::eula, tree.path()), QStringLiteral("# Licenza\n\u00e8 valida\n"));
    // This folder has no PRIVACY.md yet, so one document falls back while the other loads.
    EXPECT_EQ(loadLegalText(LegalDocument::privacy, tree.path()), fallback);

    // E8 opens a three-byte sequence in UTF-8 and nothing follows it. The whole text is refused
    // rather than shown with a replacement character.
    tree.write(QStringLiteral("PRIVACY.md"), QByteArray("Latin-1: caff\xE8"));
    EXPECT_EQ(loadLegalText(LegalDocument::privacy, tree.path()), fallback);
    // E2 82 are the first two bytes of a three-byte character, so a sequence cut off by the end of
    // the file has to count as an error too.
    tree.write(QStringLiteral("PRIVACY.md"), QByteArray("truncated \xE2\x82"));
    EXPECT_EQ(loadLegalText(LegalDocument::privacy, tree.path()), fallback);

    TempTree folders;
    // The name exists but belongs to a folder, so finding the name is not enough to load it.
    folders.folder(QStringLiteral("PRIVACY.md"));
    EXPECT_EQ(loadLegalText(LegalDocument::privacy, folders.path()), fallback);
    EXPECT_EQ(loadLegalText(LegalDocument::eula, tree.path(QStringLiteral("nowhere"))), fallback);

    // A FIFO would block a plain read forever; an endless device would never end.
    TempTree nonFiles;
    const QString fifo = makeFifo(nonFiles, QStringLiteral("EULA.md"));
    linkToEndlessDevice(nonFiles, QStringLiteral("PRIVACY.md"));
    EXPECT_EQ(returnsWithoutBlocking(fifo, [&] { return loadLegalText(LegalDocument::eula, nonFiles.path()); }),
              fallback);
    EXPECT_EQ(loadLegalText(LegalDocument::privacy, nonFiles.path()), fallback);
}

TEST(LegalWindow, PickerShowsEachDocumentFromItsFirstLine)
{
    LegalWindowView window;
    window.resize(620, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Licenza e privacy"));
    EXPECT_EQ(window.minimumSize(), QSize(560, 520));
    EXPECT_EQ(window.picker()->options(), QStringList({"Licenza d'uso", "Privacy"}));
    EXPECT_EQ(window.picker()->width(), 240);
    EXPECT_EQ(firstLine(*window.textView()), QStringLiteral("Contratto di licenza d'uso"));

    // The second round starts from a window that has already shown both texts, so returning to a
    // known document must also begin at the top and not at its old offset.
    for (int round = 0; round < 2; ++round) {
        scrollDown(*window.textView());
        window.picker()->setCurrentIndex(1);
        EXPECT_EQ(window.document(), LegalDocument::privacy);
        EXPECT_EQ(firstLine(*window.textView()), QStringLiteral("Informativa sulla privacy"));
        EXPECT_EQ(window.textView()->verticalScrollBar()->value(), 0);

        scrollDown(*window.textView());
        window.picker()->setCurrentIndex(0);
        EXPECT_EQ(firstLine(*window.textView()), QStringLiteral("Contratto di licenza d'uso"));
        EXPECT_EQ(window.textView()->verticalScrollBar()->value(), 0);
    }
}

TEST(LegalWindow, TheFirstDisplayStartsAtTheTop)
{
    LegalWindowView window;
    window.resize(620, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    LegalTextView& text = *window.textView();
    // The range is polled because a long text may still be in layout when the window is exposed.
    // With a maximum of 0 the value would be 0 whatever the view did.
    ASSERT_TRUE(QTest::qWaitFor([&text] { return text.verticalScrollBar()->maximum() > 0; }, 30000))
        << "the licence is longer than the window";
    EXPECT_EQ(text.verticalScrollBar()->value(), 0);
    // The first heading sits below its 20-point margin, not against the divider.
    EXPECT_GE(text.cursorRect(QTextCursor(text.document())).top(), 20);
}

TEST(LegalWindow, SameTextKeepsTheScrollPosition)
{
    LegalWindowView window;
    window.resize(620, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    scrollDown(*window.textView());
    const int position = window.textView()->verticalScrollBar()->value();
    // Asking again for the document already on show must not move the reader, so the position is
    // compared exactly.
    window.textView()->showDocument(LegalDocument::eula, legalResourceFolder());
    EXPECT_EQ(window.textView()->verticalScrollBar()->value(), position);
    // A new width wraps the text anew and changes the scroll range, so afterwards the test asks
    // only that the view has not jumped to the top.
    window.resize(700, 700);
    QTest::qWait(10);
    window.textView()->showDocument(LegalDocument::eula, legalResourceFolder());
    EXPECT_GT(window.textView()->verticalScrollBar()->value(), 0);
}

TEST(LegalWindow, MissingPrivacyShowsTheFallbackAndTheLicenceStillShows)
{
    TempTree tree;
    tree.write(QStringLiteral("EULA.md"), QByteArray("# Licenza di prova\ntesto"));
    // The window is never shown: the text and the picker can be checked without a layout.
    LegalWindowView window(tree.path());
    window.picker()->setCurrentIndex(1);
    EXPECT_EQ(window.textView()->document()->toPlainText(), legalFallbackText());
    window.picker()->setCurrentIndex(0);
    EXPECT_EQ(firstLine(*window.textView()), QStringLiteral("Licenza di prova"));
}

// GoogleTest builds a new fixture for each test, so the count starts at 0. The sheet is a child of
// m_host and is deleted with it, which is why the raw pointer is never freed here.
class AcceptanceSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.resize(900, 700);
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
        m_sheet = new EULAAcceptanceView([this] { ++m_accepted; }, &m_host);
        m_sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_sheet));
    }

    QWidget m_host;
    EULAAcceptanceView* m_sheet = nullptr;
    int m_accepted = 0;
};

TEST_F(AcceptanceSheet, LayoutAndTexts)
{
    EXPECT_EQ(m_sheet->width(), 600);
    // Not modal for Qt, so the menu bar of the window underneath keeps working.
    EXPECT_EQ(m_sheet->windowModality(), Qt::NonModal);
    EXPECT_EQ(m_sheet->acceptButton()->text(), QStringLiteral("Accetto"));
    EXPECT_TRUE(m_sheet->acceptButton()->isDefault());
    EXPECT_EQ(m_sheet->declineButton()->text(), QStringLiteral("Rifiuta ed esci"));
    // The height of 300 belongs to the widget around the text view, not to the text view itself.
    EXPECT_EQ(m_sheet->textView()->parentWidget()->height(), 300);
    EXPECT_EQ(m_sheet->document(), LegalDocument::eula);
}

TEST_F(AcceptanceSheet, TheLicenceStartsAtItsTop)
{
    LegalTextView& text = *m_sheet->textView();
    ASSERT_TRUE(QTest::qWaitFor([&text] { return text.verticalScrollBar()->maximum() > 0; }, 30000))
        << "the licence is longer than the well";
    EXPECT_EQ(text.verticalScrollBar()->value(), 0);
    EXPECT_GE(text.cursorRect(QTextCursor(text.document())).top(), 20);
}

TEST_F(AcceptanceSheet, ReturnAcceptsEachTimeAndTheSheetStaysForItsPresenter)
{
    // The key goes to the sheet, not to the button, so it tests the default button; the click
    // below takes the direct way. Each adds one call, and the sheet stays up until dismiss().
    QTest::keyClick(m_sheet, Qt::Key_Return);
    EXPECT_EQ(m_accepted, 1);
    EXPECT_TRUE(m_sheet->isVisible());
    QTest::mouseClick(m_sheet->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(m_accepted, 2);
    m_sheet->dismiss();
    EXPECT_FALSE(m_sheet->isVisible());
}

TEST_F(AcceptanceSheet, EscapeAndCloseLeaveItUp)
{
    QTest::keyClick(m_sheet, Qt::Key_Escape);
    EXPECT_TRUE(m_sheet->isVisible());
    // close() returns false when the widget refuses the close event. Escape, close() and reject()
    // are three separate ways out, and none may hide the sheet or count as acceptance.
    EXPECT_FALSE(m_sheet->close());
    EXPECT_TRUE(m_sheet->isVisible());
    m_sheet->reject();
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_EQ(m_accepted, 0);
}

TEST_F(AcceptanceSheet, DeclineNeverAccepts)
{
    // The spy records only signals sent after it is built, so it has to come before the click.
    QSignalSpy declined(m_sheet, &EULAAcceptanceView::declined);
    QTest::mouseClick(m_sheet->declineButton(), Qt::LeftButton);
    EXPECT_EQ(declined.count(), 1);
    EXPECT_EQ(m_accepted, 0);
}

TEST_F(AcceptanceSheet, PickerSwitchesTheDocument)
{
    m_sheet->picker()->setCurrentIndex(1);
    EXPECT_EQ(firstLine(*m_sheet->textView()), QStringLiteral("Informativa sulla privacy"));
}

} // namespace
