/*
 * Loads the two ground masks for the current kind. load_mask_pictures finds the ground's name,
 * makes both mask lists afresh, locks the mask texture and writes the picture number into the path
 * texts. read_mask_picture then runs once per mask, filling a list and the texture together, and
 * the texture is released after both. The hand-over's marks_kind must be set beforehand, as
 * init_marks does.
 */
#include "effects/ground_masks.hpp"

#include <algorithm>
#include <vector>

#include "effects/marks_frame.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::effects {
namespace {

// 256 by 128 pixels of four bytes each.
constexpr std::uint32_t mask_bytes = 0x20000;
constexpr std::size_t work_size = 528320;
constexpr std::uint32_t work_counted = 0x80000;
constexpr std::size_t mask_rows = 126;

// The offset of name number `ground` among the zero-ended names.
Result<std::uint32_t> name_start(const marks::GroundNames& names, std::uint32_t ground) {
    std::size_t at = 0;
    for (std::uint32_t g = 0; g < ground; ++g) {
        const auto from = names.names.begin() + static_cast<std::ptrdiff_t>(at);
        const auto end = std::find(from, names.names.end(), '\0');
        if (end == names.names.end()) return Error::bad_input(std::string(plain_buffer::past_the_end));
        at = static_cast<std::size_t>(end - names.names.begin()) + 1;
    }
    if (at >= names.names.size()) return Error::bad_input(std::string(plain_buffer::past_the_end));
    return static_cast<std::uint32_t>(at);
}

// The smaller bound decides: kind 5 gives 5, kind 30 gives 22.
std::uint32_t picture_number(std::uint32_t kind) {
    return std::min<std::uint32_t>(std::min<std::uint32_t>(kind, 33), 22);
}

// A list this thread already holds is refused before anything is allocated or counted. The new
// zeroed table replaces the old one whole, so no texels of an earlier load remain.
Status fresh_list(marks::MaskList& list, memory::MemoryList& counted) {
    if (list.held_by_this_thread()) return Error::bad_input(std::string(plain_run::reached_again));
    std::vector<std::uint32_t> table(marks::mask_list_words, 0);
    memory::count_into(counted, mask_bytes);
    marks::MaskList::Step step(list);
    step.value() = std::move(table);
    return ok();
}

}  // namespace

Result<std::string> load_mask_pictures_parts::mask_path_text(const std::array<char, marks::mask_paths_size>& text) {
    const auto end = std::find(text.begin(), text.end(), '\0');
    if (end == text.end()) return Error::bad_input(std::string(plain_buffer::text_with_no_end));
    return std::string(text.begin(), end);
}

Status load_mask_pictures_parts::read_mask_picture(marks::MarksBlock& block, std::size_t text_start,
                                                   marks::MaskList& list, LockedTexture& texture, MarksFrame& frame) {
    // The local copy starts at text_start and is zero-filled behind the copied tail, so a text
    // taken from start 19 still meets a zero byte.
    std::array<char, marks::mask_paths_size> path{};
    {
        const auto ground = block.ground.read();
        std::copy(ground->paths.begin() + static_cast<std::ptrdiff_t>(text_start), ground->paths.end(), path.begin());
    }
    ZELK_TRY(mask_path_text(path));
    MarksPathText mask_path(path, false);
    if (!ZELK_TRY(load_marks_picture(mask_path, frame.store, 256, 128)))
        return Error::bad_input(std::string(mask_not_read));
    // The mask's pixels are copied out because the ground picture below is loaded through the same
    // store.
    std::vector<std::uint8_t> work(work_size, 0);
    {
        const auto pixels =
            ZELK_TRY(gfx::read_picture_buffer(frame.store, frame.store.picture_buffer, 0, mask_bytes));
        std::copy(pixels.begin(), pixels.end(), work.begin());
    }
    {
        auto ground = block.ground.write();
        MarksPathText name(std::span<char>(ground->names).subspan(ground->name_start), true);
        if (!ZELK_TRY(load_marks_picture(name, frame.store, 256, 128)))
            return Error::bad_input(std::string(mask_not_read));
    }
    const std::uint32_t columns = std::max<std::uint32_t>(texture.width(), 1);
    for (std::uint32_t y = 0; y < mask_rows; ++y) {
        for (std::uint32_t x = 0; x < columns; ++x) {
            // The shift moves bits 16 to 23 of the pixel into the alpha byte, and the OR makes the
            // colour white: 0x12345678 becomes 0x34FFFFFF. Source rows are 1024 bytes apart, 256
            // pixels of four bytes.
            const std::uint32_t texel = pixel_word(work, 1024 * y + 4 * x) << 8 | 0x00FFFFFF;
            ZELK_TRY(list.with([&](std::vector<std::uint32_t>& words) -> Status {
                words[256 * y + x] = texel;
                return ok();
            }));
            ZELK_TRY(texture.write_pixel(texel, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y + 128)));
        }
    }
    return ok();
}

Status load_mask_pictures(marks::MarksBlock& block, MarksFrame& frame) {
    // The cast makes a negative ground a very large number, so the one test refuses both ends.
    const auto ground = static_cast<std::uint32_t>(block.ground.read()->ground);
    if (ground >= 6) return Error::bad_input(std::string(ground_past_names));
    {
        auto names = block.ground.write();
        names->name_start = ZELK_TRY(name_start(*names, ground));
    }
    ZELK_TRY(fresh_list(block.mask_1, block.lists.mask_1));
    ZELK_TRY(fresh_list(block.mask_2, block.lists.mask_2));
    memory::count_into(block.lists.work, work_counted);

    LockedTexture texture = ZELK_TRY(LockedTexture::lock(frame.store, frame.textures.mask));
    // A wider surface would push x past the 256 words of a list row and into the next one.
    if (texture.width() > 256) return Error::bad_input(std::string(mask_wider));
    const std::uint32_t p = picture_number(block.handover.read()->marks_kind);
    {
        // All three texts get the number as two digits, 7 as "07". This must come before the
        // reads, which copy their paths from these texts.
        auto names = block.ground.write();
        for (std::size_t t = 0; t < 3; ++t) {
            const std::size_t at = marks::mask_text_starts[t] + marks::mask_text_digits[t];
            names->paths[at] = static_cast<char>('0' + p / 10);
            names->paths[at + 1] = static_cast<char>('0' + p % 10);
        }
    }
    ZELK_TRY(load_mask_pictures_parts::read_mask_picture(block, 0, block.mask_1, texture, frame));
    ZELK_TRY(load_mask_pictures_parts::read_mask_picture(block, 19, block.mask_2, texture, frame));
    ZELK_TRY(texture.release(frame.textures.mask_wanted, frame.textures.wanted));
    return memory::release_list(block.lists.work);
}

}  // namespace zelk::effects
