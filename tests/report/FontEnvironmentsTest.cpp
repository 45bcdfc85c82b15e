#include "ReportFixture.h"

#include "engine/Grading.h"
#include "report/ReportPDFWriter.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QProcess>
#include <QProcessEnvironment>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace rodad;

namespace {

// The full report with texts from outside that need their isolates: right-to-left letters
// followed by numbers, and overrides, in the reference, a note, a test note and a reason.
ReportDocument isolatedTextsDocument()
{
    ReportDocument document = richDocument(8);
    document.reference = QStringLiteral("Permuta \u05D0\u05D1\u05D2 42");
    document.tests.entries[3].note = QStringLiteral("\u05E8\u05E2\u05E9 7 \u202Edestro");
    document.notes += QStringLiteral("\nRitirato da \u05D3\u05D5\u05D3 3, \u202Ecustodia");
    document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
    return document;
}

struct Written {
    int pages = 0;
    QStringList fonts;
    QStringList boxes;  // every text box of every page with its place, in reading order
    QString families;   // what the writer's process could see
};

Written readBack(const QString& path, const QString& families)
{
    Written written;
    written.families = families;
    const auto pdf = Poppler::Document::load(path);
    if (!pdf)
        return written;
    written.pages = pdf->numPages();
    for (const Poppler::FontInfo& font : pdf->fonts())
        written.fonts << font.name();
    written.fonts.sort();
    for (int i = 0; i < pdf->numPages(); ++i) {
        for (const auto& box : pdf->page(i)->textList()) {
            const QRectF r = box->boundingBox();
            written.boxes << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(i)
                                 .arg(r.x(), 0, 'f', 2)
                                 .arg(r.y(), 0, 'f', 2)
                                 .arg(r.width(), 0, 'f', 2)
                                 .arg(r.height(), 0, 'f', 2)
                                 .arg(box->text());
        }
    }
    return written;
}

// Writes the report in a process of its own that sees the fonts of one fontconfig file.
Written writeIn(const QString& fontconfig, const QString& path)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontconfig);
    environment.insert(QStringLiteral("RODAD_TEST_REPORT_PATH"), path);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FontEnvironments.TheSameReportWithOrWithoutTheCommonDesktopFonts")});
    if (!child.waitForFinished(300'000) || child.exitCode() != 0)
        return {};
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const qsizetype mark = output.indexOf(QStringLiteral("families:"));
    return readBack(path, mark < 0 ? QString() : output.mid(mark).section(QLatin1Char('\n'), 0, 0));
}

TEST(FontEnvironments, TheSameReportWithOrWithoutTheCommonDesktopFonts)
{
    // In the processes started below: write the report, and say which fonts were seen.
    if (const char* path = std::getenv("RODAD_TEST_REPORT_PATH")) {
        ASSERT_EQ(writeReportPDF(isolatedTextsDocument(), QString::fromLocal8Bit(path)), std::nullopt);
        const bool noto = QFontDatabase::families().contains(QStringLiteral("Noto Sans Mono"));
        std::printf("families:%s\n", noto ? "noto" : "project");
        return;
    }
    TempTree tree;
    const Written bare = writeIn(QStringLiteral(RODAD_PROJECT_FONTS_ONLY), tree.path(QStringLiteral("bare.pdf")));
    const Written desktop = writeIn(QStringLiteral("/etc/fonts/fonts.conf"), tree.path(QStringLiteral("desktop.pdf")));
    // Each process saw what it was meant to: the desktop one has a face with glyphs for
    // the isolates, which the layout must not pick.
    EXPECT_EQ(bare.families, QStringLiteral("families:project"));
    EXPECT_EQ(desktop.families, QStringLiteral("families:noto"))
        << "the common desktop fonts (fonts-noto-mono) are missing: scripts/deps installs them";

    EXPECT_EQ(bare.pages, 6);
    EXPECT_EQ(desktop.pages, bare.pages);
    EXPECT_EQ(desktop.fonts, bare.fonts);
    for (const QString& font : desktop.fonts)
        EXPECT_TRUE(font.contains(QLatin1String("Inter")) || font.contains(QLatin1String("DejaVu")))
            << font.toStdString();
    ASSERT_FALSE(bare.boxes.isEmpty());
    EXPECT_EQ(desktop.boxes, bare.boxes);
}

} // namespace
