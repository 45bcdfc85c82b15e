/*
 * Scans a property list ahead of libplist. Bytes starting with "bplist00" go to binaryIsSafe, all
 * others to xmlIsSafe, which makes one pass over the text with a counter of open containers. For
 * the binary form BinaryPlist does the bounds-checked reading: readTrailer must succeed first,
 * because children relies on the sizes and offsets it stores. binaryIsSafe then walks the
 * references depth first on a stack of its own, adding up nodes as objects finish.
 */
#include "platform/PlistSafety.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rodad {

namespace {

// ---- XML: no NUL byte; count open container tags, skipping comments, CDATA and declarations.

bool startsWith(const char* p, const char* end, const char* text)
{
    const size_t length = std::strlen(text);
    return static_cast<size_t>(end - p) >= length && std::memcmp(p, text, length) == 0;
}

// Without a terminator the result is end, so an unclosed comment or tag swallows the rest and the
// caller's loop stops.
const char* skipPast(const char* p, const char* end, const char* terminator)
{
    const size_t length = std::strlen(terminator);
    for (; p + length <= end; ++p) {
        if (std::memcmp(p, terminator, length) == 0)
            return p + length;
    }
    return end;
}

// Keeps a longer name such as "arrays" from counting as a container. The end of the input also
// ends a name, and is tested before p is read.
bool isNameEnd(const char* p, const char* end)
{
    return p >= end || *p == '>' || *p == '/' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n';
}

// The container name at p ("array" or "dict" followed by the end of the name), or 0.
size_t containerName(const char* p, const char* end)
{
    for (const char* name : {"array", "dict"}) {
        const size_t length = std::strlen(name);
        if (startsWith(p, end, name) && isNameEnd(p + length, end))
            return length;
    }
    return 0;
}

bool xmlIsSafe(const char* p, const char* end, int maxDepth)
{
    // A NUL is no XML character at all; libplist would keep it inside a text.
    if (std::memchr(p, '\0', static_cast<size_t>(end - p)) != nullptr)
        return false;
    int depth = 0;
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        // Comments and CDATA must be tested before the general "<!" case, which stops at the first
        // '>': in "<!-- a > <array> -->" it would end too early and count the array.
        if (startsWith(p, end, "<!--")) {
            p = skipPast(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            p = skipPast(p + 9, end, "]]>");
        } else if (startsWith(p, end, "<!") || startsWith(p, end, "<?")) {
            p = skipPast(p + 2, end, ">");
        } else if (p + 1 < end && p[1] == '/') {
            // Closing tags are not matched to the kind that was opened. The floor at zero matters:
            // otherwise leading stray closing tags would make depth negative and let later
            // containers nest deeper than maxDepth.
            if (containerName(p + 2, end) != 0 && depth > 0)
                --depth;
            p = skipPast(p + 2, end, ">");
        } else {
            const bool container = containerName(p + 1, end) != 0;
            const char* close = skipPast(p + 1, end, ">");
            // close[-1] is '>' only if the tag was really closed, not cut off by the end of the
            // input. The length test keeps close[-2] from reading before p. "<array/>" opens
            // nothing, so it leaves depth alone.
            const bool selfClosing = close - p >= 2 && close[-1] == '>' && close[-2] == '/';
            if (container && !selfClosing && ++depth > maxDepth)
                return false;
            p = close;
        }
    }
    return true;
}

// ---- Binary: follow the object references from the root, memoising each object's depth
// and looking into every text on the way.

class BinaryPlist {
public:
    BinaryPlist(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool readTrailer()
    {
        if (m_size < 8 + 32)
            return false;
        const unsigned char* trailer = m_data + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        m_root = bigEndian(trailer + 16, 8);
        m_tableOffset = bigEndian(trailer + 24, 8);
        const uint64_t tableLimit = m_size - 32;
        // Dividing the room for the table avoids a product that could wrap: 2^61 objects with
        // 8-byte offsets would multiply to 0 and pass. It also ties the object count to the file
        // size, which bounds the vectors binaryIsSafe allocates.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || m_objectCount == 0
            || m_root >= m_objectCount || m_tableOffset < 8 || m_tableOffset > tableLimit
            || m_objectCount > (tableLimit - m_tableOffset) / m_offsetSize)
            return false;
        return true;
    }

    uint64_t objectCount() const { return m_objectCount; }
    uint64_t root() const { return m_root; }

