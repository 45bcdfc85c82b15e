#pragma once

#include "app/components/Card.h"

#include <QString>

class QHBoxLayout;
class QLabel;

namespace rodad {

class GradeBadge;
class ReportArchive;
class TextLabel;

// Earlier reports of the Mac being inspected, for the overview page: how many, when the
// last one was made and with which grade, and a link to the archive. The current
// inspection's own report does not count. Hidden, taking no space, when there are none.
class HistoryCard final : public Card {
    Q_OBJECT

public:
    HistoryCard(ReportArchive& archive, QString serial, QString currentID, QWidget* parent = nullptr);

    void setSerial(const QString& serial);
    void setCurrentID(const QString& currentID);

signals:
    // "Apri l'archivio": the archive window should open, or come to the front.
    void openArchive();

private:
    void refresh();

    ReportArchive& m_archive;
    QString m_serial;
    QString m_currentID;
    QHBoxLayout* m_row = nullptr;
    QLabel* m_count = nullptr;
    TextLabel* m_latest = nullptr;
    GradeBadge* m_badge = nullptr;
};

} // namespace rodad
