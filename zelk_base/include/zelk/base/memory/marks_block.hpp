// The marks' own record for the race (the race's visual effects): the hand-over of the cars' marks
// settings, the kind tables, the stage mask and the sprite cells, the noise and wobble tables,
// the windscreen tables and quad templates, the kind records, the ground masks with the place
// table, the particle ring and the particles store, and the memory lists that account them. Each
// part sits behind a borrow flag of its own (or a holder-recording lock for the tables that the
// passes reach one entry at a time); the start values are the session's initial values.
#pragma once

#include <array>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/base/memory/burst_records.hpp"
#include "zelk/base/memory/car_pass_records.hpp"
#include "zelk/base/memory/contact_records.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/plain_run.hpp"
#include "zelk/base/memory/ring_records.hpp"
#include "zelk/base/memory/shape_block.hpp"
#include "zelk/base/memory/spline_block.hpp"
#include "zelk/base/memory/weather_records.hpp"
#include "zelk/base/memory/windscreen_records.hpp"

namespace zelk {
struct CourseTables;
}

namespace zelk::marks {

inline constexpr std::size_t kind_count = 34;        // marks kinds 0 .. 33
inline constexpr std::size_t pictured_kinds = 23;    // stage pictures 00 .. 22
inline constexpr std::size_t kind_row_words = 12;
inline constexpr std::size_t unit_word_count = 17;
inline constexpr std::size_t corner_rows = 256;
inline constexpr std::size_t corner_row_words = 64;
inline constexpr std::size_t stage_mask_size = 256 * 128;
inline constexpr std::size_t stage_path_size = 20;

// The hand-over: the stage's kind, the random state and the references with their flag.
struct Handover {
    std::uint32_t marks_kind = 0;
    std::int32_t marks_seed = 0;
    InlineSection<Image<marks_settings::size>>* settings = nullptr;
    const void* car_blocks = nullptr;
    const void* car_parts = nullptr;
    CourseTables* stage_tables = nullptr;
    std::uint8_t handed = 0;
    std::uint8_t clock_started = 0;
    std::int32_t ready = 0;  // the session's marks-ready word: 1 after a whole set-up
};

// The kind rows (f32 in the initial values, i32 after the first set-up) and levels.
struct KindRows {
    std::array<std::uint32_t, kind_count * kind_row_words> rows{};
    std::array<float, kind_count> levels{};
};
KindRows initial_kind_rows();

struct KindScales {
    float scale_num = 256.0f, scale_den = 100.0f;
    float level_base = 32.0f, level_factor = 0.017453292f;
    std::uint8_t rows_scaled = 0;
    std::array<char, stage_path_size> stage_path{"files\\m\\edge00.pcx"};
};
inline constexpr std::size_t stage_path_digits = 12;

// The lens flare's part positions: units of 1/256 in the initial values, u / 256 - 1 as f32 once
// the first set-up has turned them.
struct UnitWords {
    std::array<std::uint32_t, unit_word_count> words = flare_positions;
    std::uint8_t done = 0;
};

// The sprite cells: the corner table copied from the course info and each cell's nine floats.
struct SpriteCells {
    std::array<std::uint16_t, corner_rows * corner_row_words> corners{};  // g_marksCorners
    std::array<std::array<float, 9>, corner_rows> cells{};
    float cell_scale = 1.0f / 256.0f;
    std::array<std::uint32_t, 2> last_cell_extent{};
};
inline constexpr std::uint32_t corner_table_at = 0x1C2000;
inline constexpr std::uint32_t corner_table_size = 0x8000;

// Every car's starting motion (c0..c2) and starting displacement (c3..c5).
inline constexpr std::array<float, 6> car_mark_values{0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f};

inline constexpr std::size_t wobble_steps = 4096;
inline constexpr std::size_t noise_entries = 2048;
struct NoiseTables {
    std::array<std::array<std::int32_t, 256>, 3> seeds{};  // S0, S1, S2
    std::array<std::int32_t, 2> divisors{256, 4096};
    float wobble_gain = 0.0625f, wobble_pull = 0.98f;
    std::array<float, 3> smooth_weights{0.25f, 0.5f, 0.25f};  // previous, own, next
    std::int32_t level_span = 4094;
    float noise_gain = 0.125f, noise_base = 0.5f;
    std::array<std::int32_t, wobble_steps> wobble{};
    std::array<std::int32_t, wobble_steps> wobble_levelled{};
    std::array<std::array<std::int32_t, noise_entries>, 5> words{};  // R0, R1, W0, W1, W2
    std::array<float, noise_entries> f{};
};

// The wobble walk's state and, behind the same flag, the quad templates (16 pairs of 256 bytes).
inline constexpr std::size_t quad_template_pairs = 16;
inline constexpr std::size_t quad_bytes = 128;
struct Templates {
    std::array<std::int32_t, 6> wobble_state{};  // value, low, high, step, velocity, accumulator
    Image<quad_template_pairs * 2 * quad_bytes> quads;
    std::array<float, 5> corner_values{1.0f, 0.0f, 0.0f, 1.0f, 1.0f};  // rhw, u0, v0, u1, v1
};
namespace wobble {
inline constexpr std::size_t velocity = 4, accumulator = 5;
}

// The windscreen drops, their fans in the plain area and the flakes.
inline constexpr std::size_t drop_records = 512, drop_words = 48;
inline constexpr std::size_t flake_records = 256, flake_entries = 8, flake_entry_bytes = 28;
inline constexpr std::size_t flake_live_word = 2;  // the entry's `live`, its third word
struct Rings {
    std::array<float, 8> radii{4, 6, 8, 10, 12, 14, 16, 18};
    std::uint32_t ring_word = 6;
    float second_radius = 1.0f;
};
struct Drops {
    std::array<float, 4> values{1.0f, 2.0f, 3.0f, 4.0f};
    std::array<float, 6> factors{0.5f, 0.25f, 2.0f, 0.5f, 4.0f, 0.125f};
    std::uint8_t scaled = 0;
    std::vector<std::array<std::uint32_t, drop_words>> records =
        std::vector<std::array<std::uint32_t, drop_words>>(drop_records);
    std::array<float, 256> profile{};
    float centre = 1024.0f, scale = 1.0f / 1024.0f;
    Rings rings;
    std::array<std::array<float, 18>, 8> ring_points{};
    std::array<std::uint8_t, 8> link{};  // the eight bytes at +44 of the linked record
};
struct Flakes {
    std::vector<std::uint8_t> records = std::vector<std::uint8_t>(flake_records * flake_entries * flake_entry_bytes);
    std::array<float, 256> profile{};
    float centre = 1024.0f, scale = 1.0f / 1024.0f;
    Rings rings{{3, 5, 7, 9, 11, 13, 15, 17}, 4, 1.0f};
    std::array<std::array<float, 12>, 8> ring_points{};
};
inline constexpr std::size_t fan_count = 64;
inline constexpr std::size_t fan_vertex_bytes = 32;
inline constexpr std::size_t fan_vertex_table_size = 6 * fan_count * fan_vertex_bytes;
static_assert(fan_vertex_table_size == 12288);
using FanIndices = std::array<std::uint16_t, 12 * fan_count>;
using FanVertices = Image<fan_vertex_table_size>;

// The kind records A (the plane pass) and B (the shadow pass).
struct KindRecord {
    std::array<std::uint32_t, 3> plane_words{};
    float rise = 0, run = 0, mid_z = 0, mid_y = 0, mid_x = 0;
    std::int32_t slot = 0;
    float step = 0, reach = 0, angle_start = 0, angle_rate_near = 0, near = 0, far = 0, angle_near = 0,
          angle_rate_far = 0, spread = 0;
};
struct KindWords {
    float extra_a = 0, extra_b = 0;
    std::int32_t count_a = 0;
};

struct Lanes {
    float lane_value = 0.5f;
    std::array<float, 4> lane_fill{};
    std::array<float, 8> view_centre{};
};

using MarkSlots = Image<mark_slot::bytes>;

struct Screen {
    float inset = 16.0f;
    std::array<float, 4> halves{};
    std::array<float, pictured_kinds> far_values = [] {
        std::array<float, pictured_kinds> v{};
        for (std::size_t k = 0; k < pictured_kinds; ++k) v[k] = 12960.0f + 240.0f * static_cast<float>(k);
        return v;
    }();
    float far_value = 0;
};
inline constexpr float far_past_pictures = 18240.0f;

// The effects clock's values and the frame words the set-up arms. `spin` is the clock's tenth:
// the elapsed word's bits read as an f32, times 0.1. `event_copy` and `event_next` are the
// clock's two set-up words.
struct FrameState {
    std::uint32_t elapsed = 0, quarter = 0, sixteenth = 0;
    float rate = 0, spin = 0;
    std::int32_t this_frame = 0, now_copy = 0, previous = 0;
    float scaled_rate = 0, clock_factor = 1.0f;
    std::uint32_t event_copy = 0, event_next = 0, frame_count = 0;
    // The shape step's frame timer (nanoseconds, wrapping), its share of the frame and the
    // settings' words it copies.
    std::int32_t frame_start = 0, frame_length = 0;
    float marks_share = 0;
    std::uint32_t running_copy = 0;
    std::array<std::uint32_t, 2> mode_copy{};
    std::uint32_t marks_colour = 0;  // the first car's colour, as the ribbons pass leaves it
    // The effects frame's three shares of the previous frame, in percent, for the profiler.
    std::array<float, 3> profile_shares{};
    // The lamp switch the shape step copies from the settings with the running switch.
    std::uint32_t lamp_copy = 0;
};

// The view vectors the shape step turns each frame: a record is scale, x, y, z and the scaled
// x, y, z.
using VectorRecord = std::array<float, 7>;
struct ViewVectors {
    float angle_a = 0, angle_b = 0, sin_a = 0, cos_a = 0, sin_b = 0, cos_b = 0;
    VectorRecord v0{16.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0};
    VectorRecord r1{}, r2{}, r3{};
    std::array<float, 3> kept{}, drift{}, aim{};
    float aim_length = 0;
    std::array<float, 3> aim_unit{};
};
struct ViewSources {
    VectorRecord s1{5.0f, 0.0f, -1.0f, 0.0f, 0, 0, 0};
    VectorRecord s2{0.0f, 0.0f, 0.0f, -1.0f, 0, 0, 0};
};
// The shapes' first point beside its angle C (`angle_c`).
struct FirstPoint {
    float sin_c = 0, cos_c = 0, length = 0;
    std::array<float, 3> unit{}, vector{};
};
struct ScaleSetting {
    float factor = 1.0f, scaled = 0;
};

// The ground masks: the ground's name among six, the two mask lists and their path texts.
inline constexpr std::size_t ground_names_size = 160;
inline constexpr std::size_t mask_paths_size = 60;
inline constexpr std::size_t mask_list_words = 0x8000;
inline constexpr std::size_t place_count = 1088;
struct GroundNames {
    std::int32_t ground = 0;
    std::uint32_t name_start = 0;
    std::array<char, ground_names_size> names = [] {
        std::array<char, ground_names_size> n{};
        for (std::size_t g = 0; g < 6; ++g) {
            constexpr std::string_view form = "files\\m\\ground0.pcx";
            for (std::size_t i = 0; i < form.size(); ++i) n[20 * g + i] = form[i];
            n[20 * g + 14] = static_cast<char>('0' + g);
        }
        return n;
    }();
    std::array<char, mask_paths_size> paths = [] {
        std::array<char, mask_paths_size> p{};
        const std::pair<std::size_t, std::string_view> texts[] = {
            {0, "files\\m\\mask00.pcx"}, {19, "files\\m\\bmask00.pcx"}, {39, "files\\m\\bdata00.pcx"}};
        for (const auto& [at, text] : texts)
            for (std::size_t i = 0; i < text.size(); ++i) p[at + i] = text[i];
        return p;
    }();
    // The stage surface's two pictures, 32 bytes each: the data, then the mask.
    std::array<std::array<char, 32>, 2> surface_paths{{{"files\\m\\surfdata.pcx"}, {"files\\m\\surfmask.pcx"}}};
};
inline constexpr std::size_t mask_text_starts[] = {0, 19, 39};
inline constexpr std::size_t mask_text_digits[] = {12, 13, 13};
using MaskList = plain_run::TableGuard<std::vector<std::uint32_t>>;
struct CellParameters {
    float cell_size = 0.125f, cell_origin = 0.0f, cell_inset = 1.0f / 512.0f, subcell_size = 0.03125f;
};
using Place = std::array<float, 4>;  // u_left, v_top, u_right, v_bottom
using PlaceTable = std::array<Place, place_count>;

// The particle ring: 1,024 entries of 37 words on one circle, 1-based.
inline constexpr std::size_t ring_length = 1024;
inline constexpr std::size_t ring_entry_words = 37;
using RingEntry = std::array<std::uint32_t, ring_entry_words>;
static_assert(sizeof(RingEntry) == 148);
namespace ring_word {
inline constexpr std::size_t prev = 4, next = 5, car_tag = 6, kind = 7, pos_x = 8, pos_y = 9, pos_z = 10,
                             floor_y = 14, vel_x = 15, vel_y = 16, vel_z = 17, angle = 24, spin = 25, cell = 26,
                             size = 28, size_add = 29, car = 30, word31 = 31, size_goal = 32, alpha = 33,
                             fade = 34, life = 35, rgb = 36;
}
struct RingVariables {
    std::array<std::int32_t, 2> car_extents{};
    std::array<float, 2> grit_strength{};
    std::uint32_t head = 0, head_spare = 0;
    float box_top = -32768.0f;
    float dust_alpha = 0;
    std::int32_t dust_life = 0;
    std::array<float, 3> grit_velocity{};
    std::int32_t rated_rate = 0;
    float step_dot = 0, swell_margin = 0;
    std::int32_t ring_scratch = 0;
    std::int32_t live = 0;
    std::array<float, 3> step_offset{}, step_motion{};
    KindParameters kinds;
    std::array<std::uint32_t, streak_colour_count> streak_colours = initial_streak_colours();
};
inline constexpr std::string_view no_marks_ring = "no marks ring";
struct ParticleRing {
    using Entries = plain_run::TableGuard<std::vector<RingEntry>>;
    Entries entries{no_marks_ring};
    InlineSection<RingVariables> variables;
};
// A new table of 1,024 entries, all zero but the links of the one circle (entry i: prev i - 1,
// next i + 1; entry 1's prev 1024, entry 1024's next 1), put in place of the old one under the
// ring's lock, its 151,552 bytes accounted to the list and the counters. The variables must not
// be borrowed (a fatal conflict).
void build_marks_ring(ParticleRing& ring, memory::MemoryList& list);

// The particles store: 4,096 records of 19 words, 1-based, linked on one circle.
inline constexpr std::size_t particle_count = 4096;
inline constexpr std::size_t particle_words = 19;
using Particle = std::array<std::uint32_t, particle_words>;
inline constexpr std::uint32_t particle_table_size = particle_count * particle_words * 4;
static_assert(particle_table_size == 311296);
struct ParticleVars {
    std::uint32_t head = 0, head_spare = 0, count = 0;
    // What the last burst chose and the last colour index a spark took.
    std::uint32_t burst_kind = 0, burst_palette = 0;
    float burst_speed = 0;
    std::uint32_t colour_index = 0;
};
inline constexpr std::string_view no_particle_ring = "no particle ring";
// The six f32 of the last launch: x, camera y, z, velocity x, rise speed, velocity z.
using LastLaunch = std::array<float, 6>;

// The memory lists the set-up accounts; the race tidy gives back the first six.
struct Lists {
    memory::MemoryList particles, ring, mask_2, mask_1, setup, corners;
    memory::MemoryList work, surface;
};
inline constexpr std::uint32_t setup_tables_size = 28708;
inline constexpr std::uint32_t corner_list_size = 462880;

struct MarksBlock {
    InlineSection<Handover> handover;
    InlineSection<ShapeBlock> shapes;
    InlineSection<MaskStore> mask_store;
    InlineSection<ShapeValues> shape_values;
    WorkBlock work_block{"no marks work block"};
    InlineSection<std::uint32_t> work_held;  // the bytes the work block's list holds
    InlineSection<KindRows> kind_rows{initial_kind_rows()};
    InlineSection<KindScales> kind_scales;
    InlineSection<std::array<std::uint8_t, stage_mask_size>> stage_mask;
    InlineSection<UnitWords> unit_words;
    InlineSection<SpriteCells> cells;
    InlineSection<NoiseTables> noise;
    InlineSection<Templates> templates;
    InlineSection<float> angle_c;  // angle C of the shapes' first point
    InlineSection<Drops> drops;
    InlineSection<Flakes> flakes;
    InlineSection<FanIndices> fan_indices;
    InlineSection<FanVertices> fan_vertices;  // the effects' plain operands
    InlineSection<float> drop_rhw{1.0f};
    InlineSection<KindRecord> kind_a, kind_b;
    InlineSection<KindWords> kind_words;
    InlineSection<Lanes> lanes;
    InlineSection<MarkSlots> mark_slots;
    InlineSection<Screen> screen;
    InlineSection<FrameState> frame;
    InlineSection<GroundNames> ground;
    MaskList mask_1{"no first mask list"}, mask_2{"no second mask list"};
    InlineSection<CellParameters> cell_parameters;
    InlineSection<PlaceTable> places;
    ParticleRing ring;
    using Particles = plain_run::TableGuard<std::vector<Particle>>;
    Particles particles{no_particle_ring};
    InlineSection<ParticleVars> particle_vars;
    InlineSection<LastLaunch> last_launch;
    // The bursts' parameters and tables, the lens flare's record and the mark slots' values
    // (burst_records.hpp).
    InlineSection<ParticleParams> particle_params;
    InlineSection<BurstTables> burst_tables;
    InlineSection<FlareLine> flare_line;
    InlineSection<FlareFactors> flare_factors;
    InlineSection<FlarePart> flare_part;
    InlineSection<FlareOffsets> flare_offsets;
    InlineSection<MarkSlotValues> mark_slot_values;
    Lists lists;
    SplineBlock splines;
    InlineSection<AngleSearchRecord> angle_search;
    BasePointLists base_lists;
    InlineSection<LinesRecord> lines;
    float line_scale = 1000.0f;
    InlineSection<ViewVectors> view_vectors;
    InlineSection<ViewSources> view_sources;
    InlineSection<FirstPoint> first_point;
    InlineSection<ScaleSetting> scale_setting;
    // The car particle pass (car_pass_records.hpp).
    InlineSection<CarPass> car_pass;
    InlineSection<ViewClose> view_close;
    InlineSection<Exhaust> exhaust;
    std::array<InlineSection<TwinParticle>, 2> twins{InlineSection<TwinParticle>{first_twin},
                                                     InlineSection<TwinParticle>{second_twin}};
    InlineSection<TwinRecord> twin;
    // The ground contacts' emitters (contact_records.hpp) and the grit bursts' own random word,
    // which runs on from stage to stage.
    InlineSection<DustParams> dust_params;
    InlineSection<RatedParams> rated_params;
    InlineSection<GritParams> grit_params_a{grit_params_a_start}, grit_params_b{grit_params_b_start};
    InlineSection<SprayParams> spray_params, snow_params;
    InlineSection<CloudParams> cloud_params;
    InlineSection<std::int32_t> grit_seed{0};
    // The ring's sprites and ribbons (ring_records.hpp).
    InlineSection<Ribbons> ribbons;
    InlineSection<DrawScratch> draw_scratch;
    // The weather (weather_records.hpp) and the quad clipping's mode: 1 clips to the view's
    // rectangle (more than two views share the screen), 0 to the split screen's half.
    InlineSection<MaskSwapState> mask_swap;
    InlineSection<RainState> rain;
    InlineSection<SnowBox> snow_box;
    InlineSection<SnowLamp> snow_lamp;
    InlineSection<std::array<std::int32_t, snow_curve_length>> snow_curve;
    InlineSection<SnowFlakes> snow_flakes;
    InlineSection<WeatherConstants> weather;
    InlineSection<std::uint8_t> clip_mode;
    // The cars' shadows and the windscreen (windscreen_records.hpp).
    InlineSection<MarksQuad> plane_quad, shadow_quad;
    InlineSection<PlaneFrame> plane;
    InlineSection<Windscreen> windscreen;
    InlineSection<FlakesState> flakes_state;
    InlineSection<PongState> pong;
    InlineSection<ShadowWords> shadow_words;
};

}  // namespace zelk::marks
