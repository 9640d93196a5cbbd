// Frame dispatch: the buffer swap, the hand-off to a hardware backend, and the software frame
// with its depth buffer, bands, frame texture table and mip levels.
#include "render/draw.hpp"

#include "render/reduced_frame.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "draw_calls/handles/render_steps.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "render/frame_dump.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "render/gles/hand_back.hpp"
#include "render/gpu/draw_with_gpu.hpp"
#include "render/quads/quads.hpp"
#include "render/rasteriser/rasteriser.hpp"
#include "render/rasteriser/texels.hpp"
#include "render/reduced_frame.hpp"
#include "render/textures/mip_cache.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::render {
namespace {

using draw_calls::DrawKind;
using draw_calls::NotedDrawing;
using Clock = std::chrono::steady_clock;

// Emptied buffer sets waiting for reuse; `lock` guards `sets`. Sets go in and come out at the
// back, so the one given back last is taken first.
struct BufferPool {
    std::mutex lock;
    std::vector<NotedDrawing> sets;
};
BufferPool& buffer_pool() {
    static BufferPool pool;
    return pool;
}

// The depth buffer lives as long as the screen's size. A clear only marks its bands due for the
// far depth (each band fills its rows when a draw first reaches it); the bands' costs of the last
// frame order the next frame's bands.
struct DepthBuffer {
    std::mutex lock;
    std::optional<std::vector<float>> values;
    std::uint64_t width = 0, height = 0;
    bool clear_due = false;  // the next software draw starts from the far depth
    std::vector<std::uint8_t> due;  // a flag per band of `height` rows
    // Emptied when the screen's size changes, since the old bands no longer match the new ones.
    std::vector<std::uint64_t> band_costs;
};
DepthBuffer& depth_buffer() {
    static DepthBuffer buffer;
    return buffer;
}

// The sizes of the skip logged last, so a mismatch that repeats every frame gives one log line.
// Only one set is remembered: skips with sizes A, A, B, A log three lines.
struct SkipMemory {
    std::mutex lock;
    bool set = false;
    std::array<std::uint64_t, 4> sizes{};
};
SkipMemory& skip_memory() {
    static SkipMemory memory;
    return memory;
}

// Whole microseconds since `start`, rounded down: 1,999 ns gives 1. A negative difference gives 0,
// since the cast to unsigned would turn it into a huge count.
std::uint64_t micros_since(Clock::time_point start) {
    const auto elapsed = Clock::now() - start;
    if (elapsed.count() < 0) return 0;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void log_skip(std::uint64_t tw, std::uint64_t th, std::uint64_t sw, std::uint64_t sh) {
    SkipMemory& m = skip_memory();
    std::lock_guard guard(m.lock);
    const std::array<std::uint64_t, 4> sizes{tw, th, sw, sh};
    if (m.set && m.sizes == sizes) return;
    m.set = true;
    m.sizes = sizes;
    logfile::write_program_line(
        fmt::format("render: frame skipped: the target is {} x {} but the screen {} x {}", tw, th, sw, sh));
}

bool same_key(const draw_calls::TextureItem& a, const draw_calls::TextureItem& b) {
    return a.texture_id == b.texture_id && a.generation == b.generation;
}

// The frame's distinct textures, ordered by id and then generation. Repeats in a row are dropped
// while collecting, which keeps the sort short; the sort brings the others together, as `unique`
// only drops neighbours. Textures B, B, A, B collect as B, A, B, sort to A, B, B and leave A, B.
std::vector<rasteriser::FrameTexture> frame_textures(const NotedDrawing& drawing) {
    std::vector<draw_calls::TextureItem> items;
    for (const draw_calls::DrawRecord& d : drawing.draws) {
        if (d.kind != DrawKind::TexturedFan) continue;
        if (items.empty() || !same_key(items.back(), d.texture)) items.push_back(d.texture);
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.texture_id != b.texture_id ? a.texture_id < b.texture_id : a.generation < b.generation;
    });
    items.erase(std::unique(items.begin(), items.end(), same_key), items.end());
    std::vector<rasteriser::FrameTexture> table;
    table.reserve(items.size());
    for (const draw_calls::TextureItem& item : items) {
        const auto held = draw_calls::texture_store::held_texture(item.texture_id, item.generation);
        if (!held) fatal::refuse("a texture's pixels", "a noted texture's level is gone");
        table.push_back({item.texture_id, item.generation, held->bytes, held->length});
    }
    return table;
}

// Builds one texture's mip levels from its converted texels. The bytes come from the frame's
// texture table, which holds this texture because both are gathered from the same textured draws;
// size, pitch and masks come from the draw's own item.
std::shared_ptr<const rasteriser::LevelList> make_levels(const draw_calls::TextureItem& item,
                                                         const std::vector<rasteriser::FrameTexture>& table) {
    rasteriser::texels::TexelSource source;
    for (const rasteriser::FrameTexture& t : table) {
        if (t.texture_id == item.texture_id && t.generation == item.generation) {
            source.bytes = t.bytes;
            source.length = t.length;
            break;
        }
    }
    source.width = item.width;
    source.height = item.height;
    source.row_pitch = item.row_pitch;
    source.bytes_per_texel = item.bytes_per_texel;
    source.masks = item.masks;
    const std::vector<std::uint8_t> bytes = rasteriser::texels::converted_texels(source);
    auto levels = gfx::texture_levels(bytes, item.width, item.height);
    if (levels.size() > textures::kept_levels) levels.resize(textures::kept_levels);
    return std::make_shared<const rasteriser::LevelList>(std::move(levels));
}

// The levels of the textures drawn with `mip_linear`, each texture once, in the order of their
// first such draw. Lists stay in the cache across frames and are built only on a miss. A frame
// with no such draw returns before taking the changed textures, which stay pending for a later
// frame.
std::vector<rasteriser::FrameMipEntry> frame_mips(const NotedDrawing& drawing,
                                                  const std::vector<rasteriser::FrameTexture>& table) {
    std::vector<rasteriser::FrameMipEntry> mips;
    const auto wants_levels = [](const draw_calls::DrawRecord& d) {
        return d.kind == DrawKind::TexturedFan && d.snapshot && d.snapshot->key.mip_linear;
    };
    if (std::none_of(drawing.draws.begin(), drawing.draws.end(), wants_levels)) return mips;
    textures::MipCache& cache = textures::mip_cache();
    std::lock_guard guard(cache.lock);
    // Changed textures leave the cache before the lookups below; otherwise a texture written to
    // since its levels were made would be drawn with the old ones.
    for (const textures::TextureKey& gone : textures::take_changed_textures()) cache.map.erase(gone);
    for (const draw_calls::DrawRecord& d : drawing.draws) {
        if (!wants_levels(d)) continue;
        const textures::TextureKey key{d.texture.texture_id, d.texture.generation};
        if (std::any_of(mips.begin(), mips.end(),
                        [&](const auto& m) { return m.texture_id == key.first && m.generation == key.second; }))
            continue;
        auto& levels = cache.map[key];
        if (!levels) levels = make_levels(d.texture, table);
        mips.push_back({key.first, key.second, levels});
    }
    return mips;
}

// Flags the rows of every band that wrote pixels in the target's changed-row flags.
void flag_written_rows(pool::PoolBytes& pixels, const std::vector<rasteriser::RasterBand>& bands,
                       const std::vector<std::uint64_t>& written, std::uint64_t row_pitch) {
    // The flags stand for rows of `row_size` bytes, so a band's y is a valid index only when that
    // equals the target's pitch.
    if (!pixels.dirty_rows || pixels.row_size != row_pitch) return;
    std::vector<std::uint8_t>& rows = *pixels.dirty_rows;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        // A band is flagged whole: one pixel written between y0 = 64 and y1 = 128 flags rows 64 to
        // 127.
        if (written[i] == 0) continue;
        for (std::uint64_t y = bands[i].y0; y < bands[i].y1 && y < rows.size(); ++y) rows[y] = 1;
    }
}

