#include "zelk/test/menu_walk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace zelk::test {
namespace {

// How often the log is read while a step waits, and when a step that shows nothing is given up
// (a fault, not a pace: a walk that works sees each effect within a few frames, a race within
// its length).
constexpr auto walk_poll = std::chrono::milliseconds(10);
constexpr auto walk_give_up = std::chrono::seconds(90);

// The lines that end a walk: a step's error, a fatal error and its report, a refused run, the
// way back to the main menu.
constexpr std::array<std::string_view, 5> refusal_marks{"error: ", "raises fatal error", "fatal::report:", " refused: ",
                                                        "back at the main menu"};

struct KeyName {
    std::string_view x_key;
    std::uint8_t code;
};
constexpr KeyName named_keys[] = {{"Escape", 0x01},    {"Return", 0x1C}, {"BackSpace", 0x0E}, {"Tab", 0x0F},
                                  {"space", 0x39},     {"Up", 0x66},     {"Down", 0x6B},      {"Right", 0x69},
                                  {"Left", 0x68},      {"minus", 0x0C},  {"equal", 0x0D},     {"KP_7", 0x47},
                                  {"KP_8", 0x48},      {"KP_9", 0x49},   {"KP_4", 0x4B},      {"KP_5", 0x4C},
                                  {"KP_6", 0x4D},      {"KP_1", 0x4F},   {"KP_2", 0x50},      {"KP_3", 0x51},
                                  {"KP_0", 0x52},      {"KP_Add", 0x4E}, {"KP_Decimal", 0x53}, {"KP_Subtract", 0x4A},
                                  {"slash", 0x35},     {"period", 0x34}};
// The letter and digit rows of the keyboard, each from its first key code.
constexpr std::pair<std::uint8_t, std::string_view> key_rows[] = {
    {0x02, "1234567890"}, {0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}};

// The log's last lines but the frame statistics' (the platform's own every few seconds).
std::string log_tail(std::string_view log) {
    constexpr std::size_t shown = 40;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = std::min(log.find('\n', at), log.size());
        const std::string_view line = log.substr(at, end - at);
        if (!line.starts_with("platform: ") && !line.starts_with("pointers: ")) lines.push_back(line);
        at = end + 1;
    }
    std::string tail;
    for (std::size_t k = lines.size() > shown ? lines.size() - shown : 0; k < lines.size(); ++k)
        tail += fmt::format("{}\n", lines[k]);
    return tail;
}

}  // namespace

std::string x_key_name(std::uint8_t code) {
    for (const KeyName& key : named_keys)
        if (key.code == code) return std::string(key.x_key);
    for (const auto& [first, row] : key_rows)
        if (code >= first && code < first + row.size()) return std::string(1, row[code - first]);
    return {};
}

std::uint8_t game_key_code(std::string_view x_key) {
    for (const KeyName& key : named_keys)
        if (key.x_key == x_key) return key.code;
    if (x_key.size() == 1) {
        const char c = static_cast<char>(x_key[0] >= 'A' && x_key[0] <= 'Z' ? x_key[0] - 'A' + 'a' : x_key[0]);
        for (const auto& [first, row] : key_rows)
            if (const std::size_t at = row.find(c); at != std::string_view::npos) return static_cast<std::uint8_t>(first + at);
    }
    return 0;
}

std::string MenuWalk::refusal_in(std::string_view log, std::size_t from) { return refusal_from(log, from); }

std::string MenuWalk::refusal_from(std::string_view log, std::size_t& line) {
    while (line < log.size()) {
        const std::size_t end = std::min(log.find('\n', line), log.size());
        const std::string_view text = log.substr(line, end - line);
        for (std::string_view mark : refusal_marks)
            if (text.find(mark) != std::string_view::npos) return std::string(text);
        // A line the program is still writing is looked at again once it grew.
        if (end == log.size()) break;
        line = end + 1;
    }
    return {};
}

WalkStep MenuWalk::failed(std::string why) const {
    return {fmt::format("{}\n--- the log's end:\n{}", why, log_tail(game_.log()))};
}

WalkStep MenuWalk::wait_from(std::string_view text, std::size_t& from, std::chrono::steady_clock::time_point until,
                             bool* late) {
    // Each read of the log takes only what the program wrote since the last: the text is looked
    // for from where it could still begin, the refusals from the first line not yet whole.
    GrowingFile& file = game_.log_file();
    std::size_t restarts = file.restarts();
    std::size_t searched = from, lines = from;
    for (;;) {
        const bool ran = game_.running();
        const std::string& log = file.refresh();
        if (file.restarts() != restarts) {
            restarts = file.restarts();
            searched = lines = from;
        }
        if (const std::size_t at = log.find(text, searched); at != std::string::npos) {
            from = at + text.size();
            return {};
        }
        // An occurrence that begins before this would have lain whole in what was searched.
        const std::size_t tail = text.empty() ? 0 : text.size() - 1;
        searched = std::max(searched, log.size() - std::min(log.size(), tail));
        if (std::string refused = refusal_from(log, lines); !refused.empty())
            return failed(fmt::format("waiting for \"{}\", the log reports: {}", text, refused));
        if (!ran) return failed(fmt::format("the program ended before \"{}\"", text));
        if (std::chrono::steady_clock::now() > until) {
            if (late) {
                *late = true;
                return {};
            }
            return failed(fmt::format("no \"{}\" in the log", text));
        }
        std::this_thread::sleep_for(walk_poll);
    }
}

