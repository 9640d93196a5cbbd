/*
 * Turns car snapshots, car blocks and the car-parts record into the numbers the HUD shows, and
 * leaves them in the session's HUD state and stage bar. draw_panel is the entry: it resolves the
 * view cars and checks its counts before the first write, then gathers a ViewFigures per car and
 * hands it to the put_ functions. Later steps overwrite words that earlier ones set, so the order
 * of the blocks in draw_panel matters. An error returned halfway leaves the values written so far
 * in place. The two place texts go to the race's message text buffer, where the name plates pick
 * them up.
 */
#include "hud/panel/panel_figures.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "hud/elements/hud_words.hpp"
#include "hud/plates/name_plates.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::race {
namespace {

namespace w = hud::words;
namespace at = frame_view::snapshot_at;
namespace sb = stage_bar;

// The car-parts record's needle value (word 112), which the car-parts step writes from the
// engine's speed each frame; the record's word 116 holds the lamp pairs' bytes.
constexpr std::size_t rev_counter = 448;
constexpr std::size_t draw_offset_x = 2092, draw_offset_y = 2096;  // car block: the map draw offsets
constexpr std::size_t map_position_x = 2084, map_position_y = 2088;  // and the map position, 16.16
// Offsets into the physics constants, read together once per draw_panel call to fill Scales.
constexpr std::size_t s1_at = 4152, s2_at = 4056, s3_at = 4060, s4_at = 3952;
constexpr std::int32_t no_place = -1;

// The nearest integer, ties to even; not a number or out of range gives 0x80000000.
std::int32_t nearest_word(float value) {
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // integer: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(static_cast<double>(value));
    // Written as a negated range test so that NaN, which fails both comparisons, takes the
    // INT32_MIN branch too. The test must precede the cast, because casting an out-of-range double
    // is undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

Error panel_figures_bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Reads dword k of an array field, so k = 3 reads 12 bytes past the field's start. k is not
// checked against the array's length here.
std::int32_t word(const frame_view::CarSnapshot& s, std::size_t field, std::size_t k = 0) {
    return s.i32(field + 4 * k);
}

// The figures a view shows of its car, in the order of a view's 60-byte record.
struct ViewFigures {
    // A value of -1 in the place or a box means "not shown"; put_pair turns it into a zero flag.
    // Zero is an ordinary value that is shown.
    std::int32_t place = no_place;
    std::int32_t left_box = no_place, right_box = no_place;  // split gaps 4 and 3
    std::int32_t revs = 0, readout = 0, gear = 0, main_time = 0, left_time = 0, right_time = 0;
    float arrow_x = 0, arrow_y = 0, heading = 0;
    std::int32_t gap_6 = 0;
    float progress = 0;
};

// The arrow position uses s1 and s3, the heading s1 and s2, the progress s2 and s4. The heading
// and progress divide by theirs, so s2 and s4 must not be zero.
struct Scales {
    float s1, s2, s3, s4;
    std::uint32_t start_checkpoint;  // the split list's first place
};

// Both the car's checkpoint and the start checkpoint are looked up through the same table, so
// stage_progress gets two distances on one scale.
float progress_of(Session& session, const frame_view::CarSnapshot& s, const Scales& scales) {
    return stage_progress(session::table_word(session, s.u32(at::checkpoint)),
                          session::table_word(session, scales.start_checkpoint), scales.s2, scales.s4);
}

// The distances along the stage of the cars below the count (at most four are written).
Status put_distances(Session& session, std::uint32_t count, std::span<const std::uint32_t> cars,
                     const Scales& scales) {
    // The clamp keeps the index inside the four-entry lists that both callers pass. With a count
    // of 6, four distances are written before the refusal below is returned.
    for (std::uint32_t n = 0; n < std::min(count, 4u); ++n) {
        const frame_view::CarSnapshot s = ZELK_TRY(frame_view::car_snapshot(session, cars[n]));
        const float progress = progress_of(session, s, scales);
        session.frame.hud_state.write()->set_f32(w::car_distances + 4 * n, progress);
    }
    if (count > 4) return panel_figures_bad(view_past_four);
    return ok();
}

// Gathers one car's figures without touching the HUD state. The place taken here is split gap 0;
// draw_panel replaces it with the two-car place for the records of three or more views.
Result<ViewFigures> figures_of(Session& session, std::uint32_t car, const Scales& scales) {
    const frame_view::CarSnapshot s = ZELK_TRY(frame_view::car_snapshot(session, car));
    ViewFigures f;
    {
        auto parts = session::read(session.car_parts);
        f.revs = nearest_word(parts->f32(car * blocks::car_parts_size + rev_counter));
    }
    f.readout = word(s, at::engine_sound_speed_int);
    f.gear = word(s, at::gear);
    // Multiplied as unsigned so that a huge time wraps instead of overflowing a signed integer. A
    // stage time of 1234 becomes 12340.
    f.main_time = static_cast<std::int32_t>(static_cast<std::uint32_t>(word(s, at::stage_time)) * 10u);
    f.place = word(s, at::split_gaps, 0);
    // The right box shows its gap with the sign turned, so 150 becomes -150, while the left time
    // keeps its sign. Unsigned subtraction keeps the lowest int32 value defined: it maps to
    // itself.
    f.right_time = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(word(s, at::split_gaps, 1)));
    f.left_time = word(s, at::split_gaps, 2);
    f.right_box = word(s, at::split_gaps, 3);
    f.left_box = word(s, at::split_gaps, 4);
    f.gap_6 = word(s, at::split_gaps, 6);
    std::int32_t dx = 0, dy = 0;
    {
        auto cars = blocks_store::car_blocks_ref(session);
        dx = cars->i32(car * blocks::car_size + draw_offset_x);
        dy = cars->i32(car * blocks::car_size + draw_offset_y);
    }
    // dx is widened to double first, so both products are formed in double and rounded to float
    // once, at the end.
    f.arrow_x = static_cast<float>(static_cast<double>(dx) * scales.s1 * scales.s3);
    f.arrow_y = static_cast<float>(static_cast<double>(dy) * scales.s1 * scales.s3);
    f.heading = map_heading(static_cast<std::uint32_t>(word(s, at::car_heading)), scales.s1, scales.s2);
    f.progress = progress_of(session, s, scales);
    return f;
}

// Writes a flag dword and then the value dword. A place of 3 gives 1, 3 and a place of -1 gives 0,
// -1, so the value word is refreshed even when hidden.
void put_pair(HudStateRecord& state, std::size_t at, std::int32_t value) {
    state.set_i32(at, value != no_place ? 1 : 0);
    state.set_i32(at + 4, value);
}

// A view's 60-byte record: the place pair, then the figures from the left time box on.
void put_record(HudStateRecord& state, std::size_t base, const ViewFigures& f) {
    put_pair(state, base, f.place);
    put_pair(state, base + 8, f.left_box);
    put_pair(state, base + 16, f.right_box);
    const std::int32_t words[] = {f.revs, f.readout, f.gear, f.main_time, f.left_time, f.right_time};
    // These six words fill bytes 24 to 47, between the three pairs and the three floats, so their
    // order in the array is the record's layout. gap_6 and progress have no slot here and are
    // written separately by draw_panel.
    for (std::size_t k = 0; k < 6; ++k) state.set_i32(base + 24 + 4 * k, words[k]);
    state.set_f32(base + 48, f.arrow_x);
    state.set_f32(base + 52, f.arrow_y);
    state.set_f32(base + 56, f.heading);
}

// The second view's short form: revs, readout, gear, the times and the place, the arrow.
void put_second(HudStateRecord& state, const ViewFigures& f) {
    // This form has no slots for the two box pairs, so left_box and right_box of the second view's
    // figures are not written here.
    const auto& p = w::player1;
    put_pair(state, p.place_shown, f.place);
    state.set_i32(p.revs, f.revs);
    state.set_i32(p.readout, f.readout);
    state.set_i32(p.gear, f.gear);
    state.set_i32(p.main_time, f.main_time);
    state.set_i32(p.left_time, f.left_time);
    state.set_i32(p.right_time, f.right_time);
    state.set_f32(p.map_offset, f.arrow_x);
    state.set_f32(p.map_offset + 4, f.arrow_y);
    state.set_f32(p.heading, f.heading);
}

std::size_t sign_record_of(std::uint32_t view) {
    // The first two views' records lie next to each other, while views 2 and 3 have their own
    // offsets, hence a table instead of a multiplication. view must be below 4, as nothing checks
    // it.
    const std::size_t places[4] = {w::sign_records, w::sign_records + w::sign_record_size, w::view2_signs,
                                   w::view3_signs};
    return places[view];
}

void put_signs(HudStateRecord& state, std::uint32_t view, const frame_view::CarSnapshot& s) {
    const std::size_t base = sign_record_of(view);
    // All four slots are zeroed first so that a sign from the last frame does not stay when the
    // count drops. Codes are stored plus one below, which keeps 0 free for an empty slot: code 0
    // is stored as 1.
    for (std::size_t k = 0; k < 4; ++k) state.set_i32(base + 4 * k, 0);
    state.set_i32(base + 16, word(s, at::car_event_position) + 400);
    // The clamp bounds the loop to the four slots: a count of 6 writes four codes and a negative
    // count writes none.
    const std::int32_t count = std::clamp(word(s, at::car_event_count), 0, 4);
    for (std::int32_t k = 0; k < count; ++k)
        state.set_i32(base + 4 * static_cast<std::size_t>(k), word(s, at::car_event_codes, static_cast<std::size_t>(k)) + 1);
}

void put_countdown(HudStateRecord& state, std::uint32_t view, const CountdownIcon& icon, std::uint8_t& changed) {
    const std::size_t base = w::icon_records + w::icon_record_size * view;
    // Size, offset and the changed flag are reset even when the icon is not written. The enabled,
    // digit and alpha words then keep their previous values, so an unwritten icon is one of size
    // 0, not one with its enabled word cleared.
    state.set_i32(base + w::icon_size, 0);
    state.set_i32(base + w::icon_y_offset, 0);
    changed = 0;
    if (!icon.written) return;
    state.set_i32(base + w::icon_enabled, icon.enabled);
    state.set_i32(base + 4, icon.digit);
    state.set_i32(base + w::icon_size, icon.size);
    state.set_i32(base + w::icon_alpha, icon.alpha);
    state.set_i32(base + w::icon_y_offset, icon.y_offset);
    changed = icon.piece_changed ? 1 : 0;
}

// The place a player's car holds, or none for a further car that is no player's.
std::int32_t shown_place(std::int32_t place, std::uint32_t car, std::uint32_t players) {
    // Cars 0 and 1 always keep their place. With three players car 2 keeps it too and car 3 gets
    // none; with two players neither car 2 nor car 3 has one.
    if (car > 1 && (car >= players || players < 3)) return no_place;
    return place;
}

// The other view cars on each view's map: their map positions less the view car's, in map texels,
// each marked by its car's bit. Without two views or two players, or below map mode 2, none.
void put_neighbour_markers(Session& session, HudStateRecord& state, std::span<const std::uint32_t> cars,
                           std::uint32_t map_mode) {
    // Cleared for all four views before the early return, so markers from an earlier frame vanish
    // when the map mode or the number of marked views falls.
    for (std::uint32_t v = 0; v < 4; ++v) state.set_u32(w::map_bits(v), 0);
    if (map_mode < 2 || cars.size() < 2) return;
    // Positions are collected for all views first, because each view below needs every other
    // view's position. A car number at or past car_count is not read and leaves zeros.
    std::array<std::array<std::int32_t, 2>, 4> places{};
    {
        auto blocks = blocks_store::car_blocks_ref(session);
        for (std::size_t v = 0; v < cars.size(); ++v)
            if (cars[v] < blocks::car_count)
                places[v] = {blocks->load<std::int32_t>(cars[v] * blocks::car_size + map_position_x),
                             blocks->load<std::int32_t>(cars[v] * blocks::car_size + map_position_y)};
    }
    for (std::size_t v = 0; v < cars.size(); ++v) {
        std::uint32_t bits = 0;
        for (std::size_t n = 0; n < cars.size(); ++n) {
            const std::uint32_t car = cars[n];
            // Compares view indices, not cars, so two views on the same car mark it at offset 0.
            // The range check also keeps the shift and the point's slot below within the car
            // count.
            if (n == v || car >= blocks::car_count) continue;
            for (std::size_t k = 0; k < 2; ++k) {
                // The unsigned subtraction wraps where a signed one could overflow. The 16.16
                // difference is then scaled by 2^-16, so 0x18000 becomes 1.5 texels.
                const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(places[n][k]) -
                                                         static_cast<std::uint32_t>(places[v][k]));
                // Points are stored by car number, two floats each, so a car's slot agrees with
                // its bit in the mask whatever view it belongs to.
                state.set_f32(w::map_points(v) + 8 * car + 4 * k, static_cast<float>(d) * 0x1p-16f);
            }
            bits |= 1u << car;
        }
        state.set_u32(w::map_bits(v), bits);
    }
}

