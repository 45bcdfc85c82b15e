/*
 * Summarises the archive's earlier reports for one serial number in a card. The constructor builds
 * the widgets once and leaves the count and the latest report's text to refresh(). Both setters
 * and the archive's entriesChanged signal lead to refresh(), which queries the archive again, then
 * hides the card or updates it. The archive is held by reference and must outlive the card.
 */
#include "report/archive/HistoryCard.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/GradeBadge.h"
#include "app/components/TextLabel.h"
#include "app/pages/LinkButton.h"
#include "engine/Formatting.h"
#include "report/archive/ReportArchive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace rodad {

HistoryCard::HistoryCard(ReportArchive& archive, QString serial, QString currentID, QWidget* parent)
    : Card(parent), m_archive(archive), m_serial(std::move(serial)), m_currentID(std::move(currentID))
{
    m_row = new QHBoxLayout;
    m_row->setSpacing(12);
    m_row->setAlignment(Qt::AlignTop);

    auto* symbol = new QLabel(this);
    // Rounded up to whole points, so a 17-point style gives 20.4 and a side of 21.
    const int side = int(std::ceil(stylePoints(TextStyle::title2) * 1.2));
    symbol->setPixmap(symbolPixmap(QStringLiteral("clock.arrow.circlepath"), QSize(side, side), brandAccent(),
                                   devicePixelRatioF()));
    symbol->setFixedSize(side, side);
    m_row->addWidget(symbol, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("historyCount"));
    m_count->setFont(styleFont(TextStyle::headline));
    // Its text quotes a card: a text label draws no glyph for the isolate around it.
    m_latest = new TextLabel(QString(), this);
    m_latest->setObjectName(QStringLiteral("historyLatest"));
    QPalette secondary = m_latest->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(secondary));
    m_latest->setPalette(secondary);
    auto* link = new LinkButton(QStringLiteral("Apri l'archivio"), styleFont(TextStyle::body), QString(), this);
    link->setObjectName(QStringLiteral("openArchive"));
    connect(link, &LinkButton::clicked, this, &HistoryCard::openArchive);
    texts->addWidget(m_count);
    texts->addWidget(m_latest);
    texts->addWidget(link, 0, Qt::AlignLeft);
    m_row->addLayout(texts, 1);

    // A starting value only: refresh() swaps the badge when the newest report has another grade.
    m_badge = new GradeBadge(Grade::blocked, 36, this);
    m_row->addWidget(m_badge, 0, Qt::AlignTop);
    addLayout(m_row);

    // The archive loads in the background, so the call below may still find no entries; the signal
    // fills the card once a load finishes.
    connect(&m_archive, &ReportArchive::entriesChanged, this, &HistoryCard::refresh);
    refresh();
}

void HistoryCard::setSerial(const QString& serial)
{
    m_serial = serial;
    refresh();
}

void HistoryCard::setCurrentID(const QString& currentID)
{
    m_currentID = currentID;
    refresh();
}

void HistoryCard::refresh()
{
    // With three archived reports of this serial, one of them the current report, two come back. A
    // serial that is just a dash matches nothing, so the card hides.
    const std::vector<ArchiveEntry> history = m_archive.history(m_serial, m_currentID);
    if (history.empty()) {
        hide();
        return;
    }
    // Shown along with the page; a card without a page would open as a window of its own.
    if (parentWidget())
        show();
    // The archive sorts its entries newest first and history() keeps that order, so the front one
    // is the latest. The reference points into the local vector, which lives until the end of this
    // call.
    const ArchiveEntry& newest = history.front();
    m_count->setText(history.size() == 1
                         ? QStringLiteral("Mac già verificato una volta")
                         : QStringLiteral("Mac già verificato %1 volte").arg(history.size()));
    // toLower() follows Unicode's own case mapping, not the locale's.
    // The grade's title comes from the card: isolated, so it cannot reorder the sentence.
    m_latest->setText(QStringLiteral("Ultima verifica: ") + italianDateTime(newest.date) + QStringLiteral(", ")
                      + isolatedText(newest.gradeTitle.toLower()) + QLatin1Char('.'));
    // A grade text that gradeFromRaw() does not recognise is shown with the blocked badge.
    const Grade grade = gradeFromRaw(newest.grade).value_or(Grade::blocked);
    if (m_badge->grade() != grade) {
        auto* badge = new GradeBadge(grade, 36, this);
        // replaceWidget() hands back the old layout item, which the caller must delete. That does
        // not delete the old badge widget, still a child of the card, so it is deleted separately.
        delete m_row->replaceWidget(m_badge, badge);
        delete m_badge;
        m_badge = badge;
    }
}

} // namespace rodad
