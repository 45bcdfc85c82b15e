#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace rodad {

// The case whose raw text equals raw exactly (case-sensitive); none otherwise.
// Each enumeration provides rawValue(E) and its list of cases.
template <typename E, std::size_t N>
std::optional<E> caseFromRaw(const std::array<E, N>& cases, const QString& raw)
{
    for (E value : cases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace rodad
