/*
 * Draws the service area's text layer from a snapshot: text_state copies what is needed out of the
 * stores into a TextState, draw_texts prints from that copy, and keep_text_results writes two
 * results back. Those results are made while drawing, the service penalty in draw_clock and the
 * inspection score in draw_inspection_status, so storing them has to come after draw_texts.
 * Captions, icons and condition bars come from a table built at compile time, while the clock,
 * times and sliders are placed by their own code. The first failing step ends the drawing.
 */
#include "screens/service_area/service_texts.hpp"

#include "game_data/players_store.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu/service/scrutiny.hpp"
#include "menu_state/menu_texts.hpp"
#include "menu_state/service_record.hpp"
#include "owners/access.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "screens/value_texts.hpp"

namespace zelk::screens {

Status draw_percent_bar(DrawContext& context, const PercentBar& bar) {
    if (bar.value == 0) return ok();
    const std::uint32_t product = static_cast<std::uint32_t>(bar.value) * static_cast<std::uint32_t>(bar.width);
    // Value 0 has already returned, so an ordinary bar gets here only with a width of 0.
    if (product == 0) return Error::fatal(zero_width_bar, "");
    // Whole pixels, rounded down: value 50 on a bar 160 wide at x 236 gives 8000 / 100 = 80, so
    // the split is at 316.
    const std::int32_t split = bar.x + static_cast<std::int32_t>(product / 100);
    // Saved so that the second glyph can go back to the sink's own right clip.
    const std::int32_t kept_clip = context.sink.clip_right();
    gfx::GlyphRequest request;
    request.mode = 0;
    request.glyph_table = context.glyph_table;
    request.glyph = bar.filled;
    request.x = bar.x;
    request.y = bar.y;
    request.clip_right = split;
    if (context.glyph_table != 0) ZELK_TRY(context.sink.draw_glyph(request));
    // A full bar: nothing of the empty part lies inside it.
    if (!bar.marker && split >= bar.x + bar.width) return ok();
    request.glyph = bar.empty;
    request.x = split;
    // The split is now the glyph's left edge, so keeping it as the right clip would hide the empty
    // part.
    request.clip_right = kept_clip;
    // With no glyph table neither glyph is drawn, yet the width check above has still been made.
    if (context.glyph_table != 0) ZELK_TRY(context.sink.draw_glyph(request));
    return ok();
}

}  // namespace zelk::screens

