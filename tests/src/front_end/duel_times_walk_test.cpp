// A "2 split" single rally walked from the main menu (both players' cars as they come, the sprint)
// and raced to its finish: player 1 leaves at the go, player 2 ten seconds later, so that player
// 1's view's clock stands still on his stage time ("Finished") while player 2 still races. The
// two players' results page then shows, read by tesseract, player 1's time in the first line as
// his view showed it and player 2's, a later one, in the second; its row of the time under the
// stage's target (the time bonus, not a stage time) is labelled as such and holds, for each
// player, the stage's target time (the sprint's record in the game's stage tables) less the time
// in his line, or 0 for a player slower than the target.
// (Its row was labelled "Time", beside the lines' stage times, for figures such as 00:03.27.)
#include "walked_game.hpp"

#include "race/launch/copy_rally_times.hpp"
#include "records/stage_list.hpp"
#include "zelk/test/picture_ink.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <map>
#include <regex>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {
namespace duel_times_walk_test {

// The time "mm:ss.hh" that ends a reading (the reader may take an edge before it for a figure, and
// the fixed pitch's gaps for spaces), in hundredths; none when the reading ends otherwise.
std::optional<std::uint32_t> hundredths_of(std::string read) {
    std::erase(read, ' ');
    static const std::regex time(R"((\d\d):(\d\d)\.(\d\d)$)");
    std::smatch m;
    if (!std::regex_search(read, m, time) || std::stoi(m[2]) > 59) return std::nullopt;
    return static_cast<std::uint32_t>((std::stoi(m[1]) * 60 + std::stoi(m[2])) * 100 + std::stoi(m[3]));
}

// A time in a box of the 800 x 600 picture, light figures on a dark ground, read at two sizes in
// two inks (`inks`: the luminances above which a pixel is ink): the time most readings give, when
// at least two and more than any other give it; and the readings, for a failure's message.
struct TimeRead {
    std::optional<std::uint32_t> time;
    std::string readings;
};
TimeRead time_read(const PlayedGame& game, const ScreenGrab& shot, GrabBox box, std::array<std::uint32_t, 2> inks) {
    const PictureRect at = picture_of(shot);
    const GrabBox on_screen{at.x0 + box.x0, at.y0 + box.y0, at.x0 + box.x1, at.y0 + box.y1};
    TimeRead read;
    std::map<std::uint32_t, int> votes;
    for (const std::uint32_t scale : {3u, 4u})
        for (const std::uint32_t ink : inks) {
            const std::string line = read_smooth_line(game, shot, on_screen, scale, "0123456789:.", ink).value_or("");
            read.readings += "\"" + line + "\" ";
            if (const auto t = hundredths_of(line)) ++votes[*t];
        }
    int most = 1, ties = 0;
    for (const auto& [t, n] : votes) {
        if (n > most) read.time = t, most = n, ties = 0;
        else if (n == most) ++ties;
    }
    if (ties != 0) read.time.reset();
    return read;
}
// The HUD's clock: white figures in dark cells between light lines; the panel's: grey text.
constexpr std::array<std::uint32_t, 2> clock_inks{150, 180}, panel_inks{100, 130};

// Each view's clock under its place box (the left view's from x 38, the right's from x 433).
constexpr std::array<GrabBox, 2> view_clocks{{{36, 82, 175, 102}, {431, 82, 570, 102}}};

std::string shown(std::optional<std::uint32_t> t) {
    return t ? fmt::format("{:02}:{:02}.{:02}", *t / 6000, *t / 100 % 60, *t % 100) : "(unread)";
}

// The race's picture until view `car`'s clock stands still: two shots, the game held while each is
// taken, read alike, while the other view's clock, still running, shows that the game drew a frame
// between them (on a loaded machine the game may draw none between two shots, and a running
// clock then read alike twice); its reading.
std::optional<std::uint32_t> clock_stopped(PlayedGame& game, std::uint32_t car, std::string& seen) {
    std::optional<std::uint32_t> last;
    ScreenGrab last_shot;
    const GrabBox other = view_clocks[1 - car];
    const auto deadline = std::chrono::steady_clock::now() + game.give_up();
    while (std::chrono::steady_clock::now() < deadline) {
        if (!game.hold()) return std::nullopt;
        ScreenGrab shot = game.grab();
        game.go_on();
        if (!shot.present()) return std::nullopt;
        const TimeRead read = time_read(game, shot, view_clocks[car], clock_inks);
        const std::optional<std::uint32_t> now = read.time;
        const PictureRect at = picture_of(shot);
        const bool drawn =
            pixels_differing(last_shot, shot, at.x0 + other.x0, at.y0 + other.y0, at.x0 + other.x1, at.y0 + other.y1) != 0;
        seen += (now ? shown(now) : "(" + read.readings + ")") + (drawn ? " " : " (the same frame) ");
        if (!drawn) continue;
        if (now && last && *now == *last) return now;
        last = now;
        last_shot = std::move(shot);
    }
    return std::nullopt;
}

// The target time of the sprint (set 0, rally 0, stage 2, as the walk's log names the stage chosen)
// in the game's built-in stage tables, in hundredths; none when a table refuses.
std::optional<std::uint32_t> sprint_target() {
    auto tables = std::make_unique<records::StagesStore>();
    records::build_stage_tables(*tables);
    const Result<records::StageListEntry> listed = records::stage_list_entry(0, 0);
    if (!listed) return std::nullopt;
    const Result<race::rally::StagePlace> place = race::rally::stage_place(*listed, 2);
    if (!place) return std::nullopt;
    const Result<std::span<const std::uint8_t>> record = records::stages_store::record_of(*tables, place->table);
    if (!record) return std::nullopt;
    return static_cast<std::uint32_t>(records::stages_store::field_i32(*record, records::record_field::race_stage));
}

TEST(DuelResultsWalk, ASplitRaceShowsEachPlayersFinishTimeOnTheResultsPageAsHisViewShowedIt) {
    const std::optional<std::uint32_t> target = sprint_target();
    ASSERT_TRUE(target) << "no target time for the sprint";
    START_WALK(run);
    WALK(into_the_sprint_of_players(run, 1, 2));
    WALK(walk.wait("race::load_stage: loaded"));
    const std::array<std::string, 2> accelerators{player_keys(run.folder.path(), 0)[accelerate_key],
                                                  player_keys(run.folder.path(), 1)[accelerate_key]};
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.hold(accelerators[0]));
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.hold(accelerators[1]));
    // Player 1's view's clock, which stands still while player 2 still races.
    std::string seen;
    const std::optional<std::uint32_t> first_finish = clock_stopped(*run.game, 0, seen);
    ASSERT_TRUE(first_finish) << "view 1's clock never stood still: " << seen << "\n" << run.log();
    WALK(walk.wait("menu::single_rally_two_results_loop: takes keys"));
    for (const std::string& key : accelerators) WALK(walk.release(key));

    const auto message = [](std::uint32_t k) { return demo_message_shown(k); };
    const auto name = [](std::uint32_t p) { return std::string(demo_player_names[p]); };
    const auto panel_read = [&](const ScreenGrab& g) -> ::testing::AssertionResult {
        // The lines: the winner's (player 1) at y 208, the other's at 231, each time in the fixed
        // pitch from x 581.
        if (auto lines = texts_shown(g, {{message(533), 16, 253, 208}, {name(0), 15, 338, 208},
                                         {message(534), 16, 253, 231}, {name(1), 15, 338, 231}});
            !lines)
            return lines;
        std::array<std::uint32_t, 2> finished{};
        for (std::uint32_t p = 0; p < 2; ++p) {
            const std::int32_t y = p == 0 ? 208 : 231;
            const TimeRead line =
                time_read(*run.game, g, {574, static_cast<std::uint32_t>(y - 4), 690, static_cast<std::uint32_t>(y + 16)}, panel_inks);
            if (!line.time) return ::testing::AssertionFailure() << name(p) << "'s line reads no time (" << line.readings << ")";
            finished[p] = *line.time;
        }
        if (finished[0] != *first_finish)
            return ::testing::AssertionFailure() << name(0) << "'s line reads " << shown(finished[0]) << ", his view showed "
                                                 << shown(first_finish);
        // Player 2, away ten seconds later, is the slower.
        if (finished[1] <= finished[0])
            return ::testing::AssertionFailure() << name(1) << "'s line reads " << shown(finished[1]) << ", no later than "
                                                 << name(0) << "'s";
        // The row under the grid's place row: its label the time bonus's, no stage time's.
        for (const std::uint32_t stage_time_label : {519u, 527u, 1151u})
            if (message(535) == message(stage_time_label))
                return ::testing::AssertionFailure() << "the target row is labelled \"" << message(535) << "\" as a stage time";
        if (auto label = texts_shown(g, {{message(535), 16, 253, 322}}); !label) return label;
        std::array<std::uint32_t, 2> under{};
        for (std::uint32_t p = 0; p < 2; ++p) {
            const std::uint32_t x = p == 0 ? 309 : 566;
            const TimeRead read = time_read(*run.game, g, {x - 4, 320, x + 80, 342}, panel_inks);
            if (!read.time)
                return ::testing::AssertionFailure() << "no time under the target in " << name(p) << "'s column (" << read.readings << ")";
            under[p] = *read.time;
        }
        for (std::uint32_t p = 0; p < 2; ++p)
            if (const std::uint32_t due = *target > finished[p] ? *target - finished[p] : 0; under[p] != due)
                return ::testing::AssertionFailure() << name(p) << "'s time under the target " << shown(*target) << " reads "
                                                     << shown(under[p]) << ", not " << shown(due);
        return ::testing::AssertionSuccess();
    };
    SHOT_SHOWS(panel, panel_read);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace duel_times_walk_test
}  // namespace zelk::test
