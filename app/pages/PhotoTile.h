#pragma once

#include "engine/ReportPhoto.h"

#include <QPixmap>
#include <QWidget>

class QAbstractButton;

namespace rodad {

// One attached photo filling its cell, with a button that takes it off the report.
class PhotoTile : public QWidget {
    Q_OBJECT
public:
    explicit PhotoTile(const ReportPhoto& photo, QWidget* parent = nullptr);

    QUuid photoID() const { return m_id; }
    QAbstractButton* removeButton() const { return m_remove; }
    // The photo cut and scaled to the tile's size, with its rounded corners.
    QPixmap shownPixmap() const;

    static constexpr int kHeight = 100;

signals:
    void removeRequested(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QUuid m_id;
    QImage m_thumbnail;
    QAbstractButton* m_remove;
};

} // namespace rodad
