/*
 * Copies chosen words of the options store into fixed-size byte images and back, and reads or
 * writes single words by number. A table gives the store word for each 4-byte place of an image;
 * both directions use the same table, so an image written back lands where it came from.
 */
#include "menu_state/option_images.hpp"

#include <cstring>

#include <fmt/format.h>

namespace zelk::menu::options_image {
namespace {

// The word places of an image: the options word at each 4-byte position, or none (a zero word).
constexpr std::array<int, 6> sound_words{11, -1, -1, -1, 12, 13};
constexpr std::array<int, 11> value_words{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

template <std::size_t N, std::size_t W>
std::array<std::uint8_t, N> image_of(MenuOwner& owner, const std::array<int, W>& words) {
    // The image must have exactly four bytes for each table entry, or the copies below would run
    // past its end or leave a tail unfilled.
    static_assert(N == 4 * W);
    std::array<std::uint8_t, N> image{};
    const auto store = owner.options_store.read();
    for (std::size_t k = 0; k < W; ++k) {
        const std::uint32_t value = words[k] < 0 ? 0 : (*store)[static_cast<std::size_t>(words[k])];
        std::memcpy(image.data() + 4 * k, &value, 4);
    }
    return image;
}

template <std::size_t W>
Status take_image(MenuOwner& owner, const std::array<int, W>& words, std::span<const std::uint8_t> image) {
    if (image.size() < 4 * W)
        return Error::bad_input(fmt::format("an options image of {} bytes, shorter than its {}", image.size(), 4 * W));
    const auto store = owner.options_store.write();
    for (std::size_t k = 0; k < W; ++k) {
        // Places with no word are skipped, so whatever bytes 4 to 15 of a sound image hold does
        // not reach the store.
        if (words[k] < 0) continue;
        std::uint32_t value = 0;
        // Copied bytewise because the caller's bytes need not be aligned for a 32-bit read.
        std::memcpy(&value, image.data() + 4 * k, 4);
        (*store)[static_cast<std::size_t>(words[k])] = value;
    }
    return ok();
}

// Returns the number unchanged, so that the check can stand inside an index.
std::size_t checked(std::size_t n) {
    if (n >= option_word_count) panic(fmt::format("an options word past the 18: {}", n));
    return n;
}

}  // namespace

std::array<std::uint8_t, sound_size> sound_image(MenuOwner& owner) {
    return image_of<sound_size>(owner, sound_words);
}
std::array<std::uint8_t, values_size> values_image(MenuOwner& owner) {
    return image_of<values_size>(owner, value_words);
}
Status set_sound_image(MenuOwner& owner, std::span<const std::uint8_t> image) {
    return take_image(owner, sound_words, image);
}
Status set_values_image(MenuOwner& owner, std::span<const std::uint8_t> image) {
    return take_image(owner, value_words, image);
}

std::uint32_t word(MenuOwner& owner, std::size_t n) {
    return (*owner.options_store.read())[checked(n)];
}
void set_word(MenuOwner& owner, std::size_t n, std::uint32_t value) {
    // Checked before the store is opened for writing, so a bad number stops the program with no
    // write begun.
    const std::size_t at = checked(n);
    (*owner.options_store.write())[at] = value;
}

}  // namespace zelk::menu::options_image
