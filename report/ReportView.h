#pragma once

#include "app/components/Page.h"
#include "engine/Grading.h"

#include <QString>
#include <QTimer>

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace rodad {

class CapsuleButton;
class GradeBadge;
class RodadModel;
class ReportPreview;
class SymbolText;
class SegmentedPicker;

// The page of the "report" section: the final grade with the override and its reason,
// the report's number, reference and shop, the export button and a live preview of every
// page. It follows the model, the shop settings and the logo; it keeps nothing of its own
// beyond the count of logo changes.
class ReportView final : public Page {
    Q_OBJECT

public:
    explicit ReportView(RodadModel& model, QWidget* parent = nullptr);

    // Posted on NotificationCenter::defaultCenter() by whoever writes a "shop.*" setting,
    // so an open report page shows it at once.
    static QString shopSettingsChangedNotification();

    int logoVersion() const { return m_logoVersion; }
    ReportPreview* preview() const { return m_preview; }

signals:
    // "Dati del negozio e logo…": the settings window should open.
    void settingsRequested();

private:
    QWidget* makeGradeCard();
    QWidget* makeDataCard();
    QLayout* makeActionRow();
    void refresh();
    void refreshGradeCard(const GradeResult& proposal);
    void rebuildPreview();

    RodadModel& m_model;
    int m_logoVersion = 0;
    QTimer m_previewTimer;

    QHBoxLayout* m_gradeRow = nullptr;
    GradeBadge* m_badge = nullptr;
    QVBoxLayout* m_controls = nullptr;
    QLabel* m_blockedText = nullptr;
    SegmentedPicker* m_picker = nullptr;
    std::optional<Grade> m_pickerProposal;
    QLineEdit* m_reasonField = nullptr;
    SymbolText* m_pendingTestsNote = nullptr;
    SymbolText* m_pendingChecksNote = nullptr;

    QLabel* m_reportNumber = nullptr;
    QLineEdit* m_referenceField = nullptr;
    QLabel* m_shopName = nullptr;

    SymbolText* m_archivedNote = nullptr;
    QLabel* m_scanningNote = nullptr;
    ReportPreview* m_preview = nullptr;
};

} // namespace rodad
