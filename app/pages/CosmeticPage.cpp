/*
 * Builds the form for the visual assessment once and then keeps it in step with the model. An edit
 * copies the model's assessment, changes one field and sets the whole copy back; changes in the
 * model return through cosmeticChanged and notesChanged to showCosmetic() and showNotes(). Values
 * shown on that way back must not be reported as edits, or the two directions would feed each
 * other. The entry rows are rebuilt only when the list of ids changes, and a drop overlay lies
 * above the whole form.
 */
#include "app/pages/CosmeticPage.h"

#include "app/components/FieldEdits.h"
#include "app/components/Page.h"
#include "app/pages/CosmeticEntryRow.h"
#include "app/pages/FormSection.h"
#include "app/pages/LinkButton.h"
#include "app/pages/LiveSlot.h"
#include "app/pages/PageLabels.h"
#include "app/pages/PhotoSection.h"
#include "engine/RodadModel.h"

#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace rodad {

namespace {

// The accent-coloured frame around the whole form while files hover over the photos;
// it lets every mouse event through.
class DropOverlay final : public QWidget {
public:
    explicit DropOverlay(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dropOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Stays hidden until the page reacts to dropTargetChanged.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Stroked inside the inset shape.
        const QRectF shape = QRectF(rect()).adjusted(6 + 1.5, 6 + 1.5, -6 - 1.5, -6 - 1.5);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        // The path runs 7.5 points from the edge and the pen reaches 1.5 to either side, so the
        // frame covers 6 to 9 points. A path radius of 10.5 likewise gives the outer corner a
        // radius of 12.
        painter.drawRoundedRect(shape, 12 - 1.5, 12 - 1.5);
    }
};

// The customer notes, 90 points high; longer text scrolls inside. (A plain text editor
// would take every free point of the page.)
class NotesEditor final : public QPlainTextEdit {
public:
    NotesEditor()
    {
        setMinimumHeight(kHeight);
        // The vertical policy takes the height from sizeHint() as a floor without asking for spare
        // room, so it works only together with the override below.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), kHeight}; }

private:
    static constexpr int kHeight = 90;
};

} // namespace

CosmeticPage::CosmeticPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("cosmeticPage"));
    auto* page = new Page(QStringLiteral("Stato estetico"), QString());
    page->addWidget(buildEntries());
    page->addWidget(buildAccessories());
    m_photos = new PhotoSection(model);
    page->addWidget(m_photos);
    page->addWidget(buildNotes());
    // No signal is followed here: the form stays in place and its controls are updated one by one,
    // which keeps the focus and the cursor where they are.
    LiveSlot::fill(this, [page] { return page; });

    // A direct child of the page, not of the form, so that it can cover everything and not just
    // the photo section.
    m_dropOverlay = new DropOverlay(this);
    connect(m_photos, &PhotoSection::dropTargetChanged, this, [this](bool hovering) {
        m_dropOverlay->setVisible(hovering);
        m_dropOverlay->raise();
    });

    connect(&model, &RodadModel::cosmeticChanged, this, &CosmeticPage::showCosmetic);
    connect(&model, &RodadModel::notesChanged, this, &CosmeticPage::showNotes);
    // Creates the entry rows and sets the accessory boxes for the first time, so it needs the
    // sections built above. The notes already have their text from buildNotes().
    showCosmetic();
}

bool CosmeticPage::isDropTarget() const
{
    return m_photos->isDropTarget();
}

void CosmeticPage::resizeEvent(QResizeEvent*)
{
    // The overlay is in no layout, so it has to be given the page's size by hand.
    m_dropOverlay->setGeometry(rect());
}

FormSection* CosmeticPage::buildEntries()
{
    m_entries = new FormSection(QStringLiteral("Stato estetico e funzionale"));
    m_entries->setObjectName(QStringLiteral("entriesSection"));
    m_markRemaining = new LinkButton(QStringLiteral("Segna le voci rimaste come Ottimo"), styleFont(TextStyle::body));
    m_markRemaining->setObjectName(QStringLiteral("markRemaining"));
    // The button touches no row itself; rows take on a new condition when showCosmetic() runs.
    connect(m_markRemaining, &QAbstractButton::clicked, &m_model, &RodadModel::markRemainingExcellent);
    m_entries->setHeaderAccessory(m_markRemaining);
    m_entries->setFooter(QStringLiteral("Valuti tu queste voci: nel report sono indicate come \"valutate "
                                        "dall'operatore\", separate dai dati letti dal Mac. Per un Mac fisso usa "
                                        "\"Non applicabile\"."));
    return m_entries;
}