// Rasterises the drawing straight into the target's picture, or into the reduced frame and from
// there back to the picture. A target that differs in size from the screen, or whose pixels aren't
// found, gets nothing drawn but still counts in the statistics. For a reduced frame the drawing
// itself is passed to `scale_drawing`, so it can't be reused at full size.
void software_frame(draw_calls::DrawRecorder& recorder, const draw_calls::DrawTarget& target, NotedDrawing& drawing) {
    // A hardware frame still in flight goes back into the picture first, so that it can't land on
    // top of what is rasterised here. The clock below starts after this wait, which has its own
    // counters.
    finish_pending_gl_frame();
    gfx::draw2d::gather_quad_pixels();
    RenderStats& stats = render_stats();
    stats.flushes.fetch_add(1);
    const Clock::time_point start = Clock::now();
    const auto fans = static_cast<std::uint64_t>(std::count_if(
        drawing.draws.begin(), drawing.draws.end(), [](const auto& d) { return d.kind != DrawKind::Clear; }));
    // A scene frame at a render scale other than 100 % is rasterised into the reduced frame,
    // whose lock is taken before the depth buffer's and let go after the scaling back.
    FrameFlags& flags = frame_flags();
    const std::uint32_t scale = flags.frame_render_scale.load();
    const bool reduced_on = target.mode == 32 && scale != 100 && flags.hardware_3d.load() == 0;
    ReducedFrame& reduced = reduced_frame();
    // Declared outside the block below, so the lock is still held in `scale_back` after the depth
    // buffer's lock has gone.
    std::unique_lock<std::mutex> reduced_guard;
    if (reduced_on) reduced_guard = std::unique_lock<std::mutex>(reduced.lock);
    gfx::SharedPixels scaled_pixels;
    std::uint64_t reduced_height = 0;
    {
        DepthBuffer& depth = depth_buffer();
        std::lock_guard depth_guard(depth.lock);
        const std::uint64_t sw = recorder.width, sh = recorder.height;
        // A new or resized buffer gets the far depth at once, 307,200 floats for 640 x 480, so no
        // band is due.
        if (!depth.values || depth.width != sw || depth.height != sh) {
            depth.values.emplace(sw * sh, 1.0f);
            depth.width = sw;
            depth.height = sh;
            depth.due.assign(rasteriser::band_count(sh), 0);
            depth.band_costs.clear();
        } else if (depth.clear_due) {
            std::fill(depth.due.begin(), depth.due.end(), std::uint8_t{1});
        }
        // Read and reset in one step, so one request clears once. `cleared` carries it on to the
        // reduced frame, which keeps due flags of its own.
        const bool cleared = std::exchange(depth.clear_due, false);
        if (target.width != sw || target.height != sh) {
            log_skip(target.width, target.height, sw, sh);
        } else if (gfx::SharedPixels pixels = gfx::find_locked_pixels(static_cast<std::uint32_t>(target.picture))) {
            const std::uint64_t width = target.width, height = target.height;
            auto* colour = reinterpret_cast<std::uint32_t*>(pixels->words.data());
            const std::uint64_t pixel_count = std::min(pixels->length, pixels->memory_length()) / 4;
            // Masking the low three bits lets modes 32 to 39 pass. The pitch must be a multiple of
            // 4, as rows are stepped in 32-bit pixels.
            if ((static_cast<std::uint32_t>(target.mode) & ~7u) != 32 || target.row_pitch % 4 != 0)
                panic("the screen's pixels not whole aligned pixels");
            const std::uint64_t pitch = target.row_pitch / 4;
            // The last row needs only its visible pixels: 640 x 480 with a pitch of 704 needs 479
            // * 704 + 640 = 337,856. The height is tested first because `height - 1` would wrap at
            // 0.
            if (height > 0 && (pitch < width || (height - 1) * pitch + width > pixel_count))
                panic("rasteriser: a frame larger than its buffers");
            if (depth.values->size() < width * height) panic("rasteriser: a frame larger than its buffers");
            std::vector<rasteriser::RasterBand> bands;
            if (reduced_on && width > 0 && height > 0) {
                const auto [rw, rh] = reduced_size(width, height, scale);
                fit_reduced_frame(reduced, rw, rh);
                if (cleared || reduced.depth_due.size() != rasteriser::band_count(rh))
                    reduced.depth_due.assign(rasteriser::band_count(rh), cleared ? 1 : 0);
                fill_reduced_frame(reduced, rh, colour, pitch, width, height);
                scale_drawing(drawing, width, height, rw, rh);
                bands = rasteriser::frame_bands(reduced.colour.data(), rw, reduced.depth.data(), rw, rh,
                                                reduced.depth_due.data());
                scaled_pixels = pixels;
                reduced_height = rh;
            } else {
                bands = rasteriser::frame_bands(colour, pitch, depth.values->data(), width, height, depth.due.data());
            }
            rasteriser::RasterFrame frame;
            frame.drawing = &drawing;
            // The table comes before the mips, which read their texels from it; both are ready
            // before the raster clock starts.
            frame.textures = frame_textures(drawing);
            frame.mips = frame_mips(drawing, frame.textures);
            const Clock::time_point raster_start = Clock::now();
            std::vector<std::uint64_t> written(bands.size(), 0);
            if (bands.size() == 1) {
                written[0] = rasteriser::rasterise_tile(frame, bands[0]);
            } else {
                written = rasteriser::draw_bands(bands, frame, depth.band_costs);
            }
            depth.band_costs = written;
            const std::uint64_t raster = micros_since(raster_start);
            stats.raster_us.fetch_add(raster);
            stats.raster_parallel_us.fetch_add(raster);
            // With a reduced frame the bands count reduced rows, not the picture's, so flagging
            // waits until the scaling back, where every row is flagged.
            if (!scaled_pixels) flag_written_rows(*pixels, bands, written, target.row_pitch);
        }
    }
    if (scaled_pixels) {
        auto* colour = reinterpret_cast<std::uint32_t*>(scaled_pixels->words.data());
        scale_back(reduced, reduced_height, colour, target.row_pitch / 4, target.width, target.height,
                   sharp_scaling_setting().load() != 0);
        if (scaled_pixels->dirty_rows && scaled_pixels->row_size == target.row_pitch)
            for (std::uint64_t y = 0; y < target.height && y < scaled_pixels->dirty_rows->size(); ++y) (*scaled_pixels->dirty_rows)[y] = 1;
    }
    stats.fans.fetch_add(fans);
    stats.software_micros.fetch_add(micros_since(start));
}

}  // namespace

