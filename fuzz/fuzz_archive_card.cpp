// Archive cards: whatever lies in a report folder's "scheda.json". A card that decodes
// must survive being written again and read back, as a re-export does.
#include "report/archive/ArchiveEntry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<rodad::ArchiveEntry> entry = rodad::decodeArchiveCard(bytes);
    if (!entry)
        return 0;
    (void)rodad::isSafeArchiveID(entry->id);
    (void)rodad::qHash(*entry);
    if (!rodad::decodeArchiveCard(rodad::encodeArchiveCard(*entry)))
        __builtin_trap();  // a card we write that we cannot read back
    return 0;
}