void CosmeticPage::buildEntryRows()
{
    // m_rows mirrors the rows of the section in the same order, so the two are emptied and filled
    // together.
    m_entries->clearRows();
    m_rows.clear();
    for (const CosmeticEntry& entry : m_model.cosmetic().entries) {
        auto* row = new CosmeticEntryRow(entry);
        // Rows are identified by id and not by position, so an edit finds its entry wherever it
        // stands in the list.
        connect(row, &CosmeticEntryRow::conditionChosen, this, [this](const QString& id, Condition condition) {
            editEntry(id, [condition](CosmeticEntry& edited) { edited.condition = condition; });
        });
        connect(row, &CosmeticEntryRow::noteEdited, this, [this](const QString& id, const QString& note) {
            // Capturing the note by reference is enough because editEntry() runs the function
            // before it returns.
            editEntry(id, [&note](CosmeticEntry& edited) { edited.note = note; });
        });
        m_rows.push_back(row);
        m_entries->addRow(row);
    }
}

FormSection* CosmeticPage::buildAccessories()
{
    auto* section = new FormSection(QStringLiteral("Accessori inclusi"));
    section->setObjectName(QStringLiteral("accessoriesSection"));
    // The member pointer tells one shared handler which flag of the assessment its box stands for.
    auto toggle = [&](const QString& text, bool CosmeticAssessment::*flag) {
        auto* box = new QCheckBox(text);
        connect(box, &QCheckBox::toggled, this, [this, flag](bool checked) {
            // Copies the current assessment at the moment of the click, so that setting it back
            // keeps the entries and the other flags.
            CosmeticAssessment cosmetic = m_model.cosmetic();
            cosmetic.*flag = checked;
            m_model.setCosmetic(cosmetic);
        });
        section->addRow(box);
        return box;
    };
    m_charger = toggle(QStringLiteral("Alimentatore"), &CosmeticAssessment::includesCharger);
    m_cable = toggle(QStringLiteral("Cavo di ricarica"), &CosmeticAssessment::includesCable);
    m_box = toggle(QStringLiteral("Scatola originale"), &CosmeticAssessment::includesBox);
    return section;
}

FormSection* CosmeticPage::buildNotes()
{
    auto* section = new FormSection(QStringLiteral("Note per il cliente"));
    section->setObjectName(QStringLiteral("notesSection"));
    m_notes = new NotesEditor;
    m_notes->setObjectName(QStringLiteral("customerNotes"));
    m_notes->setAccessibleName(QStringLiteral("Note per il cliente"));
    m_notes->setFont(styleFont(TextStyle::body));
    m_notes->setFrameShape(QFrame::NoFrame);
    // Filled before edits are watched, so the stored text is not taken for something typed.
    m_notes->setPlainText(m_model.notes());
    storeEveryEdit(m_notes, this, [this](const QString& text) { m_model.setNotes(text); });
    section->addRow(m_notes);
    return section;
}

// Applies the edit to a copy and hands the copy to the model. The search ends at the first entry
// with the id; if none has it, the model is not written at all.
void CosmeticPage::editEntry(const QString& id, const std::function<void(CosmeticEntry&)>& edit)
{
    CosmeticAssessment cosmetic = m_model.cosmetic();
    for (CosmeticEntry& entry : cosmetic.entries) {
        if (entry.id == id) {
            edit(entry);
            m_model.setCosmetic(cosmetic);
            return;
        }
    }
}

void CosmeticPage::showCosmetic()
{
    const CosmeticAssessment& cosmetic = m_model.cosmetic();
    // The sizes are compared first because this form of std::equal reads as many entries as there
    // are rows and would run past a shorter list. A changed order also counts as different, since
    // rows and entries are paired by position below.
    const bool sameEntries = m_rows.size() == cosmetic.entries.size()
                             && std::equal(m_rows.begin(), m_rows.end(), cosmetic.entries.begin(),
                                           [](const CosmeticEntryRow* row, const CosmeticEntry& entry) {
                                               return row->entryID() == entry.id;
                                           });
    if (!sameEntries) {
        // New rows are constructed from the entries and so already show their values. Rebuilding
        // discards the old rows along with any focus in them, hence the update in place when the
        // ids match.
        buildEntryRows();
    } else {
        for (std::size_t index = 0; index < m_rows.size(); ++index)
            m_rows[index]->setEntry(cosmetic.entries[index]);
    }
    // With no entry pending there is nothing left to mark.
    m_markRemaining->setEnabled(cosmetic.pendingCount() > 0);
    const std::pair<QCheckBox*, bool> flags[] = {
        {m_charger, cosmetic.includesCharger}, {m_cable, cosmetic.includesCable}, {m_box, cosmetic.includesBox}};
    for (const auto& [box, checked] : flags) {
        // Lasts for one box at a time; without it setChecked() would emit toggled, and the handler
        // would write the flag back to the model.
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    }
}

void CosmeticPage::showNotes()
{
    // Goes through the shared helper, as the rows' notes do, instead of replacing the editor's
    // text directly.
    showStoredText(m_notes, m_model.notes());
}

} // namespace rodad
