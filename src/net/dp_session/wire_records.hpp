// The records two machines of a session exchange: the session description, a player and a
// group, the seven requests a joiner sends the host and the seven change notices the host sends
// its joiners. Every reader gives none for a record that runs short, a bad kind byte or a text
// that is not UTF-8; bytes left after a complete record are the caller's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "net/dp_session/wire_fields.hpp"

namespace zelk::net::dp_session {

using Id16 = std::array<std::uint8_t, 16>;

// Session flags, as the era's DirectPlay numbered them.
inline constexpr std::uint32_t session_no_new_players = 0x1;
inline constexpr std::uint32_t session_no_new_machines = 0x20;
inline constexpr std::uint32_t session_password_required = 0x400;

struct SessionDesc {
    std::string name;
    Id16 instance_id{};
    Id16 application_id{};
    std::array<std::uint32_t, 4> user_words{};
    std::uint32_t flags = 0;
    std::uint32_t max_players = 0;  // 0: no limit below the session layer's own
    std::uint32_t current_players = 0;
    ZELK_WIRE_FIELDS(SessionDesc, flags, instance_id, application_id, max_players, current_players, name, user_words)
};

struct SessionPlayer {
    std::string name;
    Bytes data;
    std::uint32_t owner = 0;  // the owning machine's peer id (1: the host)
    ZELK_WIRE_FIELDS(SessionPlayer, name, data, owner)
};

struct SessionGroup {
    std::string name;
    Bytes data;
    std::uint32_t owner = 0;
    std::vector<std::uint32_t> members;  // player ids in the order they were added
    ZELK_WIRE_FIELDS(SessionGroup, name, data, owner, members)
};

// A group reader reserves room for this many members at the most, whatever the count says.
inline constexpr std::size_t group_members_reserved = wire::list_reserved;

// The bodies that requests and change notices share in shape, each kind its own type (the tag).
namespace body {
template <int Tag>
struct NameAndData {
    std::string name;
    Bytes data;
    ZELK_WIRE_FIELDS(NameAndData, name, data)
};
template <int Tag>
struct GroupMember {
    std::uint32_t group = 0, player = 0;
    ZELK_WIRE_FIELDS(GroupMember, group, player)
};
template <int Tag>
struct OnePlayer {
    std::uint32_t player = 0;
    ZELK_WIRE_FIELDS(OnePlayer, player)
};
template <int Tag>
struct PlayerData {
    std::uint32_t player = 0;
    Bytes data;
    ZELK_WIRE_FIELDS(PlayerData, player, data)
};
template <int Tag>
struct Description {
    SessionDesc description;
    ZELK_WIRE_FIELDS(Description, description)
};
}  // namespace body

namespace ask {
using CreatePlayer = body::NameAndData<0>;
using CreateGroup = body::NameAndData<1>;
using AddToGroup = body::GroupMember<2>;
using TakeOutOfGroup = body::GroupMember<3>;
using DestroyPlayer = body::OnePlayer<4>;
using SetPlayerData = body::PlayerData<5>;
using SetDescription = body::Description<6>;
}  // namespace ask

// The variant index is the request's kind byte.
using SessionRequest = std::variant<ask::CreatePlayer, ask::CreateGroup, ask::AddToGroup,
                                    ask::TakeOutOfGroup, ask::DestroyPlayer, ask::SetPlayerData,
                                    ask::SetDescription>;

namespace event {
struct PlayerCreated {
    std::uint32_t player = 0;
    SessionPlayer record;
    ZELK_WIRE_FIELDS(PlayerCreated, player, record)
};
using PlayerDestroyed = body::OnePlayer<11>;
struct GroupCreated {
    std::uint32_t group = 0;
    SessionGroup record;
    ZELK_WIRE_FIELDS(GroupCreated, group, record)
};
using AddedToGroup = body::GroupMember<13>;
using TakenOutOfGroup = body::GroupMember<14>;
using PlayerDataSet = body::PlayerData<15>;
using DescriptionSet = body::Description<16>;
}  // namespace event

// The variant index is the event number; on the wire events 3 to 6 take the codes 4 to 7.
using SessionEvent = std::variant<event::PlayerCreated, event::PlayerDestroyed, event::GroupCreated,
                                  event::AddedToGroup, event::TakenOutOfGroup, event::PlayerDataSet,
                                  event::DescriptionSet>;

inline constexpr std::array<std::uint8_t, 7> change_codes{0, 1, 2, 4, 5, 6, 7};

}  // namespace zelk::net::dp_session

namespace zelk::net::dp_session::wire {

// Appends 64 bytes and the name's length.
void encode_session_record(const SessionDesc& description, Bytes& out);
std::optional<SessionDesc> decode_session_record(Cursor& cursor);

// Used by: nothing (the pair for players and groups is given with no caller: "the same pair for
// `SessionPlayer` and `SessionGroup`"; the records that carry them walk their fields).
void encode_player(const SessionPlayer& player, Bytes& out);
std::optional<SessionPlayer> decode_player(Cursor& cursor);
void encode_group(const SessionGroup& group, Bytes& out);
std::optional<SessionGroup> decode_group(Cursor& cursor);

// A request body: the kind byte and its fields (the request number before it is the frame's).
void encode_request(const SessionRequest& request, Bytes& out);
std::optional<SessionRequest> decode_request(Cursor& cursor);

// A change body: the wire code and its fields (the frame's type byte before it).
void encode_change(const SessionEvent& change, Bytes& out);
std::optional<SessionEvent> decode_change(Cursor& cursor);

}  // namespace zelk::net::dp_session::wire
