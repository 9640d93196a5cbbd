// The language owner: the strings owner (added texts, the published lexicon and its room) with
// the cells the compiler and the language set-up write: the lexicon header and globals, the
// 1,024-byte text buffer, the base-letter table and the image heap's memory-list slot.
#pragma once
#include <array>
#include <cstdint>

#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/owner.hpp"
#include "zelk/core/strings/lexicon.hpp"

namespace zelk::strings {

struct ImageHeapSlot {
    std::uint32_t size = 0;
    bool holding_block = false;
};

struct LanguageOwner {
    LanguageOwner();  // the English added texts become the fallback of every lookup

    StringsOwner strings;
    InlineSection<Image<lexicon::header_size>> header;
    FlaggedWords<4> globals;
    PlainBuffer<1024> text_buffer;
    InlineSection<std::array<std::uint8_t, 256>> base_letters;
    InlineSection<ImageHeapSlot> image_heap;
    // The settings value imageheapsize (KB) the compile budgets with, as var\tov.cfg gives it.
    std::uint32_t image_heap_kb = 1024;
    // The settings value lexcontrol: above 0, keypad + held recompiles the lexicon in the lists.
    std::int32_t lexicon_control = 0;
    std::uint32_t language_number = 0;
    // The language owner's first text, "name000" with its NUL.
    std::array<char, 8> name_text{"name000"};
    std::uint32_t always_show_hours = 0;
    // The units the screens show lengths, speeds and temperatures in: 0 miles and degrees
    // Fahrenheit, 1 kilometres and degrees Celsius (any other value has no label).
    std::uint32_t unit_setting = 0;
    // The language owner's copy of the screens' 64-byte locale text.
    std::array<std::uint8_t, 64> locale_text{};
};

// The base-letter table before any language is loaded.
std::array<std::uint8_t, 256> first_base_letters();

}  // namespace zelk::strings
