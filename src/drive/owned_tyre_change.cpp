/*
 * Puts two functions into the race's hooks. The tyre-change one loads the stored best time, its
 * holder and the first player's name into the race's words, runs the hook that was there before,
 * then stores the time and holder again. The screen one paints the dial's textures when asked.
 * Both keep references to what they were given, which must outlive the hooks.
 */
#include "drive/owned_tyre_change.hpp"

#include <algorithm>
#include <utility>

#include "game_data/names_store.hpp"
#include "hud/tyre/texture_painter.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

namespace tc = race::tyre_change;
using record = race::owner_shared::tyre_change;

void use_owned_tyre_change(RaceHooks& hooks, Owners& owners) {
    // The existing hook is moved into the lambda before the new one takes its place, so it must be
    // set before this call.
    hooks.tyre_change = [&owners, game = std::move(hooks.tyre_change)](RaceContext& c,
                                                                        bool start) -> Result<std::uint32_t> {
        auto& words = c.race.tyre_change;
        {
            const auto held = record::read(c.session);
            words.best.time = held->u32(tc::time);
            const auto holder = held->bytes(tc::holder, words.best.holder.size());
            std::copy(holder.begin(), holder.end(), words.best.holder.begin());
        }
        const auto name = names_store::name_entry(owners.players->names, 0);
        const auto bytes = name.bytes(0, words.first_player_name.size());
        std::copy(bytes.begin(), bytes.end(), words.first_player_name.begin());
        // The read hold above has ended by now, and the write hold is taken only after the game
        // returns, so neither is held while it runs. The words are stored back even if the turn is
        // an error.
        const Result<std::uint32_t> turn = game(c, start);
        auto held = record::write(c.session);
        held->set_u32(tc::time, words.best.time);
        held->put_bytes(tc::holder, words.best.holder);
        return turn;
    };
}

void use_owned_tyre_change_screen(RaceHooks& hooks, Owners& owners, const string_table::TextContext* texts,
                                  InlineSection<race::DialRecord>& dial, race::TyreChangeScreen& screen) {
    const scene::TextureSlots& slots = owners.scene->texture_slots;
    const std::int32_t dial_texture = slots.system_places[dial_texture_kind];
    const std::int32_t text_texture = slots.system_places[dial_text_texture_kind];
    // The texture numbers are looked up once, here, so the slots must be filled before this call.
    // On this return the hook stays as it was.
    if (texts == nullptr || dial_texture == scene::no_texture || text_texture == scene::no_texture) return;
    hooks.tyre_change_screen = [&gfx = owners.picture->gfx, texts, dial_texture, text_texture, &dial, &screen](
                                   RaceContext&, const TyreChangeRecord& change, std::uint32_t state) -> Status {
        race::TexturePainter painter{gfx, *texts, 0};
        race::TyreChangeRequest request;
        request.kind = static_cast<std::uint8_t>(state);
        if (state == 2) request.count = static_cast<std::int32_t>(change.time);
        auto record = dial.write();
        record->dial_texture = dial_texture;
        record->text_texture = text_texture;
        return race::draw_tyre_change(0, request, *record, screen, std::nullopt, painter);
    };
}

}  // namespace zelk::drive
