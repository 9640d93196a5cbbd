/*
 * Checks ranges and copies bytes and texts for fixed-size buffers. Depending on the function, a
 * bad range becomes an Error, a report through host_hooks, a panic or an empty optional.
 */
#include "zelk/base/memory/plain_buffer.hpp"

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::plain_buffer {

namespace {
constexpr std::string_view options_text_what = "an options text";
constexpr std::string_view options_state = "saves::options_state";
}  // namespace

void position_past_end(std::size_t position, std::size_t size) {
    panic(fmt::format("byte {} of a buffer of {} bytes", position, size));
}

void copy_in(std::uint8_t* destination, std::string_view bytes) {
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(destination, bytes.data(), bytes.size());
}

// The zero byte must lie within size; it is not part of the returned string.
Result<std::string> text_before_nul(const std::uint8_t* bytes, std::size_t size) {
    const void* nul = std::memchr(bytes, 0, size);
    if (!nul) return Error::bad_input(std::string(text_with_no_end));
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<const std::uint8_t*>(nul) - bytes);
}

Status check_range(const void* object, std::size_t (*len)(const void*), std::size_t offset,
                   std::size_t length, std::source_location where) {
    const std::size_t size = len(object);
    if (fits(size, offset, length)) return ok();
    // The report names the caller's location, while the returned error carries just the fixed
    // text.
    host_hooks::report(fmt::format("place: {} bytes at {} of a buffer of {}, from {}", length, offset, size,
                                   location_text(where)));
    return Error::bad_input(std::string(past_the_end));
}

// Hands a failure back to the caller; set_options_text is the variant that reports it.
Status write_16(OptionsText16& buffer, std::string_view bytes) {
    return buffer.write_at(0, bytes, options_text_what);
}

void set_options_text(OptionsText16& buffer, std::string_view bytes) {
    if (!write_16(buffer, bytes)) host_hooks::report_refused(options_state, past_the_end);
}

void set_options_text(OptionsText64& buffer, std::string_view bytes) {
    if (!check_64(0, bytes.size(), options_text_what))
        host_hooks::report_refused(options_state, past_the_end);
    copy_in(buffer.write()->data(), bytes);
}

std::optional<std::string> join_c_text(std::string_view first, std::string_view second,
                                       std::size_t capacity) {
    // Equality is refused because the closing zero needs a byte: with capacity 16, 15 characters
    // fit and 16 do not. The returned string counts that zero in its size.
    if (first.size() + second.size() >= capacity) return std::nullopt;
    std::string joined;
    joined.reserve(first.size() + second.size() + 1);
    joined.append(first).append(second).push_back('\0');
    return joined;
}

Result<std::uint32_t> read_object_word(ObjectFileBuffer& buffer, std::size_t offset) {
    ZELK_TRY(check_range(ObjectFileBuffer::size, offset, 4, "a word of an object's file"));
    auto bytes = buffer.read();
    std::uint32_t word = 0;
    // Copying lets offset be any byte position, with no alignment needed.
    std::memcpy(&word, bytes->data() + offset, 4);
    return word;
}

}  // namespace zelk::plain_buffer
