// A number as the result tables show it: its decimal text, or "-" for a value below zero (a time
// or place not set), written with its 0 from the start of a text buffer.
#pragma once

#include <cstdint>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::strings {

// The text of the value in the number formatting's mode and width (mode 0: without leading
// zeros), or "-"; refused as past the end of a buffer when it does not fit with its 0.
template <std::size_t N>
Status number_text_or_dash(PlainBuffer<N>& target, std::int32_t value, std::uint32_t width, std::uint32_t mode) {
    std::string text = value < 0 ? std::string("-") : format::number_text(static_cast<std::uint32_t>(value), mode, width);
    text.push_back('\0');
    return target.write_at(0, text, "a number's text");
}

}  // namespace zelk::strings
