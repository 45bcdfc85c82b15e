/*
 * Builds the list of sections and keeps it in step with the model in both directions. A row the
 * user picks is written to the model; each change the model reports is read back into the status
 * icons and the current row. The section and status travel as item data under SidebarRow's roles,
 * which that delegate reads when it paints. The flag m_updatingSelection separates the two
 * directions, so a selection made on the model's behalf is not sent back to it.
 */
#include "app/SidebarView.h"

#include "app/SidebarRow.h"
#include "app/brand/BrandLockup.h"
#include "app/brand/SystemColors.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace rodad {

namespace {

struct Group {
    QString title;
    std::vector<SidebarSection> sections;
};

// The one source for both the rows and the status refresh; the order here is the order on screen.
const std::vector<Group>& groups()
{
    static const std::vector<Group> all{
        {QStringLiteral("Analisi automatica"),
         {SidebarSection::overview, SidebarSection::battery, SidebarSection::storage, SidebarSection::locks,
          SidebarSection::security, SidebarSection::startup}},
        {QStringLiteral("Valutazione dell'operatore"),
         {SidebarSection::cosmetic, SidebarSection::tests, SidebarSection::prep, SidebarSection::report}},
    };
    return all;
}

} // namespace

SidebarView::SidebarView(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model), m_list(new QListWidget(this))
{
    setMinimumWidth(kMinimumWidth);
    setMaximumWidth(kMaximumWidth);
    setAccessibleName(QStringLiteral("Sezioni"));

    m_list->setFrameShape(QFrame::NoFrame);
    // setItemDelegate takes no ownership: the delegate is deleted because the list is its parent.
    m_list->setItemDelegate(new SidebarRow(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    // Neither the list nor its viewport fills its background, so the tone and hairline from
    // paintEvent show through.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);

    for (const Group& group : groups()) {
        auto* title = new QListWidgetItem(group.title, m_list);
        // Without flags a title can be neither selected nor enabled, so the arrow keys and clicks
        // pass it by and the handler below gets rows that carry a section.
        title->setFlags(Qt::NoItemFlags);
        for (SidebarSection section : group.sections) {
            auto* item = new QListWidgetItem(sectionTitle(section), m_list);
            item->setData(SidebarRow::SectionRole, static_cast<int>(section));
            item->setData(SidebarRow::SymbolRole, sectionSymbol(section));
            item->setData(Qt::AccessibleTextRole, sectionTitle(section));
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    auto* pinned = new QHBoxLayout;
    pinned->setContentsMargins(14, 14, 14, 14);
    pinned->addWidget(new BrandLockup(30, this));
    pinned->addStretch(1);
    layout->addLayout(pinned);

    // Connected once the rows exist, so filling the list cannot set the model's section.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (m_updatingSelection || !current)
            return;
        m_model.setSection(static_cast<SidebarSection>(current->data(SidebarRow::SectionRole).toInt()));
    });
    connect(&m_model, &RodadModel::changed, this, [this] {
        refreshStatuses();
        refreshSelection();
    });
    // The signal brings later changes only; the state the model already has is read here.
    refreshStatuses();
    refreshSelection();
}

QListWidgetItem* SidebarView::row(SidebarSection section) const
{
    for (int index = 0; index < m_list->count(); ++index) {
        QListWidgetItem* item = m_list->item(index);
        const QVariant tag = item->data(SidebarRow::SectionRole);
        // A title has no tag, and toInt() would turn that into 0, which could match a section
        // whose value is 0.
        if (tag.isValid() && tag.toInt() == static_cast<int>(section))
            return item;
    }
    return nullptr;
}

std::optional<RodadStatus> SidebarView::shownStatus(SidebarSection section) const
{
    const QListWidgetItem* item = row(section);
    const QVariant status = item ? item->data(SidebarRow::StatusRole) : QVariant();
    if (!status.isValid())
        return std::nullopt;
    return static_cast<RodadStatus>(status.toInt());
}

void SidebarView::refreshStatuses()
{
    for (const Group& group : groups()) {
        for (SidebarSection section : group.sections) {
            const std::optional<RodadStatus> status = m_model.status(section);
            // row() finds an item here because the constructor made one for every section in
            // groups(). An invalid variant takes the icon away.
            row(section)->setData(SidebarRow::StatusRole, status ? QVariant(static_cast<int>(*status)) : QVariant());
        }
    }
}

void SidebarView::refreshSelection()
{
    const std::optional<SidebarSection> section = m_model.section();
    QListWidgetItem* wanted = section ? row(*section) : nullptr;
    if (m_list->currentItem() == wanted)
        return;
    // setCurrentItem emits currentItemChanged before it returns, so the flag must be up around the
    // call.
    m_updatingSelection = true;
    if (wanted)
        m_list->setCurrentItem(wanted);
    else
        m_list->clearSelection();
    m_updatingSelection = false;
}

void SidebarView::paintEvent(QPaintEvent*)
{
    // A slightly deeper tone than the detail pane, with a hairline at its edge.
    QPainter painter(this);
    // A factor of 104 divides the brightness by 1.04: white at 255 becomes about 245.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(104));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), primaryColor(palette(), 0.1));
}

} // namespace rodad
