/*
 * Reads the computer drivers' names and numbers from a text, then writes them to their targets in
 * a second, separate pass. Parsing only fills entries, so a text that fails halfway changes no
 * target. Applying first adds up the room the names need, then packs them one after another into
 * the pool and passes the numbers to the caller's function.
 */
#include "settings/driver_names.hpp"

#include <cstring>

#include <fmt/format.h>

#include "settings/settings_text.hpp"
#include "settings/text_readers.hpp"

namespace zelk::settings {

namespace {

constexpr std::size_t pool_text_room = 4152;  // the block's bytes after the offsets

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Result<DriverEntries> parse_driver_names(std::string_view text) {
    DriverEntries entries;
    for (std::size_t n = 0; n < driver_entries; ++n) {
        const auto at = ZELK_TRY(find_key(text, fmt::format("name{:03}", n)));
        // A driver without a line keeps an empty entry, for which the second pass writes nothing.
        if (!at) continue;
        DriverEntry& entry = entries[n];
        entry.found = true;
        const Value name = ZELK_TRY(next_value(bytes_of(text), *at));
        // Only the copy is cut to the room; the numbers are looked for after the whole token, so a
        // long name does not shift them.
        if (name.length > 0) entry.name = std::string(text.substr(name.start, std::min(name.length, driver_name_room)));
        const Value first = ZELK_TRY(next_value(bytes_of(text), name.next));
        const Value second = ZELK_TRY(next_value(bytes_of(text), first.next));
        // An empty token, at the text's very end, changes nothing.
        const auto number = [&](const Value& token, std::uint32_t most) -> std::optional<std::uint32_t> {
            if (token.length == 0) return std::nullopt;
            const auto value = static_cast<std::uint32_t>(read_number(text, token.start));
            // Compared as unsigned, so a negative reading becomes a huge number and is dropped
            // like one past the limit.
            return value <= most ? std::optional<std::uint32_t>(value) : std::nullopt;
        };
        entry.first = number(first, 39);
        entry.second = number(second, 33);
    }
    return entries;
}

Status apply_driver_names(const DriverEntries& entries, const DriverTargets& targets) {
    std::size_t needed = 0;
    // The extra byte is each name's NUL. The sum is checked before the first write.
    for (const DriverEntry& entry : entries) needed += entry.name ? entry.name->size() + 1 : 0;
    if (needed > pool_text_room) return Error::bad_input("more driver names than their pool holds");
    std::memcpy(targets.key_text.data() + 4, "179", 3);
    std::size_t used = 0;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const DriverEntry& entry = entries[n];
        if (entry.name) {
            // Offsets count from the block's start, not the pool's: the first name lies at 720,
            // and after a name of 4 letters the next lies at 725.
            const auto offset = static_cast<std::uint32_t>(driver_pool_start + used);
            if (offset + entry.name->size() + 1 > targets.block.size()) return Error::bad_input("past the end of a buffer");
            // Driver n's offset is the four bytes at 4 * n; a driver without a name keeps the
            // offset it had.
            std::memcpy(targets.block.data() + 4 * n, &offset, 4);
            std::memcpy(targets.block.data() + offset, entry.name->data(), entry.name->size());
            targets.block[offset + entry.name->size()] = 0;
            used += entry.name->size() + 1;
        }
        if (entry.first) targets.set_number(n, first_number_field, *entry.first);
        if (entry.second) targets.set_number(n, second_number_field, *entry.second);
    }
    return ok();
}

}  // namespace zelk::settings
