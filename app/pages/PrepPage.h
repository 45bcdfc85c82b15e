#pragma once

#include <QWidget>

#include <vector>

class QPushButton;

namespace rodad {

class Page;
class RodadModel;
class PrepRowView;

// The seven steps before the hand-over: three read from the Mac, four ticked by the
// operator, each with its instruction and System Settings pane.
class PrepPage : public QWidget {
    Q_OBJECT
public:
    explicit PrepPage(RodadModel& model, QWidget* parent = nullptr);

    QPushButton* analyzeButton() const { return m_analyze; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeaderCard();
    QWidget* buildChecklistCard();
    void showRunning();
    void showRows();

    RodadModel& m_model;
    Page* m_page = nullptr;
    QPushButton* m_analyze = nullptr;
    std::vector<PrepRowView*> m_rows;
};

} // namespace rodad
