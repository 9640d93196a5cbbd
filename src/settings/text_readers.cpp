/*
 * Loads small files into the shared scratch buffer and cuts values out of their text. The loading
 * half copies the file over the buffer's start, then `read_settings_text` marks its end with a 0
 * and returns the whole buffer. The cutting half works on spans alone, scans for an end byte and
 * reports running out of text as an error.
 */
#include "settings/text_readers.hpp"

#include <algorithm>

#include "files/open/open_files.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::settings {
namespace {
constexpr std::string_view without_nul = "a text without its NUL";
constexpr std::string_view settings_without_nul = "a settings text without its NUL";
}  // namespace

Result<ScratchLoad> load_into_scratch(std::string_view path, files::scratch::ScratchArea& scratch, std::size_t capacity) {
    ZELK_TRY(plain_buffer::check_range(scratch_size, 0, capacity, "a file's buffer"));
    auto held = scratch.write();
    // The work area starts as a copy of the buffer, so bytes the load does not write go back
    // unchanged. When the load returns an error the copy back is skipped and the buffer keeps its
    // old contents.
    std::vector<std::uint8_t> work(held.bytes().begin(), held.bytes().begin() + static_cast<std::ptrdiff_t>(capacity));
    const files::LoadResult loaded = ZELK_TRY(files::load_into(path, work));
    std::copy(work.begin(), work.end(), held.bytes().begin());
    return ScratchLoad{loaded.opened && loaded.ok, loaded.count};
}

Result<std::optional<std::vector<std::uint8_t>>> read_settings_text(std::string_view path,
                                                                    files::scratch::ScratchArea& scratch,
                                                                    std::size_t capacity) {
    const ScratchLoad loaded = ZELK_TRY(load_into_scratch(path, scratch, capacity));
    if (!loaded.opened) return std::optional<std::vector<std::uint8_t>>{};
    ZELK_TRY(plain_buffer::check_range(scratch_size, loaded.count, 1, "the settings text's end"));
    auto held = scratch.write();
    held.bytes()[loaded.count] = 0;
    return std::optional<std::vector<std::uint8_t>>(
        std::vector<std::uint8_t>(held.bytes().begin(), held.bytes().begin() + scratch_size));
}

Result<Value> next_value(std::span<const std::uint8_t> text, std::size_t position) {
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) ++position;
    if (position >= text.size()) return Error::bad_input(std::string(without_nul));
    const bool quoted = text[position] == '"';
    const std::size_t start = quoted ? position + 1 : position;
    for (std::size_t at = start; at < text.size(); ++at) {
        const std::uint8_t b = text[at];
        const bool ends = quoted ? (b == '"' || b == '\r' || b == 0) : (b == 0 || b == '\t' || b == '\r' || b == ' ');
        // A NUL is not stepped over, so further calls from `next` keep giving an empty value at
        // the same place. For `"a b" c` at 0 the result is start 1, length 3, next 5.
        if (ends) return Value{start, at - start, b == 0 ? at : at + 1};
    }
    return Error::bad_input(std::string(without_nul));
}

Result<std::string> field_value(std::span<const std::uint8_t> text, std::size_t position) {
    if (position >= text.size()) return Error::bad_input(std::string(settings_without_nul));
    const bool quoted = text[position] == '"';
    const std::size_t start = quoted ? position + 1 : position;
    for (std::size_t at = start; at < text.size(); ++at) {
        const std::uint8_t b = text[at];
        // Spaces do not end an unquoted value: `My name` followed by a tab comes back whole.
        if (b == 0 || b == '\n' || b == '\r' || (quoted ? b == '"' : b == '\t'))
            return std::string(reinterpret_cast<const char*>(text.data() + start), at - start);
    }
    return Error::bad_input(std::string(settings_without_nul));
}

}  // namespace zelk::settings
