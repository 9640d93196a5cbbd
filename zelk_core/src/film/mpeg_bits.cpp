/*
 * Builds lookup tables for variable-length codes, indexed by the next bits of the stream. Codes
 * longer than one level's width continue in smaller tables further along the same array, built by
 * recursion.
 */
#include "zelk/core/film/mpeg_bits.hpp"

#include <algorithm>
#include <map>

namespace zelk::film {
namespace {

struct VlcPending {
    std::uint32_t bits = 0;
    unsigned length = 0;
    std::int16_t value = 0;
};

// Fills the level of `width` bits at `start` from the codes (bits counted from this level on);
// codes longer than the level go into second-level tables appended to the array.
void fill_vlc_level(std::vector<VlcEntry>& entries, std::size_t start, unsigned width,
                    const std::vector<VlcPending>& codes) {
    std::map<std::uint32_t, std::vector<VlcPending>> groups;
    for (const VlcPending& code : codes) {
        if (code.length <= width) {
            // A short code owns every index that begins with it: 01 at width 4 gives first = 4 and
            // count = 4, so entries 4 to 7.
            const std::uint32_t first = code.bits << (width - code.length);
            const std::uint32_t count = 1u << (width - code.length);
            for (std::uint32_t i = 0; i < count; ++i)
                entries[start + first + i] = {code.value, static_cast<std::int8_t>(code.length)};
        } else {
            // Codes sharing their first `width` bits share a subtable: 101101 at width 4 goes to
            // group 1011 with 01 left.
            const unsigned rest = code.length - width;
            groups[code.bits >> rest].push_back({code.bits & ((1u << rest) - 1), rest, code.value});
        }
    }
    for (const auto& [key, group] : groups) {
        unsigned longest = 0;
        for (const VlcPending& code : group) longest = std::max(longest, code.length);
        const unsigned sub_width = std::min(longest, width);
        const std::size_t sub_start = entries.size();
        entries.resize(sub_start + (std::size_t{1} << sub_width));
        // A negative length marks a link: the value is then the subtable's start and the length
        // its width. The entry is written by index because the resize may move the array.
        entries[start + key] = {static_cast<std::int16_t>(sub_start),
                                static_cast<std::int8_t>(-int(sub_width))};
        fill_vlc_level(entries, sub_start, sub_width, group);
    }
}

}  // namespace

VlcTable build_vlc_table(std::span<const VlcCode> codes, unsigned width) {
    std::vector<VlcPending> pending;
    pending.reserve(codes.size());
    // An entry's value is the code's position in `codes`.
    for (std::size_t i = 0; i < codes.size(); ++i)
        pending.push_back({codes[i].bits, codes[i].length, static_cast<std::int16_t>(i)});
    VlcTable table;
    table.width = width;
    table.entries.resize(std::size_t{1} << width);
    fill_vlc_level(table.entries, 0, width, pending);
    return table;
}

}  // namespace zelk::film