    // The references held by an object (none for a scalar); false when they cannot be
    // read or the object is a text holding a NUL character.
    bool children(uint64_t index, std::vector<uint64_t>& out) const
    {
        out.clear();
        // Needs index < m_objectCount, which readTrailer ensures for the root and the check below
        // for each child. Objects must lie between the 8-byte header and the offset table.
        const uint64_t offset = bigEndian(m_data + m_tableOffset + index * m_offsetSize, m_offsetSize);
        if (offset < 8 || offset >= m_tableOffset)
            return false;
        const unsigned kind = m_data[offset] >> 4;
        const bool container = kind == 0xA || kind == 0xC || kind == 0xD;
        const bool text = kind == 0x5 || kind == 0x6 || kind == 0x7;
        if (!container && !text)
            return true;
        uint64_t count = 0;
        uint64_t position = 0;
        if (!readCount(offset, count, position))
            return false;
        if (text) {
            const uint64_t width = kind == 0x6 ? 2 : 1;  // UTF-16 units, or ASCII/UTF-8 bytes
            if (count > (m_tableOffset - position) / width)
                return false;
            for (uint64_t i = 0; i < count; ++i) {
                // UTF-16 is tested by whole units, since a plain "A" (0x0041) already contains one
                // zero byte.
                if (bigEndian(m_data + position + i * width, static_cast<unsigned>(width)) == 0)
                    return false;
            }
            return true;
        }
        const uint64_t refs = kind == 0xD ? 2 : 1;
        // A dictionary stores a key and a value reference per entry, hence two. Comparing count
        // with available / refs keeps count * refs from wrapping, and doing it before reserve
        // stops a false count from asking for huge memory.
        const uint64_t available = (m_tableOffset - position) / m_refSize;
        if (count > available / refs)
            return false;
        out.reserve(static_cast<size_t>(count * refs));
        for (uint64_t i = 0; i < count * refs; ++i) {
            const uint64_t child = bigEndian(m_data + position + i * m_refSize, m_refSize);
            if (child >= m_objectCount)
                return false;
            out.push_back(child);
        }
        return true;
    }

private:
    // The element count of the object at offset (in its marker, or in the integer
    // object after it) and where its contents begin.
    bool readCount(uint64_t offset, uint64_t& count, uint64_t& position) const
    {
        // A low nibble of 15 means the count follows as an integer object. Bytes DF 10 14 are a
        // dictionary of 20 entries: the width is 1 << 0 = 1, the count 0x14, and the contents
        // begin at offset + 3. On success position never passes m_tableOffset, so the subtractions
        // in children cannot underflow.
        count = m_data[offset] & 0x0F;
        position = offset + 1;
        if (count != 0x0F)
            return true;
        if (position >= m_tableOffset || (m_data[position] >> 4) != 0x1)
            return false;
        const unsigned width = 1u << (m_data[position] & 0x0F);
        if (width > 8 || position + 1 + width > m_tableOffset)
            return false;
        count = bigEndian(m_data + position + 1, width);
        position += 1 + width;
        return true;
    }

    static uint64_t bigEndian(const unsigned char* p, unsigned width)
    {
        uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | p[i];
        return value;
    }

    const unsigned char* m_data;
    size_t m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    uint64_t m_objectCount = 0;
    uint64_t m_root = 0;
    uint64_t m_tableOffset = 0;
};

bool binaryIsSafe(const unsigned char* data, size_t size, int maxDepth, qint64 maxNodes)
{
    BinaryPlist plist(data, size);
    if (!plist.readTrailer())
        return false;

    constexpr int kUnknown = -1;
    constexpr int kOnPath = -2;  // a reference back to an object on the path is a cycle
    const auto objects = static_cast<size_t>(plist.objectCount());
    std::vector<int> depth(objects, kUnknown);
    // Nodes of each finished object's tree once every shared reference is copied out, as
    // libplist does; capped just above the budget so the sums cannot overflow.
    std::vector<qint64> nodes(objects, 0);
    // A scalar is 1 node, an array holding it twice 3, the next such array 7; fourteen of them
    // reach 32767, over a budget of 20000. Capped at maxNodes + 1, a total still shows that it is
    // too large.
    const auto capped = [maxNodes](qint64 count) { return std::min(count, maxNodes + 1); };

    struct Frame {
        uint64_t index;
        std::vector<uint64_t> children;
        size_t next = 0;
        int deepest = 0;
        qint64 nodes = 1;
    };
    std::vector<Frame> path;
    // Marks the object as on the path and pushes it. Fails if it cannot be read or the path
    // exceeds maxDepth + 1 frames, the extra one leaving room for a scalar inside the innermost
    // container.
    auto enter = [&](uint64_t index) {
        Frame frame{index, {}, 0, 0, 1};
        if (!plist.children(index, frame.children))
            return false;
        depth[index] = kOnPath;
        path.push_back(std::move(frame));
        return static_cast<int>(path.size()) <= maxDepth + 1;
    };

    if (!enter(plist.root()))
        return false;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.children.size()) {
            const int own = frame.deepest + 1;
            const qint64 count = frame.nodes;
            depth[frame.index] = own;
            nodes[frame.index] = count;
            path.pop_back();
            if (path.empty())
                return count <= maxNodes;
            path.back().deepest = std::max(path.back().deepest, own);
            path.back().nodes = capped(path.back().nodes + count);
            continue;
        }
        // next moves on before enter runs, because the push there may reallocate path and leave
        // frame dangling; frame is not touched after that call.
        const uint64_t child = frame.children[frame.next++];
        if (depth[child] == kOnPath)
            return false;
        if (depth[child] >= 0) {
            frame.deepest = std::max(frame.deepest, depth[child]);
            // A shared object is read once, yet its saved total is added for each reference, as if
            // it were copied there.
            frame.nodes = capped(frame.nodes + nodes[child]);
        } else if (!enter(child)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isSafeForPlistParser(const QByteArray& bytes, int maxDepth, qint64 maxNodes)
{
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // Only the binary form gets the node budget.
    if (startsWith(begin, end, "bplist00"))
        return binaryIsSafe(reinterpret_cast<const unsigned char*>(begin), static_cast<size_t>(bytes.size()),
                            maxDepth, maxNodes);
    return xmlIsSafe(begin, end, maxDepth);
}

} // namespace rodad
