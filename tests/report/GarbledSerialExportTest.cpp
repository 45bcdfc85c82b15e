/*
 * Follows one garbled serial number from the device reader to the places where a user could meet
 * it. readDeviceInfo() turns it into a dash, the snapshot carries that dash into the model, and
 * the device card on screen, the exported PDF and the archived scheda.json are each checked for
 * it. The PDF and the archive card come from one createReportPDF() call, which takes its target
 * from the scripted dialog, so the answer has to be queued first.
 */
#include "ArchiveTestSupport.h"
#include "ReportTestSupport.h"

#include "app/pages/DeviceCard.h"
#include "app/pages/SectionPages.h"
#include "engine/DeviceReader.h"
#include "engine/ModelFakes.h"
#include "platform/DeviceRegistry.h"
#include "platform/Dialogs.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"
#include "report/ReportExport.h"
#include "report/archive/ReportArchive.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <QLabel>
#include <QSettings>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// An empty QRectF asks poppler for the whole page. A file that cannot be loaded gives a marker
// text, so the search for the serial row fails and prints that marker.
QString pdfText(const QString& path)
{
    const auto pdf = Poppler::Document::load(path);
    if (!pdf)
        return QStringLiteral("<no pdf>");
    QString text;
    for (int i = 0; i < pdf->numPages(); ++i)
        text += pdf->page(i)->text(QRectF()) + QLatin1Char('\n');
    return text;
}

} // namespace

// A serial holding ESC, BEL, NUL, CR LF and a right-to-left override is no reading: the
// screen, the archive card and the PDF all say it was not detected, and none of them
// shows a piece of it.
TEST(GarbledSerial, ScreenCardAndPaperSayTheSame)
{
    resetShopSettings();
    // A value left by another test could change whether the report is archived, and the archive
    // card is read below.
    QSettings().remove(QStringLiteral("archive.auto"));
    auto dialogs = std::make_shared<ScriptedDialogs>();
    Dialogs::setShared(dialogs);
    TempTree tree;

    const QString garbled = QStringLiteral("C02\u001b[31mXG0\u0007") + QChar(0) + QStringLiteral("FD\u202eJGH5\r\nFAKE");
    // The four sources are given folders of the temporary tree, so the serial handed in below is
    // the one under test and not this machine's.
    const DmiDeviceRegistry registry(tree.folder(QStringLiteral("root")));
    const LinuxKernelValues kernel(tree.path(QStringLiteral("root")));
    const LinuxProcessInfo process(tree.path(QStringLiteral("root")));
    const PlistUserDefaults defaults(tree.folder(QStringLiteral("home")));
    SystemSnapshot snapshot = makeSnapshot(true);
    snapshot.device = readDeviceInfo({{QStringLiteral("machine_name"), QStringLiteral("MacBook Pro")},
                                      {QStringLiteral("serial_number"), garbled}},
                                     {}, DeviceSources{registry, kernel, process, defaults});
    const QString dash = QStringLiteral("\u2014");
    ASSERT_EQ(snapshot.device.serial, dash);
    auto model = readyModel(snapshot);
    ASSERT_TRUE(model);

    // The screen: the device card of the overview, shown.
    QWidget window;
    window.resize(900, 1400);
    QWidget* page = makeSectionPage(SidebarSection::overview, *model, &window);
    ASSERT_TRUE(page);
    page->setGeometry(window.rect());
    window.show();
    // Lets the pending show and layout events run before the card is examined.
    QCoreApplication::processEvents();
    const QList<DeviceCard*> cards = page->findChildren<DeviceCard*>();
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.front()->value(QStringLiteral("Numero di serie")), dash);
    QLabel* shownSerial = cards.front()->valueLabel(QStringLiteral("Numero di serie"));
    ASSERT_TRUE(shownSerial);
    // Holds only if no parent between the label and the window is hidden either.
    EXPECT_TRUE(shownSerial->isVisibleTo(&window));

    // The PDF and its archive card.
    ReportArchive archive(tree.path(QStringLiteral("data/Archivio")));
    const QString target = tree.folder(QStringLiteral("desk")) + QStringLiteral("/report.pdf");
    dialogs->saveAnswers.push_back(target);
    createReportPDF(*model, archive, [](const QString&) {});
    // The message is dereferenced only when the assertion fails, which is when there is one.
    ASSERT_FALSE(model->errorMessage().has_value()) << model->errorMessage()->toStdString();
    const QByteArray card =
        archivetest::contents(tree.path(QStringLiteral("data/Archivio/") + model->reportID() + QStringLiteral("/scheda.json")));
    // The dash is looked for as UTF-8 bytes, so a card that wrote it as a JSON escape would not
    // match.
    EXPECT_TRUE(card.contains(QStringLiteral("\"serial\": \"\u2014\"").toUtf8())) << card.toStdString();

    const QString paper = pdfText(target);
    EXPECT_TRUE(paper.contains(QStringLiteral("Numero di serie ") + dash)) << paper.toStdString();
    // 5HGJ is JGH5 backwards, as the right-to-left override would have it drawn, and [31m is what
    // remains of the escape sequence once ESC is dropped.
    for (const QString& piece : {QStringLiteral("XG0"), QStringLiteral("JGH5"), QStringLiteral("FAKE"),
                                 QStringLiteral("[31m"), QStringLiteral("5HGJ")}) {
        EXPECT_FALSE(paper.contains(piece)) << piece.toStdString();
        EXPECT_FALSE(card.contains(piece.toUtf8())) << piece.toStdString();
    }
    EXPECT_FALSE(dialogs->saveRequests.front().proposedName.contains(QStringLiteral("XG0")));
    QSettings().remove(QStringLiteral("archive.auto"));
}
