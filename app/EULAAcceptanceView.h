#pragma once

#include "app/LegalDocument.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace rodad {

class CapsuleButton;
class LegalTextView;
class SegmentedPicker;

// The first-run sheet over the main window. It cannot be dismissed: "Accetto" calls
// onAccept (the presenter stores the acceptance and removes the sheet), "Rifiuta ed
// esci" ends the application.
class EULAAcceptanceView : public QDialog {
    Q_OBJECT
public:
    EULAAcceptanceView(std::function<void()> onAccept, QWidget* parent,
                       const QString& folder = legalResourceFolder());

    // Removes the sheet; only the presenter does this, once the acceptance is stored.
    void dismiss();
    // Says, above the documents, why they are asked again: the settings file that holds
    // the acceptance cannot be read.
    void explainUnreadableSettings(const QString& file);
    QLabel* settingsNote() const { return m_settingsNote; }

    LegalDocument document() const { return m_document; }
    SegmentedPicker* picker() const { return m_picker; }
    LegalTextView* textView() const { return m_text; }
    CapsuleButton* acceptButton() const { return m_accept; }
    CapsuleButton* declineButton() const { return m_decline; }

    void reject() override;

signals:
    void declined();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void decline();

    std::function<void()> m_onAccept;
    QString m_folder;
    LegalDocument m_document = defaultLegalDocument;
    SegmentedPicker* m_picker;
    LegalTextView* m_text;
    CapsuleButton* m_accept;
    CapsuleButton* m_decline;
    QLabel* m_settingsNote;
    bool m_closable = false;
};

} // namespace rodad
