/*
 * Collects bytes from a checked start up to a NUL, which is not part of the result.
 */
#include "logfile/read_c_text.hpp"

#include "zelk/base/memory/range_check.hpp"

namespace zelk::place {

Result<std::string> read_c_text(const TextPlace& place, std::source_location where) {
    ZELK_TRY(plain_buffer::check_range(place.length, place.offset, 0, location_text(where)));
    std::string text;
    // The length bounds the loop, so byte_at is never asked for a byte past the object.
    for (std::size_t at = place.offset; at < place.length; ++at) {
        std::uint8_t byte = place.byte_at(at);
        if (byte == 0) return text;
        text += static_cast<char>(byte);
    }
    return Error::bad_input("a text without its end in its buffer");
}

}  // namespace zelk::place
