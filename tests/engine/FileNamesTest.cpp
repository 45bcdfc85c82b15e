/*
 * Checks how a proposed file name loses the characters file systems refuse, is cut to a byte
 * limit, and is put together for a PDF report. A table covers the replacements, and separate tests
 * cover the cut and the report name.
 */
#include "engine/FileNames.h"
#include "engine/Formatting.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

struct NameCase {
    const char* what;
    QString given;
    QString proposed;
};

class ProposedFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProposedFileName, KeepsOnlyWhatFileSystemsAccept)
{
    EXPECT_EQ(proposedFileName(GetParam().given), GetParam().proposed) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedFileName,
    ::testing::Values(
        NameCase{"plain", QStringLiteral("Vexo Rodad C02 VXR.pdf"), QStringLiteral("Vexo Rodad C02 VXR.pdf")},
        NameCase{"every refused character",
                 QStringLiteral("a/b\\c:d*e?f\"g<h>i|j.pdf"), QStringLiteral("a-b-c-d-e-f-g-h-i-j.pdf")},
        NameCase{"control and format characters",
                 QStringLiteral("a") + QChar(0x01) + QChar(0x7F) + QChar(0x202E) + QChar(0x2028) + QStringLiteral("b"),
                 QStringLiteral("a----b")},
        NameCase{"trailing dots and spaces", QStringLiteral("rapporto . . "), QStringLiteral("rapporto")},
        NameCase{"accents stay", QStringLiteral("Négozio Però.csv"), QStringLiteral("Négozio Però.csv")}));

TEST(ProposedFileNames, ALongNameIsCutTo255BytesAndKeepsItsExtension)
{
    // Two-byte and four-byte characters: the cut falls on a whole character.
    const QString stem = QString(200, QChar(0x00E8)) + QString::fromUtf8("\xF0\x9F\x92\xBB").repeated(20);
    // The stem is 200 × 2 + 20 × 4 = 480 bytes in UTF-8, so the name has to be cut well before the
    // four-byte characters.
    const QString name = proposedFileName(stem + QStringLiteral(".pdf"));
    EXPECT_LE(name.toUtf8().size(), 255);
    // After the 4 bytes of .pdf, 251 are left: 125 two-byte characters fill 250, for a name of 254
    // bytes. The lower bound catches a cut that drops more than it must.
    EXPECT_GT(name.toUtf8().size(), 250);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(stem.startsWith(name.chopped(4)));
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);   // no half character
}

TEST(ProposedFileNames, TheReportNameIsMadeOfSafeParts)
{
    const QString serial = QStringLiteral("C02-XG:0*?-FDJ\"GH5 / \\ <x> | ..");
    const QString pdf = reportPDFFileName(serial, QStringLiteral("VXR-20261218-2J99"));
    // Refused characters become one dash apiece, with no merging, so *?- turns into ---. The two
    // dots stay because the report code follows them and they no longer end the name.
    EXPECT_EQ(pdf, QStringLiteral("Vexo Rodad C02-XG-0---FDJ-GH5 - - -x- - .. VXR-20261218-2J99.pdf"));
    // An empty serial also drops its separating space.
    EXPECT_EQ(reportPDFFileName(QString(), QStringLiteral("VXR-1")), QStringLiteral("Vexo Rodad VXR-1.pdf"));
}

} // namespace
