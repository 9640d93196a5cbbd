/*
 * Turns a block's layout code into sprite pieces and digits to lay over the panel's pictures.
 * item_overlay reads the code from the camera table, has the caller's decoder make a LayoutKind of
 * it, and then either hands that to layout_diagram or builds a camera button's badge.
 * layout_diagram picks a plain picture, a fixed template or, for a group, group_diagram, which
 * walks the cells of next_diagram_cell and scales them with cell_pixels. Players count from 0 in
 * the code and from 1 on the digits. A layout that cannot be shown comes back as an error.
 */
#include "race/viewer/layout_diagram.hpp"

#include <algorithm>
#include <string>

#include "race/views/player_cars.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::viewer {
namespace {

// A one-part, one-label overlay: the part's target and source, and its label's place and scale.
struct PartTemplate {
    Rect target, source;
    float x, y, scale;
};

constexpr float small_digit = 12.0f / 13.0f, large_digit = 20.0f / 13.0f;
// The digit has to fit its patch: from y 12.75 a height of 20 ends at 32.75, within the target's
// rows 11 to 35.
constexpr PartTemplate single_view{{10, 11, 20, 24}, {32, 10, 4, 4}, 23.35f, 12.75f, large_digit};
constexpr PartTemplate pair_upper{{15, 8, 16, 14}, {36, 10, 4, 4}, 24.08f, 9.0f, small_digit};
constexpr PartTemplate pair_lower{{14, 25, 19, 13}, {36, 28, 4, 4}, 24.19f, 24.75f, small_digit};
constexpr PartTemplate pair_left{{4, 16, 16, 16}, {4, 10, 4, 4}, 13.51f, 17.75f, small_digit};
constexpr PartTemplate pair_right{{26, 16, 18, 16}, {36, 10, 4, 4}, 35.05f, 17.5f, small_digit};
constexpr PartTemplate odd_button_badge{{24, 9, 18, 16}, {43, 13, 2, 2}, 32.6f, 9.0f, 1.125f};
constexpr PartTemplate even_button_badge{{23, 8, 15, 17}, {40, 14, 3, 3}, 31.7f, 9.0f, 1.125f};

constexpr std::uint32_t diagram_item = 15;
// An item's position in this list is its button number, so item 25 is button 1.
constexpr std::uint32_t button_items[4] = {13, 25, 26, 27};
constexpr std::uint32_t divider_across_picture = 2, divider_down_picture = 3;

// PartTemplate holds the target before the source but OverlayPart takes the source first; both are
// Rect, so a swap would still compile.
void add_template(ItemOverlay& overlay, const PartTemplate& t, std::uint32_t number) {
    overlay.parts.push_back({0, 0, t.source, t.target});
    overlay.labels.push_back({static_cast<std::uint8_t>(number), t.x, t.y, t.scale});
}

ItemOverlay template_overlay(const PartTemplate& t, std::uint32_t number) {
    ItemOverlay overlay;
    add_template(overlay, t, number);
    return overlay;
}

ItemOverlay picture_only(std::uint32_t picture) {
    ItemOverlay overlay;
    overlay.picture = picture;
    return overlay;
}

// Guards group_diagram: arrangement 5 has three cells, too few for four players, and an
// arrangement without a case in next_diagram_cell would fall back to two stacked cells.
bool split_known(std::uint32_t count, std::uint32_t arrangement) {
    if (count == 3) return arrangement >= 2 && arrangement <= 5;
    if (count == 4) return arrangement >= 2 && arrangement <= 4;
    return false;
}

Error diagram_refusal(std::string_view text) { return Error::bad_input(std::string(text)); }

}  // namespace

LayoutKind race_layout_kind(Session& session, std::uint8_t code) {
    const CameraKind kind = camera_kind(code, session.race.more_than_two_views != 0);
    if (kind.kind == 0) return {0, kind.value, 0};
    if (kind.kind == 1) return {1, 0, 0, kind.value == 1};
    return {};
}

std::optional<DiagramCell> next_diagram_cell(CellWalk& walk) {
    // The clamp keeps the divisions by k from meeting 0, and 12 divides evenly by 1 to 4, so the
    // cells fill the field without a gap.
    const std::uint32_t k = std::clamp<std::uint32_t>(walk.count, 1, 4);
    const std::uint32_t i = walk.next;
    std::uint32_t cells = 2, columns = 1, rows = 2;
    switch (walk.arrangement) {
        case 2: cells = 4, columns = 2, rows = 2; break;
        case 3: cells = k, columns = 1, rows = k; break;
        case 4: cells = k, columns = k, rows = 1; break;
        case 5: cells = 3; break;
        case 1: cells = 2, columns = 2, rows = 1; break;
        default: break;
    }
    if (i >= cells) return std::nullopt;
    ++walk.next;
    if (walk.arrangement == 5) {
        if (i == 0) return DiagramCell{0, 0, 0, 12, 6};
        return DiagramCell{i, i == 1 ? 0 : 6, 6, 6, 6};
    }
    const std::int32_t w = static_cast<std::int32_t>(12 / columns), h = static_cast<std::int32_t>(12 / rows);
    return DiagramCell{i, w * static_cast<std::int32_t>(i % columns), h * static_cast<std::int32_t>(i / columns), w, h};
}

