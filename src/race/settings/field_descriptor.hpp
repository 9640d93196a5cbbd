// Field descriptors: one way for a settings table to name a setting and read or write it. A
// descriptor names a field of a car's block (with the field's kind), a 32-bit word, or a getter
// and setter pair; a setting list is a run of descriptors with the value each one is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zelk/base/memory/session.hpp"

namespace zelk::race::settings_copy {

// How a car-block field holds its value.
enum class FieldKind : std::uint8_t {
    Word0 = 0,
    Word1 = 1,
    Word2 = 2,
    Byte = 3,        // stores 1 for any value but 0
    Optional = 4,    // a present flag, then the value; absent reads -1
    ThreeState = 5,  // a state (0 reads -1, 1 reads -2, else the value), then the value
};

struct CarField {
    FieldKind kind = FieldKind::Word0;
    std::size_t offset = 0;  // byte place in the Car block
};

struct Descriptor {
    enum class Tag : std::int64_t { End = -1, CarBlock = 0, Word = 1, OtherWord = 2, Accessors = 3 };
    Tag tag = Tag::End;
    std::uint64_t car = 0;  // CarBlock: the car 0..7 (8 or more is a fatal stop)
    CarField field;
    // Word, OtherWord: the word the setting is.
    std::function<std::uint32_t*(Session&)> word;
    // Accessors.
    std::function<std::uint32_t(Session&)> get;
    std::function<void(Session&, std::uint32_t)> set;
};

std::uint32_t get_field(const Descriptor& descriptor, Session& session);
void set_field(const Descriptor& descriptor, Session& session, std::uint32_t value);

struct SettingEntry {
    Descriptor descriptor;
    std::uint32_t value = 0;
};
// Sets each entry in order up to the first End tag.
void apply_settings(std::span<const SettingEntry> list, Session& session);

// The repair list of a car: every damage and wear word of 552..724 but 580 to 0, the eight hit
// shares at 80..111 to 0, then the wheel bits word at 524 to -1.
inline constexpr std::size_t repair_entry_count = 52;
std::vector<SettingEntry> repair_list(std::uint64_t car = 0);

}  // namespace zelk::race::settings_copy
