#include "menu_state/menu_looks.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "zelk/base/error.hpp"
#include "zelk/core/strings/added_texts.hpp"

namespace zelk::menu {
namespace {

// How a menu's items follow one another on the picture.
enum class ItemFlow : std::uint8_t {
    // Down from (x, y) by `step` in the order the Down moves go, each name ending at x, the lit
    // one's marker glyph right of it.
    Column,
    // Across from (x, y) by `step`, each name centred on its place on a button; `per_line` items
    // a line, the next line `line_step` lower.
    Row,
    // Columns of `per_line` items down from (x, y) by `step`, the next column `line_step` to the
    // right (the items without a spot of their own in number order), each name ending at its x.
    Grid,
};

struct ItemPlacing {
    ItemFlow flow = ItemFlow::Column;
    std::int32_t x = 0, y = 0, step = 0;
    std::int32_t per_line = 0, line_step = 0;
    // Column: item 1 (Back) below the others, where the Down move from the last one goes.
    bool back_last = false;
    // Row: names without buttons (a row too long for its buttons on one line), each centred on
    // its place in `xs` (item order), the lit one's marker under its middle.
    std::vector<std::int32_t> xs{};
};

constexpr ItemPlacing in_column(std::int32_t x, std::int32_t y, std::int32_t step, bool back_last = false) {
    return {ItemFlow::Column, x, y, step, 0, 0, back_last};
}
constexpr ItemPlacing back_last_column(std::int32_t x, std::int32_t y, std::int32_t step) {
    return in_column(x, y, step, true);
}
constexpr ItemPlacing in_row(std::int32_t x, std::int32_t y, std::int32_t step, std::int32_t per_line = 0,
                             std::int32_t line_step = 0) {
    return {ItemFlow::Row, x, y, step, per_line, line_step, false};
}
// A row of names on one line at y, centred on the places xs (one an item, in item order): a row
// whose buttons would not fit the line. The places keep about 20 pixels between the names as the
// folder's typeface sets them.
ItemPlacing plain_row(std::int32_t y, std::vector<std::int32_t> xs) {
    ItemPlacing placing = in_row(0, y, 0);
    placing.xs = std::move(xs);
    return placing;
}
constexpr ItemPlacing in_grid(std::int32_t x, std::int32_t y, std::int32_t step, std::int32_t per_line,
                              std::int32_t line_step) {
    return {ItemFlow::Grid, x, y, step, per_line, line_step, false};
}

// An item placed apart from its menu's flow, where the screen's drawing puts its row or value.
struct ItemSpot {
    std::uint8_t item;  // from 1
    std::int32_t x, y;
};

struct LookRow {
    std::vector<std::uint8_t> menus;  // the menus that look alike
    ItemPlacing placing;
    std::vector<std::string_view> texts;  // an added text's full key an item, in item order
    std::vector<ItemSpot> spots{};
};

// The line of the items under a stage card or a stage's results: below the record box, whose
// speed row (y 531) ends at 547, and above the bottom band (from 584).
constexpr std::int32_t card_item_line = 554;

// A slot page's texts: a mark for each of `slots` rows, then the items after them.
constexpr std::string_view slot_mark_key = "menus.slot";

// Items that show a text the screen's own programs write into the menus' text buffers, by the
// buffer's made text: the second heading (0x1003), the caption (0x1004) and the title (0x1005).
constexpr std::string_view heading_key = "buffers.second_heading", caption_key = "buffers.caption",
                           title_key = "buffers.title";
struct BufferText {
    std::string_view key;
    std::uint32_t made_text;
};
constexpr BufferText buffer_texts[] = {{heading_key, 0x1003}, {caption_key, 0x1004}, {title_key, 0x1005}};
std::vector<std::string_view> slots_then(std::size_t slots, std::initializer_list<std::string_view> after) {
    std::vector<std::string_view> texts(slots, slot_mark_key);
    texts.insert(texts.end(), after);
    return texts;
}

std::vector<std::string_view> joined(std::vector<std::string_view> first,
                                     const std::vector<std::string_view>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The service area's boxes (the screen's own drawing, 334 pixels wide): the twelve repair rows
// (items 2 to 13) in two columns from x 66 and 401, lines 96 on, 29 apart, their free part up to
// x + 168 left of the gauge; the gearbox and tyre panels (14, 15) at line 270, their dark strip
// above the cells free; the four slider rows (16 to 19) at lines 381 and 437, free along their
// top; the four bars (20, 21, 22 and 1) at lines 493 and 521, free right of their centred caption,
// whose line the name stays under (11 pixels down the box), so that the two never read as one.
std::vector<ItemSpot> service_area_spots() {
    constexpr std::int32_t left = 66, right = 401;
    std::vector<ItemSpot> spots;
    for (std::uint8_t k = 2; k <= 13; ++k) {
        const std::int32_t t = k - 2;
        spots.push_back({k, (t % 2 == 0 ? left : right) + 166, 96 + 29 * (t / 2) + 7});
    }
    spots.push_back({14, left + 326, 277});
    spots.push_back({15, right + 326, 277});
    for (std::uint8_t k = 16; k <= 19; ++k)
        spots.push_back({k, ((k - 16) % 2 == 0 ? left : right) + 310, 381 + 56 * ((k - 16) / 2) + 7});
    constexpr std::uint8_t bars[] = {20, 21, 22, 1};
    for (std::int32_t b = 0; b < 4; ++b)
        spots.push_back({bars[b], (b % 2 == 0 ? left : right) + 326, 493 + 28 * (b / 2) + 11});
    return spots;
}

// The rows of the menus with lists of their own (the others show the list of the menu they name
// in the catalogue). The places, texts and looks are the project's own choice (the catalogue
// fixes only what the items do), laid out on the menu picture's grid: the title band at the top,
// the items between y 140 and 500, the bottom band for rows of buttons. Where a screen draws
// values or rows of its own (a value column from x 465, the volume bars, the key names, the slot
// names), the names stand on its lines. The graphics page moves its items itself, onto its
// values' lines.
const std::vector<LookRow>& menu_look_rows() {
    static const std::vector<LookRow> rows = {
        {{0},
         back_last_column(430, 200, 29),
         {"menus.back", "menus.progress_bar", "menus.driver_info", "menus.pace_notes", "menus.rear_mirror",
          "menus.messages", "menus.rev_counter", "menus.car_info", "menus.map", "menus.units"}},
        // The stage choice's stage item is the stage's line (its number and name), which the
        // screen's program writes into the second heading.
        {{1}, in_column(360, 190, 40), {"menus.stage_set", "menus.rally", heading_key}},
        // The players' count pages and the main menu join their items with Left and Right only:
        // one line of names each, under the carousel.
        {{3, 10, 11},
         plain_row(515, {100, 220, 340, 460, 580, 700}),
         {"menus.one_player", "menus.two_split", "menus.two_players", "menus.three_players",
          "menus.four_players", "menus.back"}},
        // The single rally's eight items on one line across the bottom band.
        {{4},
         plain_row(515, {77, 168, 264, 369, 475, 571, 657, 732}),
         {"menus.one_player", "menus.two_split", "menus.two_players", "menus.three_players",
          "menus.four_players", "menus.three_split", "menus.four_split", "menus.back"}},
        // The main menu's second item opens the saved games' page and says so: the start-rally
        // page's "Championship" is the one that starts a new championship.
        {{5},
         plain_row(515, {109, 278, 462, 615, 721}),
         {"menus.start_rally", "menus.load_championship", "menus.network_rally", "menus.options", "menus.quit"}},
        {{6},
         plain_row(515, {70, 180, 290, 400, 510, 620, 730}),
         {"menus.start", "menus.level_1", "menus.level_2", "menus.level_3", "menus.level_4", "menus.level_5",
          "menus.back"}},
        {{7}, in_row(400, 540, 180), {"menus.join_game", "menus.host_game", "menus.settings", "menus.back"}},
        {{8}, in_row(400, 540, 220), {"menus.new_championship", "menus.championship", "menus.back"}},
        {{9}, in_row(400, 540, 220), {"menus.new_season", "menus.continue", "menus.back"}},
        {{12, 14, 16, 18},
         back_last_column(420, 213, 27),
         {"menus.back", "menus.controller", "menus.controller_mode", "menus.feedback", "axes",
          "menus.buttons", "button_icons", "engine_vibration"}},
        {{13},
         back_last_column(420, 213, 27),
         {"menus.back", "control_rows.accelerate_button", "control_rows.brake_button", "control_rows.gear_up",
          "control_rows.gear_down", "control_rows.handbrake", "control_rows.camera", "control_rows.pause",
          "control_rows.reset_car", "more_controls", "menus.keep_keys", "default_controls"}},
        // The car screens' car item is the car's name (the caption their programs write from the
        // carousel's car), the gearing item the gearing's and the car figures' page item the open
        // page's (the title their programs write).
        {{20},
         in_column(360, 400, 32),
         {caption_key, title_key, "menus.slideshow", "menus.pictures", "menus.back"}},
        {{21}, in_column(360, 460, 32), {caption_key, "menus.picture", "menus.back"}},
        {{22}, in_column(360, 480, 32), {caption_key, title_key}},
        {{23}, in_column(360, 500, 32), {caption_key}},
        {{24}, in_column(360, 480, 32), {caption_key, title_key}},
        {{25}, in_row(400, card_item_line, 0), {"menus.continue"}},
        // The keys page's rows name the key places the player record keeps, in its order: the
        // handbrake's place before the two gear keys' (the race reads them so).
        {{26},
         back_last_column(440, 175, 29),
         {"menus.back", "menus.steer_left", "menus.steer_right", "menus.accelerate", "menus.brake",
          "control_rows.handbrake", "control_rows.gear_up", "control_rows.gear_down", "control_rows.lights",
          "control_rows.camera", "control_rows.pause", "control_rows.reset_car"}},
        // The music-in-races switch (item 12) on the line its value is drawn on, 463.
        {{30},
         back_last_column(430, 218, 28),
         {"menus.back", "menus.general_volume", "menus.menu_music", "menus.race_music", "menus.menu_effects",
          "menus.race_effects", "menus.menu_voices", "menus.codriver_voice", "menus.engine",
          "options.film_volume", "menus.advanced_sound", "menus.music_in_races"},
         {{12, 430, 463}}},
        {{34}, in_row(400, card_item_line, 0), {"menus.back"}},
        // The service area draws a box for every item, its own caption and icon at the box's
        // left and its gauge or slider beside them: each name ends in its box's free part, the
        // lit one's marker just right of it, inside the box.
        {{35},
         in_grid(0, 0, 0, 1, 0),
         {"menus.back",       "menus.repair",       "menus.repair",     "menus.repair",
          "menus.repair",     "menus.repair",       "menus.repair",     "menus.repair",
          "menus.repair",     "menus.repair",       "menus.repair",     "menus.repair",
          "menus.repair",     "menus.gear_ratios",  "menus.tyres",      "menus.steering",
          "menus.brakes",     "menus.ride_height",  "menus.suspension", "menus.load_setup",
          "menus.save_setup", "menus.stage_details"},
         service_area_spots()},
        {{37}, in_row(400, card_item_line, 0), {"menus.back"}},
        {{39},
         back_last_column(360, 190, 40),
         {"menus.back", "menus.stage_set", "menus.rally", heading_key},
         {{1, 360, 190}, {2, 360, 230}, {3, 360, 270}, {4, 360, 330}}},
        // The best times' table fills the items' area from x 195: its choices stand in a column
        // left of it (the rally and the stage items read the names the page's program gives them).
        {{40},
         back_last_column(170, 190, 40),
         {"menus.back", "menus.records", "menus.car_class", "menus.rally", "menus.stage", "menus.details"}},
        {{47}, in_column(445, 200, 40), {"menus.next_stage", "menus.results", "menus.times", "menus.back"}},
        {{48},
         plain_row(515, {107, 265, 402, 505, 619, 723}),
         {"menus.single_rally", "menus.championship", "menus.season", "menus.arcade", "menus.time_trial",
          "menus.back"}},
        {{49},
         in_column(445, 150, 38),
         {"menus.players", "menus.information", "menus.replays", "menus.sound", "menus.graphics",
          "menus.intro_film", "menus.advanced", "save_code.item", "menus.back"}},
        {{50}, in_row(400, card_item_line, 0), {"menus.back"}},
        {{51},
         in_column(445, 190, 40),
         {"menus.player_1", "menus.player_2", "menus.player_3", "menus.player_4", "menus.back"}},
        {{52, 53},
         in_column(420, 212, 27),
         {"menus.name", "menus.nationality", "menus.view", "menus.second_view", "menus.race_number",
          "menus.codriver", "axis_page.sensitivity", "menus.keys", "menus.controller", "menus.race_display",
          "menus.back"}},
        {{54, 55},
         in_column(420, 212, 27),
         {"menus.name", "menus.nationality", "menus.view", "menus.race_number", "menus.codriver",
          "axis_page.sensitivity", "menus.keys", "menus.controller", "menus.race_display", "menus.back"}},
        {{56},
         in_column(445, 190, 40),
         {"menus.cars", "menus.courses", "menus.best_times", "menus.best_scores", "menus.back"}},
        // Under the stage's results and their record box, at the right, down to the bottom band.
        {{57, 58}, in_column(770, card_item_line - 5, 24), {"menus.continue", "menus.page"}},
        {{66},
         in_column(445, 170, 38),
         {"menus.continue", "menus.save_championship", "menus.watch_replay", "menus.save_replay",
          "menus.options", "menus.rally_results", "menus.standings", "menus.leave"}},
        {{70},
         back_last_column(445, 170, 36),
         {"menus.back", "menus.sound", "menus.graphics", "menus.car_1", "menus.car_2", "menus.car_3",
          "menus.car_4", "menus.players", "menus.advanced"}},
        // Its moves go down from Back and come round to it from the last item: Back stands first.
        {{71}, in_column(445, 200, 40), {"menus.back", "menus.sound", "menus.race_display"}},
        {{78},
         in_column(445, 190, 40),
         {"menus.continue", "menus.watch_replay", "menus.save_replay", "menus.options", "menus.leave"}},
        {{80},
         in_column(445, 190, 40),
         {"menus.next_level", "menus.watch_replay", "menus.save_replay", "menus.options", "menus.leave"}},
        // The retry review after a level lost: the items of the next level's review, its first
        // item racing the level again.
        {{81},
         in_column(445, 190, 40),
         {"menus.retry_level", "menus.watch_replay", "menus.save_replay", "menus.options", "menus.leave"}},
        {{82}, in_column(770, 540, 28), {"menus.back", "menus.page"}},
        // The saved games' names stand in two columns from x 207 and 540 (lines 181 on, 29 apart):
        // each slot's mark ends 4 pixels left of its name; the page item under them, Back under
        // the saved game's details.
        {{83, 84},
         in_grid(203, 181, 29, 5, 333),
         slots_then(10, {"menus.page", "menus.back"}),
         {{11, 445, 326}, {12, 445, 520}}},
        // The set-ups' names: two columns of 15 from x 233 and 568, lines 68 on, 29 apart. Down
        // from either column's last slot goes to the next-page item under the first column; Back,
        // which Up from the second column's top reaches, stands right of it at the line's end.
        {{85, 86},
         in_grid(229, 68, 29, 15, 335),
         joined(slots_then(15, {"menus.next_page"}), slots_then(15, {"menus.back"})),
         {{16, 300, 540}, {32, 770, 540}}},
        // The replays' names: two columns of 10 from x 198 and 531, lines 181 on, 27 apart.
        {{87, 88},
         in_grid(194, 181, 27, 10, 333),
         slots_then(20, {"menus.page", "menus.back"}),
         {{21, 445, 470}, {22, 445, 505}}},
        // The question's one item shows the answer Return gives (the screen's program writes it
        // into the title buffer); Left and Right turn it.
        {{89}, in_row(400, 360, 0), {title_key}},
        // The graphics page moves its items onto its values' lines, 139 on, 27 apart (items 2..10
        // of the first set where they stand, the others by their shift); the apply and page items
        // below them.
        {{90},
         back_last_column(430, 139, 27),
         {"menus.back",          "menus.screen_card",      "menus.screen_mode",    "menus.buffering",
          "menus.mipmapping",    "menus.lens_flare",       "menus.reflections",    "menus.car_shadows",
          "menus.textures",      "menus.headlights",       "graphics.frame_limit", "graphics.render_scale",
          "graphics.hud_box",    "graphics.window_mode",   "menus.apply",          "menus.rain_and_snow",
          "graphics.anisotropy", "graphics.anti_aliasing", "graphics.more",        "graphics.sharp_scaling"},
         {{1, 430, 498},
          {14, 430, 382},
          {19, 430, 428},
          {15, 430, 463},
          {16, 430, 139},
          {11, 430, 166},
          {12, 430, 193},
          {13, 430, 220},
          {17, 430, 247},
          {18, 430, 274},
          {20, 430, 301}}},
        {{91},
         back_last_column(430, 267, 27),
         {"menus.back", "menus.sound_quality", "menus.channels", "menus.surround",
          "options.background_sound"}},
        {{94},
         in_column(445, 170, 38),
         {"menus.continue", "menus.watch_replay", "menus.save_replay", "menus.options",
          "menus.rally_results", "menus.standings", "menus.leave"}},
        {{95},
         in_column(445, 170, 38),
         {"menus.continue", "menus.watch_replay", "menus.save_replay", "menus.options",
          "menus.rally_results", "menus.standings"}},
        // The axes page's items on its meters' lines, 183 on, 30 apart, as the axis page's.
        {{96},
         back_last_column(420, 183, 30),
         {"menus.back", "joystick_axis.x", "joystick_axis.y", "joystick_axis.z", "joystick_axis.rx",
          "joystick_axis.ry", "joystick_axis.rz", "wheel", "full_rotation"}},
        {{97},
         back_last_column(420, 183, 30),
         {"menus.back", "axis_page.axis", "axis_page.dead_zone", "axis_page.sensitivity", "axis_page.range",
          "axis_page.invert", "axis_page.position"}},
        // The advanced page's rows on its value lines from 190: nine at most on
        // either page (items 11..13 are never shown), the page, apply and Back items below them.
        {{98},
         back_last_column(430, 190, 27),
         {"menus.back", "advanced.threads", "advanced.renderer", "advanced.frame_counter", "advanced.films",
          "advanced.screenshots", "advanced.smooth_frames", "advanced.saved_game_controls",
          "menus.delete_saved_data", "advanced.save_every_stage", "advanced.auto_save_replays",
          "advanced.auto_save_progress", "menus.share_log", "menus.apply", "advanced.more"},
         {{15, 430, 433}, {14, 430, 460}, {1, 430, 487}}},
    };
    return rows;
}

// The title of every menu, menu 0 first (menus that share a title label show one text).
constexpr std::array<std::string_view, menu_count> menu_title_keys{
    "menus.race_display",
    "menus.choose_stage",
    "menus.choose_stage",
    "menus.time_trial",
    "menus.single_rally",
    "menus.main_menu",
    "menus.arcade",
    "menus.network_rally",
    "menus.championship",
    "menus.season",
    "menus.championship",
    "menus.season",
    "menus.controller",
    "menus.buttons",
    "menus.controller",
    "menus.buttons",
    "menus.controller",
    "menus.buttons",
    "menus.controller",
    "menus.buttons",
    "menus.cars",
    "menus.pictures",
    "menus.choose_car",
    "menus.car",
    "menus.car",
    "menus.results",
    "menus.keys",
    "menus.keys",
    "menus.keys",
    "menus.keys",
    "menus.sound",
    "menus.next_stage",
    "menus.level_results",
    "menus.results",
    "menus.stage_details",
    // The service area draws its own title ("Player 1 service") above its clocks; the menu's
    // would stand faint under the screen's panel, a second title half hidden.
    "blank",
    "menus.next_stage",
    "menus.stage_details",
    "menus.rally_stages",
    "menus.courses",
    "menus.best_times",
    "menus.best_times",
    "menus.best_times",
    "menus.best_times",
    "menus.best_scores",
    "menus.best_scores",
    "menus.best_scores",
    "menus.next_stage",
    "menus.start_rally",
    "menus.options",
    "menus.information",
    "menus.players",
    "menus.player_1",
    "menus.player_2",
    "menus.player_3",
    "menus.player_4",
    "menus.information",
    "menus.stage_results",
    "menus.stage_results",
    "menus.rally_results",
    "menus.rally_results",
    "menus.results",
    "menus.results",
    "menus.section_times",
    "menus.standings",
    "menus.standings",
    "menus.service_review",
    "menus.standings",
    "menus.inspection",
    "menus.welcome",
    "menus.options",
    "menus.options",
    "menus.stage_results",
    "menus.results",
    "menus.results",
    "menus.results",
    "menus.time_trial",
    "menus.rally_results",
    "menus.review",
    "menus.review",
    "menus.review",
    "menus.review",
    "menus.best_scores",
    "menus.load_championship",
    "menus.save_championship",
    "menus.load_setup",
    "menus.save_setup",
    "menus.save_replay",
    "menus.replays",
    "menus.leave",
    "menus.graphics",
    "menus.advanced_sound",
    "menus.stage_results",
    "menus.stage_details",
    "menus.review",
    "menus.review",
    "axes",
    "axis_page.axis",
    "menus.advanced",
};

std::uint32_t looked_up_text_id(std::string_view key) {
    for (const BufferText& buffer : buffer_texts)
        if (buffer.key == key) return buffer.made_text;
    const std::optional<std::uint16_t> id = language::added_text_id(key);
    if (!id) panic(fmt::format("the menus name an added text that is not in the key table: {}", key));
    return *id;
}

const LookRow& look_row_of(std::uint8_t menu) {
    const std::vector<LookRow>& rows = menu_look_rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [menu](const LookRow& r) {
        return std::find(r.menus.begin(), r.menus.end(), menu) != r.menus.end();
    });
    if (found == rows.end()) panic(fmt::format("menu {} has no row in the menus' looks", menu));
    return *found;
}

// The order the items stand in down a column: along the Down links from the top item (item 1,
// or the item below Back when Back stands last), then any item those links never reach.
std::vector<std::size_t> column_item_order(std::span<const ItemDef> items, bool back_last) {
    const auto down = static_cast<std::size_t>(LinkSide::Down);
    std::vector<std::size_t> order;
    std::vector<bool> placed(items.size(), false);
    std::size_t at = 0;
    if (back_last && items[0].links[down].kind == static_cast<std::uint32_t>(LinkKind::Item))
        at = items[0].links[down].target - 1;
    while (at < items.size() && !placed[at] && !(back_last && at == 0)) {
        order.push_back(at);
        placed[at] = true;
        const ItemLink& link = items[at].links[down];
        if (link.kind != static_cast<std::uint32_t>(LinkKind::Item) || link.target == 0) break;
        at = link.target - 1;
    }
    for (std::size_t k = back_last ? 1 : 0; k < items.size(); ++k)
        if (!placed[k]) order.push_back(k), placed[k] = true;
    if (back_last) order.push_back(0);
    return order;
}

// The text place of each item by its flow (a grid's cells go to the items without a spot of
// their own), before spots.
std::vector<ItemSpot> flowed_places(const ItemPlacing& p, std::span<const ItemDef> items,
                                    std::span<const ItemSpot> spots) {
    const auto spotted = [spots](std::int32_t number) {
        return std::any_of(spots.begin(), spots.end(),
                           [number](const ItemSpot& s) { return s.item == number; });
    };
    std::vector<ItemSpot> places(items.size());
    const auto count = static_cast<std::int32_t>(items.size());
    switch (p.flow) {
        case ItemFlow::Column: {
            const std::vector<std::size_t> order = column_item_order(items, p.back_last);
            for (std::size_t line = 0; line < order.size(); ++line)
                places[order[line]] = {0, p.x, p.y + p.step * static_cast<std::int32_t>(line)};
            break;
        }
        case ItemFlow::Row: {
            if (!p.xs.empty()) {
                if (p.xs.size() != items.size()) panic("a plain row with a place count other than its items'");
                for (std::size_t k = 0; k < items.size(); ++k) places[k] = {0, p.xs[k], p.y};
                break;
            }
            const std::int32_t per_line = p.per_line > 0 ? p.per_line : count;
            for (std::int32_t k = 0; k < count; ++k) {
                const std::int32_t line = k / per_line, in_line = k % per_line;
                const std::int32_t on_line = std::min(per_line, count - line * per_line);
                // Centred on x: the middle item of the line at x.
                const std::int32_t x = p.x + p.step * in_line - p.step * (on_line - 1) / 2;
                places[static_cast<std::size_t>(k)] = {0, x, p.y + p.line_step * line};
            }
            break;
        }
        case ItemFlow::Grid: {
            std::int32_t at = 0;
            for (std::int32_t k = 0; k < count; ++k) {
                if (spotted(k + 1)) continue;
                places[static_cast<std::size_t>(k)] = {0, p.x + p.line_step * (at / p.per_line),
                                                       p.y + p.step * (at % p.per_line)};
                ++at;
            }
            break;
        }
    }
    return places;
}

// The marker glyph of a lit item in a column, and the sprite list of a row's buttons (one whose
// lit caps differ from its plain ones).
constexpr std::uint32_t lit_marker_glyph = 0, row_button_list = 1;
// The marker stands right of a column's names; a row's button is centred under its text. A slot's
// mark (">") ends 4 pixels left of the name its screen draws after it, where a marker right of it
// would cover the name's first letter: its marker stands left of the mark instead, clear of the
// mark's width (about 14 pixels in the column typeface) and of the marker's own (5).
constexpr std::int32_t lit_marker_dx = 4, row_button_dy = 3, slot_marker_dx = -23;
// A plain row's marker (5 pixels wide) stands centred under its name's line.
constexpr std::int32_t plain_row_marker_dx = 2, plain_row_marker_dy = 24;

void give_item_look(ItemDef& item, const ItemPlacing& placing, const ItemSpot& place, std::uint32_t text,
                    bool slot_mark) {
    item.text = text;
    item.spelled_text = 0;
    item.measure_typeface_choice = 0;
    if (placing.flow == ItemFlow::Row && !placing.xs.empty()) {
        // A name centred on x, its lit marker under its middle.
        item.look = 1;
        item.text_x = place.x;
        item.text_y = place.y;
        item.box_x = place.x - plain_row_marker_dx;
        item.box_y = place.y + plain_row_marker_dy;
        item.typeface_choice = row_face_choice;
        item.lit_typeface_choice = row_lit_choice;
        item.decoration = {0, lit_marker_glyph, 0, 0};
    } else if (placing.flow == ItemFlow::Row) {
        // A value button centred on x (look 4), its text at the box place less 3.
        item.look = 4;
        item.box_x = item.text_x = place.x;
        item.box_y = place.y + row_button_dy;
        item.text_y = place.y;
        item.typeface_choice = row_face_choice;
        item.lit_typeface_choice = row_lit_choice;
        item.decoration = {1, 0, row_button_list, 0};
    } else {
        item.look = 1;
        item.text_x = place.x;
        item.text_y = place.y;
        item.box_x = place.x + (slot_mark ? slot_marker_dx : lit_marker_dx);
        item.box_y = place.y;
        item.typeface_choice = column_face_choice;
        item.lit_typeface_choice = column_lit_choice;
        item.decoration = {0, lit_marker_glyph, 0, 0};
    }
    if (item.passed_over != 0) item.typeface_choice = dimmed_face_choice;
}

}  // namespace

