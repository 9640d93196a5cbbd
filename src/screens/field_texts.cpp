/*
 * Each reader names the pieces of its window, and one helper joins them and cuts the text at the
 * first zero byte. A zero in the very first byte gives an empty name, which differs from none.
 */
#include "screens/field_texts.hpp"

#include <algorithm>
#include <initializer_list>

namespace zelk::screens {
namespace {

struct FieldPiece {
    std::size_t first, count;
};

// The pieces read as one window; a record too short for its window has no name either.
std::optional<std::string> window_text(std::span<const std::uint8_t> record,
                                       std::initializer_list<FieldPiece> pieces) {
    std::string window;
    for (const FieldPiece& piece : pieces) {
        // Checked for each piece, as subspan past the record's end is undefined.
        if (piece.first + piece.count > record.size()) return std::nullopt;
        const auto from = record.subspan(piece.first, piece.count);
        window.append(from.begin(), from.end());
    }
    const auto end = std::find(window.begin(), window.end(), '\0');
    if (end == window.end()) return std::nullopt;
    return std::string(window.begin(), end);
}

}  // namespace

std::optional<std::string> field_text_36(std::span<const std::uint8_t> entry) {
    return window_text(entry, {{28, 36}});
}

std::optional<std::string> field_text_48(std::span<const std::uint8_t> entry) {
    return window_text(entry, {{36, 48}});
}

std::optional<std::string> field_text_100(std::span<const std::uint8_t> record) {
    // The record needs all 120 bytes even when the name ends early. A zero at window byte 40 is
    // the record's byte 60, as the second piece starts at 52.
    return window_text(record, {{0, 32}, {52, 68}});
}

std::optional<std::string> field_text_124(std::span<const std::uint8_t> record) {
    return window_text(record, {{12, 124}});
}

}  // namespace zelk::screens