// Game mode 2 races the first view's car against its neighbours in the race order: the cars at
// race table 9's places p and p + 1, p the car's place in that order.
constexpr std::size_t race_order_table = 9, neighbour_numbers = 12, leader_numbers = 11;
constexpr std::uint32_t race_against_neighbours = 2;
// These are the two 8-byte texts that draw_pair_texts compares with its kept copies.
constexpr std::size_t place_text_a = pair_texts_at, place_text_b = pair_texts_at + 8;

// For p = 3, ahead comes from entry 3 of the race order table and behind from entry 4.
struct Neighbours {
    std::int32_t place = 0;  // p
    std::uint32_t ahead = 0, behind = 0;
};

// The first view's car's neighbours, each below 8 and with a handle at its car place; `past`
// and `null` are the refusals of a car past the eight and of one without a handle.
Result<Neighbours> neighbours_of(Session& session, std::uint32_t first_car, std::string_view past,
                                 std::string_view null) {
    Neighbours n;
    n.place = ZELK_TRY(frame_view::car_snapshot(session, first_car)).i32(at::mode2_place);
    // The setup is copied out, so no read handle on it is held during the lookups.
    const SetupRecord setup = *session.race.setup.read();
    const auto p = static_cast<std::uint32_t>(n.place);
    n.ahead = ZELK_TRY(race_tables::word_at(setup, race_order_table, p));
    // Widened to 64 bits before adding one: a place of -1 is 0xFFFFFFFF as unsigned, and its
    // successor must not wrap round to entry 0.
    n.behind = ZELK_TRY(race_tables::word_at(setup, race_order_table, std::uint64_t{p} + 1));
    auto store = blocks_store::blocks_store_ref(session);
    // The car behind is checked first, so it decides the error when both cars are bad. The range
    // test comes before the place lookup, and a place word that cannot be had counts as a zero
    // handle.
    for (const std::uint32_t car : {n.behind, n.ahead}) {
        if (car >= blocks::car_count) return panel_figures_bad(past);
        if (blocks_store::place_word(store.image(), car).value_or(0) == 0) return panel_figures_bad(null);
    }
    return n;
}

