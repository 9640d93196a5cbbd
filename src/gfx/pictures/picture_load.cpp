/*
 * Keeps path texts in byte buffers and gives them back as strings up to the first zero byte.
 * BufferPathSource can be rewritten in place, while OwnTextSource refuses each write, so an ending
 * fallback on such a text ends in an error.
 */
#include "gfx/pictures/picture_load.hpp"

#include <algorithm>
#include <span>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::gfx {

namespace {
Result<std::string> text_of(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    // A buffer without a zero is an error; the text is not taken to end with the buffer.
    if (end == bytes.end()) return Error::bad_input(std::string(plain_buffer::text_with_no_end));
    return std::string(bytes.begin(), end);
}

template <std::size_t N>
std::array<std::uint8_t, N> fixed_text(std::string_view text) {
    std::array<std::uint8_t, N> bytes{};
    // A text of N or more characters is cut to N and leaves no zero, which text_of then refuses;
    // 19 bytes hold at most 18 characters.
    std::copy_n(text.begin(), std::min(text.size(), N), bytes.begin());
    return bytes;
}
}  // namespace

BufferPathSource::BufferPathSource(std::string_view text, std::size_t capacity) : bytes_(capacity, 0) {
    // The capacity must exceed the text's length, or no zero is left for read to find.
    std::copy_n(text.begin(), std::min(text.size(), capacity), bytes_.begin());
}

Result<std::string> BufferPathSource::read(std::string_view) const { return text_of(bytes_); }

Status BufferPathSource::write(std::size_t offset, std::string_view bytes, std::string_view label) {
    // Checked before the copy, since the vector does not grow here. No zero is added: a write over
    // the old one leaves the text without its end.
    ZELK_TRY(plain_buffer::check_range(bytes_.size(), offset, bytes.size(), label));
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return ok();
}

template <std::size_t N>
OwnTextSource<N>::OwnTextSource(std::string_view text) : bytes_(fixed_text<N>(text)) {}

template <std::size_t N>
Result<std::string> OwnTextSource<N>::read(std::string_view) const {
    if constexpr (N == 25)
        return own_text_25(bytes_);
    else
        return text_of(bytes_);
}

template <std::size_t N>
Status OwnTextSource<N>::write(std::size_t, std::string_view, std::string_view) {
    return refuse_own_text_write();
}

// The member bodies are in this source file, so a size used elsewhere must be listed here to link.
template class OwnTextSource<19>;
template class OwnTextSource<24>;
template class OwnTextSource<25>;
template class OwnTextSource<26>;

Status refuse_own_text_write() { return Error::bad_input("a write into one of the program's own texts"); }

std::string_view pcx_reason(PcxOutcome outcome) {
    switch (outcome) {
        case PcxOutcome::NoHeader: return "the header could not be read";
        case PcxOutcome::BadPlanes: return "the number of planes is not one the game reads";
        case PcxOutcome::NoPalette: return "the palette could not be read";
        case PcxOutcome::NotClosed: return "the file could not be closed";
        default: return "";
    }
}

}  // namespace zelk::gfx
