/*
 * Draws a frame through the GPU backend and, while there is a check target, compares the screen
 * with the check picture pixel by pixel. check hands the process's counters to check_with, which
 * draws, ends the see-through frame, marks the depth clears and only then reads both pictures back
 * for compare_pictures. The counts in FrameComparison decide which frames are logged or dumped.
 */
#include "render/dev/check.hpp"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "render/dev/seethru.hpp"
#include "render/dev/write_file_in.hpp"
#include "render/gpu/frame_end.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/dev_checks.hpp"

namespace zelk::render::dev {

FrameComparison& process_comparison() {
    static FrameComparison comparison{read_dev_checks().background_check};
    return comparison;
}

// Compares only the whole pixels that both spans hold. At width 100, pixel 250 lies at x 50, y 2.
PictureDifference compare_pictures(std::span<const std::uint8_t> drawn, std::span<const std::uint8_t> check,
                                   std::uint32_t width) {
    PictureDifference d;
    if (width == 0) return d;
    const std::size_t count = std::min(drawn.size(), check.size()) / 4;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* a = drawn.data() + 4 * i;
        const std::uint8_t* b = check.data() + 4 * i;
        if (std::memcmp(a, b, 4) == 0) continue;
        std::uint32_t largest = 0;
        for (int k = 0; k < 4; ++k) largest = std::max<std::uint32_t>(largest, a[k] > b[k] ? a[k] - b[k] : b[k] - a[k]);
        const std::uint64_t x = i % width, y = i / width;
        // The first differing pixel seeds the box; starting from the default zeros would pin x_min
        // and y_min to 0.
        if (d.pixels == 0) {
            d.x_min = d.x_max = x;
            d.y_min = d.y_max = y;
        }
        d.x_min = std::min(d.x_min, x);
        d.x_max = std::max(d.x_max, x);
        d.y_min = std::min(d.y_min, y);
        d.y_max = std::max(d.y_max, y);
        d.largest = std::max(d.largest, largest);
        ++d.pixels;
    }
    return d;
}

void mark_depth_clears(gpu::GpuBackend& b) {
    b.clear_depth = true;
    // A target in state target_none keeps it, because check_with reads that state to learn whether
    // there is a check picture.
    for (std::uint8_t* state : {&b.scaled.state, &b.larger.state, &b.check.state})
        if (*state != gpu::target_none) *state = gpu::target_made_now;
    for (gpu::MultisampleSlot& slot : b.slots)
        if (slot.made) slot.clear_depth = true;
}

Status check_with(FrameComparison& comparison, gpu::GpuBackend& b, gpu::GpuFrame& frame) {
    ZELK_TRY(gpu::draw(b, frame));
    seethru::end_frame();
    mark_depth_clears(b);
    if (b.check.state == gpu::target_none) return ok();

    const auto drawn = gpu::read_back(b, b.screen_colour);
    if (!drawn) return drawn.error();
    const auto old = gpu::read_back(b, b.check.colour);
    if (!old) return old.error();
    const PictureDifference d = compare_pictures(*drawn, *old, b.check.width);

    // Counted only after both read-backs succeeded, so a failed one leaves the numbering
    // untouched.
    const std::uint64_t n = comparison.checked.fetch_add(1) + 1;
    if (d.pixels != 0) {
        const std::uint64_t bad = comparison.bad.fetch_add(1) + 1;
        // bad counts from 1, so at most three pairs of pictures are written for one comparison.
        if (bad < 4 && comparison.folder && comparison.folder->size() >= 2) {
            const auto pid = static_cast<long>(::getpid());
            (void)write_file_in(*comparison.folder, fmt::format("bad{}_{}_new.raw", pid, bad), *drawn);
            (void)write_file_in(*comparison.folder, fmt::format("bad{}_{}_old.raw", pid, bad), *old);
        }
        if (bad <= 50)
            logfile::write_program_line(fmt::format(
                "render: background check: {} pixels differ by up to {}, in x {}..={}, y {}..={} (frame {} checked, {} bad)",
                d.pixels, d.largest, d.x_min, d.x_max, d.y_min, d.y_max, n, bad));
    } else if (std::has_single_bit(n)) {
        // Reached at frames 1, 2, 4, 8 and so on when they match, so a long run logs ever more
        // rarely.
        logfile::write_program_line(
            fmt::format("render: background check: {} frames checked, {} bad", n, comparison.bad.load()));
    }
    return ok();
}

Status check(gpu::GpuBackend& b, gpu::GpuFrame& frame) {
    return check_with(process_comparison(), b, frame);
}

}  // namespace zelk::render::dev
