/*
 * Gives each sidebar section its stored name, its Italian title and its symbol name, all from one
 * table indexed by the section's numeric value. The three text functions go through the same
 * lookup, so a section's texts stand together in one row. The way back from a stored name hands
 * the list of sections to caseFromRaw.
 */
#include "engine/SidebarSection.h"

#include "engine/RawValue.h"

namespace rodad {

namespace {

struct SectionTexts {
    const char* raw;
    const char* title;
    const char* symbol;
};

const SectionTexts& texts(SidebarSection section)
{
    // Rows must follow the enum's order, since the value itself is the index: security is 4 and
    // takes the fifth row. The size comes from kAllSections, so a surplus row does not compile,
    // while a forgotten one would leave null texts at the end.
    static constexpr std::array<SectionTexts, kAllSections.size()> table{{
        {"overview", "Panoramica", "square.grid.2x2"},
        {"battery", "Batteria", "battery.75percent"},
        {"storage", "Archiviazione", "internaldrive"},
        {"locks", "Blocchi e account", "lock.shield"},
        {"security", "Sicurezza", "checkmark.shield"},
        {"startup", "Avvio e app", "power"},
        {"cosmetic", "Stato estetico", "hand.raised.fingers.spread"},
        {"tests", "Test funzionali", "checklist"},
        {"prep", "Preparazione vendita", "shippingbox"},
        {"report", "Report", "doc.richtext"},
    }};
    return table[static_cast<std::size_t>(section)];
}

} // namespace

QString rawValue(SidebarSection section)
{
    return QString::fromLatin1(texts(section).raw);
}

std::optional<SidebarSection> sidebarSectionFromRaw(const QString& raw)
{
    return caseFromRaw(kAllSections, raw);
}

QString sectionTitle(SidebarSection section)
{
    return QString::fromUtf8(texts(section).title);
}

QString sectionSymbol(SidebarSection section)
{
    return QString::fromLatin1(texts(section).symbol);
}

} // namespace rodad
