/*
 * Gathers a frame for the SDL GPU backend from the locked picture, the 2D lists, the background
 * and the texture store, then draws it. draw_with_gpu fits the targets, calls prepare_gpu_frame
 * and draws a noted scene; draw_screen_rows goes the same way with an empty drawing and through
 * dev::check. The prepared frame points into the picture and at the drawing, so both must outlive
 * its use; PreparedGpuFrame holds the picture itself.
 */
#include "render/gpu/draw_with_gpu.hpp"

#include "fatal/refuse.hpp"
#include "render/dev/check.hpp"
#include "render/background/pending_background.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "render/gl_feed/written_lists.hpp"
#include "render/reduced_frame.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::render {
namespace {

// What the game thread keeps of the GPU backend between frames: the background it last showed,
// for the targets of one generation.
struct GpuFeed {
    background::BackgroundState background;
    // Compared with the backend's own number; a difference means that the background state belongs
    // to other targets.
    std::uint64_t generation = 0;
};
GpuFeed& gpu_feed() {
    static GpuFeed feed;
    return feed;
}

std::vector<batches::TextureKey> keys_of(const textures::KeySet& set) {
    return {set.begin(), set.end()};
}

}  // namespace

PreparedGpuFrame prepare_gpu_frame(gpu::GpuBackend& b, const draw_calls::DrawTarget& target,
                                   const draw_calls::NotedDrawing& drawing) {
    const auto width = static_cast<std::uint32_t>(target.width), height = static_cast<std::uint32_t>(target.height);
    GpuFeed& feed = gpu_feed();
    if (feed.generation != b.generation) {
        feed.background = {};  // taken anew for new targets
        feed.generation = b.generation;
    }
    PreparedGpuFrame prepared;
    prepared.pixels = gfx::find_locked_pixels(static_cast<std::uint32_t>(target.picture));
    // 64 bits keep the product from wrapping, and the smaller of the two lengths must cover it,
    // since picture spans this many bytes.
    const std::uint64_t bytes = std::uint64_t{width} * height * 4;
    const gfx::SharedPixels& pixels = prepared.pixels;
    if (!pixels || std::min(pixels->length, pixels->memory_length()) < bytes)
        fatal::refuse("render::draw_with_gpu", "a screen smaller than its frame");
    gpu::GpuFrame& frame = prepared.frame;
    frame.picture = {reinterpret_cast<std::uint8_t*>(pixels->words.data()), bytes};
    frame.noted_rows = wash::take_row_flags(static_cast<std::uint32_t>(target.picture),
                                            static_cast<std::uint32_t>(target.row_pitch));
    frame.drawing = &drawing;
    // The quads are taken first and then held against this frame's size; those noted for another
    // size are dropped, while their blocks go on.
    WrittenLists written = gl_feed::follow_screen_size(gl_feed::take_written(), width, height);
    for (const WrittenQuad& q : written.quads) frame.quads.push_back(gpu::quad_record(q));
    // The GPU backend's quads read glyph cells only: its frame has no palettes texture.
    for (PixelBlock& block : written.blocks)
        if (block.kind() == BlockKind::AtlasCells)
            frame.atlas.push_back({std::move(block.bytes), block.words[0], block.words[1], block.words[3], block.words[4]});
    const auto taken = background::take_background(feed.background, bytes, false);
    if (!taken) fatal::refuse("render::draw_with_gpu", taken.error().text);
    // Left empty unless the background is new; gpu::draw then shows the one its texture already
    // holds.
    if (taken->change == background::Change::New) frame.background = taken->picture;
    FrameFlags& flags = frame_flags();
    frame.settings.render_scale = flags.frame_render_scale.load();
    // Capped here because the stored percentage sets the size of the larger targets: 500 gives
    // 400, so a screen 640 wide gets at most 2560.
    frame.settings.larger_percent = std::min<std::uint32_t>(gl_feed::present_scale().load(), 400);
    frame.settings.larger_suppressed = flags.frame_scene_flag.load() != 0;
    frame.settings.sharp_scaling = sharp_scaling_setting().load() != 0;
    frame.settings.anisotropy = anisotropy_setting().load();
    frame.settings.multisampling = multisampling_setting().load();
    frame.cuts = gpu_cuts().load();
    const textures::PendingTextureChanges pending = textures::take_pending();
    frame.changed = keys_of(pending.changed);
    frame.removed = keys_of(pending.removed);
    // Called while gpu::draw picks its uploads, once for a texture that needs one; an empty answer
    // stops the program there.
    frame.pixels = [](const draw_calls::TextureItem& item) -> std::optional<std::vector<std::uint8_t>> {
        const auto held = textures::store_pixels(item.texture_id, item.generation);
        if (!held) return std::nullopt;
        return textures::to_rgba(*held, item);
    };
    return prepared;
}

Result<PreparedGpuFrame> draw_screen_rows(gpu::GpuBackend& b, std::uint32_t picture) {
    const gfx::SharedPixels held = gfx::find_locked_pixels(picture);
    // prepare_gpu_frame would stop the program over a picture too small, so the same test comes
    // first here and gives a recoverable error.
    if (b.width == 0 || !held || std::min(held->length, held->memory_length()) < std::uint64_t{b.width} * b.height * 4)
        return Error{ErrorKind::Recoverable, "the screen is smaller than the GPU's frame"};
    // Static because the returned frame keeps a pointer to it after this call ends.
    static const draw_calls::NotedDrawing rows_only;
    draw_calls::DrawTarget target;
    target.width = b.width;
    target.height = b.height;
    target.row_pitch = std::uint64_t{b.width} * 4;
    target.picture = static_cast<std::int32_t>(picture);
    PreparedGpuFrame prepared = prepare_gpu_frame(b, target, rows_only);
    ZELK_TRY(dev::check(b, prepared.frame));
    return prepared;
}

bool draw_with_gpu(const draw_calls::DrawTarget& target, const draw_calls::NotedDrawing& drawing) {
    const auto width = static_cast<std::uint32_t>(target.width), height = static_cast<std::uint32_t>(target.height);
    return backend::with_gpu([&](gpu::GpuBackend& b) {
        // The targets are fitted before the frame is prepared, because prepare_gpu_frame reads
        // b.generation to decide whether the background must be taken anew.
        if (Status fitted = gpu::make_targets(b, width, height); !fitted) {
            logfile::write_program_line("render: the frame did not finish: " + fitted.error().text);
            return;
        }
        PreparedGpuFrame prepared = prepare_gpu_frame(b, target, drawing);
        if (Status drawn = gpu::draw(b, prepared.frame); !drawn)
            logfile::write_program_line("render: the frame did not finish: " + drawn.error().text);
    });
}

}  // namespace zelk::render
