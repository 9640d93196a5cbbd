/*
 * Turns the process's arguments into a single request and hands it out once. Arguments become name
 * and value pairs, a launch file's pairs are put in front of them, and the final list is judged as
 * a lobby, a replay or a race. Wherever a switch is looked up here the last pair of that name
 * wins, so the order of the list decides which value counts. Errors travel up as messages for the
 * user until launch_request, which ends the program with them. The built request and a flag saying
 * whether it was taken are shared by the whole process.
 */
#include "menu/launch/launch_request.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <iterator>

#include <fmt/format.h>

#include "files/open/open_files.hpp"
#include "menu/launch/launch_choices.hpp"
#include "standalone/process_arguments.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::menu::launch {
namespace {

// The switches this code recognises. On the command line other names are passed over, while in a
// launch file they are an error. A new race switch belongs in race_switch_names as well, or
// lobbies and replays would not refuse it.
constexpr std::array<std::string_view, 25> launch_switch_names{
    "car",      "host",     "join",      "name",       "port",       "mode",        "car2",
    "car3",     "car4",     "seed",      "then",       "level",      "tyres",       "stage",
    "replay",   "launch",   "gearbox",   "players",    "steering",   "stage-set",   "gear-ratio",
    "suspension", "ride-height", "brake-balance", "render-replay"};

// The race switches in the order in which they are judged.
constexpr std::array<std::string_view, 17> race_switch_names{
    "mode", "level",   "tyres",   "gear-ratio", "ride-height", "suspension", "brake-balance", "steering", "stage",
    "stage-set", "car", "car2", "car3", "car4", "gearbox", "players", "seed"};

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Error message(std::string text) { return Error::bad_input(std::move(text)); }

// Searches from the back, so a repeated switch counts with its last value. The pointer refers into
// the vector and is valid until that vector changes; null means the switch is absent.
const SwitchPair* last_pair(const std::vector<SwitchPair>& pairs, std::string_view name) {
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        if (pair->name == name) return &*pair;
    }
    return nullptr;
}

// The first race switch present, in the race switches' order.
std::optional<std::string_view> first_race_switch(const std::vector<SwitchPair>& pairs) {
    for (const std::string_view name : race_switch_names) {
        if (last_pair(pairs, name) != nullptr) return name;
    }
    return std::nullopt;
}

// A null join means hosting, as judge_launch calls this with one of the two switches present.
// Clashes with other switches are reported before any value is parsed.
Judged<LaunchRequest> judge_lobby(const std::vector<SwitchPair>& pairs, const SwitchPair* join) {
    const std::string_view role_switch = join != nullptr ? "--join" : "--host";
    std::optional<std::string_view> other = first_race_switch(pairs);
    if (!other && last_pair(pairs, "replay")) other = "replay";
    if (!other && last_pair(pairs, "render-replay")) other = "render-replay";
    if (other) return message(fmt::format("{} does not go with --{}: a lobby chooses its own race", role_switch, *other));

    NetLaunch lobby{NetHost{}, std::nullopt, std::nullopt, AfterLaunch::Menus};
    if (const SwitchPair* port = last_pair(pairs, "port")) lobby.port = ZELK_TRY(parse_port("port", port->value));
    if (join != nullptr) {
        const JoinAddress address = ZELK_TRY(parse_join_address(join->value));
        if (address.port) {
            // Naming the same port twice is accepted: "--join box:5000 --port 5000" passes, while
            // "--port 5001" beside that address is refused. Without a port in the address, the one
            // from --port stays.
            if (lobby.port && *lobby.port != *address.port) {
                return message(fmt::format("--join names port {} and --port {}: give one", *address.port, *lobby.port));
            }
            lobby.port = address.port;
        }
        // The role keeps the whole trimmed address including its port, so "box:5000" is stored as
        // typed while the number also goes into lobby.port.
        lobby.role = NetJoin{std::string(text::trim(join->value))};
    }
    if (const SwitchPair* name = last_pair(pairs, "name")) {
        lobby.name = check_player_name(name->value);
        // A name that was given but does not pass the check stops the launch; it does not turn
        // into a lobby without a name.
        if (!lobby.name) return message(player_name_message(name->value));
    }
    lobby.then = ZELK_TRY(parse_then(pairs));
    return LaunchRequest{std::move(lobby)};
}

