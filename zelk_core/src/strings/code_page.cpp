/*
 * Converts between Windows-1252 bytes and UTF-8, and keeps a changeable lower-case table for such
 * bytes. Both directions share high_controls for the bytes 0x80 to 0x9F; the other bytes equal
 * their code points. lower_byte reads one table for the whole process, which set_lower_byte alters
 * until reset_lower_table restores the rules of first_lower.
 */
#include "zelk/core/strings/code_page.hpp"

#include <array>
#include <atomic>

#include "utf8.hpp"

namespace zelk::strings {

namespace {
// Code points of the bytes 0x80..0x9F.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t code_point_of(std::uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? high_controls[byte - 0x80] : char32_t{byte};
}

// U+20AC is found at index 0 and gives 0x80. Bytes with no character of their own, such as 0x81,
// stand for themselves in the table, so each byte survives a round trip.
std::optional<std::uint8_t> byte_of(char32_t c) {
    if (c <= 0x7F || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < high_controls.size(); ++i) {
        if (high_controls[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::uint8_t first_lower(std::uint8_t b) {
    if (b >= 'A' && b <= 'Z') return b + 0x20;
    // 0xD7 is the multiplication sign; without the exception it would turn into the division sign
    // 0xF7.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return b + 0x20;
    return b;
}

struct LowerTable {
    // Relaxed atomics keep each single entry whole between threads, but a reader during a reset
    // may meet old and new entries side by side.
    std::array<std::atomic<std::uint8_t>, 256> entries;
    LowerTable() { reset(); }
    void reset() {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].store(first_lower(static_cast<std::uint8_t>(i)), std::memory_order_relaxed);
        }
    }
};

LowerTable& lower_table() {
    static LowerTable table;
    return table;
}
}  // namespace

std::string from_windows_1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) utf8::append(out, code_point_of(static_cast<std::uint8_t>(b)));
    return out;
}

std::string to_windows_1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    utf8::Decoder decoder(text);
    while (!decoder.done()) {
        auto c = decoder.next();
        // Undecodable input and characters outside the code page both become a question mark.
        auto byte = c ? byte_of(*c) : std::nullopt;
        out += static_cast<char>(byte.value_or('?'));
    }
    return out;
}

std::uint8_t lower_byte(std::uint8_t byte) {
    return lower_table().entries[byte].load(std::memory_order_relaxed);
}

void set_lower_byte(std::uint8_t byte, std::uint8_t lower) {
    lower_table().entries[byte].store(lower, std::memory_order_relaxed);
}

void reset_lower_table() {
    lower_table().reset();
}

}  // namespace zelk::strings
