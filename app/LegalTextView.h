#pragma once

#include "app/LegalDocument.h"

#include <QTextEdit>

#include <memory>

namespace rodad {

// A read-only, selectable view of a rendered document with generous insets. Given the
// same text again it keeps its scroll position; a different text starts at the top.
class LegalTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit LegalTextView(QWidget* parent = nullptr);

    void setRenderedText(std::unique_ptr<QTextDocument> document);
    // Loads the document from the folder and shows it rendered in this view's colours.
    void showDocument(LegalDocument document, const QString& folder);

private:
    QTextDocument* m_document = nullptr;   // child of this view
};

class SegmentedPicker;

// The picker "Documento" over the legal documents, 240 points wide.
SegmentedPicker* makeLegalDocumentPicker(QWidget* parent);

} // namespace rodad
