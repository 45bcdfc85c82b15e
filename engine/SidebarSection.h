/*
 * Declares the sections of the window as an enum, a list of them to walk through, and the
 * conversions between a section and its texts. The enum's order matters beyond display, because
 * the text table is indexed by it.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace rodad {

// The sections of the main window, in sidebar order.
enum class SidebarSection { overview, battery, storage, locks, security, startup, cosmetic, tests, prep, report };

// The array's length sizes the text table, so a new section has to be added to the enum, to this
// list and to the table, at the same place in each.
inline constexpr std::array kAllSections{SidebarSection::overview, SidebarSection::battery,  SidebarSection::storage,
                                         SidebarSection::locks,    SidebarSection::security, SidebarSection::startup,
                                         SidebarSection::cosmetic, SidebarSection::tests,    SidebarSection::prep,
                                         SidebarSection::report};

QString rawValue(SidebarSection section);
std::optional<SidebarSection> sidebarSectionFromRaw(const QString& raw);
QString sectionTitle(SidebarSection section);
QString sectionSymbol(SidebarSection section);

} // namespace rodad