// Takes a spare set, or makes one when the pool is empty. Only a new set uses `capacities`: it
// reserves what the old buffers had grown to, so noting a frame of the same size needs no
// regrowth. A pooled set keeps the capacity it has.
NotedDrawing take_frame_buffers(const NotedDrawing& capacities) {
    {
        BufferPool& pool = buffer_pool();
        std::lock_guard guard(pool.lock);
        if (!pool.sets.empty()) {
            NotedDrawing set = std::move(pool.sets.back());
            pool.sets.pop_back();
            return set;
        }
    }
    NotedDrawing made;
    made.draws.reserve(capacities.draws.capacity());
    made.vertices.reserve(capacities.vertices.capacity());
    made.textures.reserve(capacities.textures.capacity());
    return made;
}

// Empties a drawing and keeps its memory for a later frame. A set with no memory for draws or
// vertices isn't pooled, and one that finds `pooled_buffer_sets` already waiting is freed.
void give_back_frame_buffers(NotedDrawing drawing) {
    drawing.draws.clear();  // drops every draw's snapshot reference
    drawing.vertices.clear();
    drawing.textures.clear();
    if (drawing.draws.capacity() == 0 && drawing.vertices.capacity() == 0) return;
    BufferPool& pool = buffer_pool();
    std::lock_guard guard(pool.lock);
    if (pool.sets.size() < pooled_buffer_sets) pool.sets.push_back(std::move(drawing));
}

