#pragma once

#include "report/ReportDocument.h"

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <vector>

namespace rodad {

// Every page of a report as the PDF writer draws it, scaled, one below the other with
// 18 points between pages, each with a soft shadow. The pages are drawn into images once
// per document, whichever preview asks, so opening the page again or scrolling only
// copies them.
class ReportPreview final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kDefaultScale = 0.72;
    static constexpr int kPageSpacing = 18;

    explicit ReportPreview(QWidget* parent = nullptr);

    // Shows every page of the document's page plan; draws them only when no preview has
    // drawn this document at this scale and pixel ratio just before.
    void setDocument(const ReportDocument& document, double scale = kDefaultScale);

    int pageCount() const { return int(m_pageViews.size()); }
    double scale() const { return m_scale; }
    // 428.6016 × 606.1608 at the default scale.
    QSizeF scaledPageSize() const;
    // The widgets showing the pages, top to bottom.
    std::vector<QWidget*> pageViews() const;
    // The drawing of one page, in device pixels.
    QImage pageImage(int index) const;
    // How many times this preview took a document; each one raises it by one.
    int buildCount() const { return m_buildCount; }
    // How many documents all previews of the process have drawn.
    static int drawnDocuments();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QWidget*> m_pageViews;
    double m_scale = kDefaultScale;
    int m_buildCount = 0;
};

} // namespace rodad
