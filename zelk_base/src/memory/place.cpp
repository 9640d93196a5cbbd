/*
 * Reads and writes bytes of an object known only through a table of functions: its length, a byte
 * read and a byte write. Place bundles the object, that table and a base position.
 */
#include "zelk/base/memory/place.hpp"

#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::place {

Status write_bytes_checked(void* object, const ByteOps& ops, std::size_t base, std::string_view bytes,
                           std::source_location where) {
    // The whole range is checked before the first byte is written, so a refused write leaves the
    // object unchanged.
    ZELK_TRY(plain_buffer::check_range(object, ops.len, base, bytes.size(), where));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ops.write_byte(object, base + i, static_cast<std::uint8_t>(bytes[i]));
    }
    return ok();
}

Status write(const Place& place, std::uint32_t position, std::string_view bytes, std::source_location where) {
    const std::uint32_t q = place.base + position;
    return write_bytes_checked(place.object, *place.ops, q, bytes, where);
}

Result<std::string> read_c_text(void* object, const ByteOps& ops, std::size_t start,
                                std::source_location where) {
    // The text's length is unknown before its zero byte is found, so only the start is checked
    // here; the loop bound covers the rest, and running out of bytes is an error.
    ZELK_TRY(plain_buffer::check_range(object, ops.len, start, 0, where));
    const std::size_t size = ops.len(object);
    std::string text;
    for (std::size_t p = start; p < size; ++p) {
        const std::uint8_t byte = ops.read_byte(object, p);
        if (byte == 0) return text;
        text.push_back(static_cast<char>(byte));
    }
    return Error::bad_input(std::string(text_without_end));
}

Result<std::string> read_text(const Place& place) {
    return read_c_text(place.object, *place.ops, place.base);
}

}  // namespace zelk::place
