/*
 * Fills a card texture from a system texture, either by copying its levels or by having the
 * hardware backend supply the mirror picture it holds. mirror chooses between the two from the
 * store's mirror hold; the held path goes through hold_on_card to the OpenGL thread or to a copy
 * on the GPU. For OpenGL, a table records which texture levels were given such a picture and
 * whether a later change touched them.
 */
#include "render/textures/card_mirror.hpp"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <optional>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/frame_record/owner_record.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "render/frame_flags.hpp"
#include "render/gpu/stretch.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::render {
namespace {

namespace store = draw_calls::texture_store;
using gfx::TexturePoolId;

// Keyed by slot and generation; lock guards the map, which hold_mirror_picture writes and
// held_picture reads by copy.
struct HeldTable {
    std::mutex lock;
    std::map<TextureKeyPair, gles::HeldPicture> pictures;
};
HeldTable& held_table() {
    static HeldTable t;
    return t;
}

[[noreturn]] void refuse_hold(std::string_view why) {
    fatal::refuse("the mirror's video texture", why);
}

// The hold of the mirror's picture on the card: true when the backend took it.
bool hold_on_card(std::uint32_t slot, std::uint32_t generation, std::uint32_t width, std::uint32_t height) {
    // With no frame in flight nothing is held, and mirror turns this false into a fatal refusal.
    if (!frame_in_flight().load()) return false;
    if (backend::is_gl()) return gles::hold_mirror_picture(slot, generation, width, height) == 1;
    // The SDL GPU backend copies its mirror target on the card; when it cannot, the mirror keeps
    // its previous picture (the copy logs why). The software rasteriser holds nothing.
    return backend::with_gpu([&](gpu::GpuBackend& b) {
        const Result<bool> copied = gpu::mirror_copy(b, slot, generation, width, height);
        if (!copied) logfile::write_program_line("render: the mirror's picture was not loaded: " + copied.error().text);
    });
}

}  // namespace

void mirror(gfx::GfxOwner& frame, std::string_view trace_name, std::uint32_t s, std::uint32_t c) {
    draw_calls::fans::draw_noted_frame();
    if (s >= gfx::texture_record_count || c >= gfx::texture_record_count) {
        logfile::write_program_line(fmt::format("{}: platform: {}: texture {}", trace_name, s, c));
        return;
    }
    (void)draw_calls::handles::platform_handles();
    gfx::PoolTexture& card = frame.textures.card.textures[c];
    const gfx::PoolTexture& system = frame.textures.system.textures[s];
    // Recorded before the path is chosen, so it is set for a held picture and for copied levels
    // alike.
    card.mirror_source = s;

    const store::MirrorHold& hold = store::mirror_hold();
    // The cast loses nothing, since s has passed the range check above.
    if (hold.kept && hold.texture == static_cast<std::int32_t>(s)) {
        if (system.format != card.format) refuse_hold("not in the format of the picture it is loaded with");
        const auto level0 = store::slot_entry(store::slot_number(TexturePoolId::Card, c, 0));
        // The hold is read again after the slot lookup. If it no longer stands for s, control
        // falls through to the ordinary copy, and a missing level 0 is not refused here.
        const store::MirrorHold& still = store::mirror_hold();
        if (still.kept && still.texture == static_cast<std::int32_t>(s)) {
            if (!level0) refuse_hold("has no first level to load the card's picture into");
            if (!hold_on_card(level0->slot, level0->generation, card.width, card.height))
                fatal::refuse("render::mirror", "the mirror's picture is on the card but could not be loaded");
            return;
        }
    }
    store::copy_levels(s, c, std::min<std::uint32_t>(system.level_count, gfx::texture_level_surfaces));
}

bool hand_over_mirror(std::int32_t mirror_texture) {
    const store::MirrorHold& hold = store::mirror_hold();
    if (frame_flags().hardware_3d.load() == 0 || !hold.kept || hold.texture != mirror_texture) return false;
    backend::HeldBackend held;
    // Only OpenGL needs the flip message. With another backend the function still returns true
    // once the checks above have passed.
    if (held.kind() == backend::HeldBackend::Kind::Gl) (void)held.send(gles::request::Mirror{gles::request::Flip{}});
    return true;
}

}  // namespace zelk::render

namespace zelk::render::gles {

std::uint8_t hold_mirror_picture(std::uint32_t slot, std::uint32_t generation, std::uint32_t width, std::uint32_t height) {
    // Checked before take_pending, which empties the table: taking it without an OpenGL backend
    // would lose changes nobody had received.
    if (!backend::is_gl()) return 0;
    const textures::PendingTextureChanges pending = textures::take_pending();
    std::vector<TextureKeyPair> changed(pending.changed.begin(), pending.changed.end());
    changed.insert(changed.end(), pending.removed.begin(), pending.removed.end());
    {
        HeldTable& t = held_table();
        std::lock_guard guard(t.lock);
        for (const TextureKeyPair& key : changed)
            if (auto it = t.pictures.find(key); it != t.pictures.end()) it->second.changed = true;
        // Written after the marking loop, so a key that was itself in the changed list ends up
        // with changed false and the new size.
        t.pictures[{slot, generation}] = HeldPicture{width, height, false};
    }
    // Sent before the Attach because the attached key may be in this list too; the release must
    // not follow the new picture.
    if (!changed.empty()) (void)backend::send_to_gl_thread(request::ReleaseTextures{std::move(changed)});
    (void)backend::send_to_gl_thread(request::Mirror{request::Attach{{slot, generation}, width, height}});
    return 1;
}

std::optional<HeldPicture> held_picture(std::uint32_t slot, std::uint32_t generation) {
    HeldTable& t = held_table();
    std::lock_guard guard(t.lock);
    const auto it = t.pictures.find({slot, generation});
    if (it == t.pictures.end()) return std::nullopt;
    return it->second;
}

}  // namespace zelk::render::gles
