/*
 * Builds bounded views over a locked surface's pixels and moves bytes through them a row at a
 * time. surface_view_of fixes how many bytes a view may reach. Row reads and writes first refuse a
 * row past the view, then turn row and x into a byte offset, pass it through check_view and only
 * then touch the pixels. clear_surface_rows is built on the row write, and surface_bytes runs the
 * same check for a caller that brings its own offset.
 */
#include "draw_calls/frame_record/locked_pixels.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/base/memory/lent_block.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {

namespace {

// The row's first byte, from 64-bit sums so that no wrap lands inside the view.
std::int64_t row_start(const SurfaceView& view, std::uint32_t row, std::uint32_t x) {
    // x counts bytes, not pixels, so it is added unscaled: row 2, pitch 3200, x 16 and offset 0
    // give 6416.
    return std::int64_t{row} * view.pitch + x + view.offset;
}

// The view's check of bytes [start, start + size); a start before the view is past it too.
Result<SharedPixels> check_view(const SurfaceView& view, std::int64_t start, std::uint64_t size,
                                std::string_view what) {
    if (!view.pixels) {
        logfile::write_program_line(
            fmt::format("pixels: {}: {} bytes of surface pixels that are not there", what, size));
        return Error::bad_input(std::string(no_surface_pixels));
    }
    // A negative length counts as 0; cast to unsigned as it stands, it would become a huge limit.
    const auto length = static_cast<std::uint64_t>(std::max(view.length, 0));
    // The start is tested first so that length - start cannot wrap. With length 100 and start 90,
    // size 10 passes and 11 is refused; start 100 passes only with size 0.
    if (start < 0 || static_cast<std::uint64_t>(start) > length ||
        size > length - static_cast<std::uint64_t>(start)) {
        logfile::write_program_line(fmt::format("pixels: {}: {} bytes at offset {}, past the {} reachable",
                                                what, size, start, view.length));
        return Error::bad_input(std::string(pool::past_the_field));
    }
    return view.pixels;
}

}  // namespace

void clip_to_whole_surface(SurfaceFields& fields) {
    const SurfaceLock& lock = fields.lock;
    const auto left = static_cast<std::int32_t>(lock.origin_x);
    const auto top = static_cast<std::int32_t>(lock.origin_y);
    // The edges are inclusive, hence the - 1: origin 10 and width 640 give 10 to 649, and width 0
    // puts right one below left.
    fields.clip = {left, static_cast<std::int32_t>(lock.origin_x + lock.width - 1), top,
                   static_cast<std::int32_t>(lock.origin_y + lock.height - 1)};
}

Result<SharedPixels> surface_bytes(const SurfaceView& view, std::uint64_t start, std::uint64_t size,
                                   std::string_view what) {
    return check_view(view, start > std::uint64_t{INT64_MAX} ? INT64_MAX : static_cast<std::int64_t>(start),
                      size, what);
}

Result<std::vector<std::uint8_t>> read_surface_row(const SurfaceView& view, std::uint32_t row,
                                                   std::uint32_t x, std::uint64_t size,
                                                   std::string_view what) {
    if (std::int64_t{row} >= view.rows) return Error::bad_input(std::string(row_past_surface));
    const std::int64_t start = row_start(view, row, x);
    const SharedPixels pixels = ZELK_TRY(check_view(view, start, size, what));
    // The cast loses nothing, because check_view let through only a start between 0 and the view's
    // 32-bit length.
    return pool::read_lent_bytes(*pixels, static_cast<std::uint32_t>(start), size, what);
}

Status write_surface_row(const SurfaceView& view, std::uint32_t row, std::uint32_t x,
                         std::span<const std::uint8_t> bytes, std::string_view what) {
    if (std::int64_t{row} >= view.rows) return Error::bad_input(std::string(row_past_surface));
    const std::int64_t start = row_start(view, row, x);
    const SharedPixels pixels = ZELK_TRY(check_view(view, start, bytes.size(), what));
    return pool::write_lent_bytes(*pixels, static_cast<std::uint32_t>(start), bytes, what);
}

Status clear_surface_rows(const SurfaceLock& lock, std::uint32_t first, std::uint32_t count, std::string_view past_rows,
                          std::string_view what) {
    // Summed in 64 bits so that a large count cannot wrap past the test; once it passes, first +
    // count also fits the loop's 32 bits.
    if (std::uint64_t{first} + count > lock.height) return Error::bad_input(std::string(past_rows));
    const SurfaceView view = surface_view_of(lock);
    const std::vector<std::uint8_t> zeros(std::size_t{lock.width} * lock.bytes_per_pixel, 0);
    for (std::uint32_t row = first; row < first + count; ++row) ZELK_TRY(write_surface_row(view, row, 0, zeros, what));
    return ok();
}

SurfaceView surface_view_of(const SurfaceLock& lock, std::uint32_t pixels_handle) {
    SurfaceView view;
    view.pixels = find_locked_pixels(pixels_handle);
    const std::uint64_t reach = std::uint64_t{lock.height} * lock.stride;
    // The smaller of the two limits wins: height 600 and stride 3200 reach 1,920,000 bytes, even
    // if more are locked. The INT32_MAX cap keeps the cast from turning negative.
    view.length = static_cast<std::int32_t>(std::min<std::uint64_t>(
        std::min<std::uint64_t>(view.pixels ? view.pixels->length : 0, reach), INT32_MAX));
    view.pitch = static_cast<std::int32_t>(lock.stride);
    view.rows = static_cast<std::int32_t>(lock.height);
    view.bytes_per_pixel = lock.bits / 8;
    view.pixel_handle = lock.pixel_handle;
    return view;
}

}  // namespace zelk::gfx
