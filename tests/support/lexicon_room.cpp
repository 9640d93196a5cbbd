/*
 * Builds a lexicon in memory: a table of 4-byte entries, then the texts they point at.
 */
#include "zelk/test/lexicon_room.hpp"

#include <cstring>

namespace zelk::test {

std::vector<std::uint8_t> numbered_lexicon(std::uint32_t count,
                                           const std::map<std::uint32_t, std::string>& given) {
    std::vector<std::uint8_t> out(4 * std::size_t{count});
    for (std::uint32_t id = 0; id < count; ++id) {
        const auto found = given.find(id);
        const std::string text = found != given.end() ? found->second : "T" + std::to_string(id);
        // Offset in the low 24 bits, length in the top 8, so a text holds at most 255 bytes. With
        // `count` 2 and nothing given, "T0" lies at 8 and its entry is 0x02000008.
        const std::uint32_t entry =
            static_cast<std::uint32_t>(out.size()) | static_cast<std::uint32_t>(text.size()) << 24;
        out.insert(out.end(), text.begin(), text.end());
        std::memcpy(out.data() + 4 * std::size_t{id}, &entry, 4);
    }
    return out;
}

}  // namespace zelk::test
