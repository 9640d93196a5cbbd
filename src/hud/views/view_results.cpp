/*
 * Brings a slot's drawing results back into the session. prepare_slot_cameras gives the slot two
 * equal camera records before the drawing, and keep_view_results afterwards compares them to find
 * what the drawing changed. Without that first call the comparison would run against an old base.
 */
#include "hud/views/view_results.hpp"

#include <cstring>

#include "hud/frame/draw_race_frame.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

constexpr std::size_t camera_words = 28;
constexpr std::size_t reported_place = 3320;

CameraRecord camera_of(const ImageCRef<camera_record_size>& cell) {
    CameraRecord record{};
    std::memcpy(record.data(), cell.data(), camera_record_size);
    return record;
}

}  // namespace

// With a base of 5 and a live word of 7, a drawn 5 leaves 7 and a drawn 6 makes it 6. Views kept
// one after another thus add their changes, and where two changed the same word the later one
// wins.
void merge_camera_record(std::uint32_t* live, const std::uint32_t* drawn, const std::uint32_t* base) {
    for (std::size_t w = 0; w < camera_words; ++w)
        if (drawn[w] != base[w]) live[w] = drawn[w];
}

void prepare_slot_cameras(Session& session, ViewSlot& slot, const std::uint8_t* view_record_copy) {
    Image<camera_record_size> camera;
    if (view_record_copy != nullptr) {
        camera.put_bytes(0, {view_record_copy, camera_record_size});
    } else {
        auto view = session::read(session.view_block);
        camera.put_bytes(0, view->bytes(0, camera_record_size));
    }
    slot.plain.write<PlainCell::Camera>()->put_bytes(0, camera.all());
    slot.plain.write<PlainCell::SecondCamera>()->put_bytes(0, camera.all());
}

Status keep_view_results(Session& session, FrameContext& context, std::uint32_t n, bool mirror) {
    const std::uint32_t index = mirror ? n + 2 : n;
    if (index >= 4) panic("a view slot past the four kept");
    ViewSlot& slot = context.owner.slots[index];
    const CameraRecord drawn = camera_of(slot.plain.read<PlainCell::Camera>().image);
    const CameraRecord base = camera_of(slot.plain.read<PlainCell::SecondCamera>().image);
    {
        auto view = session::write(session.view_block);
        CameraRecord live{};
        std::memcpy(live.data(), view->data(), camera_record_size);
        merge_camera_record(live.data(), drawn.data(), base.data());
        std::memcpy(view->data(), live.data(), camera_record_size);
    }
    // Copied out so that the borrow of the slot's results ends before the steps below.
    SlotResults results;
    {
        auto held = slot.results.read();
        results = *held;
    }
    if (results.matrices_valid != 0) {
        auto matrices = slot.matrices.read();
        auto cell = session.frame.view_matrices.write();
        // The slot's matrix 0 lands in the cell's place 3, and matrix 3 in place 0.
        for (std::size_t m = 0; m < 4; ++m)
            std::memcpy(cell->data() + (3 - m) * view_matrices::matrix_size, (*matrices)[m].data(),
                        view_matrices::matrix_size);
    }
    if (mirror && results.mirror_drawn != 0) reset_overlay_place(session, context, context.owner.slots[overlay_slot]);
    if (results.car_present != 0) {
        // The car number scales the offset of the write, so it is checked first.
        if (results.car >= blocks::car_count) panic("a reported car past the blocks");
        auto cars = session::car_blocks_mut(session);
        cars->set_i32(results.car * blocks::car_size + reported_place, results.place);
    }
    return ok();
}

}  // namespace zelk::race
