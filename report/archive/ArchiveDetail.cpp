/*
 * Turns one archive entry into a pane of widgets, or shows a fixed placeholder page when there is
 * no entry. The constructor makes both pages of the stack once; setEntry then picks the page and,
 * for an entry, builds a fresh content widget for the scroll area. makeContent lays that content
 * out from top to bottom, taking its parts from makeHeader, infoRows, makeActions and addHistory.
 * The buttons work on their own copy of the entry and reach the archive through a stored
 * reference, so the archive must outlive the pane.
 */
#include "report/archive/ArchiveDetail.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/DetailLine.h"
#include "app/components/Divider.h"
#include "app/components/GradeBadge.h"
#include "app/pages/PageLabels.h"
#include "engine/Formatting.h"
#include "report/archive/ArchiveShortcuts.h"
#include "report/archive/ArchiveTableModel.h"
#include "report/archive/ContentUnavailableView.h"
#include "report/archive/ReportArchive.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rodad {

ArchiveDetail::ArchiveDetail(ReportArchive& archive, DeleteRequest onDelete, QWidget* parent)
    : QWidget(parent), m_archive(archive), m_onDelete(std::move(onDelete)), m_stack(new QStackedLayout(this))
{
    m_placeholder = new ContentUnavailableView(QStringLiteral("Nessun report selezionato"),
                                               QStringLiteral("doc.text.magnifyingglass"),
                                               QStringLiteral("Scegli un report dall'elenco. Doppio clic per aprire il PDF."),
                                               this);
    m_placeholder->setObjectName(QStringLiteral("noSelection"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailScroll"));
    // The content follows the width of the viewport, so long texts wrap instead of running out
    // sideways, where no scroll bar would reach them.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_scroll);
    // Starts in the same state as a cleared selection. The scroll area holds no content until the
    // first real entry arrives.
    setEntry(std::nullopt);
}

// Seven rows are fixed and appear even when their value is empty; reference and operator get a row
// only when filled in. An entry with an operator but no reference gives eight rows, the operator
// last.
std::vector<std::pair<QString, QString>> ArchiveDetail::infoRows(const ArchiveEntry& entry)
{
    std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Report"), entry.id},     {QStringLiteral("Data"), italianDateTime(entry.date)},
        {QStringLiteral("Seriale"), entry.serial}, {QStringLiteral("Chip"), entry.chip},
        {QStringLiteral("Memoria"), entry.memory}, {QStringLiteral("Disco"), entry.storage},
        {QStringLiteral("Batteria"), entry.battery},
    };
    if (!entry.reference.isEmpty())
        rows.emplace_back(QStringLiteral("Riferimento"), entry.reference);
    if (!entry.operatorName.isEmpty())
        rows.emplace_back(QStringLiteral("Operatore"), entry.operatorName);
    // Each value is a line of its own: without its bidi controls none can show its
    // letters in another order than they are stored in.
    for (auto& row : rows)
        row.second = withoutBidiControls(row.second);
    return rows;
}

// Stores the entry before choosing a page, so entry() reports a cleared selection too. Clearing
// only switches pages: the previous content stays in the hidden scroll area until the next entry
// replaces it.
void ArchiveDetail::setEntry(const std::optional<ArchiveEntry>& entry)
{
    m_entry = entry;
    if (!entry) {
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    // The old content may hold the button whose click led here: delete it later.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    // The scroll area becomes the owner of the new content. Had the old widget still been inside,
    // this call would have deleted it at once, which is why it is taken out first.
    m_scroll->setWidget(makeContent(*entry));
    m_stack->setCurrentWidget(m_scroll);
}

// Returns a widget without a parent, which the caller must hand to an owner. Everything created
// here hangs below it, so deleting the content frees the whole pane.
QWidget* ArchiveDetail::makeContent(const ArchiveEntry& entry)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("detailContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    column->addLayout(makeHeader(entry, content));

    auto* facts = new QWidget(content);
    facts->setObjectName(QStringLiteral("infoRows"));
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    for (const auto& [label, value] : infoRows(entry)) {
        const DetailLine line = DetailLine::addTo(*grid, label, value);
        line.label->setFont(styleFont(TextStyle::callout));
        line.value->setFont(styleFont(TextStyle::callout));
        line.value->setWordWrap(true);
    }
    // The second column takes the spare width, while the first stays as wide as its contents need.
    grid->setColumnStretch(1, 1);
    column->addWidget(facts);

    if (!entry.failedTests.isEmpty()) {
        const QColor red = systemColor(SystemColor::red);
        auto* failed = new SymbolText(QStringLiteral("xmark.octagon.fill"),
                                       QStringLiteral("Difetti: ") + entry.failedTests.join(QStringLiteral(", ")),
                                       styleFont(TextStyle::callout), red, red, SymbolText::Wrap::wrap, content);
        failed->setObjectName(QStringLiteral("failedTests"));
        column->addWidget(failed);
    }
    // One count above zero is enough for the warning, and the text then names both: 2 tests and 0
    // checks read "2 test e 0 voci estetiche".
    if (entry.pendingTests > 0 || entry.pendingChecks > 0) {
        const QColor orange = systemColor(SystemColor::orange);
        auto* pending = new SymbolText(QStringLiteral("exclamationmark.triangle.fill"),
                                        QStringLiteral("Verifica incompleta: %1 test e %2 voci estetiche non eseguiti")
                                            .arg(entry.pendingTests)
                                            .arg(entry.pendingChecks),
                                        styleFont(TextStyle::callout), orange, orange, SymbolText::Wrap::wrap, content);
        pending->setObjectName(QStringLiteral("pendingChecks"));
        column->addWidget(pending);
    }
    column->addSpacing(4);
    column->addLayout(makeActions(entry, content));
    addHistory(entry, content, column);
    // Takes up the leftover height, so a short report stays at the top instead of being spread
    // over the pane.
    column->addStretch(1);
    return content;
}

// The widgets belong to owner from the start; the returned layout has no parent until makeContent
// adds it to its column.
QLayout* ArchiveDetail::makeHeader(const ArchiveEntry& entry, QWidget* owner)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new GradeBadge(archivedGrade(entry), 48, owner), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The model gets the same bidi treatment as the values in infoRows, since it also stands on a
    // line of its own.
    QLabel* model = styledLabel(withoutBidiControls(entry.model), TextStyle::headline, owner);
    model->setObjectName(QStringLiteral("detailModel"));
    QLabel* title = styledLabel(entry.gradeTitle, TextStyle::callout, owner);
    title->setObjectName(QStringLiteral("detailGradeTitle"));
    makeSecondary(title);
    texts->addWidget(model);
    texts->addWidget(title);
    row->addLayout(texts, 1);
    return row;
}

QLayout* ArchiveDetail::makeActions(const ArchiveEntry& entry, QWidget* owner)
{
    auto* actions = new QVBoxLayout;
    actions->setSpacing(8);
    auto* open = new CapsuleButton(QStringLiteral("Apri PDF"), CapsuleButton::Style::prominent,
                                   CapsuleButton::Size::regular, owner);
    open->setSymbol(QStringLiteral("doc.richtext"));
    auto* copy = new CapsuleButton(QStringLiteral("Salva una copia\u2026"), CapsuleButton::Style::bordered,
                                   CapsuleButton::Size::regular, owner);
    copy->setSymbol(QStringLiteral("square.and.arrow.down"));
    auto* remove = new CapsuleButton(QStringLiteral("Elimina dall'archivio\u2026"), CapsuleButton::Style::bordered,
                                     CapsuleButton::Size::regular, owner);
    remove->setSymbol(QStringLiteral("trash"));
    // Changes a copy of the button's own palette, so only the text colour differs from the other
    // bordered button.
    QPalette destructive = remove->palette();
    destructive.setColor(QPalette::ButtonText, systemColor(SystemColor::red));
    remove->setPalette(destructive);
    for (CapsuleButton* button : {open, copy, remove}) {
        button->setAccessibleName(button->text());
        // Left alignment keeps each button at its natural width; without it the layout would
        // stretch them across the column.
        actions->addWidget(button, 0, Qt::AlignLeft);
    }
    // Each handler captures the entry by value, because the parameter is a reference that may be
    // gone or changed by the time of the click. With the pane as context object, the connections
    // end when it is destroyed.
    connect(open, &QPushButton::clicked, this, [this, entry] { openArchivedPDF(m_archive, entry); });
    connect(copy, &QPushButton::clicked, this, [this, entry] { m_archive.saveCopy(entry); });
    connect(remove, &QPushButton::clicked, this, [this, entry] {
        // Calling an empty std::function throws, so a pane created without a delete callback
        // ignores the click.
        if (m_onDelete)
            m_onDelete(entry);
    });
    return actions;
}

// Writes straight into the column rather than returning a layout, since it may have nothing to
// add.
void ArchiveDetail::addHistory(const ArchiveEntry& entry, QWidget* owner, QVBoxLayout* column)
{
    const std::vector<ArchiveEntry> others = m_archive.history(entry.serial, entry.id);
    // Leaves before the divider and heading are made, so neither appears without rows below it.
    if (others.empty())
        return;
    column->addWidget(new Divider(owner));
    QLabel* heading = styledLabel(QStringLiteral("Altre verifiche di questo Mac"), TextStyle::headline, owner);
    heading->setObjectName(QStringLiteral("historyHeading"));
    column->addWidget(heading);
    for (const ArchiveEntry& other : others) {
        auto* row = new QWidget(owner);
        row->setObjectName(QStringLiteral("historyRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Badge and date belong to the row widget and the row to owner, so they go away with the
        // rest of the content.
        line->addWidget(new GradeBadge(archivedGrade(other), 18, row));
        line->addWidget(styledLabel(italianDateTime(other.date), TextStyle::callout, row, false), 1);
        column->addWidget(row);
    }
}

} // namespace rodad
