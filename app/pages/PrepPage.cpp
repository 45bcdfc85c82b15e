/*
 * Lays out the sale preparation steps as a card of explanation with the analyse button and a card
 * of rows. The constructor builds both once, and from then on the model's signals drive the page:
 * showRunning sets the button, showRows hands fresh states to the existing rows. A tick travels
 * the other way, from the row's signal into the model's set of done steps.
 */
#include "app/pages/PrepPage.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"
#include "app/components/Card.h"
#include "app/components/Page.h"
#include "app/pages/PageLabels.h"
#include "app/pages/PrepRowView.h"
#include "app/components/SymbolText.h"
#include "engine/RodadModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rodad {

PrepPage::PrepPage(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("prepPage"));
    // Built once and kept: the rows follow the model themselves, so the page needs no
    // slot that could build it again.
    m_page = new Page(QStringLiteral("Preparazione alla vendita"),
                      QStringLiteral("I passi da fare prima di consegnare il Mac al nuovo proprietario."), this);
    // buildHeaderCard creates m_analyze and buildChecklistCard fills m_rows, so both have to run
    // before the slots below can be called.
    m_page->addWidget(buildHeaderCard());
    m_page->addWidget(buildChecklistCard());

    connect(&model, &RodadModel::isRunningChanged, this, &PrepPage::showRunning);
    connect(&model, &RodadModel::prepDoneChanged, this, &PrepPage::showRows);
    connect(&model, &RodadModel::snapshotChanged, this, &PrepPage::showRows);
    // The button was made without a text and gets its first one here. The rows need no such call,
    // as they were built with their current state.
    showRunning();
}

QWidget* PrepPage::buildHeaderCard()
{
    auto* card = new Card;
    card->setObjectName(QStringLiteral("prepHeaderCard"));
    auto* text = new SymbolText(
        QStringLiteral("info.circle.fill"),
        QStringLiteral("Tre passi li verifica Vexo Rodad leggendo il Mac: dopo averli fatti premi Analizza di nuovo. "
                       "Gli altri li spunti tu. L'inizializzazione va fatta per ultima, dopo aver creato il report, "
                       "perché cancella anche questa app."),
        styleFont(TextStyle::body), brandAccent(), secondaryTextColor(palette()), SymbolText::Wrap::wrap, card);
    text->setSpacing(12);
    card->addWidget(text);

    auto* analyze = new CapsuleButton(QString(), CapsuleButton::Style::bordered, CapsuleButton::Size::regular, card);
    analyze->setSymbol(QStringLiteral("arrow.clockwise"));
    m_analyze = analyze;
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyze, &QPushButton::clicked, &m_model, &RodadModel::analyze);
    card->addWidget(m_analyze, 0, Qt::AlignLeft);
    return card;
}

QWidget* PrepPage::buildChecklistCard()
{
    auto* card = new Card;
    card->setObjectName(QStringLiteral("checklistCard"));
    // The rows draw the dividers between them, in the card's spacing.
    card->contentLayout()->setSpacing(0);
    const std::vector<PrepRow> rows = m_model.prepRows();
    for (const PrepRow& row : rows) {
        auto* view = new PrepRowView(row, m_model.prepDone().count(row.id) > 0, card);
        // Changes one step in a copy of the model's present set, so ticks made elsewhere are kept.
        // If prepDoneChanged follows, showRows finds the checkbox already as it should be.
        connect(view, &PrepRowView::tickedChanged, &m_model, [this](PrepStep step, bool ticked) {
            std::set<PrepStep> done = m_model.prepDone();
            if (ticked)
                done.insert(step);
            else
                done.erase(step);
            m_model.setPrepDone(done);
        });
        // The last row gets no divider: of three rows, the first two draw one. Calling back() is
        // fine because the loop body does not run for an empty list.
        view->setDividerBelow(row.id != rows.back().id);
        m_rows.push_back(view);
        card->addWidget(view);
    }
    return card;
}

// The inner page is a plain child without a layout around it, so it has to be given the full area
// at each resize.
void PrepPage::resizeEvent(QResizeEvent*)
{
    m_page->setGeometry(rect());
}

// Disabling the button while an analysis runs keeps a second click from starting another.
void PrepPage::showRunning()
{
    const bool running = m_model.isRunning();
    m_analyze->setText(running ? QStringLiteral("Analisi in corso…") : QStringLiteral("Analizza di nuovo"));
    m_analyze->setEnabled(!running);
}

// Pairs rows and states by step, not by position, so a changed order in the model does no harm. A
// step missing from the model's list keeps what it last showed, and a new one gets no row.
void PrepPage::showRows()
{
    const std::vector<PrepRow> rows = m_model.prepRows();
    for (PrepRowView* view : m_rows) {
        const auto found = std::find_if(rows.begin(), rows.end(), [view](const PrepRow& row) { return row.id == view->step(); });
        if (found != rows.end())
            view->setRow(*found, m_model.prepDone().count(found->id) > 0);
    }
}

} // namespace rodad
