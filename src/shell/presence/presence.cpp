/*
 * Turns the game's state into a Discord activity and hands it to the writer only when that state
 * differs from the one kept from the last refresh. refresh_presence copies the options, asks the
 * gather callback for the facts, compares them with the kept state and passes on what
 * compose_activity builds. The options and the kept state each have their own mutex, and neither
 * is held while the callback runs or the writer is started or handed an activity.
 */
#include "shell/presence/presence.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "discord/presence_names.hpp"
#include "discord/writer.hpp"
#include "shell/window/window_system.hpp"
#include "zelk/core/video/run_environment.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::shell {

namespace {

constexpr std::string_view title = "Oskevar";
constexpr std::size_t line_room = 128;  // characters of a line

struct Options {
    std::mutex lock;
    bool status = true;  // the options' own first value
    std::optional<std::string> application_id;
    PresenceGather gather;
    void (*start_writer)(std::optional<std::string_view>) = discord::start;
};

// A function-local static is built on first use, so setters called during start-up do not depend
// on the order in which files are initialised.
Options& options() {
    static Options kept;
    return kept;
}

struct Kept {
    std::mutex lock;
    std::optional<PresenceState> state;  // none: never built
    std::uint64_t started_at = 0;
};

Kept& kept() {
    static Kept record;
    return record;
}

// Fields that carry no meaning in the current state are left out: the player count matters only in
// a network race and sub_mode only in mode 14. A count going from 1 to 3 offline therefore sends
// nothing new.
bool same(const PresenceState& a, const PresenceState& b) {
    return a.racing == b.racing && a.replay == b.replay && a.networked == b.networked &&
           (!a.networked || a.players == b.players) && a.race_type == b.race_type && a.mode == b.mode &&
           (a.mode != 14 || a.sub_mode == b.sub_mode) && a.event_kind == b.event_kind && a.level == b.level &&
           a.car == b.car && a.stage == b.stage;
}

std::uint64_t now_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    // A system clock set before 1970 would wrap to a huge unsigned value, so it gives 0.
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

// The first characters of a UTF-8 text, counting a character by its lead byte.
std::string cut_line(std::string text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        // Reached at the lead byte of character 129, so the cut never splits a character, and a
        // text of exactly 128 stays whole.
        if (characters++ == line_room) {
            text.resize(at);
            break;
        }
    }
    return text;
}

std::optional<std::string> cut_line(std::optional<std::string> text) {
    if (text) text = cut_line(std::move(*text));
    return text;
}

// The middle appears only between two present parts; one part stands alone, and with neither the
// result is none.
std::optional<std::string> joined(const std::optional<std::string>& first, std::string_view middle,
                                  const std::optional<std::string>& second) {
    if (first && second) return fmt::format("{}{}{}", *first, middle, *second);
    return first ? first : second;
}

constexpr std::string_view dot = " \u00B7 ";

enum class Rule { Network, Replay, Arcade, Event };

std::string event_text(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return "Time trial";
        case 2:
            return "Championship";
        case 3:
            return "A8 championship";
        default:
            return "Single rally";
    }
}

// The event rule's text, or the other rule the event kind names.
std::pair<Rule, std::string> event_of(const PresenceState& s) {
    const std::string championship = s.event_kind == 3 ? "A8 championship" : "Championship";
    // The mode decides before the event kind: mode 2 with event kind 4 is still a single rally.
    // Kinds 4 to 6 name another rule only when no mode test matched, for example in mode 14 with
    // sub_mode 13.
    if (s.mode == 0 || s.mode == 2) return {Rule::Event, "Single rally"};
    if (s.mode == 3 || (s.mode >= 5 && s.mode <= 7)) return {Rule::Event, "Time trial"};
    if (s.mode >= 8 && s.mode <= 12) return {Rule::Event, championship};
    if (s.mode == 14 && s.sub_mode >= 14 && s.sub_mode <= 19) return {Rule::Event, championship};
    if (s.event_kind == 4) return {Rule::Arcade, {}};
    if (s.event_kind == 5) return {Rule::Network, {}};
    if (s.event_kind == 6) return {Rule::Replay, {}};
    return {Rule::Event, event_text(s.event_kind)};
}

// Goes by the first letter and knows only capitals: a name starting with 'E' takes "an", one
// starting with 'e' or an empty one takes "a".
std::string article_for(std::string_view name) {
    const char first = name.empty() ? ' ' : name.front();
    return std::string_view("AEIOU").find(first) != std::string_view::npos ? "an" : "a";
}

}  // namespace

void set_presence_gather(PresenceGather gather) {
    std::lock_guard guard(options().lock);
    options().gather = std::move(gather);
}

void set_presence_options(bool discord_status, std::optional<std::string> application_id) {
    std::lock_guard guard(options().lock);
    options().status = discord_status;
    options().application_id = std::move(application_id);
}

PresenceOptions presence_options() {
    std::lock_guard guard(options().lock);
    return {options().status, options().application_id};
}

