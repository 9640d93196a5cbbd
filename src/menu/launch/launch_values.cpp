/*
 * Checks and converts the values typed for lobby and replay switches. Each parser trims or reads
 * its text, tests it step by step and returns either the value or a message that quotes what was
 * typed. The address parser builds on the host and IPv4 checks and passes its port to the common
 * port parser. The order of the tests decides which message the user sees, and some later steps
 * rely on the earlier ones having passed.
 */
#include "menu/launch/launch_values.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "menu/launch/race_switches.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::menu::launch {
namespace {

// Compares characters directly, so the result does not depend on the locale and bytes above 0x7F
// are simply not digits.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter_or_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

Error message(std::string text) { return Error::bad_input(std::move(text)); }

Error address_message(std::string_view value, std::string_view reason) {
    return message(fmt::format("--join: `{}` is not an address: {}", value, reason));
}

// Checks each label between dots. An empty label fails, so "a..b", ".a" and "a." are all refused,
// as is a label that starts or ends with a hyphen.
bool is_host_name(std::string_view host) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        // The empty test must come first, as front() and back() need at least one character.
        if (label.empty() || label.front() == '-' || label.back() == '-') return false;
        if (!std::all_of(label.begin(), label.end(), [](char c) { return is_letter_or_digit(c) || c == '-'; })) {
            return false;
        }
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

// Exactly four decimal numbers 0..255 without leading zeros, at most 15 characters.
bool is_dotted_ipv4(std::string_view host) {
    if (host.size() > 15) return false;
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view part = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        // At most three digits per part keeps the value at 999 or below, so the sum cannot
        // overflow. "0" is fine, "01" is not.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0')) return false;
        int value = 0;
        for (const char c : part) value = value * 10 + (c - '0');
        if (value > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // "10.1" has two parts and "1.2.3.4.5" has five, so both fail here although each part is in
    // range.
    return parts == 4;
}

}  // namespace

// Text that is no number and a number out of range give the same message. ok() is tested first
// because the value may be read just on success; after the range test the cast loses nothing.
Judged<std::uint16_t> parse_port(std::string_view name, std::string_view value) {
    const auto number = parse_number(name, value);
    if (!number.ok() || *number < 1 || *number > 65535) {
        return message(fmt::format("--{}: `{}` is not a port (1 to 65535)", name, value));
    }
    return static_cast<std::uint16_t>(*number);
}

Judged<JoinAddress> parse_join_address(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    const std::size_t colon = trimmed.find(':');
    const std::string_view host = trimmed.substr(0, colon);
    const std::optional<std::string_view> port_text =
        colon == std::string_view::npos ? std::nullopt : std::optional(trimmed.substr(colon + 1));
    // A second colon means an IPv6 address. This has to precede the test for an empty host, or
    // "::1" would be reported as lacking a host.
    if (port_text && port_text->find(':') != std::string_view::npos) {
        return address_message(value, "only IPv4 addresses and names are taken");
    }
    if (host.empty()) return address_message(value, "no host before the colon");
    if (host.size() > longest_host) {
        return address_message(value, fmt::format("longer than {} characters", longest_host));
    }
    if (!is_host_name(host)) return address_message(value, "a host name is letters, digits, hyphens and dots");
    const bool all_number = std::all_of(host.begin(), host.end(), [](char c) { return is_digit(c) || c == '.'; });
    if (all_number && !is_dotted_ipv4(host)) {
        return address_message(value, "a number address is four numbers up to 255");
    }
    JoinAddress address{std::string(host), std::nullopt};
    // A colon with nothing after it still counts as a port, so the empty text goes to parse_port.
    if (port_text) address.port = ZELK_TRY(parse_port("join", *port_text));
    return address;
}

Judged<ReplayChoice> parse_replay_choice(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    // Must precede the digit test: all_of is true for an empty range, and the empty text would
    // become slot 0.
    if (trimmed.empty()) return message("--replay: no replay named");
    // Leading zeros do not matter, so "007" is slot 7. "100" is refused and not tried as a file,
    // while "./100" is not all digits and becomes a path.
    if (std::all_of(trimmed.begin(), trimmed.end(), is_digit)) {
        std::uint64_t number = 0;
        for (const char c : trimmed) {
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
            // Stops long before 64 bits can overflow. The number is then far above the last slot,
            // so the message below follows.
            if (number > 0xFFFFFFFFu) break;
        }
        if (number <= last_replay_slot) return ReplayChoice{ReplaySlot{static_cast<std::uint32_t>(number)}};
        return message(fmt::format(
            "--replay: {0} is not a slot (0 to {1}); a file whose name is a number needs its folder (./{0})",
            trimmed, last_replay_slot));
    }
    return ReplayChoice{ReplayFile{std::string(trimmed)}};
}

// The length is counted in bytes after trimming. An empty result means the name was refused, and
// the caller then words the message with player_name_message.
std::optional<std::string> check_player_name(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    if (trimmed.empty() || trimmed.size() > longest_player_name) return std::nullopt;
    const bool printable = std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
        // Compares the byte's value whether char is signed or not. Letters outside ASCII are bytes
        // of 0x80 and up in UTF-8, so they fail, as does a tab inside the name.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte <= 0x7E;
    });
    if (!printable) return std::nullopt;
    return std::string(trimmed);
}

std::string player_name_message(std::string_view value) {
    return fmt::format("--name: `{}` is not a name (1 to {} letters, digits, spaces or signs of ASCII)", value,
                       longest_player_name);
}

}  // namespace zelk::menu::launch
