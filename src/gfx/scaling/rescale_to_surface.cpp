/*
 * Loads a picture, resamples it to the locked surface's size and pixel layout, and shows it
 * through the renderer or by writing rows to the surface. A picture that is missing or already as
 * wide as the screen takes the unchanged path and needs no lock here. Otherwise the surface is
 * locked, surface_picture builds the rows in a vector of their own and show_on_surface hands them
 * on. Each return after the lock attempt clears the locked flag first. The steps are optional
 * callbacks, tested before they are called.
 */
#include "gfx/scaling/rescale_to_surface.hpp"

#include <algorithm>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "gfx/scaling/copy_picture_area.hpp"
#include "gfx/scaling/fixed_stepper.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "render/background/pending_background.hpp"
#include "render/background/wash_source.hpp"
#include "render/quads/switches.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/core/gfx/screen_wash.hpp"

namespace zelk::gfx {
namespace {

constexpr std::uint32_t kind_screen_picture = 0x802;
constexpr std::uint32_t largest_rows = 602;

Error recoverable(std::string_view text) { return Error::recoverable(std::string(text)); }

Status clear_to_black(GfxOwner& owner) {
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
    // Checked before the fill, which writes the full usable size whatever the buffer holds.
    if (held.bytes().size() < picture_buffer_usable) return Error::bad_input("a picture buffer shorter than a screen");
    const auto bytes = held.for_writing();
    std::fill_n(bytes.begin(), picture_buffer_usable, 0);
    return ok();
}

Status show_unchanged(GfxOwner& owner, const RescaleSteps& steps) {
    if (owner.picture_buffer == 0) return recoverable(no_picture_buffer);
    // An error from this step returns before the frame is shown.
    if (steps.show_unchanged) ZELK_TRY(steps.show_unchanged(owner));
    if (steps.show_frame) steps.show_frame();
    return ok();
}

// The resampled, widened rows of the locked surface; the locked flag is the caller's.
Result<std::vector<std::uint8_t>> surface_picture(GfxOwner& owner, const shell::WindowRecord& window) {
    // Local copies keep the sizes checked here the same as those used below, whatever the calls
    // that take the owner change.
    const SurfaceLock lock = owner.surface.lock;
    const PictureDescription picture = owner.picture;
    if (lock.width == 0 || lock.height == 0 || picture.width == 0 || picture.height == 0) {
        return recoverable("a picture or a surface without width or height");
    }
    if (picture.height > largest_rows || owner.picture_buffer == 0 || lock.pixels_handle == 0 || lock.pixel_handle == 0) {
        return recoverable("a decoded picture or a surface the rescaler cannot take");
    }
    // Must come before the resampling, which finds each picture row through the table's first
    // picture.height offsets.
    ZELK_TRY(set_row_table(picture.pitch, picture.height, owner));
    auto layout = pixel_layout(owner, window, lock.pixel_handle);
    // The error keeps its text but becomes recoverable, whatever kind it was.
    if (!layout) return recoverable(layout.error().text);
    const bool sixteen = lock.bits == 16;
    const std::uint32_t target_width = rescale_target_width(lock.width, lock.height, lock.bits);
    std::vector<std::uint8_t> rows;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, picture.buffer));
        const auto bytes = held.for_writing();
        rows = ZELK_TRY(resample_picture(bytes, std::span(owner.row_table).first(picture.height), picture.width,
                                         picture.height, target_width, lock.height, *layout, sixteen));
    }
    // A 1920 x 1080 surface at 32 bits gets rows 1440 wide, and wash_sides is given both widths to
    // extend them.
    if (!sixteen && target_width < lock.width) {
        if (auto wide = wash_sides(rows, target_width, lock.width, lock.height)) rows = std::move(*wide);
    }
    return rows;
}

