/*
 * Stands between two queues: each GL request becomes one GL command and goes on in the same order.
 * A frame gets the real work, its draws grouped into a batch plan and its quads turned into
 * vertices, while other kinds are passed on unchanged. batch_requests owns the map of opaque
 * textures, which uploads, mirror attaches and releases update and later frames are batched with,
 * so requests must not be reordered.
 */
#include "zelk/platform/render/gl_batches.hpp"

#include <algorithm>
#include <chrono>
#include <span>

#include "zelk/platform/render/gl_stats.hpp"

namespace zelk::render::gles {
namespace {

bool standard_pair(const draw_calls::TextureItem& t) {
    return (t.width == 128 && t.height == 128) || (t.width == 256 && t.height == 256);
}

command::Frame batch_frame(request::Frame frame, OpaqueTextures& opaque, bool additive) {
    // Noted before build_batches reads the map, so a texture uploaded with this frame is judged by
    // its new pixels.
    for (const GlTextureUpload& upload : frame.uploads)
        note_opaque(opaque, {upload.item.texture_id, upload.item.generation}, opaque_pixels(upload.rgba));
    command::Frame made;
    made.plan = batches::take_plan();
    made.plan.comparer = same_texture_binding;
    made.plan.see_through = true;
    made.plan.additive = additive;
    batches::build_batches(made.plan, frame.drawing, frame.width, frame.height, &opaque);
    made.quad_vertices = gpu::quad_vertices(std::span<const WrittenQuad>(frame.written.quads));
    // The draws' snapshot references go with the list; vertices and textures stay with the frame.
    frame.drawing.draws.clear();
    made.frame = std::move(frame);
    return made;
}

}  // namespace

void note_opaque(OpaqueTextures& opaque, const TextureKeyPair& key, bool flag) {
    opaque[key] = flag ? 1 : 0;
}

bool opaque_pixels(const std::vector<std::uint8_t>& bytes) {
    // Alpha is the fourth byte of each pixel; one value below 255 settles it. An empty buffer
    // counts as opaque.
    for (std::size_t at = 3; at < bytes.size(); at += 4)
        if (bytes[at] != 255) return false;
    return true;
}

bool same_texture_binding(const draw_calls::TextureItem& a, const draw_calls::TextureItem& b) {
    if (a.width == b.width && a.height == b.height) return true;
    // 128x128 and 256x256 share a binding, but 64x64 and 128x128 do not.
    return standard_pair(a) && standard_pair(b);
}

GlCommand make_command(GlRequest request, OpaqueTextures& opaque, bool additive) {
    if (auto* release = std::get_if<request::ReleaseTextures>(&request)) {
        for (const TextureKeyPair& key : release->keys) opaque.erase(key);
        return std::move(*release);
    }
    if (auto* frame = std::get_if<request::Frame>(&request)) return batch_frame(std::move(*frame), opaque, additive);
    if (auto* mirror = std::get_if<request::Mirror>(&request)) {
        // The attached picture counts as opaque without a look at its pixels.
        if (const auto* attach = std::get_if<request::Attach>(&mirror->kind)) note_opaque(opaque, attach->key, true);
        return std::move(*mirror);
    }
    if (auto* present = std::get_if<request::Present>(&request)) return *present;
    if (auto* picture = std::get_if<request::ShowPicture>(&request)) return std::move(*picture);
    if (auto* wash = std::get_if<request::SetWash>(&request)) return std::move(*wash);
    // ReadBack is the one kind left; std::get throws if another reaches this line.
    return std::move(std::get<request::ReadBack>(request));
}

void batch_requests(sync::Receiver<GlRequest> requests, sync::Sender<GlCommand> commands, bool additive) {
    OpaqueTextures opaque;
    while (std::optional<GlRequest> request = requests.receive()) {
        const auto started = std::chrono::steady_clock::now();
        GlCommand command = make_command(std::move(*request), opaque, additive);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        gl_stats().batching_us.fetch_add(static_cast<std::uint64_t>(std::max<std::int64_t>(took.count(), 0)));
        // A failed send ends the loop, just as an empty receive does.
        if (!commands.send(std::move(command))) return;
    }
}

GlStats& gl_stats() {
    static GlStats stats;
    return stats;
}

}  // namespace zelk::render::gles
