/*
 * Builds a cheat list, looks typed codes up in it, and packs a race time into an encrypted 64-bit
 * time code. The plain codes are letter-rotated into one run of bytes, where an entry is a code, a
 * zero and a bit number; find_cheat walks such a run and compares through a folding table. The
 * resulting cheat bits steer time_word, and TimeCodeFields has a field of that name, which
 * time_block packs with a check byte before des_seal encrypts the block. The folding table and the
 * list are built on first use and shared unchanged from then on.
 */
#include "zelk/core/saves/cheats.hpp"

#include <nettle/des.h>

#include <iterator>

namespace zelk::cheats {

namespace {

// The codes as a player types them, by bit. Bits 10 and 15 have no code.
struct PlainCode {
    std::string_view code;
    std::uint8_t bit;
};
constexpr PlainCode plain_codes[] = {
    {"allthemaps", 0},   {"wholegarage", 1}, {"tatertot", 2},    {"fleecy", 3},      {"pasture", 4},
    {"twinseat", 5},     {"boostjuice", 6},  {"cornershop", 7},  {"pugnacious", 8},  {"hopscotch", 9},
    {"littlehatch", 11}, {"flockwagon", 12}, {"ironclad", 13},   {"ticktock", 14},   {"racetheclock", 16},
    {"secondtier", 17},  {"mirrorworld", 18},
};
// Each code costs its letters plus a zero and a bit number: 159 letters, 17 codes and the last
// zero make 194 bytes.
constexpr std::size_t list_bytes = [] {
    std::size_t bytes = 1;  // the empty code at the end
    for (const PlainCode& entry : plain_codes) bytes += entry.code.size() + 2;
    return bytes;
}();
// The number of codes has to stay below the entry limit, not equal it, because find_cheat spends
// one pass of its loop on the empty code that ends the list.
static_assert(list_bytes <= cheat_list_size && std::size(plain_codes) < cheat_list_entries);

}  // namespace

const CharTable& case_folding_table() {
    static const CharTable table = [] {
        CharTable t;
        for (std::size_t b = 0; b < t.size(); ++b) {
            // ASCII capitals and the accented Latin-1 ones. 0xD7 is left out because it is the
            // multiplication sign, and adding 0x20 would fold it onto the division sign at 0xF7.
            const bool capital = (b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xD6) || (b >= 0xD8 && b <= 0xDE);
            t[b] = static_cast<std::uint8_t>(capital ? b + 0x20 : b);
        }
        return t;
    }();
    return table;
}

// Moves ASCII letters 13 places round the alphabet, keeping their case and leaving other bytes
// alone. Thirteen is half of 26, so a second turn restores the text: 'n' has index 13, and (13 +
// 13) % 26 gives 0, which is 'a'.
std::string turned_13(std::string_view text) {
    std::string turned(text);
    for (char& c : turned) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + 13) % 26);
        else if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 13) % 26);
    }
    return turned;
}

const std::array<std::uint8_t, cheat_list_size>& game_cheat_list() {
    static const std::array<std::uint8_t, cheat_list_size> list = [] {
        std::array<std::uint8_t, cheat_list_size> bytes{};
        std::size_t at = 0;
        // The code allthemaps goes in as nyygurzncf at bytes 0 to 9, its zero at 10 and its bit at
        // 11, so the next code starts at 12. find_cheat does no turning, so text looked up in this
        // list has to be turned beforehand.
        for (const PlainCode& entry : plain_codes) {
            for (const char c : turned_13(entry.code)) bytes[at++] = static_cast<std::uint8_t>(c);
            bytes[at++] = 0;
            bytes[at++] = entry.bit;
        }
        return bytes;  // the zero after the last entry is the empty code that ends the list
    }();
    return list;
}

