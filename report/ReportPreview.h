#pragma once

#include "report/ReportDocument.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QUuid>
#include <QWidget>

#include <vector>

namespace rodad {

// Every page of a report as the PDF writer draws it, scaled, one below the other with
// 18 points between pages, each with a soft shadow. The pages are drawn once per
// document into images, so scrolling only copies them.
class ReportPreview final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kDefaultScale = 0.72;
    static constexpr int kPageSpacing = 18;

    explicit ReportPreview(QWidget* parent = nullptr);

    // Draws every page of the document's page plan anew.
    void setDocument(const ReportDocument& document, double scale = kDefaultScale);

    int pageCount() const { return int(m_pageViews.size()); }
    double scale() const { return m_scale; }
    // 428.6016 × 606.1608 at the default scale.
    QSizeF scaledPageSize() const;
    // The widgets showing the pages, top to bottom.
    std::vector<QWidget*> pageViews() const;
    // The drawing of one page, in device pixels.
    QImage pageImage(int index) const;
    // How many times the pages were drawn; a rebuild raises it by one.
    int buildCount() const { return m_buildCount; }

private:
    // A photo reduced to what the preview can show, so a rebuild does not decode and
    // scale the full photos again.
    struct PreviewPhoto {
        QByteArray source;
        int longestSide = 0;
        QByteArray reduced;
        QSize reducedSize;
    };
    std::vector<ReportPhoto> previewPhotos(const std::vector<ReportPhoto>& photos, int longestSide);

    std::vector<QWidget*> m_pageViews;
    QHash<QUuid, PreviewPhoto> m_photos;
    double m_scale = kDefaultScale;
    int m_buildCount = 0;
};

} // namespace rodad
