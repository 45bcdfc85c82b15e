#pragma once

#include "engine/CosmeticAssessment.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QPlainTextEdit;

namespace rodad {

class RodadModel;
class CosmeticEntryRow;
class FormSection;
class LinkButton;
class PhotoSection;

// What the operator records by eye: the condition and a note for each part, the
// accessories, the photos and the notes for the customer. Every control writes the model
// at once and follows it.
class CosmeticPage : public QWidget {
    Q_OBJECT
public:
    explicit CosmeticPage(RodadModel& model, QWidget* parent = nullptr);

    // True while files are dragged over the photos.
    bool isDropTarget() const;
    PhotoSection* photoSection() const { return m_photos; }
    LinkButton* markRemainingButton() const { return m_markRemaining; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FormSection* buildEntries();
    FormSection* buildAccessories();
    FormSection* buildNotes();
    void showCosmetic();
    void buildEntryRows();
    void showNotes();
    void editEntry(const QString& id, const std::function<void(CosmeticEntry&)>& edit);

    RodadModel& m_model;
    FormSection* m_entries = nullptr;
    LinkButton* m_markRemaining = nullptr;
    std::vector<CosmeticEntryRow*> m_rows;
    QCheckBox* m_charger = nullptr;
    QCheckBox* m_cable = nullptr;
    QCheckBox* m_box = nullptr;
    PhotoSection* m_photos = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_dropOverlay = nullptr;
};

} // namespace rodad
