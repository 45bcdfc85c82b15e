#include "ReportFixture.h"

#include "report/ReportFonts.h"
#include "report/ReportPDFWriter.h"
#include "report/ReportPrintThread.h"
#include "support/Eventually.h"
#include "support/TempTree.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The file without what differs between any two exports: the creation time and the
// file identifier.
QByteArray comparable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QRegularExpression(QStringLiteral("/CreationDate \\(D:[^)]*\\)")), QStringLiteral("/CreationDate ()"));
    text.replace(QRegularExpression(QStringLiteral("/ID \\[<[0-9A-F]+> <[0-9A-F]+>\\]")), QStringLiteral("/ID []"));
    return text.toLatin1();
}

// Exports that start while the print thread warms up do their own work at once, side by
// side with the warm-up, and write the same file as an export on the warm thread.
TEST(PrintThread, ExportsDuringTheWarmUpWriteTheSameFileAsAWarmOne)
{
    TempTree tree;
    const ReportDocument document = richDocument(2);
    ensureReportFonts();
    ASSERT_FALSE(printThreadWarm());
    warmUpPrintThread();
    warmUpPrintThread();  // once per process
    QStringList during;
    for (int i = 0; i < 3 && (i == 0 || !printThreadWarm()); ++i) {
        during << tree.path(QStringLiteral("during-%1.pdf").arg(i));
        ASSERT_FALSE(writeReportPDF(document, during.back()).has_value());
    }
    WAIT_UNTIL(printThreadWarm());
    const QString warm = tree.path(QStringLiteral("warm.pdf"));
    ASSERT_FALSE(writeReportPDF(document, warm).has_value());

    const QByteArray expected = comparable(warm);
    ASSERT_TRUE(expected.startsWith("%PDF-"));
    ASSERT_TRUE(expected.contains("/CreationDate ()"));
    for (const QString& path : during)
        EXPECT_EQ(comparable(path), expected) << path.toStdString();
}

// A failed export on the print thread reports its failure to the caller like any other.
TEST(PrintThread, AnUnwritablePlaceFailsOnTheWarmThreadToo)
{
    TempTree tree;
    ensureReportFonts();
    warmUpPrintThread();
    WAIT_UNTIL(printThreadWarm());
    const QString folder = tree.folder(QStringLiteral("a folder.pdf"));
    EXPECT_EQ(writeReportPDF(bareDocument(), folder), ReportPDFError::cannotCreate);
}

} // namespace