WalkStep MenuWalk::wait(std::string_view text) {
    return wait_from(text, place_, std::chrono::steady_clock::now() + walk_give_up);
}

WalkStep MenuWalk::wait_after(std::size_t& from, std::string_view text) {
    WalkStep found = wait_from(text, from, std::chrono::steady_clock::now() + walk_give_up);
    place_ = std::max(place_, from);
    return found;
}

WalkStep MenuWalk::press(const std::string& x_key, std::string_view effect) {
    if (!game_.key(x_key)) return failed("xdotool did not type " + x_key);
    return wait(effect);
}

WalkStep MenuWalk::move(const std::string& x_key) {
    const std::uint8_t code = game_key_code(x_key);
    if (code == 0) return failed("no game key code for " + x_key);
    return press(x_key, fmt::format(": key {} taken", code));
}

WalkStep MenuWalk::open(std::string_view loop) {
    if (WalkStep opened = press("Return", fmt::format("{}: runs", loop)); !opened) return opened;
    return wait(fmt::format("{}: takes keys", loop));
}

WalkStep MenuWalk::back(std::string_view back_at) {
    return press("Escape", fmt::format("{}: takes keys", back_at));
}

WalkStep MenuWalk::type(const std::string& text, std::string_view effect) {
    if (!game_.xdotool({"type", text})) return failed("xdotool did not type " + text);
    return wait(effect);
}

WalkStep MenuWalk::ask_and_answer(const std::string& ask, const std::string& answer, std::string_view effect) {
    // The race's question says in the log when it waits for its key and what it was answered. A key
    // typed while the race is not yet reading keys is heard by nothing, so each key is typed again
    // only once its line has not come for a while: a key typed twice into a slow game would reach
    // the screen after the question (a second Escape opens the review's leave question).
    constexpr std::string_view asks = "drive::race_loop: the quit question asks";
    constexpr std::string_view answered = "drive::race_loop: the quit question answered: ";
    constexpr std::string_view leaves = "leave the race";
    const auto unheard = game_.give_up() / 10;
    const auto give_up = std::chrono::steady_clock::now() + walk_give_up;
    std::size_t from = place_;
    // Types `key` until `line` shows after `from`, then moves `from` past it.
    const auto type_until = [&](const std::string& key, std::string_view line) -> WalkStep {
        for (;;) {
            if (!game_.key(key)) return failed("xdotool did not type " + key);
            bool late = false;
            const auto retype = std::min(give_up, std::chrono::steady_clock::now() + unheard);
            if (WalkStep heard = wait_from(line, from, retype, &late); !heard || !late) return heard;
            if (std::chrono::steady_clock::now() > give_up) return failed(fmt::format("no \"{}\" in the log", line));
        }
    };
    for (;;) {
        if (WalkStep asked = type_until(ask, asks); !asked) return asked;
        if (WalkStep taken = type_until(answer, answered); !taken) return taken;
        if (game_.log().compare(from, leaves.size(), leaves) == 0) return wait(effect);
        if (std::chrono::steady_clock::now() > give_up) return failed("the question was never answered to leave");
    }
}

WalkStep MenuWalk::ended() {
    const auto give_up = std::chrono::steady_clock::now() + walk_give_up;
    while (game_.running()) {
        if (std::chrono::steady_clock::now() > give_up) return failed("the program did not end by itself");
        std::this_thread::sleep_for(walk_poll);
    }
    return {};
}

WalkStep MenuWalk::hold(const std::string& x_key) {
    if (!game_.xdotool({"keydown", x_key})) return failed("xdotool did not press " + x_key);
    return {};
}

WalkStep MenuWalk::release(const std::string& x_key) {
    if (!game_.xdotool({"keyup", x_key})) return failed("xdotool did not release " + x_key);
    return {};
}

WalkStep MenuWalk::hold_until(const std::string& x_key, std::string_view effect) {
    // The retries' pace only: the walk goes on when the effect shows, however late.
    const auto unheard = game_.give_up() / 10;
    const auto give_up = std::chrono::steady_clock::now() + walk_give_up;
    for (;;) {
        if (WalkStep held = hold(x_key); !held) return held;
        bool late = false;
        const auto retry = std::min(give_up, std::chrono::steady_clock::now() + unheard);
        const WalkStep heard = wait_from(effect, place_, retry, &late);
        if (WalkStep released = release(x_key); !released) return released;
        if (!heard || !late) return heard;
        if (std::chrono::steady_clock::now() > give_up) return failed(fmt::format("no \"{}\" in the log", effect));
        // Up over a few frames before it is held again.
        std::this_thread::sleep_for(unheard / 10);
    }
}

}  // namespace zelk::test