// The lines a car crosses before its first split point: the start line.
constexpr std::uint32_t lines_before_first_split = 1;

// The first view's figures against its neighbours: its place pair and time left, the pairs of
// the car behind, the two place texts (in the race messages' text buffer, where the name plates
// read them) and the two eased pace gaps. As in a race without the race order, the time boxes and
// their place texts show from the car's first split point on: before it the gaps are no split's.
Status put_neighbour_figures(Session& session, std::uint32_t first_car) {
    // draw_panel has already run this check before its writes, with one shared message; here it is
    // run for its result, with separate messages for the two refusals.
    const Neighbours n = ZELK_TRY(neighbours_of(session, first_car, neighbour_past, neighbour_block_null));
    const frame_view::CarSnapshot own = ZELK_TRY(frame_view::car_snapshot(session, first_car));
    const frame_view::CarSnapshot behind = ZELK_TRY(frame_view::car_snapshot(session, n.behind));
    (void)ZELK_TRY(frame_view::car_snapshot(session, n.ahead));
    const SetupRecord setup = *session.race.setup.read();
    const auto p = static_cast<std::uint32_t>(n.place);
    const std::uint32_t place_count = setup.u32(words::setup::start_count);
    const std::uint32_t behind_number = ZELK_TRY(race_tables::word_at(setup, neighbour_numbers, p));
    const std::uint32_t leader_number = ZELK_TRY(race_tables::word_at(setup, leader_numbers, p));
    const std::int32_t behind_kind = word(behind, at::car_kind);
    // With a count of 1 the car has crossed just the start line and the boxes stay hidden; at 2
    // they show.
    const bool split_passed = own.u32(at::splits_passed) > lines_before_first_split;
    // The last place has no car behind and place 1 none ahead. With eight places, p = 8 hides the
    // behind pair and p = 1 the ahead pair.
    const bool behind_shown = split_passed && p != place_count, ahead_shown = split_passed && p != 1;
    {
        auto state = session.frame.hud_state.write();
        const auto& q = w::player0;
        state->set_i32(q.place_shown, n.place != -1 ? 1 : 0);
        state->set_i32(q.place_shown + 4, n.place);
        state->set_i32(q.main_time, static_cast<std::int32_t>(static_cast<std::uint32_t>(word(own, at::time_left)) * 10u));
        state->set_i32(q.place_shown + 8, behind_shown ? 1 : 0);
        state->set_i32(q.place_shown + 12, behind_kind);
        state->set_i32(q.left_time, word(own, at::pace_gaps_eased, 1));
        state->set_i32(q.place_shown + 16, ahead_shown ? 1 : 0);
        state->set_i32(q.place_shown + 20, behind_kind);
        // As in figures_of, the right time is shown with its sign turned and the left one as it
        // is: an eased gap of 250 is stored as -250.
        state->set_i32(q.right_time, static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(word(own, at::pace_gaps_eased, 0))));
    }
    auto texts = session.race.message_texts.write();
    // The same conditions that set the box flags blank the texts, so a hidden box never keeps an
    // old car number beside it.
    put_place_text(texts->bytes_mut(place_text_a, 8).first<8>(), !behind_shown, behind_number);
    put_place_text(texts->bytes_mut(place_text_b, 8).first<8>(), !ahead_shown, leader_number);
    return ok();
}

}  // namespace

