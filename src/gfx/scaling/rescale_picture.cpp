/*
 * Loads a picture into the owner's picture buffer and, when its width differs from the screen's,
 * stretches it over that buffer. The buffer is cleared before the load, and the stretch reads from
 * a packed copy because writing over its own source would spoil pixels still to be read. The copy
 * is charged to the rescale list from before it is allocated until the stretch is done. The
 * owner's room sizes hold the loader's limits during the load and the screen's size after it.
 */
#include "gfx/scaling/rescale_picture.hpp"

#include <algorithm>
#include <vector>

#include "gfx/pictures/load_picture.hpp"
#include "gfx/scaling/fixed_stepper.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::gfx {

namespace {
constexpr std::uint32_t largest_rescaled_rows = 602;

// The copy of the picture is charged to the rescale list while it lives.
class ChargedCopy {
public:
    explicit ChargedCopy(memory::MemoryList& list) : list_(list) {}
    // Covers the early returns, where a failed release cannot be passed on.
    ~ChargedCopy() {
        if (!released_) (void)memory::release_list(list_);
    }
    ChargedCopy(const ChargedCopy&) = delete;
    ChargedCopy& operator=(const ChargedCopy&) = delete;
    // The mark is set before the call, so a release that fails is reported here and not tried
    // again by the destructor.
    Status release() {
        released_ = true;
        return memory::release_list(list_);
    }

private:
    memory::MemoryList& list_;
    bool released_ = false;
};
}  // namespace

void stretch_picture(std::span<const std::uint8_t> source, std::uint32_t width, std::uint32_t height,
                     std::span<std::uint8_t> destination, std::uint32_t screen_width, std::uint32_t screen_height) {
    // Bytes past the copy read as 0: the column to the right is never limited.
    auto byte_at = [&](std::uint64_t pixel, int k) -> std::int32_t {
        const std::uint64_t at = pixel * 4 + static_cast<unsigned>(k);
        return at < source.size() ? source[at] : 0;
    };
    // Both screen sizes must be above 0, because the steppers divide by them. From 600 rows to
    // 1200 the step is half a row: positions run 0, 0, 1, 1 with weights 0, 128, 0, 128.
    FixedStepper row(height, screen_height);
    std::size_t out = 0;
    for (std::uint32_t y = 0; y < screen_height; ++y) {
        const std::uint32_t m = row.top_byte();
        const std::uint64_t here = row.position;
        // The last row has none below it and blends with itself.
        const std::uint64_t below = row.position + 1 < height ? row.position + 1 : row.position;
        FixedStepper column(width, screen_width);
        for (std::uint32_t x = 0; x < screen_width; ++x) {
            const std::int32_t s = static_cast<std::int32_t>(column.top_byte());
            const std::uint64_t a = here * width + column.position;
            const std::uint64_t c = below * width + column.position;
            for (int k = 0; k < 3; ++k) {
                // Rows are packed, so at the last column a + 1 is the next row's first pixel: with
                // a width of 800, column 799 of row 0 blends with pixel 800.
                const std::int32_t pa = byte_at(a, k), pb = byte_at(a + 1, k);
                const std::int32_t pc = byte_at(c, k), pd = byte_at(c + 1, k);
                destination[out + static_cast<unsigned>(k)] = fixed_blend(pa, pb, pc, pd, s, m);
            }
            out += 4;
            column.step();
        }
        row.step();
    }
}

Result<LoadResult> rescale_picture(PathSource& path, GfxOwner& owner, const shell::WindowRecord& window) {
    if (owner.picture_buffer == 0) return Error::bad_input(std::string(no_picture_buffer));
    owner.room_width = largest_picture_width;
    owner.room_height = largest_picture_height;
    owner.pitch_code = -3;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
        // The fill below writes the full usable size, so a shorter buffer must be refused first.
        if (held.bytes().size() < picture_buffer_usable) {
            return Error::bad_input("a picture buffer shorter than a screen");
        }
        const auto bytes = held.for_writing();
        std::fill_n(bytes.begin(), picture_buffer_usable, 0);
    }
    // The result is kept, not returned at once, so that the screen's sizes are set after a failed
    // load too.
    const Result<LoadResult> loaded = load_picture(path, owner);
    const std::uint32_t screen_width = window.screen.width;
    const std::uint32_t screen_height = window.screen.height;
    owner.room_width = screen_width;
    owner.room_height = screen_height;
    owner.pitch_code = static_cast<std::int32_t>(screen_width * 4);
    if (!loaded.ok() || *loaded == LoadResult::NotLoaded) return loaded;

    const PictureDescription picture = owner.picture;
    // Only the width is compared: an 800 x 600 picture on an 800 x 480 screen is not stretched.
    if (picture.width == screen_width) return LoadResult::Loaded;
    if (screen_width == 0 || screen_height == 0 || picture.width == 0 || picture.height == 0) {
        return Error::bad_input("a picture without width or height to rescale");
    }
    if (picture.height > largest_rescaled_rows || owner.picture_buffer == 0 || picture.buffer == 0) {
        return Error::bad_input("a decoded picture the rescaler cannot take");
    }

    const std::uint64_t row_bytes = std::uint64_t{picture.width} * 4;
    const std::uint64_t copy_size = row_bytes * picture.height;
    // Below this limit the cast to 32 bits for grow_list loses nothing.
    if (copy_size >= 0xFFFFFFC0u) return Error::bad_input(std::string(memory::size_that_wraps));
    ChargedCopy charged(owner.rescale_list);
    ZELK_TRY(memory::grow_list(owner.rescale_list, static_cast<std::uint32_t>(copy_size)));
    std::vector<std::uint8_t> copy(copy_size, 0);
    copy.reserve(memory::block_capacity(copy_size));
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, picture.buffer));
        const auto bytes = held.bytes();
        for (std::uint64_t r = 0; r < picture.height; ++r) {
            // Source rows lie a pitch apart while the copy is packed: with width 640 and pitch
            // 3200, row 2 moves from byte 6400 to 5120. The check subtracts instead of adding, so
            // it cannot wrap.
            const std::uint64_t from = r * picture.pitch;
            if (from > bytes.size() || row_bytes > bytes.size() - from) {
                return Error::bad_input("a read past the picture buffer");
            }
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), row_bytes,
                        copy.begin() + static_cast<std::ptrdiff_t>(r * row_bytes));
        }
    }
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
        const auto bytes = held.for_writing();
        // A screen mode larger than the buffer shows no picture rather than ending the game.
        if (std::uint64_t{screen_width} * screen_height * 4 > bytes.size()) {
            return Error::bad_input(std::string(screen_past_picture_buffer));
        }
        // stretch_picture does not check its destination and relies on the size test above.
        stretch_picture(copy, picture.width, picture.height, bytes, screen_width, screen_height);
    }
    // Released by hand so that a failure reaches the caller; the destructor would drop it.
    ZELK_TRY(charged.release());
    return LoadResult::Loaded;
}

}  // namespace zelk::gfx
