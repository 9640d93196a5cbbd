/*
 * Keeps process-wide pointers to the frame record and the recorders, and gives drawing code access
 * to them. The pointers are not owned, so both records must stay alive until they are cleared or
 * replaced.
 */
#include "draw_calls/handles/platform_handles.hpp"

#include <atomic>


namespace zelk::draw_calls::handles {
namespace {

std::atomic<gfx::GfxOwner*> frame_record{nullptr};
std::atomic<DrawRecorders*> recorder_set{nullptr};

}  // namespace

void set_platform_handles(gfx::GfxOwner& frame, DrawRecorders& recorders) {
    frame_record.store(&frame);
    recorder_set.store(&recorders);
}

void clear_platform_handles() {
    frame_record.store(nullptr);
    recorder_set.store(nullptr);
}

const PlatformHandles& platform_handles() {
    // Each thread refreshes its own copy on every call, so a returned reference shows newer
    // handles after that thread calls again.
    thread_local PlatformHandles seen;
    seen.frame = frame_record.load();
    seen.recorders = recorder_set.load();
    if (seen.frame == nullptr || seen.recorders == nullptr) panic(std::string(handles_unset));
    return seen;
}

bool handles_set() {
    return frame_record.load() != nullptr;
}

ScreenPair screen_pair() {
    const gfx::SurfaceFields& surface = platform_handles().frame->surface;
    return {surface.screen_handle, surface.screen_stride};
}

void set_target_size(std::uint32_t width, std::uint32_t height, std::int32_t mode) {
    // Reads the pointer directly rather than through platform_handles, so a size set before the
    // recorders exist is dropped instead of stopping the program.
    DrawRecorders* recorders = recorder_set.load();
    if (recorders == nullptr) return;
    for (DrawRecorder& recorder : recorders->slots) {
        recorder.width = width;
        recorder.height = height;
        recorder.mode = mode;
    }
}

}  // namespace zelk::draw_calls::handles
