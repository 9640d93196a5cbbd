/*
 * Splits a long code into numbered parts, reads a single part, and joins pieces again. A part is
 * the prefix, a two-digit number, a two-digit count, the whole code's CRC-32 in eight hex digits,
 * a colon, the piece and a closing colon. All parts of a code carry the same CRC, which
 * join_code_parts uses to confirm the result.
 */
#include "zelk/core/saves/code/parts.hpp"

#include <fmt/format.h>

#include "zelk/base/text/trim.hpp"
#include "zelk/core/saves/code/mod.hpp"

namespace zelk::saves::code {

namespace {

// Both offsets, and the 5 and 7 used below, follow from the format string in split_code_parts and
// a five-character prefix; they must change together.
constexpr std::size_t check_at = 9;
constexpr std::size_t piece_at = 18;

std::size_t up(std::size_t n, std::size_t d) {
    return (n + d - 1) / d;
}

// Has no overflow test: eight hex digits just fill 32 bits, and callers pass no more.
std::optional<std::uint32_t> digits(std::string_view text, int base) {
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t d;
        if (c >= '0' && c <= '9') {
            d = static_cast<std::uint32_t>(c - '0');
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        value = value * static_cast<std::uint32_t>(base) + d;
    }
    return value;
}

}  // namespace

std::optional<std::vector<std::string>> split_code_parts(std::string_view code, bool small) {
    const CodePartSizes sizes = small ? small_parts : normal_parts;
    const std::size_t length = code.size();
    if (length <= sizes.whole) return std::vector<std::string>{std::string(code)};
    // When the cap on parts applies, pieces grow beyond the usual size instead, and the split is
    // given up once they pass longest_piece.
    const std::size_t wanted = std::min(up(length, sizes.piece), most_parts);
    const std::size_t piece = up(length, wanted);
    if (piece > longest_piece) return std::nullopt;
    const std::uint32_t check = code_crc32(code);
    // Rounding up can leave fewer parts than wanted. Ten characters in 7 wanted parts give pieces
    // of 2 and so 5 parts; a seventh substr would start past the end and throw.
    const std::size_t count = up(length, piece);
    std::vector<std::string> parts;
    parts.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        parts.push_back(fmt::format("{}{:02}{:02}{:08X}:{}:", part_prefix, i + 1, count, check,
                                    code.substr(i * piece, piece)));
    return parts;
}

std::optional<CodePart> read_code_part(std::string_view given) {
    const std::string_view text = text::trim(given);
    // The length test stands before the colon test, which indexes into the text.
    if (!text.starts_with(part_prefix) || text.size() < part_frame_length || text[piece_at - 1] != ':' ||
        text.back() != ':')
        return std::nullopt;
    const auto number = digits(text.substr(5, 2), 10);
    const auto count = digits(text.substr(7, 2), 10);
    const auto check = digits(text.substr(check_at, 8), 16);
    if (!number || !count || !check || *number < 1 || *number > *count || *count < 2) return std::nullopt;
    return CodePart{*number, *count, *check, std::string(text.substr(piece_at, text.size() - piece_at - 1))};
}

// Joins the pieces in the order given, so the caller must sort them and drop the frames first. A
// missing or misplaced piece shows up as a wrong check number.
CodeResult<std::string> join_code_parts(std::span<const std::string> pieces, std::uint32_t check) {
    std::string code;
    for (const std::string& piece : pieces) code += piece;
    if (code_crc32(code) != check) return SaveCodeError::check_number();
    return code;
}

}  // namespace zelk::saves::code