std::size_t pooled_frame_buffers() {
    BufferPool& pool = buffer_pool();
    std::lock_guard guard(pool.lock);
    return pool.sets.size();
}

// The wait counters change only if a frame was in flight. The flag is cleared and the quads' route
// worked out again in either case, in that order, because `recompute_quads_to_hardware` reads the
// flag.
void finish_pending_gl_frame() {
    if (frame_in_flight().load()) {
        const Clock::time_point start = Clock::now();
        gles::hand_back_frame();
        RenderStats& stats = render_stats();
        stats.hardware_waits.fetch_add(1);
        stats.hardware_wait_micros.fetch_add(micros_since(start));
    }
    frame_in_flight().store(false);
    recompute_quads_to_hardware();
}

// Takes the drawing out of the recorder and sends it down one of three paths: the OpenGL thread,
// the SDL GPU device or the software rasteriser. The last two return the buffers to the pool here;
// the OpenGL path moves the drawing into its feed instead. The frame flags and developer checks
// come before the choice, while the drawing is still whole and unscaled.
void draw(draw_calls::DrawRecorder& recorder) {
    // The running backend tells the 2D layer whether it draws quads (after a switch to the
    // software rasteriser they are no longer made).
    gfx::draw2d::set_backend_draws_quads(backend::is_gpu() || backend::is_gl());
    // `take_frame_buffers` runs before the exchange, so it still sees the capacities of the full
    // buffers.
    NotedDrawing drawing = std::exchange(recorder.drawing, take_frame_buffers(recorder.drawing));
    const bool set = (recorder.target.set & 1) != 0;
    // A target counts for one call; unless it is set again, the next call drops its noted draws
    // undrawn.
    recorder.target.set = 0;
    if (drawing.draws.empty() || !set) {
        give_back_frame_buffers(std::move(drawing));
        return;
    }
    const draw_calls::DrawTarget target = recorder.target;
    if (&recorder != draw_calls::fans::thread_recorder())
        logfile::write_program_line("platform: a drawing part's noted drawing drawn (out of order)");
    FrameFlags& flags = frame_flags();
    // The scale is read once here, so a setting changed during the frame waits for the next one.
    // Frames that aren't scene frames get 100 and so are not reduced.
    flags.frame_render_scale.store(recorder.scene_frame ? render_scale_setting().load() : 100);
    flags.frame_scene_flag.store(recorder.scene_frame);
    frame_checks(drawing, target, recorder.scene_frame != 0);
    // Modes 33 to 39 take the software path even with a hardware backend running.
    if (target.mode == 32 && (backend::is_gpu() || backend::is_gl())) {
        if (target.row_pitch != target.width * 4)
            fatal::refuse("render::draw", "a 32-bit target whose rows are wider than its pixels");
        // The OpenGL thread takes the frame package.
        if (backend::is_gl()) {
            gl_feed::canvas_rows(gl_feed::gl_feed(),
                                 {static_cast<std::uint32_t>(target.width), static_cast<std::uint32_t>(target.height),
                                  static_cast<std::uint32_t>(target.row_pitch), static_cast<std::uint32_t>(target.picture)},
                                 std::move(drawing));
            // The frame is in flight until the next hand-back brings it back.
            frame_in_flight().store(true);
            recompute_quads_to_hardware();
            return;
        }
        // The SDL GPU backend draws on its device (never made on SDL2; the tests give one).
        (void)draw_with_gpu(target, drawing);
        give_back_frame_buffers(std::move(drawing));
        return;
    }
    software_frame(recorder, target, drawing);
    give_back_frame_buffers(std::move(drawing));
}

