#include "hud/frame/frame_owner.hpp"

namespace zelk::race {

std::unique_ptr<FrameOwner> new_frame_owner(draw_calls::DrawRecorders* recorders) {
    auto owner = std::make_unique<FrameOwner>();
    if (recorders == nullptr) {
        owner->own_recorders = std::make_unique<draw_calls::DrawRecorders>();
        recorders = owner->own_recorders.get();
    }
    for (std::size_t n = 0; n < scratch_count; ++n) owner->scratch[n].recorder = &recorders->slots[n];
    // Slot n shows player n's car: with at most two views slots 2 and 3 hold the mirrors of
    // views 0 and 1, whose choices resolve to players 0 and 1. The overlay's slot shows the
    // player whose view is drawn.
    for (std::size_t n = 0; n < view_slot_count; ++n) owner->slots[n].player_choice = static_cast<std::uint8_t>(n);
    return owner;
}

void store_scene_report(ViewSlot& slot, const SceneReport& report, bool drawn) {
    const bool car = drawn && report.car_present;
    const bool matrices = drawn && report.matrices_valid;
    {
        auto results = slot.results.write();
        results->car_present = car ? 1 : 0;
        results->car = car ? report.car : 0;
        results->place = car ? report.place : 0;
        results->matrices_valid = matrices ? 1 : 0;
    }
    if (matrices) *slot.matrices.write() = report.matrices;
}

}  // namespace zelk::race
