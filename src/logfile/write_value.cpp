/*
 * Splits a tagged value and writes its payload as one piece of the log's current line, in the form
 * the tag picks; an unknown tag writes nothing.
 */
#include "logfile/write_value.hpp"

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::logfile {

void write_value(std::uint64_t value) {
    const auto payload = static_cast<std::uint32_t>(value >> 32);
    // The narrowing cast keeps the tag alone: 0x0000002A00000002 is tag 2 with payload 42.
    switch (static_cast<ValueTag>(static_cast<std::uint32_t>(value))) {
        case ValueTag::Hex: write_line(fmt::format("{:08X}", payload), false, 1); break;
        case ValueTag::Float: {
            const auto text = strings::format::float_text(payload, 2);
            write_line(std::string_view(text.text).substr(0, text.length), false, 1);
            break;
        }
        case ValueTag::Signed:
        case ValueTag::SignedEndingLine:
            // Tag 3 is SignedEndingLine, so the two signed tags differ only in the line end.
            write_line(strings::format::signed_number_text(static_cast<std::int32_t>(payload), 0, 0),
                       static_cast<std::uint32_t>(value) == 3, 1);
            break;
        case ValueTag::LineEnd: write_line({}, true, 1); break;
        default: break;
    }
}

}  // namespace zelk::logfile
