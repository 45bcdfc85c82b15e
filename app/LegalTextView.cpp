#include "app/LegalTextView.h"

#include "app/MarkdownRenderer.h"
#include "app/brand/Typography.h"
#include "app/components/SegmentedPicker.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

namespace rodad {

LegalTextView::LegalTextView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LegalTextView::setRenderedText(std::unique_ptr<QTextDocument> document)
{
    if (!document || (m_document && m_document->toPlainText() == document->toPlainText()))
        return;
    // 24 points at the sides, 20 above and below.
    document->setDocumentMargin(0);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setLeftMargin(24);
    frame.setRightMargin(24);
    frame.setTopMargin(20);
    frame.setBottomMargin(20);
    document->rootFrame()->setFrameFormat(frame);
    QTextDocument* previous = m_document;
    m_document = document.release();
    m_document->setParent(this);
    setDocument(m_document);
    delete previous;
    // The cursor first: moving it scrolls it into view, and before the first display the
    // viewport is still too small for the top margin and the first line.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

void LegalTextView::showDocument(LegalDocument document, const QString& folder)
{
    setRenderedText(renderMarkdown(loadLegalText(document, folder), systemFont(13), palette()));
}

SegmentedPicker* makeLegalDocumentPicker(QWidget* parent)
{
    QStringList labels;
    for (LegalDocument document : kAllLegalDocuments)
        labels << legalDocumentLabel(document);
    auto* picker = new SegmentedPicker(QStringLiteral("Documento"), labels, parent);
    picker->setFixedWidth(240);
    return picker;
}

} // namespace rodad
