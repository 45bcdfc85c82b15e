#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace rodad {

// A button drawn as a text link in the palette's link colour.
QPushButton* makeLinkButton(const QString& text, QWidget* parent);

} // namespace rodad
