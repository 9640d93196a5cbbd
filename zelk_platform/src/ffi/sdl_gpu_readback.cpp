/*
 * Sizes a screen read-back for each pixel layout, refuses a destination too small for four bytes a
 * pixel, and finds which canvas rows have been written. Rows come from per-row flags when the
 * flags' layout matches the canvas, and otherwise from a scan for pixels that differ from the
 * untouched fill. The same scan can cross-check the flags, logging rows they missed.
 */
#include "zelk/platform/ffi/sdl_gpu_readback.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::render::canvas_rows {

std::vector<bool> touched_chunks(std::span<const std::uint8_t> pixels, std::size_t chunk_bytes) {
    std::vector<bool> touched;
    if (chunk_bytes == 0) return touched;
    // The last chunk may be short. 10 bytes in chunks of 4 give 0-4, 4-8 and 8-10, and the last
    // reports false because it holds no whole pixel.
    for (std::size_t start = 0; start < pixels.size(); start += chunk_bytes) {
        std::size_t end = std::min(pixels.size(), start + chunk_bytes);
        bool any = false;
        for (std::size_t at = start; at + 4 <= end && !any; at += 4) {
            std::uint32_t pixel = std::uint32_t{pixels[at]} | std::uint32_t{pixels[at + 1]} << 8 |
                                  std::uint32_t{pixels[at + 2]} << 16 | std::uint32_t{pixels[at + 3]} << 24;
            any = pixel != untouched_fill;
        }
        touched.push_back(any);
    }
    return touched;
}

}  // namespace zelk::render::canvas_rows

namespace zelk::sdl_gpu {
namespace {
std::atomic<int> unnoted_reports{0};
constexpr int unnoted_report_limit = 50;
}  // namespace

ReadbackShape readback_shape(ReadbackMode mode, std::uint32_t width, std::uint32_t height) {
    if (mode == ReadbackMode::Rgba) return {width, height, std::uint64_t{width} * height * 4, 0};
    // Chroma is halved both ways, so odd sizes lose their last column or row: 5 x 3 becomes 4 x 2,
    // with 8 luma bytes and 12 in all.
    std::uint32_t w = width & ~1u, h = height & ~1u;
    std::uint64_t y_bytes = std::uint64_t{w} * h;
    return {w, h, y_bytes * 3 / 2, y_bytes};
}

Status check_read_destination(std::size_t destination_bytes, std::uint32_t width, std::uint32_t height) {
    if (destination_bytes < std::uint64_t{width} * height * 4) {
        return Error::bad_input("the canvas is smaller than the screen");
    }
    return ok();
}

std::vector<bool> noted_canvas_rows(const CanvasRows& canvas, bool canvas_check) {
    const std::uint64_t row_bytes = canvas.width * 4;
    if (row_bytes == 0) return {};
    if (canvas.pitch == row_bytes && !canvas.row_flags.empty() && canvas.flag_row_size == row_bytes) {
        std::vector<bool> noted;
        noted.reserve(canvas.row_flags.size());
        // Reading a flag also clears it, so each call sees the rows flagged since the one before.
        // The flags are spent even if the count check below then sends the work to the scan.
        for (auto& flag : canvas.row_flags) noted.push_back(flag.exchange(0) != 0);
        if (noted.size() == canvas.pixels.size() / row_bytes) {
            if (canvas_check) {
                auto touched = render::canvas_rows::touched_chunks(canvas.pixels, row_bytes);
                std::vector<std::size_t> missed;
                for (std::size_t row = 0; row < touched.size() && row < noted.size(); ++row) {
                    if (touched[row] && !noted[row]) missed.push_back(row);
                }
                // The counter is shared by the whole process and moves only when rows were missed,
                // so a steady mismatch cannot flood the log.
                if (!missed.empty() && unnoted_reports.fetch_add(1) < unnoted_report_limit) {
                    logfile::write_program_line(fmt::format("render: canvas rows written but not noted: [{}]",
                                                            fmt::join(missed, ", ")));
                }
            }
            return noted;
        }
    }
    // The scan: each row's own width x 4 bytes (a wider pitch's padding is not the picture).
    std::vector<bool> scanned;
    // A pitch below the row width, zero included, cannot be used as the step: zero would never
    // advance. The pixels are then taken as tightly packed.
    if (canvas.pitch < row_bytes) return render::canvas_rows::touched_chunks(canvas.pixels, row_bytes);
    for (std::uint64_t start = 0; start + row_bytes <= canvas.pixels.size(); start += canvas.pitch) {
        scanned.push_back(
            render::canvas_rows::touched_chunks(canvas.pixels.subspan(start, row_bytes), row_bytes)[0]);
    }
    return scanned;
}

}  // namespace zelk::sdl_gpu