// An empty optional means the end of the list was reached without a match; an error means the list
// itself is malformed.
Result<std::optional<std::uint8_t>> find_cheat(std::span<const std::uint8_t> list, std::string_view typed,
                                               const CharTable& table) {
    const std::size_t end = std::min(list.size(), cheat_list_size);
    std::size_t at = 0;
    for (std::size_t entry = 0; entry < cheat_list_entries; ++entry) {
        if (at >= end) return Error::bad_input("a cheat list past its end");
        if (list[at] == 0) return std::optional<std::uint8_t>();  // the empty code ends the list
        // The code and the typed text, both through the table, match when both end together.
        bool same = true;
        std::size_t i = 0;
        // A mismatch does not stop the loop, since the code's zero must be reached to find the bit
        // and the next entry. Past its end the typed text counts as zeros, so a mere prefix of a
        // code fails at the code's next letter.
        for (;; ++i) {
            if (at + i >= end) return Error::bad_input("a cheat name past the list's end");
            const std::uint8_t code = list[at + i];
            const std::uint8_t typed_byte = i < typed.size() ? static_cast<std::uint8_t>(typed[i]) : 0;
            if (table[code] != table[typed_byte]) same = false;
            if (code == 0) break;
        }
        const std::size_t bit_at = at + i + 1;
        if (bit_at >= end) return Error::bad_input("a cheat bit past the list's end");
        if (same) {
            const std::uint8_t bit = list[bit_at];
            // Cheat bits live in a 32-bit word, so a bit number of 32 or more has no place there.
            if (bit >= 32) return Error::bad_input("a cheat bit past 31");
            return std::optional<std::uint8_t>(bit);
        }
        at = bit_at + 1;
    }
    return Error::bad_input("a cheat list without its end in 64 entries");
}

std::uint32_t loop_mode_value(std::uint32_t cheat_bits, std::uint8_t mode_byte) {
    // Bit 1 outranks the mode byte. Without it, a mode byte of 1 gives 0 and any other gives 1.
    if ((cheat_bits & 2u) != 0) return 5;
    return mode_byte != 1 ? 1 : 0;
}

std::uint32_t time_word(std::uint32_t time_ms, std::uint32_t cheat_bits, std::uint32_t patch_word) {
    const std::uint32_t time = std::min(time_ms, longest_time);
    // Unsigned subtraction wraps, so 1000 becomes 0xFFFFFC18, while 0 stays 0 and looks the same
    // with or without a mark.
    const std::uint32_t negated = 0u - time;
    constexpr std::uint32_t marked = (1u << 13) | (1u << 14) | (1u << 16);
    // Tested first, so bits 13, 14 and 16 win over bit 18 and the patch word. Those two clear bit
    // 30 to make a different mark: 1000 becomes 0xBFFFFC18.
    if ((cheat_bits & marked) != 0) return negated;
    if ((cheat_bits & (1u << 18)) != 0 || patch_word != 0) return negated & ~(1u << 30);
    return time;
}

// Packs the time word lowest, then car, course and place, with the check byte on top. For time
// word 1000 (0x3E8), car 2, course 3 and place 1 the fold's low byte is 0xEB; adding 0xA5 gives
// 0x190, and the cast keeps 0x90.
std::uint64_t time_block(const TimeCodeFields& f) {
    // The check byte: the other seven bytes folded by exclusive-or, plus a fixed value.
    const std::uint8_t check = static_cast<std::uint8_t>(
        ((f.time_word ^ (f.time_word >> 8) ^ (f.time_word >> 16) ^ (f.time_word >> 24)) ^ f.car ^ f.course ^ f.place) +
        0xA5);
    return std::uint64_t{f.time_word} | std::uint64_t{f.car} << 32 | std::uint64_t{f.course} << 40 |
           std::uint64_t{f.place} << 48 | std::uint64_t{check} << 56;
}

std::uint64_t des_seal(std::uint64_t block, std::uint64_t key) {
    std::uint8_t key_bytes[DES_KEY_SIZE];
    std::uint8_t in[DES_BLOCK_SIZE];
    // Both words go in highest byte first, so the check byte at the top of a time block is the
    // first byte DES sees. The output is gathered in the same order.
    for (int i = 0; i < 8; ++i) {
        key_bytes[i] = static_cast<std::uint8_t>(key >> (56 - 8 * i));
        in[i] = static_cast<std::uint8_t>(block >> (56 - 8 * i));
    }
    des_ctx ctx;
    // A weak key still gives a key schedule; its weakness does not matter for a seal.
    (void)des_set_key(&ctx, key_bytes);
    std::uint8_t out[DES_BLOCK_SIZE];
    des_encrypt(&ctx, DES_BLOCK_SIZE, out, in);
    std::uint64_t sealed = 0;
    for (const std::uint8_t b : out) sealed = sealed << 8 | b;
    return sealed;
}

std::uint64_t time_code(const TimeCodeFields& fields, std::uint64_t key) { return des_seal(time_block(fields), key); }

}  // namespace zelk::cheats
