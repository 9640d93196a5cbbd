#include "net/dp_session/system_messages.hpp"

#include <initializer_list>

namespace zelk::net::dp_session::notice {

namespace {

// The size of a name block, which these notices carry without its names.
constexpr std::uint32_t name_block_size = 16;

Bytes notice_words(std::initializer_list<std::uint32_t> fields, std::span<const std::uint8_t> tail = {}) {
    Bytes out;
    out.reserve(fields.size() * 4 + tail.size());
    for (const std::uint32_t field : fields) wire::put_u32(out, field);
    wire::put_raw(out, tail);
    return out;
}

}  // namespace

Bytes created(std::uint32_t kind, std::uint32_t id, std::uint32_t current_players, std::span<const std::uint8_t> data) {
    // type, player type, id, current players, data pointer, data size, name block size, name
    // flags, short and long name pointers, parent id, flags.
    return notice_words({created_type, kind, id, current_players, 0, static_cast<std::uint32_t>(data.size()), name_block_size,
                  0, 0, 0, 0, 0},
                 data);
}

Bytes destroyed(std::uint32_t id) {
    // type, player type, id, local data pointer and size, remote data pointer and size, name block
    // size, name flags, short and long name pointers, parent id, flags.
    return notice_words({destroyed_type, player_kind, id, 0, 0, 0, 0, name_block_size, 0, 0, 0, 0, 0});
}

Bytes added(std::uint32_t group, std::uint32_t player) { return notice_words({added_type, group, player}); }
Bytes taken_out(std::uint32_t group, std::uint32_t player) { return notice_words({taken_out_type, group, player}); }

Bytes data_set(std::uint32_t player, std::span<const std::uint8_t> data) {
    // type, player type, id, data pointer, data size.
    return notice_words({data_set_type, player_kind, player, 0, static_cast<std::uint32_t>(data.size())}, data);
}

Bytes session_lost() { return notice_words({session_lost_type}); }

}  // namespace zelk::net::dp_session::notice
