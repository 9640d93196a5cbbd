// Noting a fan: its bounds, its target (a changed target has the old drawing drawn first), its
// held texture through the one-entry cache, its snapshot found by value in the ring of eight or
// built anew, then its vertices, texture item and draw.
#include <algorithm>
#include <cmath>
#include <limits>

#include "draw_calls/fans/note_clear.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/handles/render_steps.hpp"
#include "draw_calls/states/states.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"

namespace zelk::draw_calls {
namespace {

constexpr float float_max = std::numeric_limits<float>::max();

// Starts inside out, so the first number met on an axis replaces both of its ends.
struct Bounds {
    float min_x = float_max, min_y = float_max, max_x = -float_max, max_y = -float_max;
};

// Each axis skips its own NaN values, so a vertex with a NaN x still widens the y range. An
// infinite coordinate makes an end infinite, and then the whole float range is returned, so the
// fan's bounds leave nothing out.
Bounds fan_bounds(std::span<const ScreenVertex> vertices) {
    Bounds b;
    for (const ScreenVertex& v : vertices) {
        if (!std::isnan(v.x)) {
            b.min_x = std::min(b.min_x, v.x);
            b.max_x = std::max(b.max_x, v.x);
        }
        if (!std::isnan(v.y)) {
            b.min_y = std::min(b.min_y, v.y);
            b.max_y = std::max(b.max_y, v.y);
        }
    }
    if (!std::isfinite(b.min_x) || !std::isfinite(b.min_y) || !std::isfinite(b.max_x) || !std::isfinite(b.max_y))
        b = {-float_max, -float_max, float_max, float_max};
    return b;
}

// The range is tested before the subtraction because the handles are unsigned: one below the base
// would wrap to a huge index into the layouts.
const gfx::TextureLayout& format_of(const gfx::GfxOwner& frame, std::uint32_t handle) {
    if (handle < gfx::texture_kind_base || handle > gfx::texture_kind_base + 4)
        fatal::refuse("a texture format", "a texture format's handle that names none");
    return frame.surface.texture_layouts[handle - gfx::texture_kind_base];
}

// The held texture of a card slot through the recorder's cache; none when it holds no picture.
std::optional<TextureItem> held_item(DrawRecorder& recorder, const gfx::GfxOwner& frame, std::uint32_t slot) {
    const gfx::PoolTexture& entry = frame.textures.card.textures[slot];
    HeldTextureCache& cache = recorder.held;
    // Neighbouring slots have keys 9 apart: slot 2 gives slots_a_pool + 18.
    const std::uint64_t key = texture_store::slots_a_pool + 9 * slot;
    // The count is read before the lookup. If the store changes between the two, the cache keeps
    // the older count and the next fan looks the slot up again.
    const std::uint64_t changes = texture_store::change_count();
    // A failed lookup is cached as well, as absent, so a slot without a picture costs one lookup
    // for each change count rather than one for each fan.
    if (cache.state == HeldTextureCache::empty || cache.key != key || cache.change_count != changes) {
        const auto found = texture_store::slot_entry(static_cast<std::uint32_t>(key));
        cache = HeldTextureCache{};
        cache.key = key;
        cache.change_count = changes;
        cache.state = found ? HeldTextureCache::found : HeldTextureCache::absent;
        if (found) {
            cache.texture_id = found->slot;
            cache.generation = found->generation;
            cache.row_pitch = found->row_bytes;
            cache.spare = found->row_bytes;
            cache.byte_size = found->byte_size;
        }
    }
    if (cache.state != HeldTextureCache::found) return std::nullopt;
    // Only the store's answer is cached; size and format come from the card entry on every call.
    const gfx::TextureLayout& format = format_of(frame, entry.format);
    TextureItem item;
    item.masks = format.layout.masks;
    item.texture_id = cache.texture_id;
    item.generation = cache.generation;
    item.byte_size = cache.byte_size;
    item.width = entry.width;
    item.height = entry.height;
    item.row_pitch = cache.row_pitch;
    item.bytes_per_texel = format.bytes_per_pixel;
    return item;
}

// Tries the cheapest source first: the snapshot still current since the last fan, then one in the
// ring with equal values, then a new one. It relies on set_state dropping the current snapshot
// whenever a value changes; a write to the values that went round set_state would leave fans with
// stale states.
StateSnapshot current_snapshot(DrawRecorder& recorder) {
    if (recorder.snapshot) return recorder.snapshot;
    for (const StateSnapshot& kept : recorder.ring) {
        if (kept && kept->values == recorder.states.values) {
            recorder.snapshot = kept;
            return kept;
        }
    }
    auto made = std::make_shared<const StateSnapshotData>(states::state_pipeline_key(recorder.states.values));
    recorder.ring[recorder.ring_next] = made;
    // The slot after 7 is 0 again, so the ninth snapshot built replaces the first. Draws that took
    // the replaced one share its ownership and keep it alive.
    recorder.ring_next = (recorder.ring_next + 1) % snapshot_ring_size;
    recorder.snapshot = made;
    return made;
}

}  // namespace

// Both callers already hold the recorder's write borrow. On false the target is left as it was,
// and the caller must note nothing.
bool note_target(DrawRecorder& recorder) {
    handles::platform_handles();
    const handles::ScreenPair pair = handles::screen_pair();
    if (!gfx::cached_locked_pixels(recorder.target_pixels, pair.picture)) return false;
    DrawTarget wanted;
    wanted.set = 1;
    wanted.row_pitch = pair.row_pitch;
    wanted.width = recorder.width;
    wanted.height = recorder.height;
    wanted.picture = static_cast<std::int32_t>(pair.picture);
    wanted.mode = recorder.mode;
    // What is noted so far belongs to the old target, so it has to be drawn before the target is
    // overwritten. A change of mode or row pitch alone counts as another place, even with the same
    // picture.
    if ((recorder.target.set & 1) && !recorder.target.same_place(wanted)) handles::render_steps().draw(recorder);
    recorder.target = wanted;
    return true;
}

namespace states {

// Works in an order that matters: the target is settled before the drawing is touched, because
// settling it may draw what was noted before. A fan whose target has no pixels is dropped whole.
void note_fan(DrawRecorder& recorder, std::span<const ScreenVertex> vertices) {
    if (vertices.size() < 3) return;
    const std::int32_t slot = recorder.states.texture;
    const gfx::GfxOwner* frame = nullptr;
    bool textured = false;
    // no_texture is negative and fails this test, which leaves the fan untextured and the frame
    // pointer unused.
    if (slot >= 0 && slot < static_cast<std::int32_t>(gfx::texture_record_count)) {
        frame = handles::platform_handles().frame;
        textured = frame->textures.card.textures[static_cast<std::size_t>(slot)].format != 0;
    }
    const Bounds bounds = fan_bounds(vertices);
    session::borrow_for_writing(recorder.borrow);
    session::WriteHold hold(recorder.borrow);
    if (!note_target(recorder)) return;

    DrawRecord draw;
    draw.kind = DrawKind::Fan;
    if (textured) {
        // A slot with a format but no picture in the store is still drawn, as a plain fan.
        if (auto item = held_item(recorder, *frame, static_cast<std::uint32_t>(slot))) {
            draw.kind = DrawKind::TexturedFan;
            draw.texture = *item;
        }
    }
    draw.snapshot = current_snapshot(recorder);
    NotedDrawing& drawing = recorder.drawing;
    // The start is an index, not a pointer, since the vertex list may move as it grows. With 10
    // vertices already noted, a fan of 4 gets first 10 and count 4, and the next fan starts at 14.
    draw.first_vertex = static_cast<std::uint32_t>(drawing.vertices.size());
    draw.vertex_count = static_cast<std::uint32_t>(vertices.size());
    drawing.vertices.insert(drawing.vertices.end(), vertices.begin(), vertices.end());
    // The last listed texture is compared first, which spares runs of fans with one texture the
    // search through the whole list. The list holds each texture once, in the order of first use.
    if (draw.kind == DrawKind::TexturedFan &&
        (drawing.textures.empty() || !drawing.textures.back().same_texture(draw.texture))) {
        const bool listed = std::any_of(drawing.textures.begin(), drawing.textures.end(),
                                        [&](const TextureItem& t) { return t.same_texture(draw.texture); });
        if (!listed) drawing.textures.push_back(draw.texture);
    }
    draw.min_x = bounds.min_x;
    draw.min_y = bounds.min_y;
    draw.max_x = bounds.max_x;
    draw.max_y = bounds.max_y;
    drawing.draws.push_back(std::move(draw));
}

}  // namespace states

namespace fans {

// Goes into the same list as the fans, so its place among them is kept. It takes no snapshot and
// sets no bounds.
void note_clear(DrawRecorder& recorder, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    session::borrow_for_writing(recorder.borrow);
    session::WriteHold hold(recorder.borrow);
    if (!note_target(recorder)) return;
    DrawRecord draw;
    draw.kind = DrawKind::Clear;
    // Negative corners become 0 before the unsigned conversion, which would otherwise turn them
    // into huge numbers: -5, 0, 20, 10 is noted as 0, 0, 20, 10. The right and bottom are not cut
    // to the target here.
    const auto raised = [](std::int32_t v) { return static_cast<std::uint64_t>(std::max(v, 0)); };
    draw.left = raised(x0);
    draw.top = raised(y0);
    draw.right = raised(x1);
    draw.bottom = raised(y1);
    recorder.drawing.draws.push_back(std::move(draw));
}

}  // namespace fans
}  // namespace zelk::draw_calls
