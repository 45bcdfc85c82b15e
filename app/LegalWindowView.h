#pragma once

#include "app/LegalDocument.h"

#include <QMainWindow>

namespace rodad {

class LegalTextView;
class SegmentedPicker;

// The window "Licenza e privacy": lockup and document picker above the chosen document.
// A main window, so assistive tools see a window (a plain widget shows as a filler).
class LegalWindowView : public QMainWindow {
    Q_OBJECT
public:
    explicit LegalWindowView(const QString& folder = legalResourceFolder(), QWidget* parent = nullptr);

    LegalDocument document() const { return m_document; }
    SegmentedPicker* picker() const { return m_picker; }
    LegalTextView* textView() const { return m_text; }

private:
    void showDocument(LegalDocument document);

    QString m_folder;
    LegalDocument m_document = defaultLegalDocument;
    SegmentedPicker* m_picker;
    LegalTextView* m_text;
};

} // namespace rodad
