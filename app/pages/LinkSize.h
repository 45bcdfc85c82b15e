#pragma once

#include <QSize>

namespace rodad {

class LinkButton;

// The size a link asks, measured once per text and font (main thread only): every row of
// a list has the same link, and a link measures its text at each question.
QSize linkSize(const LinkButton& link);

} // namespace rodad