discord::Activity compose_activity(const PresenceFacts& facts, std::uint64_t started_at) {
    const PresenceState& s = facts.state;
    discord::Activity activity;
    activity.large_key = "logo";
    activity.large_text = std::string(title);
    // Leaving here keeps the start time, small picture and second line out of the menu activity.
    if (!s.racing) {
        activity.details = "In the menus";
        return activity;
    }
    activity.started_at = started_at;
    activity.small_key = "logo";
    activity.small_text = std::string(title);

    std::optional<std::string> stage;
    // Only ids 1000 to 1035 are looked up as stages; 1036 gives 36 and leaves the stage out.
    if (facts.stage_name_id && *facts.stage_name_id - 1000 >= 0 && *facts.stage_name_id - 1000 <= 35) {
        if (auto name = discord::presence_name(*facts.stage_name_id)) stage = std::string(*name);
    }
    std::optional<std::string> car;
    // In network races and replays the car stays empty, so the large picture remains the logo.
    if (facts.car_name_id && !s.networked && !s.replay)
        car = discord::car_name_for_number(*facts.car_name_id);
    if (car) {
        activity.large_key = discord::picture_key(*car);
        activity.large_text = *car;
    }

    Rule rule = Rule::Event;
    std::string event;
    // The order is a precedence: a networked session counts as a network race even if it is also a
    // replay or has race type 2.
    if (s.networked) {
        rule = Rule::Network;
    } else if (s.replay) {
        rule = Rule::Replay;
    } else if (s.race_type == 2) {
        rule = Rule::Arcade;
    } else {
        std::tie(rule, event) = event_of(s);
    }
    // A count of 0 is treated as one player, and the number is shown only from two up.
    const std::uint32_t players = std::max<std::uint32_t>(s.players, 1);
    std::optional<std::string> second;
    switch (rule) {
        case Rule::Network:
            activity.details = "Network race";
            if (players >= 2) {
                second = joined(stage, dot, fmt::format("{} players", players));
            } else {
                second = stage;
            }
            break;
        case Rule::Replay:
            activity.details = "Watching a replay";
            second = stage;
            break;
        case Rule::Arcade:
            // Levels count from 0, so level 0 reads "level 1"; widening first keeps the addition
            // from overflowing a narrower type.
            activity.details = fmt::format("Arcade, level {}", static_cast<std::int64_t>(s.level) + 1);
            second = joined(car, " at ", stage);
            break;
        case Rule::Event:
            activity.details = car ? fmt::format("Rallying {} {}", article_for(*car), *car) : "Rallying";
            second = joined(event, dot, stage);
            break;
    }
    // Cut after composing, so the limit covers the joined line and not just its parts.
    activity.details = cut_line(std::move(activity.details));
    activity.state = cut_line(std::move(second));
    return activity;
}

void refresh_presence() {
    PresenceGather gather;
    std::optional<std::string> application_id;
    void (*start_writer)(std::optional<std::string_view>) = nullptr;
    {
        Options& o = options();
        std::lock_guard guard(o.lock);
        if (!o.status || discord::application_id(o.application_id).empty()) return;
        // Copied out so that the calls below run without the lock; std::mutex is not recursive,
        // and a gather callback that set an option would otherwise block on itself.
        gather = o.gather;
        application_id = o.application_id;
        start_writer = o.start_writer;
    }
    // Tested before the writer is started, so headless and rendering runs never start it from
    // here.
    if (video::is_headless() || run_entry::rendering()) return;
    // The first frame that wants a presence starts the writer; later calls do nothing.
    start_writer(application_id);
    PresenceFacts facts = gather ? gather() : PresenceFacts{};
    // Outside a race the facts are reset to defaults, so leftover values such as a changed car do
    // not count as a new state in the menus.
    if (!facts.state.racing) facts = PresenceFacts{};
    std::uint64_t started_at = 0;
    {
        Kept& k = kept();
        std::lock_guard guard(k.lock);
        if (k.state && same(*k.state, facts.state)) return;
        // The start time survives changes within a race, such as another level on the same stage.
        // A new stage, or a return from the menus, takes the current time.
        const bool same_race =
            k.state && k.state->racing && facts.state.racing && k.state->stage == facts.state.stage;
        if (!same_race) k.started_at = now_seconds();
        k.state = facts.state;
        started_at = k.started_at;
    }
    discord::hand_to_writer(compose_activity(facts, started_at));
}

namespace detail {
void set_writer_start(void (*start)(std::optional<std::string_view> application_id)) {
    std::lock_guard guard(options().lock);
    // A null pointer restores the real Discord writer.
    options().start_writer = start != nullptr ? start : discord::start;
}
}  // namespace detail

// With no kept state the next refresh counts as a change and, in a race, starts its time afresh.
void forget_presence() {
    std::lock_guard guard(kept().lock);
    kept().state.reset();
}

}  // namespace zelk::shell