// Serves both replay switches. The message takes its switch name from the pair, so it shows the
// one the user typed.
Judged<LaunchRequest> judge_replay(const std::vector<SwitchPair>& pairs, const SwitchPair& replay, bool render) {
    if (const auto other = first_race_switch(pairs)) {
        return message(fmt::format("--{} does not go with --{}: a replay holds its own stage, cars and random numbers",
                                   replay.name, *other));
    }
    ReplayChoice choice = ZELK_TRY(parse_replay_choice(replay.value));
    // Rendering ends the program afterwards whatever --then says; that switch is parsed just for a
    // normal replay.
    const AfterLaunch then = render ? AfterLaunch::Quit : ZELK_TRY(parse_then(pairs));
    return LaunchRequest{ReplayLaunch{std::move(choice), then}};
}

}  // namespace

// Accepts "--name=value" and "--name value". Arguments without the two hyphens and unknown
// switches are skipped, not refused, and the pairs keep the order of the arguments.
Judged<std::vector<SwitchPair>> gather_launch_switches(std::span<const std::string> arguments) {
    std::vector<SwitchPair> pairs;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument.size() < 2 || !argument.starts_with("--")) continue;
        const std::string_view rest = argument.substr(2);
        const std::size_t equals = rest.find('=');
        // Without an equals sign the position is npos, and substr then gives the whole rest as the
        // name.
        const std::string_view name = rest.substr(0, equals);
        if (!is_one_of(launch_switch_names, name)) continue;
        // The one switch without a value. It must be handled before the branches below, which
        // would otherwise take the next argument as its value.
        if (name == "host") {
            if (equals != std::string_view::npos) return message(fmt::format("--{} takes no value", name));
            pairs.push_back({std::string(name), {}});
        } else if (equals != std::string_view::npos) {
            // Splits at the first equals sign, so "--replay=a=b" gives the value "a=b", and
            // "--car=" gives an empty value.
            pairs.push_back({std::string(name), std::string(rest.substr(equals + 1))});
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument as the value whatever it looks like, and steps over it so
            // that it is not read as a switch itself.
            pairs.push_back({std::string(name), arguments[++i]});
        } else {
            return message(fmt::format("--{} needs a value", name));
        }
    }
    return pairs;
}

// Reads until read() reports zero bytes, so the size need not be known beforehand. The text must
// be valid UTF-8 as a whole.
Result<std::string> load_launch_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return files::detail::io_error(errno);
    std::string whole;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved before close(), which may overwrite errno and so hide the real cause.
            const int error = errno;
            ::close(fd);
            return files::detail::io_error(error);
        }
        if (n == 0) break;
        whole.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!text::is_utf8(whole)) return Error::bad_input("stream did not contain valid UTF-8");
    return whole;
}

// Splits the text by line feeds and counts every line from 1, blank and comment lines too, so the
// number in a message matches an editor's. The path is used for messages only.
Judged<std::vector<SwitchPair>> read_launch_file(std::string_view path, std::string_view text) {
    std::vector<SwitchPair> pairs;
    std::size_t number = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // The empty piece after a final line feed is not a line; an empty text ends here as well.
        if (last && line.empty()) break;
        if (!last && line.ends_with('\r')) line.remove_suffix(1);
        // A # starts a comment anywhere in the line, so a value cannot contain one. "car = 206 #
        // fast" gives the name "car" and the value "206".
        line = text::trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return message(fmt::format("{}, line {}: not a `name = value` line", path, number));
        }
        const std::string_view name = text::trim(line.substr(0, equals));
        // host is refused because it takes no value, and launch because a launch file does not
        // load another.
        if (!is_one_of(launch_switch_names, name) || name == "host" || name == "launch") {
            return message(fmt::format("{}, line {}: no setting `{}`", path, number, name));
        }
        pairs.push_back({std::string(name), std::string(text::trim(line.substr(equals + 1)))});
    }
    return pairs;
}

