/*
 * Turns the carousel by a 32-bit phase, where 2^32 stands for a full move to the next entry, and
 * does the small jobs around it: caption, side panel and picture slots. State 0 is rest, state 2
 * runs the phase down to 0 on the same entry, and other states run it up until it passes 2^32 and
 * the index moves on.
 */
#include "screens/steps/carousel_steps.hpp"

#include "game_data/cars_store.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/value_texts.hpp"
#include "shell/window/game_clock.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint64_t carousel_base_speed = std::uint64_t{1} << 26;
constexpr std::uint32_t carousel_longest_step = 100;

// An eighth of the distance left plus a fixed base, scaled by dt / 20; the base keeps the turn
// from creeping to a halt near its end. The 64-bit base widens the product, which can pass 32
// bits. Distance 2^31 with dt 20 gives 2^28 + 2^26.
std::uint64_t carousel_step_of(std::uint32_t distance, std::uint32_t dt) {
    return ((distance >> 3) + carousel_base_speed) * dt / 20;
}

}  // namespace

void step_carousel(menu::CarouselStore& carousel, std::uint32_t now) {
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    std::uint32_t dt = now - carousel.last_time;
    if (dt >= carousel_longest_step) dt = carousel_longest_step;
    // Kept up to date at rest too, so a turn that starts later does not count the idle time.
    carousel.last_time = now;
    carousel.elapsed = dt;
    if (carousel.state == 0) return;
    auto& phase = reinterpret_cast<std::uint32_t&>(carousel.record.further[scene::carousel_motion]);
    auto& index = reinterpret_cast<std::uint32_t&>(carousel.record.further[scene::carousel_position]);
    if (carousel.state == 2) {
        const std::uint64_t step = carousel_step_of(phase, dt);
        if (step <= phase) {
            phase -= static_cast<std::uint32_t>(step);
        } else {
            phase = 0;
            carousel.state = 0;
        }
        return;
    }
    const std::uint64_t step = carousel_step_of(0u - phase, dt);
    // Added in 64 bits, so that passing 2^32 is seen instead of wrapping.
    if (phase + step < (std::uint64_t{1} << 32)) {
        phase += static_cast<std::uint32_t>(step);
        carousel.state = 1;
        return;
    }
    index += 1;
    if (index >= carousel.record.count) index = 0;
    phase = 0;
    carousel.state = 0;
}

Status set_car_caption_step(Owners& owners) {
    const std::string name = ZELK_TRY(cars_store::carousel_car_name(owners));
    const std::string text = ZELK_TRY(text_in_place(name));
    return owners.screens->text_buffers.caption.write_at(0, text, "the caption");
}

Status step_carousel_step(Owners& owners) {
    const std::uint32_t now = system::milliseconds(owners.system->clock);
    step_carousel(*owners.screens->carousel_store.write(), now);
    return ok();
}

Status draw_side_panel_step(Owners& owners) {
    if ((owners.screens->flow_store.read()->flag_12 & 1) == 0) return ok();
    const std::uint32_t table = owners.screens->loop_store.read()->overlay_glyph_table;
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const gfx::ClipRect kept = gfx.surface.clip;
    gfx.surface.clip.top = side_panel_top;
    gfx.surface.clip.bottom = side_panel_bottom;
    // The result is held, not returned at once, so that the clip is put back after a failed
    // drawing as well.
    const Status drawn = gfx::draw2d::draw_glyph(side_panel_glyph, table, 0, 0, 0, 0, gfx);
    gfx.surface.clip.top = kept.top;
    gfx.surface.clip.bottom = kept.bottom;
    return drawn;
}

Status forget_carousel_pictures_step(Owners& owners) {
    system::owner::write(owners.screens->events, [](EventStore& e) { e.carousel.picture_slots.fill(-1); });
    return ok();
}

}  // namespace zelk::screens
