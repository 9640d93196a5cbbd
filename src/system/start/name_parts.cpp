/*
 * Turns the system's user and host names into zero-padded Windows-1252 names in the owners, and
 * draws bounded random numbers. When the system gives no usable name, the readers return success
 * and leave the store unchanged, so callers must check for an empty name.
 */
#include "system/start/name_parts.hpp"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "game_data/names_store.hpp"
#include "net/store.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::system {

namespace {

// The text with each invalid UTF-8 sequence replaced by U+FFFD.
std::string replaced_utf8(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so 2 bytes. A stray
        // continuation byte such as 0x82 gives 0.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length != 0 && i + length <= bytes.size() && text::is_utf8(bytes.substr(i, length))) {
            out += bytes.substr(i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a cut-off E2 82 at the end gives two replacement
            // characters.
            ++i;
        }
    }
    return out;
}

std::optional<std::string> cut_name(std::string_view utf8, std::size_t most) {
    std::string name = strings::to_windows_1252(text::trim(utf8));
    if (name.empty()) return std::nullopt;
    // Cut after the conversion, where one byte is one character, so no character is split.
    if (name.size() > most) name.resize(most);
    return name;
}

}  // namespace

std::optional<std::string> user_name_of(const char* user) {
    if (user == nullptr || !text::is_utf8(user)) return std::nullopt;
    return cut_name(user, 30);
}

std::optional<std::string> machine_name_of(std::string_view host) {
    return cut_name(replaced_utf8(host.substr(0, host.find('\0'))), 63);
}

Status read_user_name(Owners& owners) {
    const auto name = user_name_of(std::getenv("USER"));
    if (!name) return ok();
    std::string room = *name;
    room.resize(32, '\0');
    return names_store::write_names(owners.players->names, 0, room, "a player's name");
}

Status read_machine_name(Owners& owners) {
    // The last byte is never offered to gethostname and stays zero, so strlen stops even if a long
    // name is cut without a NUL.
    char host[256] = {};
    if (::gethostname(host, 255) != 0) return ok();
    const auto name = machine_name_of(std::string_view(host, std::strlen(host)));
    if (!name) return ok();
    std::string whole = *name;
    whole.resize(64, '\0');
    return net::store::session_name(*owners.network).write_at(0, whole, "the computer's name");
}

Result<std::uint32_t> random_below(std::uint32_t& random_word, std::uint32_t n) {
    // Refused before the random word is stepped, as a modulo by zero is undefined.
    if (n == 0) return Error::bad_input("a random number under 0: the original divides by it");
    return math::next_random(random_word) % n;
}

}  // namespace zelk::system
