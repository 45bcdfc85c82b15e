#pragma once

#include "report/PDFFile.h"

#include <QByteArray>

#include <optional>

namespace rodad {

// The page box every page of the report gets, as a PDF array. Qt rounds the page to
// 595 × 842 points and anchors its drawing to the bottom edge; the exact A4 box starts
// 0.11 points above that edge, so the drawing keeps its top margin where it was drawn.
inline constexpr char kExactPageBox[] = "[0 0.11 595.28 842]";

// Finishes a file the way Qt's PDF engine writes it (one revision with a plain
// cross-reference table, objects one after another): every page gets the exact page
// box, the document information gets the author (Qt writes title and creator itself),
// and the few streams Qt leaves plain are compressed. Only those objects are written
// anew; every other one is copied byte for byte. Nothing when the file is not in the
// expected form, so that the caller can take the general route.
std::optional<QByteArray> finishedQtPDF(const QByteArray& drawn, const QString& author);

// The general route through qpdf, for any readable PDF: the whole file is read and
// written again with the same page boxes, information and compressed streams. Nothing
// when the file cannot be read.
std::optional<QByteArray> finishedWithQPDF(const QByteArray& drawn, const PDFInfo& info);

} // namespace rodad
