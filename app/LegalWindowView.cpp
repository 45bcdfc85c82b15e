/*
 * Builds a window whose picker chooses which legal document the text view below it shows. Both the
 * constructor and the picker's signal go through showDocument, which records the current document
 * and has the text view load it from the folder given at construction.
 */
#include "app/LegalWindowView.h"

#include "app/LegalTextView.h"
#include "app/WindowKeys.h"
#include "app/brand/BrandLockup.h"
#include "app/components/Divider.h"
#include "app/components/SegmentedPicker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rodad {

LegalWindowView::LegalWindowView(const QString& folder, QWidget* parent)
    : QMainWindow(parent), m_folder(folder), m_picker(makeLegalDocumentPicker(this)), m_text(new LegalTextView(this))
{
    setWindowTitle(QStringLiteral("Licenza e privacy"));
    setMinimumSize(560, 520);
    resize(620, 640);

    auto* content = new QWidget(this);
    setCentralWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->addWidget(new BrandLockup(36, content), 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_picker, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    layout->addWidget(new Divider(content));
    layout->addWidget(m_text, 1);

    // The picker's labels were made by walking kAllLegalDocuments, so an index is also a position
    // in that array: 0 is the licence, 1 the privacy text.
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this,
            [this](int index) { showDocument(kAllLegalDocuments.at(static_cast<size_t>(index))); });
    // The signal reports changes only, so the first document is shown by a direct call.
    showDocument(m_document);
    closeWithKeyboard(this);
}

void LegalWindowView::showDocument(LegalDocument document)
{
    m_document = document;
    m_text->showDocument(document, m_folder);
}

} // namespace rodad
