#pragma once

#include "report/ReportDocument.h"

#include <QImage>

// A ReportPhoto as the model keeps it: JPEG bytes of a photo-like picture.
rodad::ReportPhoto makePhoto(int width, int height, int seed);

// A full report of a laptop: every section filled, long lists that overflow, a grade
// changed by the operator, notes, a reference, a shop with logo and operator.
rodad::ReportDocument richDocument(int photoCount = 8);

// The least a report can hold: an analysis and nothing else (no shop settings).
rodad::ReportDocument bareDocument();

// A logo of the given size: a blue disc and a dark bar on transparent ground.
QImage logoImage(int width, int height);