void put_place_text(std::span<std::uint8_t, 8> text, bool blank, std::uint32_t number) {
    constexpr std::string_view car = " CAR ";
    // Byte 7 is left alone even for a blank text, so the buffer's owner must supply the ending
    // zero byte; pair_view otherwise reads all eight bytes.
    for (std::size_t k = 0; k < 7; ++k) text[k] = ' ';
    if (blank) return;
    std::copy(car.begin(), car.end(), text.begin());
    // The prefix fills bytes 0 to 4 and the digits bytes 5 and 6. Number 7 gives " CAR 07" and 123
    // gives " CAR 23", since the hundreds are dropped.
    text[5] = static_cast<std::uint8_t>('0' + number / 10 % 10);
    text[6] = static_cast<std::uint8_t>('0' + number % 10);
}

CountdownIcon countdown_icon(std::int32_t run_ticks, bool false_start) {
    CountdownIcon icon;
    if (false_start) return icon;
    // Counts from the tick at which the icon first appears: 299 still returns an unwritten icon,
    // 300 gives digit 0 at full alpha.
    const std::int32_t c = run_ticks - 300;
    if (c < 0) return icon;
    icon.written = true;
    // The cap stops the digit at 15; the icon is already disabled from c = 600 on.
    const std::int32_t d = std::min(c, 1500);
    icon.digit = d / 100;
    const std::int32_t e = d - 100 * icon.digit;
    // Alpha falls by 2 a tick within each hundred, from 256 to 58. At c = 250 the digit is 2, e is
    // 50 and alpha is 156.
    std::uint32_t alpha = static_cast<std::uint16_t>(256 - 2 * e);
    icon.enabled = c <= 599 ? 1 : 0;
    // The changed flag is raised just on the tick that starts a new digit, at c = 0, 100 and so on
    // up to 500.
    if (c < 600 && e == 0) {
        alpha = 256;
        icon.enabled = 1;
        icon.piece_changed = true;
    }
    icon.alpha = static_cast<std::int32_t>(alpha);
    // Below 500 the size equals the alpha. From 500 on it is scaled up by about 2.67: at c = 550
    // alpha 156 gives size 416. With alpha at most 256 the product fits 32 bits.
    const std::uint32_t size = c < 500 ? alpha : (alpha * 5592448u) >> 21;
    icon.size = static_cast<std::int32_t>(size);
    // Half the difference moves the enlarged icon so that it stays centred: (156 - 416) >> 1 is
    // -130. The shift of a negative number rounds down.
    icon.y_offset = c < 500 ? 0 : (icon.alpha - icon.size) >> 1;
    return icon;
}

