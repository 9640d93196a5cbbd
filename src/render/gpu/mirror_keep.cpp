/*
 * Stretches the screen's finished frame to the mirror's size with a GPU blit, then either leaves
 * the result in the mirror target or reads it back as words. Both entry points first turn away a
 * frame of another size, then bring the canvas rows over, fit their target and record the blit.
 * The state lives in the backend: the mirror record with its ready mark, which mirror_copy later
 * requires to be 1, and the stretch target with its download buffer. Targets are remade only when
 * the size asked for changes.
 */
#include "render/gpu/mirror_keep.hpp"

#include <cstring>
#include <string>

#include "render/gpu/draw_with_gpu.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::render::gpu {
namespace {

using namespace sdl_gpu;

constexpr std::uint8_t target_use = use_sampler | use_colour_target;

// The last frame drawn is of the screen's size (its targets made for it).
bool frame_of_screen(const GpuBackend& b, const gles::HandBackScreen& screen) {
    return b.screen_colour.texture && b.width == screen.width && b.height == screen.height;
}

// What could not be made, with SDL's text after it when it gave one.
Error none_made(const Device& d, std::string_view what) {
    const std::string sdl = d.error_text();
    return Error{ErrorKind::Recoverable, sdl.empty() ? std::string(what) : std::string(what) + ": " + sdl};
}

Status keep_on_gpu(GpuBackend& b, const gles::HandBackScreen& screen, std::uint32_t width, std::uint32_t height) {
    Device& d = *b.device;
    if (auto drawn = draw_screen_rows(b, screen.handle); !drawn) return drawn.error();
    if (!b.mirror || b.mirror->width != width || b.mirror->height != height || !b.mirror->target.texture) {
        release_mirror(b);
        auto made = create_texture(d, PixelKind::Bgra8, width, height, 1, target_use);
        if (!made) return none_made(d, "no mirror picture");
        // The scratch list starts empty but present: mirror_levels takes an absent one as no
        // mirror picture, and fills an empty one with targets of this new size.
        b.mirror = MirrorRecord{*made, width, height, 0, std::vector<TextureRecord>{}};
    }
    // Dropped before the blit is recorded, so that a failed command buffer or submit leaves no
    // picture marked ready.
    b.mirror->ready = 0;
    const CommandId commands = d.acquire_command_buffer();
    if (!commands) return device_error(d);
    blit_texture(d, commands, b.screen_colour, b.width, b.height, b.mirror->target, width, height, false);
    if (!d.submit(commands)) return device_error(d);
    b.mirror->ready = 1;
    return ok();
}

// The stretch target and its download buffer of the size, made anew (both or neither) when the
// ones kept are of another size.
Status fit_stretch(GpuBackend& b, std::uint32_t width, std::uint32_t height) {
    if (b.stretch.target.texture && b.stretch.width == width && b.stretch.height == height) return ok();
    release_stretch(b);
    Device& d = *b.device;
    // Counted in 64 bits because the buffer's size is passed in 32: 32,768 x 32,768 texels need
    // 4,294,967,296 bytes, one past the limit, and stop the program.
    const std::uint64_t bytes = std::uint64_t{width} * height * 4;
    if (bytes > 0xFFFFFFFFu) panic("a stretched picture past the transfer buffer");
    auto target = create_texture(d, PixelKind::Bgra8, width, height, 1, target_use);
    if (!target) return none_made(d, "no stretched picture");
    const TransferId download = d.create_transfer_buffer(false, static_cast<std::uint32_t>(bytes));
    if (!download) {
        Error e = none_made(d, "no stretched picture");
        // The target is not in b.stretch yet, so nothing else would release it.
        d.release(target->texture);
        return e;
    }
    b.stretch = {*target, {download, static_cast<std::uint32_t>(bytes)}, width, height};
    return ok();
}

}  // namespace

bool keep_mirror_picture(GpuBackend& b, const gles::HandBackScreen& screen, std::uint32_t width, std::uint32_t height) {
    if (!frame_of_screen(b, screen)) return false;
    if (Status kept = keep_on_gpu(b, screen, width, height); !kept) {
        // draw_screen_rows can fail before keep_on_gpu clears the mark; without this line an older
        // picture would still count as ready.
        if (b.mirror) b.mirror->ready = 0;
        logfile::write_program_line(std::string(mirror_not_kept) + kept.error().text);
        return false;
    }
    return true;
}

Result<std::optional<std::vector<std::uint32_t>>> stretched_frame(GpuBackend& b, const gles::HandBackScreen& screen,
                                                                   std::uint32_t width, std::uint32_t height) {
    using Scaled = std::optional<std::vector<std::uint32_t>>;
    if (!frame_of_screen(b, screen)) return Scaled{};
    if (auto drawn = draw_screen_rows(b, screen.handle); !drawn) return drawn.error();
    ZELK_TRY(fit_stretch(b, width, height));
    Device& d = *b.device;
    const StretchTarget& s = b.stretch;
    check_region(s.target, 0, 0, 0, width, height);
    check_picture(s.download, 0, width, height);
    const CommandId commands = d.acquire_command_buffer();
    if (!commands) return device_error(d);
    blit_texture(d, commands, b.screen_colour, b.width, b.height, s.target, width, height, false);
    const CopyPassId pass = begin_copy_pass(d, commands);
    d.download_from_texture(pass, s.target.texture, {0, 0, 0, width, height}, s.download.buffer, 0);
    d.end_copy_pass(pass);
    // The wait is needed because the buffer is mapped right after: with a plain submit the read
    // could overtake the download.
    if (!d.submit_and_wait(commands)) return device_error(d);
    const std::span<std::uint8_t> mapped = d.map(s.download.buffer, false);
    if (mapped.size() < s.download.size) return device_error(d);
    // Texel bytes 10 20 30 FF (hex) load as the little-endian word FF302010 and leave as 302010
    // once the alpha is masked off.
    std::vector<std::uint32_t> words(std::size_t{width} * height);
    std::memcpy(words.data(), mapped.data(), words.size() * 4);
    d.unmap(s.download.buffer);
    // The texels are blue, green, red, alpha: a word's low three bytes are its colour.
    for (std::uint32_t& w : words) w &= 0xFFFFFF;
    return Scaled{std::move(words)};
}

}  // namespace zelk::render::gpu
