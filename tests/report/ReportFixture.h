#pragma once

#include "PaintRecorder.h"

#include "report/ReportDocument.h"
#include "report/ReportLayout.h"

#include <QImage>

#include <memory>

// A ReportPhoto as the model keeps it: JPEG bytes of a photo-like picture.
rodad::ReportPhoto makePhoto(int width, int height, int seed);

// A full report of a laptop: every section filled, long lists that overflow, a grade
// changed by the operator, notes, a reference, a shop with logo and operator.
rodad::ReportDocument richDocument(int photoCount = 8);

// The least a report can hold: an analysis and nothing else (no shop settings).
rodad::ReportDocument bareDocument();

// A logo of the given size: a blue disc and a dark bar on transparent ground.
QImage logoImage(int width, int height);

// Printed page index (from 0) of the document, continuation pages included, drawn in its frame.
std::unique_ptr<PaintRecorder> drawnPage(const rodad::ReportDocument& document, int index);

// A page's content alone, drawn across the page's text width.
std::unique_ptr<PaintRecorder> drawnContent(const rodad::layout::NodePtr& content);

// The recorded lines joined by " | ", for checks on order.
QString joinedLines(const PaintRecorder& recorder);