Result<std::array<std::int32_t, 64>> stage_colour_codes(std::uint32_t parts, std::uint32_t splits_passed,
                                                        const std::array<std::int32_t, 16>& split_times) {
    std::array<std::int32_t, 64> codes{};
    // Entries from parts up stay 0, unless the loop below reaches them because more splits were
    // passed than there are parts.
    for (std::uint32_t i = 0; i < std::min(parts, 64u); ++i) codes[i] = 12;
    // split_times holds 16 entries, so a larger count would read past it.
    if (splits_passed > 16) return panel_figures_bad(splits_past_times);
    std::int32_t previous = 99;
    for (std::uint32_t i = 0; i < splits_passed; ++i) {
        // Each time is compared with the one just before it, not with the best so far. Times of
        // 120, 110 and 115 give 4, 8 and 4.
        codes[i] = split_times[i] > previous ? 4 : 8;
        previous = split_times[i];
    }
    return codes;
}

float map_heading(std::uint32_t car_heading, float s1, float s2) {
    // Subtraction and shift are done in 32 bits, so the heading wraps like an angle and g stays
    // below 2^18. A heading of 0xFFFFC000 gives g = 1, and 0 gives 0.
    const std::uint64_t g = (0u - car_heading) >> 14;
    // An 18-bit factor times a 64-bit constant needs up to 82 bits, more than a uint64 can hold.
    // The constant carries 62 fraction bits, which ldexp takes off after the single rounding to
    // double.
    const unsigned __int128 product = static_cast<unsigned __int128>(g) * 0xC90FDAA22168C235ull;
    const double g_pi = std::ldexp(static_cast<double>(product), -62);
    return static_cast<float>(g_pi * s1 / s2);
}

