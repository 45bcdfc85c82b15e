#pragma once

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace rodad {

// Where web and mail addresses lie in a text ("https://…", "www.…", "nome@dominio.it",
// with the punctuation around them). Line breaking would cut one after "https://", at a
// slash or a hyphen, and half an address on each line reads as two: a line may end only
// before an address, which then moves whole to the next line. Found in one pass over the
// text, whatever it holds.
class AddressSpans {
public:
    explicit AddressSpans(const QString& text);

    // Where the address that a line ending at `position` would cut starts, or -1 when the
    // line would end outside every address. Positions are asked along the text: none
    // before the start of an address already passed.
    int startCutAt(int position);

private:
    std::vector<std::pair<int, int>> m_spans;
    std::size_t m_next = 0;
};

} // namespace rodad
