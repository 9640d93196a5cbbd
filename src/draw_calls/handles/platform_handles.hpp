// The platform's handles: the records every drawing step reaches without being handed them (the
// frame record with its texture pools, formats and screen pair, and the four recorders), set
// where the game starts, before any texture or frame.
#pragma once

#include "draw_calls/frame_record/owner_record.hpp"
#include "draw_calls/states/records.hpp"

namespace zelk::draw_calls::handles {

inline constexpr std::string_view handles_unset = "the platform's handles are set where the game starts";

struct PlatformHandles {
    gfx::GfxOwner* frame = nullptr;
    DrawRecorders* recorders = nullptr;
};

void set_platform_handles(gfx::GfxOwner& frame, DrawRecorders& recorders);
// Forgets the handles, as before they were set (records going before the process ends: a test's).
void clear_platform_handles();
// The handles, or the fatal stop when they were never set.
const PlatformHandles& platform_handles();
bool handles_set();

// The screen pair: the screen picture's locked-pixels key and its row pitch in bytes.
struct ScreenPair {
    std::uint32_t picture = 0;
    std::uint32_t row_pitch = 0;
};
ScreenPair screen_pair();

// The recorders' target size and mode, as a screen mode sets them.
void set_target_size(std::uint32_t width, std::uint32_t height, std::int32_t mode);

}  // namespace zelk::draw_calls::handles
