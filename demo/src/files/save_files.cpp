/*
 * Lays out save files and their bodies as fixed-size, zero-filled blocks with fields at set
 * offsets. A body made by one of the helpers goes into the head structure, and the file writer
 * places it from byte 48 on. Integers are copied in the host's byte order.
 */
#include "zelk/demo/files/save_files.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::test {

std::string save_file(const SaveHead& head) {
    // The size must be at least 16, to hold the version and time copied below.
    std::string bytes(head.size, '\0');
    bytes.replace(0, head.magic.size(), head.magic);
    std::memcpy(bytes.data() + 8, &head.version, 4);
    std::memcpy(bytes.data() + 12, &head.time, 4);
    bytes.replace(head.name_at, head.name.size(), head.name);
    // The body is written last, so it replaces any part of the name that reaches byte 48 or
    // beyond; what would pass the file's end is left out.
    for (std::size_t k = 0; k < head.body.size() && 48 + k < bytes.size(); ++k)
        bytes[48 + k] = static_cast<char>(head.body[k]);
    return bytes;
}

std::vector<std::uint8_t> saved_game_body(const SavedGameBody& game) {
    std::vector<std::uint8_t> body(savegame_file_size - 48, 0);
    // Offsets are given as places in the whole file, and 48 is taken off because the body starts
    // there.
    const auto word = [&](std::size_t at, std::uint32_t value) { std::memcpy(body.data() + at - 48, &value, 4); };
    word(48, game.players);
    word(56, game.stage);
    word(60, game.section);
    word(68, game.event_mode);
    for (std::size_t k = 0; k < game.drivers.size() && k < 4; ++k)
        std::memcpy(body.data() + 76 + 652 * k + 292 - 48, game.drivers[k].data(), std::min<std::size_t>(game.drivers[k].size(), 31));
    return body;
}

std::vector<std::uint8_t> set_up_values(const std::uint32_t (&values)[6]) {
    std::vector<std::uint8_t> body(24);
    std::memcpy(body.data(), values, 24);
    return body;
}

std::vector<std::uint8_t> time_record(std::size_t size, std::uint32_t player, std::string_view holder) {
    std::vector<std::uint8_t> record(size, 0);
    std::memcpy(record.data() + 4, &player, 4);
    // The holder's place depends on the record's size, and the name must fit in what is left: 36
    // bytes in a 60-byte record.
    std::memcpy(record.data() + (size == 60 ? 24 : 32), holder.data(), holder.size());
    return record;
}

std::vector<std::uint8_t> stage_record(std::string_view first_holder, std::string_view second_holder,
                                       std::uint32_t tag) {
    std::vector<std::uint8_t> record(164, 0);
    std::memcpy(record.data(), &tag, 4);
    // The names' places are 40 bytes apart, so a longer first name would be overwritten by the
    // second.
    std::memcpy(record.data() + 84, first_holder.data(), first_holder.size());
    std::memcpy(record.data() + 124, second_holder.data(), second_holder.size());
    return record;
}

}  // namespace zelk::test
