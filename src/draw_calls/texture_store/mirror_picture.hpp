// The rear-view mirror's picture: after the mirror's view is drawn, the screen is sampled into the
// mirror's surface texture S (or, on a hardware backend that can, the picture is kept on the card
// for the video texture V), so that the HUD later shows it on the mirror's quad.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "draw_calls/frame_record/owner_record.hpp"

namespace zelk::draw_calls::texture_store {

// The screen record as the mirror reads it.
struct MirrorScreen {
    std::int32_t layout = 0;  // negative for the 32-bit layouts
    std::uint32_t red = 0, green = 0, blue = 0;
    std::uint32_t width = 0, height = 0;
};

// The hardware halves of the mirror; left empty for the software rasteriser.
struct MirrorBackend {
    bool frame_in_flight = false;
    // Keeps the drawn picture on the card at S's size: true when the backend could.
    std::function<bool(std::uint32_t width, std::uint32_t height)> keep_on_card;
    // The drawn frame scaled to S's size, one 0x00RRGGBB word a texel, rows top down; none when
    // it did not come back.
    std::function<std::optional<std::vector<std::uint32_t>>(std::uint32_t width, std::uint32_t height)> scaled_frame;
    // Finishes a frame still in flight and reads it back into the screen's pixels.
    std::function<void()> finish_frame;
};

// What the step did, for the caller's statistics and the tests.
enum class MirrorOutcome { Skipped, KeptOnCard, CopiedFromScreen, CopiedFromBackend };

// Draws what is noted, then holds or copies the mirror's picture into system texture `surface`
// (the video texture `video` being the one the card shows); the mirror hold records which.
MirrorOutcome copy_mirror_picture(gfx::GfxOwner& frame, std::uint32_t surface, std::uint32_t video,
                                  const MirrorScreen& screen, const MirrorBackend& backend);

}  // namespace zelk::draw_calls::texture_store