// Makes the picture the renderer's wash source and, where a hardware backend takes the 2D and
// the screen fits, the retained background; else writes its rows into the screen's pixels. While
// noting is on the rows also go into the 2D canvas copy and one rows-written command is noted.
void show_on_surface(GfxOwner& owner, std::vector<std::uint8_t> rows) {
    const SurfaceLock& lock = owner.surface.lock;
    // The rows move into a shared constant vector, so the wash source and the background can be
    // given them without a copy.
    const render::background::SharedPicture picture{
        std::make_shared<const std::vector<std::uint8_t>>(std::move(rows)), render::background::next_picture_number(),
        lock.width, lock.height};
    const std::vector<std::uint8_t>& bytes = *picture.bytes;
    const std::size_t row_bytes = std::size_t{lock.width} * lock.bytes_per_pixel;
    // The rows are packed, but their places in the canvas are not: 1024 pixels of 2 bytes with a
    // gap of 64 give a stride of 2112, so row 3 goes to offset 6336.
    const std::size_t row_stride = row_bytes + lock.row_end_gap;
    const bool on_screen = lock.pixels_handle == screen_pixels_handle && lock.picture_buffer_flag == 0;
    const bool noting = draw2d::switches().noting && on_screen;
    bool handed_over = false;
    // The renderer gets the bytes as they are, so this needs 32-bit rows without a gap. The wash
    // source is set even when show_rescaled then declines the picture.
    if (lock.row_end_gap == 0 && lock.bits == 32 && on_screen) {
        render::wash::set_wash_source(picture.number, picture.bytes, lock.width, lock.height);
        const render::background::ScreenDescription screen{lock.width, lock.height, lock.bits,
                                                            owner.surface.screen_stride, lock.pixels_handle};
        handed_over = render::background::show_rescaled(lock.width, lock.height, picture, screen);
    }
    // Guards the division below, which rounds down to whole rows.
    if (row_bytes == 0) return;
    const std::size_t count = bytes.size() / row_bytes;
    auto view = locked_surface_view(owner);
    for (std::size_t k = 0; k < count; ++k) {
        const auto row = std::span<const std::uint8_t>(bytes).subspan(k * row_bytes, row_bytes);
        // After a hand-over, or without a view, no row is written to the surface, but noting still
        // goes on. A refused row is reported and the loop continues with the next.
        if (!handed_over && view) {
            const auto written = write_surface_row(*view, static_cast<std::uint32_t>(k), 0, row, "the surface");
            if (!written) host_hooks::report_refused("the surface", written.error().text);
        }
        if (noting) draw2d::write_canvas(static_cast<std::uint32_t>(k * row_stride), row);
    }
    if (noting) {
        draw2d::note_draw(draw2d::RowsWrittenCommand{
            {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count * row_bytes)}, row_bytes,
            static_cast<std::uint32_t>(row_stride)});
    }
}

}  // namespace

// At 32 bits the width is capped at 4:3 of the height: 1920 x 1080 gives 1440, while 1280 x 1024
// would allow 1365 and stays 1280. The product is taken in 64 bits so that a large height cannot
// wrap.
std::uint32_t rescale_target_width(std::uint32_t lock_width, std::uint32_t lock_height, std::uint32_t bits) {
    if (bits == 16) return lock_width;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(lock_width, std::uint64_t{lock_height} * 4 / 3));
}

