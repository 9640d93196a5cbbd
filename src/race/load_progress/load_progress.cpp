/*
 * Draws the loading screen's progress bar and, in a network race, a box with each player's
 * percentage. draw_load_progress asks the throttle first and does nothing when the last frame is
 * too recent; otherwise draw_frame takes the sizes from the port, has the pure layout functions
 * place everything and hands the results back to the port to draw.
 */
#include "race/load_progress/load_progress.hpp"

#include <algorithm>
#include <chrono>

#include "zelk/core/strings/format.hpp"

namespace zelk::race {

// The bar fills the bottom 11/600 of the screen: at 1024 x 600 and 50 percent, top is 589 and
// right is 512. The products are taken in 64 bits so that large sizes cannot overflow.
ProgressBar progress_bar(std::int32_t width, std::int32_t height, std::int32_t percent) {
    const std::int64_t p = std::clamp(percent, 0, 100);
    ProgressBar bar;
    bar.top = static_cast<std::int32_t>(std::int64_t{height} * 589 / 600);
    bar.right = static_cast<std::int32_t>(std::int64_t{width} * p / 100);
    bar.bottom = height;
    return bar;
}

std::optional<PlayersBox> players_box(std::int32_t width, std::int32_t height, std::int32_t line_height,
                                      const std::vector<PlayerLine>& lines,
                                      const std::function<std::int32_t(std::string_view)>& text_width) {
    if (lines.empty()) return std::nullopt;
    // The box is placed within a centred 4:3 area on wider screens: at 1920 x 1080 the area is
    // 1,440 wide and x is 36 + 240 = 276.
    const std::int32_t area = std::min<std::int64_t>(width, std::int64_t{height} * 4 / 3);
    const std::int32_t x = area / 40 + (width - area) / 2;
    const std::int32_t h = line_height;
    const std::int32_t block = h * static_cast<std::int32_t>(lines.size());
    std::int32_t y = (height - block) / 2;

    std::vector<std::string> percents;
    // Starting from the width of 100 percent keeps the column from growing as the players' numbers
    // gain digits.
    std::int32_t column = text_width(strings::format::percent_text(100));
    std::int32_t names = 0;
    for (const PlayerLine& line : lines) {
        percents.push_back(strings::format::percent_text(line.percent));
        column = std::max(column, text_width(percents.back()));
        names = std::max(names, text_width(line.name));
    }
    const std::int32_t right = x + names + h + column;
    // Twice the rounded-down half line, so the margins match on both sides: a line height of 15
    // gives 7 before and 7 after, 14 in all.
    const std::int32_t even_h = h & ~1;

    PlayersBox out;
    out.box = {x - h / 2, y - h / 2, even_h + right - x, even_h + block};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.texts.push_back({lines[i].name, x, y});
        // Percentages are right-aligned, each ending at the column's right edge.
        out.texts.push_back({percents[i], right - text_width(percents[i]), y});
        y += h;
    }
    return out;
}

Result<std::vector<PlayerLine>> player_lines(const NetworkLoading& loading,
                                             const std::function<std::string(std::uint32_t id)>& name_of) {
    if (loading.slots.size() > 8) return Error::bad_input(std::string(too_many_players));
    std::vector<PlayerLine> lines;
    for (std::uint32_t id : loading.slots) {
        // Empty slots and players who have not reported yet get no line; the rest keep the order
        // of the slots.
        if (id == 0) continue;
        const auto found = std::find_if(loading.reported.begin(), loading.reported.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found == loading.reported.end()) continue;
        lines.push_back({name_of(id), found->second});
    }
    return lines;
}

// The time is stored only on a pass, so refused calls do not push the next frame back. A time
// earlier than the last pass is refused too. The lock covers both test and update, so two threads
// cannot pass on the same gap.
bool LoadFrameThrottle::pass(std::int64_t now_ns) {
    std::lock_guard hold(lock_);
    if (last_ && (now_ns < *last_ || now_ns - *last_ < load_frame_gap_ns)) return false;
    last_ = now_ns;
    return true;
}

void LoadFrameThrottle::count_call(std::int64_t elapsed_us) {
    calls_.fetch_add(1);
    // A negative time counts as 0, since the unsigned cast would turn it into a huge one.
    total_us_.fetch_add(static_cast<std::uint64_t>(std::max<std::int64_t>(elapsed_us, 0)));
}

LoadFrameThrottle& load_frame_throttle() {
    static LoadFrameThrottle throttle;
    return throttle;
}

namespace {

// The drawing steps after the throttle: the bar, the noted drawing, then the players' box on the
// locked screen and the frame shown.
Status draw_frame(LoadFramePort& port, std::int32_t percent) {
    if (!port.frame_wanted()) return ok();
    port.prepare_view();
    const std::int32_t width = port.screen_width();
    const std::int32_t height = port.screen_height();
    ZELK_TRY(port.draw_view_quad(progress_bar(width, height, percent)));

    port.draw_noted();
    if (!port.lock_screen()) return ok();

    // The screen stays locked until the frame is shown, failed step or not.
    Status drawn = [&]() -> Status {
        const std::optional<NetworkLoading> loading = port.network_loading();
        if (!loading) return ok();
        auto lines = player_lines(*loading, [&](std::uint32_t id) { return port.player_name(id); });
        if (!lines.ok()) return lines.error();
        const auto box = players_box(width, height, port.line_height(), lines.value(),
                                     [&](std::string_view text) { return port.text_width(text); });
        if (!box) return ok();
        ZELK_TRY(port.fill_rect(box->box, players_box_fill));
        port.draw_box(box->box, players_box_outline);
        for (const PlacedText& text : box->texts) ZELK_TRY(port.print_text(players_typeface, text.text, text.x, text.y));
        return ok();
    }();
    // Each return above leaves only the lambda, so the unlock also runs after a failed step; the
    // frame is then not shown.
    port.unlock_screen();
    if (!drawn.ok()) return drawn;
    port.show_frame();
    return ok();
}

}  // namespace

Status draw_load_progress(LoadFramePort& port, LoadFrameThrottle& throttle, std::int32_t percent) {
    const std::int64_t start = port.now_ns();
    if (!throttle.pass(start)) return ok();
    Status result = draw_frame(port, percent);
    // Calls that pass the throttle are counted even if drawing fails or no frame is wanted; the
    // difference is turned from nanoseconds into microseconds.
    throttle.count_call((port.now_ns() - start) / 1000);
    return result;
}

}  // namespace zelk::race
