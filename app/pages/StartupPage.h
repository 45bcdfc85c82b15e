#pragma once

#include <QWidget>

namespace rodad {

class RodadModel;

// The programs that start by themselves and the applications whose signature deserves a
// look. Apple's own start-up items are hidden each time the page is built. Empty without
// a snapshot.
class StartupPage : public QWidget {
    Q_OBJECT
public:
    explicit StartupPage(RodadModel& model, QWidget* parent = nullptr);

    bool showsAppleItems() const { return m_showAppleItems; }

private:
    QWidget* buildPage();
    QWidget* buildStartupCard();
    QWidget* buildStartupRows();

    RodadModel& m_model;
    bool m_showAppleItems = false;
};

} // namespace rodad
