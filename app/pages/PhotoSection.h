#pragma once

#include "app/pages/FormSection.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class QLabel;
class QProgressBar;

namespace rodad {

class RodadModel;

// The photos of the report: a drop zone while there are none, else the grid with a way
// to add more. The whole section takes dropped files and keeps only the pictures.
class PhotoSection : public FormSection {
    Q_OBJECT
public:
    explicit PhotoSection(RodadModel& model, QWidget* parent = nullptr);

    // The local files among the addresses whose content type is a picture, in drop order.
    static QStringList imageFiles(const QList<QUrl>& addresses);
    // Adds the pictures among the addresses; true when there was at least one.
    bool handleDrop(const QList<QUrl>& addresses);
    bool isDropTarget() const { return m_dropTarget; }

signals:
    void dropTargetChanged(bool hovering);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showPhotos();
    void showIntake();
    QWidget* intakeRow();
    void setDropTarget(bool hovering);
    QWidget* dropZone();
    QWidget* grid();

    RodadModel& m_model;
    QLabel* m_title;
    // Only while pictures are being added.
    QWidget* m_intakeRow = nullptr;
    QLabel* m_intakeText = nullptr;
    QProgressBar* m_intakeBar = nullptr;
    bool m_dropTarget = false;
};

} // namespace rodad