void clear_depth_at_next_draw() {
    DepthBuffer& depth = depth_buffer();
    std::lock_guard guard(depth.lock);
    depth.clear_due = true;
}

// Copied under the lock, so later frames don't change the result. It is empty until a software
// frame has made the buffer, and it leaves out the reduced frame's depth.
DepthBufferView depth_buffer_copy() {
    DepthBuffer& depth = depth_buffer();
    std::lock_guard guard(depth.lock);
    if (!depth.values) return {};
    // Bands no draw has reached since a clear stand for the far depth.
    for (std::size_t i = 0; i < depth.due.size(); ++i) {
        if (std::exchange(depth.due[i], 0) == 0) continue;
        const std::uint64_t first = i * rasteriser::band_rows * depth.width;
        // The last band may be short. If a band had 64 rows, band 7 of a 640 x 480 buffer would
        // span rows 448 to 512; the minimum stops it at 480, the end of `values`.
        const std::uint64_t end = std::min((i + 1) * rasteriser::band_rows, depth.height) * depth.width;
        std::fill(depth.values->begin() + static_cast<std::ptrdiff_t>(first),
                  depth.values->begin() + static_cast<std::ptrdiff_t>(end), 1.0f);
    }
    return {depth.width, depth.height, *depth.values};
}

// Lists of changed textures that `frame_mips` hasn't erased yet are counted too.
std::size_t cached_mip_lists() {
    textures::MipCache& cache = textures::mip_cache();
    std::lock_guard guard(cache.lock);
    return cache.map.size();
}

namespace {

// The recorders below the renderer take its draw through these steps, set while the program starts,
// before its main. The link keeps this file in every program for it (src/CMakeLists.txt).
const bool draw_render_steps_set = [] {
    draw_calls::handles::set_render_steps({
        .draw = &draw,
        .clear_depth_at_next_draw = &clear_depth_at_next_draw,
        .take_frame_buffers = &take_frame_buffers,
        .give_back_frame_buffers = &give_back_frame_buffers,
        .note_texture_changed = &textures::note_changed,
    });
    return true;
}();

}  // namespace

}  // namespace zelk::render

extern "C" {
// A const at namespace scope has internal linkage by default; declaring it extern first lets other
// objects refer to the symbol.
extern const bool* const zelk_render_steps_anchor;
const bool* const zelk_render_steps_anchor = &zelk::render::draw_render_steps_set;
}