// A unit is 3.75 pixels across and 2 2/3 down. Units 0, 6 and 12 become x 1, 24 and 46, and y 7,
// 23 and 39. Neighbouring cells work out their common edge from the same unit, so their boxes meet
// exactly.
std::array<std::int32_t, 4> cell_pixels(const DiagramCell& c) {
    return {(90 * c.x + 12) / 24 + 1, (64 * c.y + 8) / 24 + 7, (90 * (c.x + c.width) + 12) / 24 + 1,
            (64 * (c.y + c.height) + 8) / 24 + 7};
}

ItemOverlay group_diagram(std::uint32_t first_player, std::uint32_t count, std::uint32_t arrangement) {
    std::vector<std::array<std::int32_t, 4>> boxes;
    CellWalk walk{arrangement, count, 0};
    while (const std::optional<DiagramCell> cell = next_diagram_cell(walk)) boxes.push_back(cell_pixels(*cell));

    ItemOverlay overlay;
    overlay.parts.push_back({0, 0, single_view.source, single_view.target});
    // Top boxes start at y 7 and left ones at x 1, so the tests here and below leave the field's
    // outer edge without a line.
    for (const auto& [x0, y0, x1, y1] : boxes)
        if (y0 >= 8) overlay.parts.push_back({1, divider_across_picture, {10, 22, 4, 3}, {x0 + 1, y0 - 1, x1 - x0 - 1, 3}});
    for (const auto& [x0, y0, x1, y1] : boxes)
        if (x0 >= 2) overlay.parts.push_back({1, divider_down_picture, {24, 12, 1, 4}, {x0, y0, 1, y1 - y0 + 1}});

    // A split can have more boxes than players: three players in arrangement 2 leave the fourth
    // box without a digit.
    const std::size_t present = std::min<std::size_t>(count, boxes.size());
    // The group's digits share one height, the smallest that fits its boxes and at most 12. With
    // four stacked rows a box has w 44 and h 7, so s is 34, t is 6 and the digits are 6 high.
    std::int32_t m = 12;
    for (std::size_t i = 0; i < present; ++i) {
        const auto& [x0, y0, x1, y1] = boxes[i];
        const std::int32_t w = x1 - x0 - 1, h = y1 - y0 - 1;
        const auto s = static_cast<std::int32_t>(static_cast<double>(std::max(w - 2, 0)) * 13 * 0.0625);
        const std::int32_t t = (4 * h + 2) / 5;
        m = std::min(m, std::min(s, t));
    }
    for (std::size_t i = 0; i < present; ++i) {
        const auto& [x0, y0, x1, y1] = boxes[i];
        const std::int32_t w = x1 - x0 - 1, h = y1 - y0 - 1;
        // x is the box's middle and y the digit's top; the first of those four rows gives x 24 and
        // y 8.
        const auto x = static_cast<float>(x0 + 1) + static_cast<float>(w) * 0.5f;
        const auto y = static_cast<float>(y0 + std::max(h - m, 0) / 2 + 1);
        overlay.labels.push_back({static_cast<std::uint8_t>(first_player + i + 1), x, y,
                                  static_cast<float>(m) / 13.0f});
    }
    return overlay;
}

Result<ItemOverlay> layout_diagram(const LayoutKind& kind, std::uint8_t code) {
    const std::uint32_t p = kind.first_player;
    switch (kind.kind) {
        case 255:
            if (code >= 4 && code <= 9) return template_overlay(single_view, code - 1u);
            if (code >= 10 && code <= 18) return diagram_refusal(layout_pair_missing);
            return picture_only(code);
        case 0:
            if (p < 2) return picture_only(p);
            return template_overlay(single_view, p + 1);
        case 1: {
            ItemOverlay overlay = picture_only(kind.pair_flag ? 2 : 3);
            // Pictures 2 and 3 serve the first two players without digits; a pair from player 2
            // gets 3 and 4 laid over them.
            if (p == 0) return overlay;
            add_template(overlay, kind.pair_flag ? pair_upper : pair_left, p + 1);
            add_template(overlay, kind.pair_flag ? pair_lower : pair_right, p + 2);
            return overlay;
        }
        default:
            if (!split_known(kind.group, kind.arrangement)) return diagram_refusal(group_split_missing);
            return group_diagram(p, kind.group, kind.arrangement);
    }
}

Result<ItemOverlay> item_overlay(const replay_v2::ReplayCell& cell, std::uint32_t item, const CameraKindOf& camera_kind) {
    const auto* button = std::find(std::begin(button_items), std::end(button_items), item);
    if (item != diagram_item && button == std::end(button_items)) return ItemOverlay{};
    const std::uint32_t c = cell.current_block;
    if (c >= replay_v2::index_room) return diagram_refusal(camera_byte_text);
    const std::uint8_t code = cell.cameras.table[std::size_t{c} * replay_v2::camera_entry_size + 5];
    const LayoutKind kind = camera_kind(code);
    // For the diagram item `button` is the list's end, so this must return before the button
    // number is worked out from it.
    if (item == diagram_item) return layout_diagram(kind, code);

    const auto number = static_cast<std::uint32_t>(button - std::begin(button_items));
    const CameraButtons buttons = ZELK_TRY(camera_buttons(kind, button_replay(cell)));
    const CameraButton& shown = buttons[number];
    // Buttons 0 and 1 get a badge just when they show someone other than players 0 and 1. Button 0
    // on player 2 gets the even badge with digit 3.
    if (!shown.present || shown.player >= 255 || (number < 2 && shown.player == number)) return ItemOverlay{};
    return template_overlay(number % 2 == 1 ? odd_button_badge : even_button_badge, shown.player + 1);
}

}  // namespace zelk::race::viewer