// Reads just the last --launch file if several are given. With "car = 206" in the file and "--car
// 106" typed, the list holds 206 and then 106, and last_pair finds 106. The file's pairs stay in
// the list, so a typed --host still clashes with a race switch from the file.
Judged<std::vector<SwitchPair>> merge_launch_file(std::vector<SwitchPair> pairs) {
    const SwitchPair* launch = last_pair(pairs, "launch");
    if (launch == nullptr) return pairs;
    auto text = load_launch_file(launch->value);
    if (!text.ok()) return message(fmt::format("--launch {}: {}", launch->value, text.error().text));
    std::vector<SwitchPair> merged = ZELK_TRY(read_launch_file(launch->value, *text));
    // The launch pointer refers into pairs, so the pairs are copied and left intact.
    std::copy_if(pairs.begin(), pairs.end(), std::back_inserter(merged),
                 [](const SwitchPair& pair) { return pair.name != "launch"; });
    return merged;
}

// The order of the tests matters: lobby switches are settled first, then replays, and whatever
// remains is read as a race.
Judged<LaunchRequest> judge_launch(const std::vector<SwitchPair>& pairs) {
    // Also reached when --launch was the sole switch and its file held no settings; the result is
    // then the same as for no switches at all.
    if (pairs.empty()) return LaunchRequest{};
    const SwitchPair* join = last_pair(pairs, "join");
    const SwitchPair* host = last_pair(pairs, "host");
    if (join != nullptr && host != nullptr) {
        return message("--host and --join do not go together: one machine hosts, the others join");
    }
    if (join != nullptr || host != nullptr) return judge_lobby(pairs, join);
    // Reached when neither --host nor --join is present, so a name or port here has no lobby to
    // belong to.
    for (const std::string_view lobby_switch : {"name", "port"}) {
        if (last_pair(pairs, lobby_switch) != nullptr) {
            return message(fmt::format("--{} goes with --host or --join (the lobby's switches)", lobby_switch));
        }
    }
    const SwitchPair* render = last_pair(pairs, "render-replay");
    const SwitchPair* replay = last_pair(pairs, "replay");
    if (render != nullptr && replay != nullptr) {
        return message("--render-replay and --replay do not go together: give one");
    }
    if (render != nullptr) return judge_replay(pairs, *render, true);
    if (replay != nullptr) return judge_replay(pairs, *replay, false);
    return LaunchRequest{ZELK_TRY(parse_launch_switches(pairs))};
}

Judged<LaunchRequest> build_launch_request(std::span<const std::string> arguments) {
    std::vector<SwitchPair> pairs = ZELK_TRY(gather_launch_switches(arguments));
    pairs = ZELK_TRY(merge_launch_file(std::move(pairs)));
    return judge_launch(pairs);
}

// The static's initialiser runs once, and other threads calling meanwhile wait for it. Nothing
// reached from refuse_launch may call this function, because entering the initialiser again from
// within is undefined behaviour.
const LaunchRequest& launch_request() {
    static const LaunchRequest request = [] {
        auto built = build_launch_request(system::process_arguments());
        if (!built.ok()) refuse_launch(built.error().text);
        return std::move(built).value();
    }();
    return request;
}

namespace {
// Kept apart from the request, which stays unchanged after it is taken: launch_request still
// returns it later.
std::atomic<bool>& launch_request_taken() {
    static std::atomic<bool> taken{false};
    return taken;
}
}  // namespace

LaunchRequest take_launch_request() {
    const LaunchRequest& request = launch_request();
    // exchange sets the flag and returns its old value in one step, so if several threads call at
    // once, one of them gets the request and the others get an empty one.
    if (launch_request_taken().exchange(true)) return LaunchRequest{};
    return request;
}

// May itself build the request, and so may end the program on a bad command line. Once the flag is
// set, the request is not looked at any more.
bool launch_waiting() {
    return !launch_request_taken().load() && !std::holds_alternative<std::monostate>(launch_request());
}

// launch_waiting has already ruled out the empty request, so excluding the lobby leaves a race or
// a replay.
bool race_launch_waiting() {
    return launch_waiting() && !std::holds_alternative<NetLaunch>(launch_request());
}

}  // namespace zelk::menu::launch