bool has_own_looks(std::uint8_t menu) {
    const std::vector<LookRow>& rows = menu_look_rows();
    return std::any_of(rows.begin(), rows.end(), [menu](const LookRow& r) {
        return std::find(r.menus.begin(), r.menus.end(), menu) != r.menus.end();
    });
}

void give_looks(std::uint8_t menu, std::span<ItemDef> items) {
    const LookRow& row = look_row_of(menu);
    if (row.texts.size() != items.size())
        panic(fmt::format("menu {} has {} items and {} texts in the menus' looks", menu, items.size(),
                          row.texts.size()));
    std::vector<ItemSpot> places = flowed_places(row.placing, items, row.spots);
    for (const ItemSpot& spot : row.spots) {
        if (spot.item == 0 || spot.item > items.size())
            panic(fmt::format("menu {}'s looks place an item it does not have: {}", menu, spot.item));
        places[spot.item - 1u] = spot;
    }
    for (std::size_t k = 0; k < items.size(); ++k)
        give_item_look(items[k], row.placing, places[k], looked_up_text_id(row.texts[k]), row.texts[k] == slot_mark_key);
}

std::uint32_t menu_title_text(std::uint8_t menu) {
    if (menu >= menu_count) panic(fmt::format("a menu number past the titles: {}", menu));
    return looked_up_text_id(menu_title_keys[menu]);
}

}  // namespace zelk::menu
