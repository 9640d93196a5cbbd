// The mud the cars throw onto the course's four mud textures. Every fourteenth drawn frame the
// amounts the car physics added up for one mud texture become single mud texels, thrown at places
// of the place table, and 4 x 4 splashes of the mud colour table where the course's mud strength
// lets them land; the textures are taken in turn, their slots marked for reload.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

struct FrameContext;

inline constexpr std::string_view no_mud = "no mud";
inline constexpr std::string_view mud_strength_past = "a mud strength past the mud";
inline constexpr std::uint32_t thrown_limit = 0x60000, splash_limit = 0x1000;
inline constexpr std::uint32_t mud_period = 14;

// The mud's running state as the step works on it, copied out of its homes at the step's start
// and written back at its end: per mud texture the amounts to throw and to splash (the car physics
// adds them up) and the thrown-texel and splash counters, the race settings' "mtoadd", "btoadd",
// "moncar" and "boncar"; the two tallies (running and last period), the running step's counts,
// colour and pool texture, the nibble counter, the frame counter, the current mud texture, the
// state of the mud's random generator and the mud floor, the course cell's.
struct MudState {
    std::array<float, 4> throw_amounts{}, splash_amounts{};
    std::array<std::uint32_t, 4> thrown{}, splashes{};
    std::array<float, 2> running{}, last{};
    std::int32_t texel_count = 0, splash_count = 0;
    std::uint32_t nibble = 0, colour = 0, pool_texture = 0;
    std::uint32_t frame_counter = 0, current = 0;
    std::uint32_t random = 0;
    float floor = 0.0f;
};

// The mud's running state out of the race settings and the course cell, and back into them
// (each cell borrowed in turn and given back).
MudState read_mud_state(Session& session);
void write_mud_state(Session& session, const MudState& mud);

// Where the mud goes, as the scene's texture tables and the level load left it (the race frame
// takes it each frame): the first of the four mud pool textures (0: not made) and their first
// texture slot, the texture size shift (0 full, 1 half, 2 quarter) and the scene work's mud
// colour words.
struct MudTextures {
    std::uint32_t first_texture = 0, first_slot = 0;
    std::uint32_t size_shift = 0;
    std::array<std::uint32_t, 3> rgb{128, 64, 32};
};

// amount - count, rounded to f32 as the game rounds.
float take_mud_amount(float amount, std::int32_t count);

// The mud step when the frame counter comes round (else only the counter moves).
Status update_mud_texture(Session& session, FrameContext& context);

}  // namespace zelk::race