Result<std::vector<std::uint8_t>> resample_picture(std::span<const std::uint8_t> bytes,
                                                   std::span<const std::uint32_t> row_offsets,
                                                   std::uint32_t picture_width, std::uint32_t picture_height,
                                                   std::uint32_t target_width, std::uint32_t target_height,
                                                   const PixelLayout& layout, bool sixteen_bits) {
    const std::size_t pixel_bytes = sixteen_bits ? 2 : 4;
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t{target_width} * target_height * pixel_bytes);
    FixedStepper row(picture_height, target_height);
    for (std::uint32_t y = 0; y < target_height; ++y) {
        // Tested on each row, because the table may hold fewer entries than the picture has rows.
        if (row.position >= row_offsets.size()) return recoverable(rescale_read_past);
        const std::uint64_t here = row_offsets[row.position];
        // The picture's last row blends with itself, and the index is held to the table's last
        // entry when the table is shorter.
        const std::uint64_t below = row.position + 1 == picture_height ? here : row_offsets[std::min<std::size_t>(row.position + 1, row_offsets.size() - 1)];
        const auto m = row.top_byte();
        FixedStepper column(picture_width, target_width);
        for (std::uint32_t x = 0; x < target_width; ++x) {
            const std::uint64_t a = here + std::uint64_t{column.position} * 4, c = below + std::uint64_t{column.position} * 4;
            // The furthest byte read is 6 past the larger start (the right neighbour's third
            // channel), so 7 bytes must remain. Unlike stretch_picture, a read past the end is
            // refused, and the pixels made so far are dropped.
            if (std::max(a, c) + 4 + 3 > bytes.size()) return recoverable(rescale_read_past);
            const auto s = static_cast<std::int32_t>(column.top_byte());
            std::uint32_t colour = 0;
            for (int k = 0; k < 3; ++k) {
                colour |= std::uint32_t{fixed_blend(bytes[a + k], bytes[a + 4 + k], bytes[c + k], bytes[c + 4 + k], s, m)}
                          << (8 * k);
            }
            // Black becomes 0 in any layout, without a call to pack_colour.
            const std::uint32_t word = colour == 0 ? 0 : pack_colour(layout, colour);
            // The low byte goes first: a 16-bit word 0xF800 is stored as 00 F8.
            for (std::size_t b = 0; b < pixel_bytes; ++b) out.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
            column.step();
        }
        row.step();
    }
    return out;
}

Status rescale_to_surface(GfxOwner& owner, const shell::WindowRecord& window, PathSource& path,
                          const RescaleSteps& steps) {
    if (steps.follow_window) steps.follow_window();
    owner.room_width = largest_picture_width;
    owner.room_height = largest_picture_height;
    owner.pitch_code = -3;
    const Result<LoadResult> loaded = load_picture(path, owner);
    // A recoverable error is treated like NotLoaded and leads to a black picture. Any other error
    // returns here, with the room sizes still at the loader's limits.
    if (!loaded && loaded.error().kind != ErrorKind::Recoverable) return loaded.error();
    const bool picture_loaded = loaded && *loaded == LoadResult::Loaded;
    owner.room_width = window.screen.width;
    owner.room_height = window.screen.height;
    owner.pitch_code = static_cast<std::int32_t>(window.screen.width * 4);
    if (!picture_loaded) {
        // A failed load can leave an earlier or partly decoded picture in the buffer, which would
        // otherwise be shown.
        ZELK_TRY(clear_to_black(owner));
        return show_unchanged(owner, steps);
    }
    // Runs before the width test and the resampling, so anything the title step draws into the
    // picture is there on both paths.
    if (steps.fonts_built && steps.fonts_built()) {
        owner.kind_word = kind_screen_picture;
        ZELK_TRY(picture_as_surface(owner));
        if (steps.print_title) ZELK_TRY(steps.print_title());
    }
    if (owner.picture.width == window.screen.width) return show_unchanged(owner, steps);
    // A failed lock is not an error: the call ends well, with no rows written and no frame shown.
    if (!lock_screen(owner, window)) {
        owner.surface.locked = 0;
        return ok();
    }
    // Not wrapped in ZELK_TRY, since an early return would leave the locked flag set.
    auto rows = surface_picture(owner, window);
    if (!rows) {
        owner.surface.locked = 0;
        return rows.error();
    }
    show_on_surface(owner, std::move(*rows));
    owner.surface.locked = 0;
    if (steps.show_frame) steps.show_frame();
    return ok();
}

}  // namespace zelk::gfx
