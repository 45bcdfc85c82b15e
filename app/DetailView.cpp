#include "app/DetailView.h"

#include "app/AnalysisPlaceholder.h"
#include "app/components/Page.h"
#include "app/pages/SectionPages.h"

#include <QVBoxLayout>

namespace rodad {

namespace {
DetailView::SectionPageMaker& sectionPageMaker()
{
    static DetailView::SectionPageMaker maker;
    return maker;
}
} // namespace

void DetailView::setSectionPageMaker(SectionPageMaker maker)
{
    sectionPageMaker() = std::move(maker);
}

DetailView::DetailView(RodadModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_model, &RodadModel::changed, this, &DetailView::refresh);
    refresh();
}

AnalysisPlaceholder* DetailView::placeholder() const
{
    return qobject_cast<AnalysisPlaceholder*>(m_content);
}

void DetailView::refresh()
{
    if (!m_model.snapshot()) {
        if (AnalysisPlaceholder* shown = placeholder()) {
            shown->setRunning(m_model.isRunning());
            return;
        }
        m_shownSection.reset();
        // The placeholder's button does what "Analizza di nuovo" does.
        replaceContent(new AnalysisPlaceholder(m_model.isRunning(), [this] { m_model.analyze(); }));
        return;
    }
    // No selection shows the overview.
    const SidebarSection section = m_model.section().value_or(SidebarSection::overview);
    if (m_shownSection == section)
        return;
    m_shownSection = section;
    QWidget* page = sectionPageMaker() ? sectionPageMaker()(section, m_model) : nullptr;
    if (!page)
        page = makeSectionPage(section, m_model);
    // A section whose page lives in a library above this one shows its title when that
    // library is not plugged in (the application library's own tests).
    replaceContent(page ? page : new Page(sectionTitle(section), QString()));
}

void DetailView::replaceContent(QWidget* content)
{
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    layout()->addWidget(m_content);
}

} // namespace rodad
