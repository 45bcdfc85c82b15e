#pragma once

#include <utility>
#include <vector>

namespace rodad {

// The last few heights a widget gave for a width: layouts ask the same few widths over
// and over, and each answer may break text into lines.
class HeightCache {
public:
    template <typename Measure>
    int height(int width, Measure measure)
    {
        for (const auto& [known, height] : m_heights) {
            if (known == width)
                return height;
        }
        const int height = measure(width);
        if (m_heights.size() >= 4)
            m_heights.erase(m_heights.begin());
        m_heights.emplace_back(width, height);
        return height;
    }
    void clear() { m_heights.clear(); }

private:
    std::vector<std::pair<int, int>> m_heights;
};

} // namespace rodad
