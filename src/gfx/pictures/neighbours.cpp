// STAND-IN: see neighbours.hpp.
#include "gfx/pictures/neighbours.hpp"

#include <mutex>
#include <set>

#include "error_dialog/notices.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {

Status grow_memory_list(memory::MemoryList& list, std::uint32_t n) {
    auto state = list.write();
    std::uint32_t size = 0;
    // Both tests come before the size is stored, so a refused n leaves the list as it was. An n
    // from 0xFFFFFFC0 up is refused even for an empty list; a smaller one when the sum wraps, as
    // 0xFFFFFF00 + 0x100 does.
    if (n >= 0xFFFFFFC0u || __builtin_add_overflow(state->size, n, &size)) {
        return Error::bad_input(std::string(size_that_wraps));
    }
    state->size = size;
    memory::count_in(n);
    return ok();
}

// Rounds size + 64 up to whole 4096-byte blocks and takes the 64 off again: 4032 stays 4032, 4033
// becomes 8128.
std::size_t block_capacity(std::size_t size) { return (size + 64 + 4095) / 4096 * 4096 - 64; }

namespace neighbours {


void log_line(std::string_view text) { logfile::write_program_line(text); }

bool first_notice_of(std::string_view key) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> seen;
    std::lock_guard guard(lock);
    return seen.emplace(key).second;
}

void show_notice(std::string_view text) { error_dialog::show_notice(text); }

std::string added_text_with(strings::LanguageOwner* language, std::uint32_t id, std::string_view value) {
    const std::string text = language::added_text_of(language, id);
    // The value goes in after the conversion, so it is not converted itself.
    return strings::fill_placeholders(strings::from_windows_1252(text), value);
}

}  // namespace neighbours
}  // namespace zelk::gfx
