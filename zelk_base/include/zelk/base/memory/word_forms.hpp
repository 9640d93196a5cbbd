// The forms in which the game's 32-bit words are kept: plain, or as a tag and a value that keep
// the game's special values (-1 for "none", and -2 for the middle state of three-state words).
// A field is read and written as its 32-bit encoding; a byte field reads zero-extended.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk {

inline constexpr std::uint32_t word_none = 0xFFFFFFFFu;    // -1
inline constexpr std::uint32_t word_second = 0xFFFFFFFEu;  // -2

// Tag, then value: the value when the tag is 1, else -1.
struct OptionalWord {
    std::uint32_t tag = 0;
    std::uint32_t value = 0;

    std::uint32_t word() const { return tag == 1 ? value : word_none; }
    static OptionalWord of(std::uint32_t word) {
        return word != word_none ? OptionalWord{1, word} : OptionalWord{0, 0};
    }
};

// Tag 0, 1 or 2, then value: -1 for tag 0, -2 for tag 1, the value for any other tag.
struct ThreeStateWord {
    std::uint32_t tag = 0;
    std::uint32_t value = 0;

    std::uint32_t word() const { return tag == 0 ? word_none : tag == 1 ? word_second : value; }
    static ThreeStateWord of(std::uint32_t word) {
        if (word == word_none) return {0, 0};
        if (word == word_second) return {1, 0};
        return {2, word};
    }
};

enum class FieldWidth : std::uint8_t { Word, Byte };
enum class FieldForm : std::uint8_t { Plain, Optional, ThreeState };

// Where a field lies in its record and how it reads.
struct FieldShape {
    std::uint32_t offset = 0;
    FieldWidth width = FieldWidth::Word;
    FieldForm form = FieldForm::Plain;
};

// Reads the field of an image (any of Image, ImageRef, ImageCRef) as its 32-bit encoding.
template <typename Bytes>
std::uint32_t read_shaped(const Bytes& image, std::size_t base, FieldShape shape) {
    std::size_t at = base + shape.offset;
    if (shape.width == FieldWidth::Byte) return image.u8(at);
    switch (shape.form) {
        case FieldForm::Optional:
            return OptionalWord{image.u32(at), image.u32(at + 4)}.word();
        case FieldForm::ThreeState:
            return ThreeStateWord{image.u32(at), image.u32(at + 4)}.word();
        case FieldForm::Plain:
            break;
    }
    return image.u32(at);
}

// Stores the 32-bit encoding into the field; a byte field stores 1 for any value but 0.
template <typename Bytes>
void write_shaped(Bytes& image, std::size_t base, FieldShape shape, std::uint32_t value) {
    std::size_t at = base + shape.offset;
    if (shape.width == FieldWidth::Byte) {
        image.set_u8(at, value != 0 ? 1 : 0);
        return;
    }
    switch (shape.form) {
        case FieldForm::Optional: {
            auto kept = OptionalWord::of(value);
            image.set_u32(at, kept.tag);
            image.set_u32(at + 4, kept.value);
            return;
        }
        case FieldForm::ThreeState: {
            auto kept = ThreeStateWord::of(value);
            image.set_u32(at, kept.tag);
            image.set_u32(at + 4, kept.value);
            return;
        }
        case FieldForm::Plain:
            break;
    }
    image.set_u32(at, value);
}

}  // namespace zelk
