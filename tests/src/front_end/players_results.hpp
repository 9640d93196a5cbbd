// The results pages of players in turn as the walks read them on the game's own screenshots: the
// two players' panel, the players' results page (each player's row in finishing order, the gap to
// the first) and the rally's overall page.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "walked_game.hpp"

namespace zelk::test::players_results {

inline std::string player_name(std::uint32_t player) { return std::string(demo_player_names[player]); }
inline std::string message(std::uint32_t k) { return demo_message_shown(k); }

// The place label of one of the 21 places (texts 1278 on) shown at (x, y) in typeface 15.
inline ::testing::AssertionResult place_label_shown(const ScreenGrab& shot, std::int32_t x, std::int32_t y) {
    const auto label = [](std::size_t k) { return message(1278 + static_cast<std::uint32_t>(k)); };
    if (shown_one_of(shot, 21, label, {"", 15, x, y})) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no place label at (" << x << ", " << y << "): " << line_runs(shot, static_cast<std::uint32_t>(y + 1));
}

// The two players' panel with `winner` (0 or 1) the faster: the column heads (texts 531, 532) and
// the grid's row labels, the winner's line at y 208 (text 533, the name from x 338), the other's
// at y 231 (text 534), each player's place label in its column, under the rally's title and the
// stage line with label 1154.
inline ::testing::AssertionResult duel_panel_shown(const ScreenGrab& shot, std::uint32_t winner, std::uint32_t stage = 2) {
    if (auto heading = section_heading_shown(shot, stage, 1154); !heading) return heading;
    if (auto texts = texts_shown(shot, {{message(531), 15, 309, 276},
                                        {message(532), 15, 566, 276},
                                        {message(526), 16, 253, 299},
                                        {message(535), 16, 253, 322},
                                        {message(520), 16, 253, 345},
                                        {message(528), 16, 253, 391},
                                        {message(529), 16, 253, 414},
                                        {message(530), 16, 253, 461},
                                        {message(winner == 0 ? 533 : 534), 16, 253, 208},
                                        {message(winner == 0 ? 534 : 533), 16, 253, 231},
                                        {player_name(winner), 15, 338, 208},
                                        {player_name(1 - winner), 15, 338, 231}});
        !texts)
        return texts;
    for (const std::int32_t x : {309, 566})
        if (auto place = place_label_shown(shot, x, 299); !place) return place;
    return ::testing::AssertionSuccess();
}

// A row every 23 pixels from y 254, row k with its place label (text 1278 + k) at x `place_x` and
// the name of player `order[k]` at `name_x`. A place label's characters' cells may run up to the
// name's, and the flag's sprite lies over them.
inline ::testing::AssertionResult rows_shown(const ScreenGrab& shot, std::int32_t place_x, std::int32_t name_x,
                                      const std::vector<std::uint32_t>& order) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::int32_t y = 254 + 23 * static_cast<std::int32_t>(k);
        ExpectedText label{message(1278 + static_cast<std::uint32_t>(k)), 15, place_x, y};
        label.followed = true;
        ExpectedText name{player_name(order[k]), 15, name_x, y};
        name.preceded = true;
        if (auto row = texts_shown(shot, {label, name}); !row) return row << " (row " << k << ")";
    }
    const auto past = static_cast<std::uint32_t>(254 + 23 * order.size() + 5);
    if (line_drawn(shot, past, static_cast<std::uint32_t>(place_x), static_cast<std::uint32_t>(name_x + 60)))
        return ::testing::AssertionFailure() << "a row past the players: " << line_runs(shot, past);
    return ::testing::AssertionSuccess();
}

// The players' results page (opcode 54, no shift) with the players in `order`, the order they
// finished in: the column heads at y 231 and the rows from x 85 and 156; from the second row on
// the gap to the first player's time is drawn in its cells (x 499 to 579), the first row has none.
inline ::testing::AssertionResult players_rows_shown(const ScreenGrab& shot, const std::vector<std::uint32_t>& order,
                                                     std::uint32_t stage = 2) {
    if (auto heading = section_heading_shown(shot, stage, 1154); !heading) return heading;
    if (auto heads = texts_shown(shot, {{message(536), 15, 85, 231},
                                        {message(537), 15, 156, 231},
                                        {message(540), 15, 374, 231},
                                        {message(1395), 15, 602, 231}});
        !heads)
        return heads;
    if (auto rows = rows_shown(shot, 85, 156, order); !rows) return rows;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto y = static_cast<std::uint32_t>(254 + 23 * k + 5);
        if (line_drawn(shot, y, 499, 590) != (k > 0))
            return ::testing::AssertionFailure() << "row " << k << (k > 0 ? " without" : " with") << " a gap: " << line_runs(shot, y);
    }
    return ::testing::AssertionSuccess();
}

// The rally's overall page (opcode 55): the column heads at y 231 (texts 536, 537 and 539) and a
// row for each player in the players' own order, from x 234 and 306.
inline ::testing::AssertionResult overall_rows_shown(const ScreenGrab& shot, std::uint32_t players) {
    if (auto heads = texts_shown(shot, {{message(536), 15, 234, 231}, {message(537), 15, 306, 231}, {message(539), 15, 535, 231}});
        !heads)
        return heads;
    std::vector<std::uint32_t> order(players);
    for (std::uint32_t p = 0; p < players; ++p) order[p] = p;
    return rows_shown(shot, 234, 306, order);
}

}  // namespace zelk::test::players_results
