// The strings owner: the state that turns text ids into texts — the driver names block, the
// locale of the current language, the current added texts, the published lexicon and the
// lexicon room the compiler writes into. Built once with the owners and shared by reference.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::strings {

inline constexpr std::size_t driver_names_size = 4872;
inline constexpr std::size_t driver_count = 180;
inline constexpr std::uint32_t first_driver_id = 1445;
inline constexpr std::size_t lexicon_room_size = 0xFFD0;
inline constexpr std::size_t locale_record_size = 48;

// Added texts of one language: text id to Windows-1252 bytes. Never changed once built.
using AddedTexts = std::unordered_map<std::uint16_t, std::string>;
using AddedTextsRef = std::shared_ptr<const AddedTexts>;

// A published lexicon: an immutable copy of the room. Readers keep their reference as long as
// they read, so a later publication never frees a table still in use.
using LexiconBytes = std::vector<std::uint8_t>;
using LexiconRef = std::shared_ptr<const LexiconBytes>;

struct StringsOwner {
    PlainBuffer<driver_names_size> driver_names;
    // The driver names text's last key, "name" and three digits, as the driver-name block keeps it.
    PlainBuffer<8> driver_key_text;
    InlineSection<std::uint32_t> locale_word;
    InlineSection<Image<locale_record_size>> locale_record;
    // The current language's added texts (none: English only), and the English texts every
    // lookup falls back to (set when the owner is made; none leaves only empty texts).
    GuardedSlot<AddedTextsRef> added_texts;
    GuardedSlot<AddedTextsRef> fallback_texts;
    GuardedSlot<LexiconRef> published_lexicon;
    PlainBuffer<lexicon_room_size> lexicon_room;
};

}  // namespace zelk::strings