namespace zelk::screens::service_area {
namespace {

namespace pf = player_field;

constexpr std::uint32_t layout_typefaces[6] = {40, 24, 2, 1, 3, 26};

// A text_if_class entry is a text that is left out when the record's player class is 0.
enum class EntryKind : std::uint8_t { text, text_if_class, bar, glyph };

// One entry of the fixed layout: a text id, a glyph or a condition bar's part (0..13) at (x, y).
struct LayoutEntry {
    EntryKind kind = EntryKind::text;
    std::uint8_t font = 0;  // index into layout_typefaces
    std::uint32_t id = 0;
    std::int32_t x = 0, y = 0;
};

constexpr std::size_t layout_size = 83;

// Table order is drawing order. The indices written below cover 0..82 without a gap; a slot left
// unset would stay a default entry and print text 0 in typeface 40 at (0, 0).
constexpr std::array<LayoutEntry, layout_size> make_layout() {
    std::array<LayoutEntry, layout_size> t{};
    using K = EntryKind;
    t[0] = {K::text, 1, 1160, 400, 68};
    // Parts alternate between the columns, even ones left and odd ones right: part 3 becomes entry
    // 4 at (571, 129).
    for (std::uint32_t part = 0; part < 14; ++part)
        t[1 + part] = {K::bar, 0, part, part % 2 == 0 ? 236 : 571, static_cast<std::int32_t>(100 + 29 * (part / 2))};
    // The fourteen row captions, entry 21 kept for the class caption.
    for (std::uint32_t n = 0; n < 14; ++n) {
        // Captions 0..5 take entries 15..20 and captions 6..13 take 22..29, stepping over entry
        // 21.
        const std::size_t at = n < 6 ? 15 + n : 16 + n;
        const std::int32_t row = static_cast<std::int32_t>(n % 7);
        // Unlike the bars, captions run down the left column and then the right: caption 9 is text
        // 1179 at (441, 155), in row 2.
        t[at] = {K::text, 2, 1170 + n, n < 7 ? 106 : 441, 97 + 29 * row};
    }
    t[21] = {K::text_if_class, 3, 1400, 319, 159};
    t[30] = {K::text, 2, 1184, 70, 338};
    t[31] = {K::text, 4, 1185, 397, 338};
    t[32] = {K::text, 1, 1159, 400, 353};
    t[33] = {K::text, 2, 1186, 106, 382};
    t[34] = {K::text, 2, 1189, 441, 382};
    t[35] = {K::text, 2, 1192, 106, 438};
    t[36] = {K::text, 2, 1195, 441, 438};
    // The icons alternate by column as the bars do: icon 3 is glyph 107 at (402, 126).
    for (std::uint32_t n = 0; n < 14; ++n)
        t[37 + n] = {K::glyph, 0, 104 + n, n % 2 == 0 ? 67 : 402, static_cast<std::int32_t>(97 + 29 * (n / 2))};
    constexpr std::int32_t cell_xs[11] = {70, 136, 202, 268, 334, 405, 460, 515, 570, 625, 680};
    for (std::uint32_t n = 0; n < 11; ++n) t[51 + n] = {K::glyph, 0, 123 + n, cell_xs[n], 301};
    t[62] = {K::glyph, 0, 111, 67, 382};
    t[63] = {K::glyph, 0, 115, 402, 382};
    t[64] = {K::glyph, 0, 113, 67, 438};
    t[65] = {K::glyph, 0, 113, 402, 438};
    t[66] = {K::glyph, 0, 122, 70, 412};
    t[67] = {K::glyph, 0, 122, 405, 412};
    t[68] = {K::glyph, 0, 122, 70, 468};
    t[69] = {K::glyph, 0, 122, 405, 468};
    t[70] = {K::text, 5, 1167, 340, 551};
    t[71] = {K::text, 1, 1161, 233, 494};
    t[72] = {K::text, 1, 1162, 568, 494};
    t[73] = {K::text, 1, 1163, 233, 522};
    t[74] = {K::text, 1, 1164, 568, 522};
    // Three parallel tables, because the ids do not follow the places in order. Index 4 gives text
    // 1190 at (433, 415); a change to one table must keep the same index in the others.
    constexpr std::uint32_t lower_ids[8] = {1187, 1188, 1193, 1194, 1190, 1191, 1196, 1197};
    constexpr std::int32_t lower_xs[8] = {98, 367, 98, 367, 433, 702, 433, 702};
    constexpr std::int32_t lower_ys[8] = {415, 415, 471, 471, 415, 415, 471, 471};
    for (std::size_t n = 0; n < 8; ++n) t[75 + n] = {K::text, 3, lower_ids[n], lower_xs[n], lower_ys[n]};
    return t;
}
// Being constexpr, the table is filled during compilation, so an index past layout_size in
// make_layout stops the build.
constexpr std::array<LayoutEntry, layout_size> service_layout = make_layout();

// Style 1 -> 15, 2 -> 16, 3 -> 12, 4 -> 13, any other -> 2.
std::uint32_t time_line_typeface(std::uint32_t style) {
    switch (style) {
    case 1: return 15;
    case 2: return 16;
    case 3: return 12;
    case 4: return 13;
    default: return 2;
    }
}

// The id's text without the NUL the text buffer ends it with.
Result<std::string> plain_id_text(DrawContext& context, std::uint32_t id) {
    std::string text = ZELK_TRY(id_text(context, id));
    // A NUL left inside would end the printed line before whatever the caller joins on after the
    // caption.
    if (const std::size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
    return text;
}

// Takes text without its ending NUL and adds it here, so callers strip theirs first.
Status print_plain(DrawContext& context, std::uint32_t typeface, std::string text, std::int32_t x, std::int32_t y) {
    text.push_back('\0');
    ZELK_TRY(gfx::print_text_via(false, typeface, gfx::text_bytes(text), x, y, context.sink));
    return ok();
}

// The id's text, ":", two spaces and the seconds as minutes, at (x, 44).
Status time_line_part(DrawContext& context, std::uint32_t id, std::uint32_t style, std::uint32_t seconds,
                      std::int32_t x) {
    Result<std::string> text = plain_id_text(context, id);
    // A failed lookup is replaced by a Fatal of code 0 with the game screen's string, not passed
    // up as it came.
    if (!text.ok()) return Error::fatal(0, std::string(game_screen_string));
    return print_plain(context, time_line_typeface(style), *text + ":  " + minutes_text(seconds), x, 44);
}

Status draw_title(DrawContext& context, const TextState& state) {
    const std::string first = ZELK_TRY(plain_id_text(context, 400));
    const std::string second = ZELK_TRY(plain_id_text(context, 1158));
    std::string title = numbered_caption(first, state.current_player, second);
    // Measured before the trailing NUL is dropped, so a NUL at the end counts towards the 1024.
    if (title.size() > 1024) return Error::bad_input(std::string(title_too_long));
    if (!title.empty() && title.back() == '\0') title.pop_back();
    return print_plain(context, 40, title, 400, 14);
}

Status draw_clock(DrawContext& context, TextState& state) {
    // Cleared first, so a service time that reaches 900 seconds leaves no penalty from before.
    state.service_penalty = 0;
    // Subtracted unsigned but tested as signed: a service time of 40 with 100 spent gives -60,
    // which takes the shortfall branch below instead of looking like a huge surplus.
    const std::uint32_t used = state.service_time - state.spent_time;
    if (static_cast<std::int32_t>(used) > 899) {
        // With 1200 of service time and 100 spent, the left line shows 1200 - 900 = 300 seconds
        // and the right one 1100 - 900 = 200.
        ZELK_TRY(time_line_part(context, 1165, 1, state.service_time - 900, 66));
        return time_line_part(context, 1166, 2, used - 900, 734);
    }
    ZELK_TRY(time_line_part(context, 1168, 3, 900 - used, 66));
    // Ten seconds for falling short at all and ten more for each full minute short, by whole
    // division: at 899 it is 61 / 60 = 1, so 10; at 840 it is 120 / 60 = 2, so 20; at 600 it is
    // 60. It is set after the left line, so a failure there leaves it at 0.
    state.service_penalty = static_cast<std::uint32_t>((960 - static_cast<std::int32_t>(used)) / 60 * 10);
    return time_line_part(context, 1169, 4, state.service_penalty, 734);
}

// The damage words start at item 2, so the item must be 2 or more; a smaller one would wrap the
// offset.
std::int32_t damage_of(const TextState& state, std::uint32_t item) {
    return state.player.i32(pf::damage + 4 * (item - 2));
}

Status draw_layout(DrawContext& context, const TextState& state) {
    for (const LayoutEntry& e : service_layout) {
        switch (e.kind) {
        case EntryKind::text_if_class:
            // This break leaves the switch only; the loop goes on with the next entry. A class
            // other than 0 falls through and prints as plain text.
            if (state.player.u32(pf::player_class) == 0) break;
            [[fallthrough]];
        case EntryKind::text: ZELK_TRY(print_id_in(context, layout_typefaces[e.font], e.id, e.x, e.y)); break;
        case EntryKind::glyph: ZELK_TRY(draw_glyph_at(context, e.id, e.x, e.y)); break;
        case EntryKind::bar:
            // The layout numbers parts from 0 while items start at 2, hence the + 2. A value of 25
            // at x 236 fills 40 of the 160 pixels, up to 276.
            ZELK_TRY(draw_percent_bar(context, {e.x, e.y, 160, 134, 135, damage_of(state, e.id + 2)}));
            break;
        }
    }
    return ok();
}

Status draw_times(DrawContext& context, const TextState& state) {
    // One y for each pair of times; the last pair stands apart at 452. Time 5 goes to (441, 168):
    // odd, so on the right, and in pair 2.
    constexpr std::int32_t ys[8] = {110, 139, 168, 197, 226, 255, 284, 452};
    for (std::size_t i = 0; i < state.service_times.size(); ++i)
        ZELK_TRY(print_plain(context, 2, minutes_text(state.service_times[i]), i % 2 == 0 ? 106 : 441, ys[i / 2]));
    return ok();
}

enum class SliderKind : std::uint8_t { part, marker, knob };

struct SliderPlace {
    SliderKind kind;
    std::uint32_t item;
    std::int32_t x;
};
// Drawn in this order, so a knob covers a marker at the same place. A marker's item of 0 is not
// used: its x of 129 or 464 selects ride height or stiffness in draw_slider, so moving a marker
// means changing that test too.
constexpr SliderPlace slider_places[6] = {{SliderKind::part, 17, 464},  {SliderKind::part, 16, 129},
                                        {SliderKind::marker, 0, 129}, {SliderKind::marker, 0, 464},
                                        {SliderKind::knob, 18, 129},  {SliderKind::knob, 19, 464}};

Status draw_slider(DrawContext& context, const TextState& state, std::size_t n) {
    const SliderPlace& place = slider_places[n];
    const BoxState& b = state.boxes;
    // True only for the slider being edited at this moment; it makes a part or knob blink, while
    // markers ignore it.
    const bool edited = b.editing && b.current_item == place.item;
    // These defaults serve the knobs; a part changes the y and a marker changes the glyph.
    std::int32_t value = 0, y = 465;
    std::uint32_t glyph = 118;
    switch (place.kind) {
    case SliderKind::part:
        value = state.player.i32(place.item == 17 ? pf::setup_brake_balance : pf::setup_steering_sensitivity);
        y = 409;
        if (edited && !b.blink_on) return ok();
        break;
    case SliderKind::marker:
        value = static_cast<std::int32_t>(place.x == 129 ? state.ride_applied : state.stiffness_applied);
        glyph = 119;
        break;
    case SliderKind::knob: {
        const bool ride = place.item == 18;
        const std::uint32_t chosen = ride ? state.ride_chosen : state.stiffness_chosen;
        const std::uint32_t applied = ride ? state.ride_applied : state.stiffness_applied;
        // While edited, the knob follows the blink. Otherwise it is hidden only when the chosen
        // value equals the applied one and the item is not chosen, which leaves just the marker to
        // be seen.
        if (edited ? !b.blink_on : chosen == applied && b.choices[place.item] == 0) return ok();
        value = static_cast<std::int32_t>(chosen);
        break;
    }
    }
    std::int32_t x = place.x;
    // A value of 0 or below stays at the left end of the track.
    if (value >= 1) {
        // The track is 204 pixels for a value of 100: a value of 50 gives 10200 / 100 = 102, so a
        // slider at 129 is drawn at 231. As the value is at least 1, the product can be 0 only by
        // wrapping, as at 2 to the power 30.
        const std::uint32_t product = static_cast<std::uint32_t>(value) * 204u;
        if (product == 0) return Error::fatal(zero_width_bar, "");
        x = place.x + static_cast<std::int32_t>(product / 100);
    }
    return draw_glyph_at(context, glyph, x, y);
}

}  // namespace

std::uint32_t inspection_penalty(const TextState& state) {
    return menu::service::inspection_penalty(state.player, state.boxes.choices, state.limits, state.penalties);
}

Status draw_inspection_status(DrawContext& context, TextState& state) {
    // Checked here as well as in draw_texts, since this bar can be drawn alone; text_state loads
    // no record for a player past 3.
    if (state.current_player > 3) return Error::bad_input(std::string(no_current_player_read));
    // A sum past 100 scores and draws as 100 does: no negative score, no bar split left of its start.
    state.inspection_score = menu::service::inspection_score(inspection_penalty(state));
    const auto percent = static_cast<std::int32_t>(state.inspection_score);
    // The score is already in the state, so it stays there even if a draw fails. A score of 40
    // fills 8320 / 100 = 83 pixels, up to x 496; a score of 0 draws no bar but still its glyph and
    // two captions.
    ZELK_TRY(draw_percent_bar(context, {413, 553, 208, 137, 135, percent}));
    ZELK_TRY(draw_glyph_at(context, 136, 353, 552));
    ZELK_TRY(print_id_in(context, 1, 1198, 383, 556));
    return print_id_in(context, 1, 1199, 652, 556);
}

Status draw_texts(DrawContext& context, TextState& state) {
    ZELK_TRY(draw_title(context, state));
    ZELK_TRY(draw_clock(context, state));
    // Comes after the title and clock, which do not use the player record, so those two are still
    // drawn and the penalty is still worked out.
    if (state.current_player > 3) return Error::bad_input(std::string(no_current_player_read));
    ZELK_TRY(draw_layout(context, state));
    // The chosen tyres select the caption by offset: choice 2 prints text 1202.
    ZELK_TRY(print_id_in(context, 1, 1200 + state.tyres_chosen, 568, 338));
    ZELK_TRY(draw_times(context, state));
    for (std::size_t n = 0; n < std::size(slider_places); ++n) ZELK_TRY(draw_slider(context, state, n));
    return draw_inspection_status(context, state);
}

TextState text_state(Owners& owners) {
    TextState state;
    state.boxes = box_state(owners);
    // Only the two fields copied here are filled in; the rest of the returned store holds defaults
    // and must not be read.
    const EventStore events = system::owner::read(owners.screens->events, [](const EventStore& e) {
        EventStore copy;
        copy.current_player = e.current_player;
        copy.time_credit = e.time_credit;
        return copy;
    });
    state.current_player = events.current_player;
    state.service_time = events.time_credit;
    if (state.current_player <= 3) state.player = players_store::record(owners, state.current_player);
    const menu::ServiceRecord service =
        system::owner::read(owners.players->service, [](const menu::ServiceRecord& s) { return s; });
    state.spent_time = service.total;
    state.service_times = service.repair_times;
    state.ride_chosen = service.values[menu::setup_value::ride_height].chosen;
    state.ride_applied = service.values[menu::setup_value::ride_height].fitted;
    state.stiffness_chosen = service.values[menu::setup_value::suspension_stiffness].chosen;
    state.stiffness_applied = service.values[menu::setup_value::suspension_stiffness].fitted;
    state.tyres_chosen = service.values[menu::setup_value::tyre].chosen;
    const auto store = owners.screens->state_store.read();
    state.limits = store->inspection_limits;
    state.penalties = store->inspection_penalties;
    return state;
}

// text_state does not load these two words, so they start at 0 in a fresh state and hold only what
// the latest drawing gave.
void keep_text_results(Owners& owners, const TextState& state) {
    owners.screens->state_store.write()->service_penalty = state.service_penalty;
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.champ.inspection = state.inspection_score; });
}

}  // namespace zelk::screens::service_area

namespace zelk::screens {

Status draw_service_area(Owners& owners) {
    service_area::TextState state = service_area::text_state(owners);
    menu::MenuTexts places(*owners.screens);
    // The context keeps a pointer to places, which must therefore outlive it.
    const string_table::TextContext texts{owners.language->strings, &places};
    gfx::GameTextBuffer game_text;
    gfx::OwnerSink sink(owners.picture->gfx);
    DrawContext context{texts, game_text, owners.screens->text_buffers.text, sink,
                        owners.screens->loop_store.read()->overlay_glyph_table};
    const Status drawn = service_area::draw_texts(context, state);
    // Done before the drawing's status is returned, so a failed drawing stores its results too; a
    // score not reached by then is stored as 0.
    service_area::keep_text_results(owners, state);
    return drawn;
}

}  // namespace zelk::screens
