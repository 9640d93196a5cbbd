/*
 * Supplies the rules the start-up sequence applies, working on values passed in rather than on the
 * owners. Command-line text flows from eight_bit_command_line, which adds the closing NUL, into
 * read_letter_switches, which walks it token by token with split_command_line. The start date
 * feeds both a random seed and a readable text, and write_log_buffer does the bounded copy for
 * such a text.
 */
#include "system/start/start_steps.hpp"

#include <bit>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::math {

// Packs the clock fields into one word, turns it right by one bit, mixes in the date's word and
// turns the result left by 8 bits (weekday 0) to 14 bits (weekday 6).
std::uint32_t seed_from_date(const StartDate& date, std::uint32_t current) {
    const std::uint8_t h = date.hour, s = date.second;
    // Flips the hour's lowest bit when its bits 1 and 2 differ: hour 2 becomes 3, hour 6 stays 6.
    // Bit 6 of the second takes part too, but is 0 for seconds up to 59.
    const std::uint8_t b = static_cast<std::uint8_t>(h ^ (((h >> 1) ^ (h >> 2) ^ (s >> 6)) & 1));
    std::uint32_t v = b | std::uint32_t{date.minute} << 8 | (s | std::uint32_t{date.hundredths} << 8) << 16;
    v = std::rotr(v, 1);
    const std::uint32_t w = date.day_to_year();
    // Equal words would XOR to a seed of zero, so the state keeps its current word instead.
    if (v == w) return current;
    return std::rotl(w ^ v, (date.weekday + 8) & 31);
}

}  // namespace zelk::math

namespace zelk::system {
namespace {

constexpr std::string_view weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
// The empty first name lets a month number from 1 to 12 index the table directly.
constexpr std::string_view months[] = {"",        "January",  "February", "March",  "April",
                                       "May",     "June",     "July",     "August", "September",
                                       "October", "November", "December"};

bool ends_token(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\0';
}

std::uint32_t piece_number(std::string_view piece) {
    std::uint32_t value = 0;
    auto [end, failure] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece has to be a number: "0-40-generic" gives 0, as do an empty piece and a value
    // past 32 bits.
    if (failure != std::errc{} || end != piece.data() + piece.size() || piece.empty()) return 0;
    return value;
}

}  // namespace

// Leading blanks are skipped and the quotes are left out of the token. For "a b" in quotes at
// position 0 the token starts at 1, has length 3 and continues at 5, past the closing quote.
Result<Token> split_command_line(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at >= text.size()) return Error::bad_input("a text without its NUL");
    const bool quoted = text[at] == '"';
    if (quoted) ++at;
    for (std::size_t end = at; end < text.size(); ++end) {
        const char c = text[end];
        // Inside quotes a blank or a tab belongs to the token.
        if (quoted ? (c == '"' || c == '\r' || c == '\0') : ends_token(c))
            return Token{at, end - at, end + 1};
    }
    return Error::bad_input("a text without its NUL");
}

std::string eight_bit_command_line(const std::vector<std::string>& arguments) {
    std::string joined;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        if (n > 0) joined += ' ';
        const std::string& argument = arguments[n];
        const bool quote = argument.find_first_of(" \t") != std::string::npos;
        if (quote) joined += '"';
        joined += argument;
        if (quote) joined += '"';
    }
    // One byte per character: UTF-8 sequences are decoded and their code points cut to 8 bits.
    std::string bytes;
    for (std::size_t n = 0; n < joined.size();) {
        const auto lead = static_cast<unsigned char>(joined[n]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 1;
        // The mask strips the length bits from the lead byte: C3 A9 gives 3, then 3 << 6 | 0x29,
        // which is 0xE9.
        std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = n + length <= joined.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(joined[n + k]);
            if ((next >> 6) != 2) whole = false;
            point = point << 6 | (next & 0x3F);
        }
        // A broken or cut-off sequence passes its lead byte through unchanged and moves on by one
        // byte, so the bytes after it are decoded afresh.
        if (!whole) point = lead;
        bytes += static_cast<char>(point & 0xFF);
        n += whole ? length : 1;
    }
    bytes += '\0';
    return bytes;
}

Result<LetterSwitches> read_letter_switches(std::string_view line) {
    LetterSwitches switches;
    Token token = ZELK_TRY(split_command_line(line, 0));
    switches.program_length = token.length;
    // A token that ended at the NUL is the last.
    auto last = [&](const Token& cut) { return line[cut.next - 1] == '\0'; };
    bool skip_next = false;
    // A quoted last argument ends at its quote, not at the NUL; one more turn then reads an empty
    // token that does end there.
    while (!last(token)) {
        token = ZELK_TRY(split_command_line(line, token.next));
        if (skip_next) {
            skip_next = false;
            continue;
        }
        if (token.length < 2 || line[token.start] != '-') continue;
        const char letter = line[token.start + 1];
        if (letter == 'a') switches.audio_off = true;
        // The token after -c is its value: in "-c -a" the -a is not read as a switch.
        if (letter == 'c') skip_next = true;
        if (letter == 'u') switches.uninstall = true;
        if (letter == 'v') {
            switches.show_version = true;
            // Switches after -v are left unread.
            break;
        }
    }
    return switches;
}

Result<std::string> format_start_date(const StartDate& date) {
    if (date.weekday > 6 || date.day > 31 || date.month > 12) {
        return Error::bad_input("a start date whose weekday, day or month is past the name tables");
    }
    const unsigned day = date.day;
    // 11, 12 and 13 fall through to "th".
    const std::string_view suffix = (day == 1 || day == 21 || day == 31) ? "st"
                                    : (day == 2 || day == 22)            ? "nd"
                                    : (day == 3 || day == 23)            ? "rd"
                                                                         : "th";
    return fmt::format("{} {}{} {} {} {:02}:{:02}:{:02}.{:02}", weekdays[date.weekday], day, suffix,
                       months[date.month], date.year, date.hour, date.minute, date.second, date.hundredths);
}

Status write_log_buffer(std::span<char> buffer, std::size_t offset, std::string_view bytes) {
    // Checked before the copy, so a refused write leaves the buffer untouched; an exact fit is
    // accepted.
    if (offset + bytes.size() > buffer.size()) {
        host_hooks::report(fmt::format("session: the start date: {} bytes at {} of a {}-byte buffer",
                                       bytes.size(), hex(offset), hex(buffer.size())));
        return Error::bad_input("past the end of a buffer");
    }
    std::memcpy(buffer.data() + offset, bytes.data(), bytes.size());
    return ok();
}

VersionRecord version_from_uname(std::string_view system_name, std::string_view release) {
    VersionRecord record;
    std::uint32_t* fields[] = {&record.major, &record.minor, &record.build};
    std::size_t from = 0;
    // A release with fewer than three pieces leaves the remaining fields at their defaults. After
    // a trailing dot, from equals the size and the piece is empty.
    for (std::size_t n = 0; n < 3 && from <= release.size(); ++n) {
        const std::size_t dot = release.find('.', from);
        const std::string_view piece =
            release.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
        *fields[n] = piece_number(piece);
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    const std::string text = fmt::format("{} {}", system_name, release);
    // At most 127 bytes of the text are kept; a longer one is cut without an error.
    std::memcpy(record.text.data(), text.data(), std::min<std::size_t>(text.size(), 127));
    return record;
}

}  // namespace zelk::system
