/*
 * Maps a sidebar section to a newly built page widget, handing the model and parent straight to
 * that page's constructor. No page is cached, so two calls for the same section give two separate
 * widgets.
 */
#include "app/pages/SectionPages.h"

#include "app/pages/BatteryPage.h"
#include "app/pages/CosmeticPage.h"
#include "app/pages/LocksPage.h"
#include "app/pages/OverviewPage.h"
#include "app/pages/PrepPage.h"
#include "app/pages/SecurityPage.h"
#include "app/pages/StartupPage.h"
#include "app/pages/StoragePage.h"

namespace rodad {

QWidget* makeSectionPage(SidebarSection section, RodadModel& model, QWidget* parent)
{
    switch (section) {
    case SidebarSection::overview: return new OverviewPage(model, parent);
    case SidebarSection::battery: return new BatteryPage(model, parent);
    case SidebarSection::storage: return new StoragePage(model, parent);
    case SidebarSection::locks: return new LocksPage(model, parent);
    case SidebarSection::security: return new SecurityPage(model, parent);
    case SidebarSection::startup: return new StartupPage(model, parent);
    case SidebarSection::cosmetic: return new CosmeticPage(model, parent);
    case SidebarSection::prep: return new PrepPage(model, parent);
    // Named instead of left to a default label, so a compiler that warns about unhandled enum
    // values can point at a newly added section.
    case SidebarSection::tests:
    case SidebarSection::report: return nullptr;
    }
    return nullptr;
}

} // namespace rodad