float stage_progress(std::uint32_t distance, std::uint32_t start, float s2, float s4) {
    // The wrapped difference is read as signed, so a car before the start gives a negative number
    // and then 0. Distance 1600 with start 1000 gives 300; distance 900 gives 0.
    const std::int32_t along = std::max(static_cast<std::int32_t>(distance - start) >> 1, 0);
    // The halving dropped the lowest bit, so the doubling here does not bring back an odd
    // difference: 601 counts as 600. With s2 = 10 and s4 = 3, an along of 300 gives 20.
    return static_cast<float>(static_cast<double>(along) / s2 / s4 * 2.0);
}

Status draw_panel(Session& session, FrameContext& context) {
    std::uint32_t handles[2]{}, views = 1, players = 1, base = 0;
    {
        auto view = session.race.view.read();
        handles[0] = view->u32(view_cell::view1_car);
        handles[1] = view->u32(view_cell::view2_car);
        views = view->u32(view_cell::views);
        players = view->u32(view_cell::players);
        base = view->u32(view_cell::car_base);
    }
    const Scales scales{session.physics_constants.at(s1_at), session.physics_constants.at(s2_at),
                        session.physics_constants.at(s3_at), session.physics_constants.at(s4_at),
                        session.split_record.read()->u32(sections::split_record::split_list)};
    const bool against_neighbours = owner_shared::game_mode(session) == race_against_neighbours;
    if (against_neighbours) {
        if (handles[0] == 0) return panel_figures_bad(view_car_missing);
        // Run here for its refusals alone, so that a bad neighbour stops the step before any HUD
        // value changes.
        ZELK_TRY(neighbours_of(session, blocks_store::checked_handle_car(handles[0]), neighbour_past_or_null,
                               neighbour_past_or_null));
    }
    const std::uint32_t parts = session.stage_bar.read()->u32(sb::part_count);
    if (parts > 64) return panel_figures_bad(colour_count_past);
    // Both view cars are required, even with a single view, because the second view's short form
    // is filled in every case.
    if (handles[0] == 0 || handles[1] == 0) return panel_figures_bad(view_car_missing);
    // Views 0 and 1 take their cars from handles; views 2 and 3 count on from the car base.
    const std::uint32_t cars[4] = {blocks_store::checked_handle_car(handles[0]),
                                   blocks_store::checked_handle_car(handles[1]), base + 2, base + 3};
    frame_view::CarSnapshot snapshots[2];
    for (std::size_t v = 0; v < 2; ++v) {
        snapshots[v] = ZELK_TRY(frame_view::car_snapshot(session, cars[v]));
        // Counts from 17 to 64 pass this check and are refused later by stage_colour_codes, which
        // has 16 times to compare.
        if (snapshots[v].u32(at::splits_passed) > 64) return panel_figures_bad(colour_count_past);
    }

    // The view records of a race of three or more views or players.
    const std::uint32_t counted = views >= 3 ? views : players;
    if (views >= 3 || players >= 3) {
        for (std::uint32_t v = 0; v < std::min(counted, 4u); ++v) {
            ViewFigures f = ZELK_TRY(figures_of(session, cars[v], scales));
            const frame_view::CarSnapshot s = ZELK_TRY(frame_view::car_snapshot(session, cars[v]));
            // Must come before put_record, since it replaces the split gap 0 that figures_of
            // stored as the place.
            f.place = shown_place(word(s, at::two_car_place), cars[v], players);
            auto state = session.frame.hud_state.write();
            put_record(*state, w::view_values + w::view_values_size * v, f);
            state->set_u32(w::view_cars + 4 * v, cars[v]);
        }
    }

    const ViewFigures first = ZELK_TRY(figures_of(session, cars[0], scales));
    {
        // The first view's full form: the distances of the progress-bar cars, cars 0 up.
        const std::uint32_t bar_cars = session.frame.hud_state.read()->u32(w::marker_car_count);
        constexpr std::array<std::uint32_t, 4> first_cars{0, 1, 2, 3};
        // With three or more views or players, these same distance words are overwritten further
        // down with the distances of the view cars.
        ZELK_TRY(put_distances(session, bar_cars, first_cars, scales));
    }
    const ViewFigures second = ZELK_TRY(figures_of(session, cars[1], scales));
    {
        auto state = session.frame.hud_state.write();
        put_record(*state, 0, first);
        state->set_i32(w::at(15072), first.gap_6);
        put_second(*state, second);
        state->set_f32(w::own_distance, first.progress);
        state->set_f32(w::own_distance + 4, second.progress);
        // Three or more views mark up to four cars; fewer views with one player mark none;
        // otherwise the first two are marked. Two views with one player therefore show no
        // neighbours.
        const std::size_t marked = views >= 3 ? std::min(views, 4u) : views < 3 && players < 2 ? 0 : 2;
        put_neighbour_markers(session, *state, std::span(cars, marked), context.textures.map_mode);
        state->set_u32(w::marker_views, counted < 3 ? 0 : std::min(counted, 4u));
        state->set_u32(w::unmarked_car, cars[0]);
        // Repeats the first two entries of the view record loop, so that they are also set in
        // races where that loop does not run.
        for (std::uint32_t v = 0; v < 2; ++v) state->set_u32(w::view_cars + 4 * v, cars[v]);
    }
    // The progress bars of three or four views or players: the distances of views 0..3.
    if (counted >= 3) ZELK_TRY(put_distances(session, std::min(counted, 4u), cars, scales));
    // Comes after the ordinary figures so that, where both write the same word, the neighbour
    // values stand.
    if (against_neighbours) ZELK_TRY(put_neighbour_figures(session, cars[0]));

    // Driver places, in the single rally: none shown with one player, else each player's own.
    const bool driver_places = owner_shared::game_mode(session) == 0;
    if (driver_places) {
        auto state = session.frame.hud_state.write();
        // Clears just the shown flags. With more than one player the loop below sets them again
        // through put_pair.
        state->set_i32(w::player0.place_shown, 0);
        state->set_i32(w::player1.place_shown, 0);
    }
    if (driver_places && players > 1) {
        for (std::uint32_t v = 0; v < 2; ++v) {
            // The player's car comes from the car place words, not from the view handles. The
            // lambda drops the store reference before the snapshot is taken.
            const std::uint32_t place_car = [&]() -> std::uint32_t {
                auto store = blocks_store::blocks_store_ref(session);
                return store->u32(blocks_store::word_at(blocks_store::car_places_word + v));
            }();
            if (place_car == blocks_store::no_car) return panel_figures_bad(player_block_missing);
            const std::uint32_t car = blocks_store::checked_handle_car(place_car);
            const frame_view::CarSnapshot s = ZELK_TRY(frame_view::car_snapshot(session, car));
            auto state = session.frame.hud_state.write();
            if (v == 0) {
                state->set_i32(w::left_box_shown, 0);
                state->set_i32(w::right_box_shown, 0);
            }
            put_pair(*state, v == 0 ? w::player0.place_shown : w::player1.place_shown,
                     shown_place(word(s, at::two_car_place), car, players));
        }
    }

    // Signs, countdown and stage bar are filled for the first two views, from the snapshots taken
    // at the top of the step.
    for (std::uint32_t v = 0; v < 2; ++v) {
        const frame_view::CarSnapshot& s = snapshots[v];
        const CountdownIcon icon = countdown_icon(word(s, at::run_ticks), word(s, at::false_start_count) != 0);
        std::array<std::int32_t, 16> times{};
        for (std::size_t k = 0; k < 16; ++k) times[k] = word(s, at::split_times, k);
        const auto codes = ZELK_TRY(stage_colour_codes(parts, s.u32(at::splits_passed), times));
        {
            auto state = session.frame.hud_state.write();
            put_signs(*state, v, s);
            put_countdown(*state, v, icon, context.owner.hud.countdown_changed[v]);
        }
        auto bar = session.stage_bar.write();
        // Covers passed splits beyond the part count: 10 parts and 12 splits write 12 codes. Bar
        // entries past that keep their old values.
        const std::size_t written = std::min<std::size_t>(std::max(parts, s.u32(at::splits_passed)), codes.size());
        for (std::size_t i = 0; i < written; ++i)
            bar->set_i32((v == 0 ? sb::states_a : sb::states_b) + 4 * i, codes[i]);
    }
    return ok();
}

}  // namespace zelk::race
