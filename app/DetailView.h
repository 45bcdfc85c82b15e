#pragma once

#include "engine/RodadModel.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace rodad {

class AnalysisPlaceholder;

// The detail pane: the analysis placeholder until the first snapshot, then the page of
// the selected section, built afresh each time it is shown.
class DetailView : public QWidget {
    Q_OBJECT
public:
    explicit DetailView(RodadModel& model, QWidget* parent = nullptr);

    // Pages built in the libraries above this one (the report page) come from here first;
    // it answers nullptr for the sections it does not build. Set once at start-up.
    using SectionPageMaker = std::function<QWidget*(SidebarSection section, RodadModel& model)>;
    static void setSectionPageMaker(SectionPageMaker maker);

    QWidget* content() const { return m_content; }
    // Null while a page is shown.
    AnalysisPlaceholder* placeholder() const;
    // The section whose page is shown; none while the placeholder is.
    std::optional<SidebarSection> shownSection() const { return m_shownSection; }

private:
    void refresh();
    void replaceContent(QWidget* content);

    RodadModel& m_model;
    QWidget* m_content = nullptr;
    std::optional<SidebarSection> m_shownSection;
};

} // namespace rodad
