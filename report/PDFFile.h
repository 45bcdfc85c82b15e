#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace rodad {

// Document information written into the file.
struct PDFInfo {
    QString title;
    QString creator;
    QString author;
};

// A4 page in PDF points.
inline constexpr double kPageWidth = 595.28;
inline constexpr double kPageHeight = 841.89;
// Between the report page's side margins of 40 points.
inline constexpr double kContentWidth = kPageWidth - 2 * 40;

// The file exactly as Qt's PDF engine writes pageCount A4 pages with this title and
// creator, before finishing; nothing when the engine fails.
std::optional<QByteArray> drawnPDF(int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                                   const PDFInfo& info);

// Draws pageCount A4 pages (drawPage gets a painter in PDF points, origin top-left)
// in memory, sets every page's media box to exactly 595.28 × 841.89 points and the
// document information, then puts the file in place in one step. False when the place
// cannot be written; nothing is left behind then and an earlier file at path stays as
// it was.
bool writePDFFile(const QString& path, int pageCount, const std::function<void(QPainter&, int)>& drawPage,
                  const PDFInfo& info);

} // namespace rodad
