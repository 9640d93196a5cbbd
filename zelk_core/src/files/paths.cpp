/*
 * Builds file paths for numbered slots and automatic files. A slot path comes from a template
 * whose marker pair is replaced by the slot's number.
 */
#include "zelk/core/files/paths.hpp"

#include <optional>

#include "zelk/core/strings/format.hpp"

namespace zelk::files::paths {

namespace {
// The start of the pair nearest the end, looking at starts from size - 2 down to 1.
std::optional<std::size_t> last_pair(std::string_view text, std::string_view pair) {
    // The text must hold at least two characters or the subtraction wraps; slot_path asks for
    // three. A pair at position 0 is not found.
    for (std::size_t at = text.size() - 2; at >= 1; --at) {
        if (text.compare(at, 2, pair) == 0) return at;
    }
    return std::nullopt;
}
}  // namespace

Result<std::string> slot_path(std::string_view template_path, std::uint32_t slot) {
    if (template_path.empty())
        return Error::bad_input("empty template: the original reads before its buffer");
    std::optional<std::size_t> marker;
    if (template_path.size() >= 3) {
        // "!!" wins even when a "00" stands nearer the end.
        marker = last_pair(template_path, "!!");
        if (!marker) marker = last_pair(template_path, "00");
    }
    if (!marker) return Error::fatal(0, "");
    if (template_path.size() >= 256)
        return Error::bad_input("longer than the buffer: the original writes past it");
    std::string filled(template_path);
    filled.replace(*marker, 2, strings::format::number_text(slot, 1, 2));
    // Cuts at the first NUL; with none, find gives npos and the whole text is kept.
    return filled.substr(0, filled.find('\0'));
}

std::string auto_file_name(bool saved_game, std::uint64_t number) {
    return std::string(saved_game ? "savedata\\savegame\\auto" : "savedata\\replay\\auto") +
           std::to_string(number);
}

}  // namespace zelk::files::paths
