// A compiled lexicon's bytes made by hand: `count` entries of four bytes (the text's offset in the
// low 24 bits, its length in the top byte) and then the texts. Text k is "T{k}" unless given.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelk::test {

std::vector<std::uint8_t> numbered_lexicon(std::uint32_t count,
                                           const std::map<std::uint32_t, std::string>& given = {});

}  // namespace zelk::test
