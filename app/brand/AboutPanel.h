#pragma once

#include <QDialog>
#include <QString>

namespace rodad {

// The credits of the About panel as rich text; the support address is a mail link
// when it forms a valid "mailto:" address, plain text otherwise.
QString aboutCredits(const QString& supportEmail);

// The About panel: icon, name, version and credits. One panel at a time.
class AboutPanel final : public QDialog {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent = nullptr);
};

// Shows the About panel (raising it when already open) and brings it to the front.
AboutPanel* showAboutPanel();

} // namespace rodad
