// The flat C interface of the Steam client library as zelk calls it: the 39 functions looked up
// by name when the library is loaded (in lookup order), and the few records that cross it.
// Only the fields zelk reads are laid out here; everything else stays opaque to zelk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk::steam::flat {

using Pipe = std::int32_t;           // the pipe the callbacks are read from
using CallHandle = std::uint64_t;    // an asynchronous call
using SteamId = std::uint64_t;       // a user or a lobby
using Connection = std::uint32_t;    // a peer connection
using ListenSocket = std::uint32_t;  // a listen socket
using Result = std::int32_t;         // the library's result numbers; 1 is OK

inline constexpr Result result_ok = 1;
inline constexpr std::size_t init_message_size = 1024;

// One waiting callback as the manual dispatch hands it out.
struct CallbackMsg {
    std::int32_t user;
    std::int32_t kind;
    std::uint8_t* param;
    std::int32_t param_size;
};
static_assert(offsetof(CallbackMsg, kind) == 4 && offsetof(CallbackMsg, param) == 8 &&
              offsetof(CallbackMsg, param_size) == 16 && sizeof(CallbackMsg) == 24);

// A received message: its bytes and their count lead the record; the rest belongs to the library,
// and the record is given back with SteamAPI_SteamNetworkingMessage_t_Release.
struct ReceivedMessage {
    void* data;
    std::int32_t size;
    Connection connection;
};
static_assert(offsetof(ReceivedMessage, size) == 8 && offsetof(ReceivedMessage, connection) == 12);

// A peer identity is filled by the library (SteamAPI_SteamNetworkingIdentity_SetSteamID64); zelk
// only provides room for it.
struct alignas(8) PeerIdentity {
    std::uint8_t bytes[136];
};

// Records zelk passes through without reading them.
struct ConfigValue;
struct FriendGameInfo;
struct ConnectionInfo;

// Callback kinds and the parts of their records that are read.
namespace callback {
inline constexpr std::int32_t call_completed = 703;  // call handle u64 @0, result kind i32 @8, size u32 @12
inline constexpr std::size_t call_completed_size = 16;
inline constexpr std::int32_t connection_changed =
    1221;  // connection u32 @0, socket u32 @148, state i32 @180
inline constexpr std::size_t connection_changed_size = 184;
inline constexpr std::size_t connection_changed_socket_at = 148;
inline constexpr std::size_t connection_changed_state_at = 180;
inline constexpr std::int32_t join_requested = 333;  // lobby id u64 @0
inline constexpr std::size_t join_requested_size = 8;
}  // namespace callback

// The result kinds of the calls that answer later, as the call-completed callback names them.
namespace answer {
inline constexpr std::int32_t lobby_entered = 504;     // lobby u64 @0, permissions @8, locked @12, response i32 @16
inline constexpr std::int32_t lobby_list = 510;        // count u32 @0
inline constexpr std::int32_t lobby_created = 513;     // result i32 @0, lobby u64 @4 (packed)
}  // namespace answer

// The connection info record is only given room; its state word is read.
inline constexpr std::size_t connection_info_size = 696;
inline constexpr std::size_t connection_info_state_at = 176;

// Connection states that the connection-changed callback reports.
inline constexpr std::int32_t state_connecting = 1;
inline constexpr std::int32_t state_finding_route = 2;
inline constexpr std::int32_t state_connected = 3;
// Whether a connection in this state still lives; every other state is a closed or failed one.
inline constexpr bool state_lives(std::int32_t state) {
    return state == state_connecting || state == state_finding_route || state == state_connected;
}

// Reliable sends without Nagle batching.
inline constexpr std::int32_t send_reliable_no_nagle = 9;

// X(name, return type, parameter types): the functions in the order they are looked up.
#define ZELK_STEAM_FLAT_FUNCTIONS(X)                                                                        \
    X(SteamAPI_InitFlat, std::int32_t, (char* message))                                                     \
    X(SteamAPI_ManualDispatch_Init, void, ())                                                               \
    X(SteamAPI_GetHSteamPipe, Pipe, ())                                                                     \
    X(SteamAPI_ManualDispatch_RunFrame, void, (Pipe pipe))                                                  \
    X(SteamAPI_ManualDispatch_GetNextCallback, bool, (Pipe pipe, CallbackMsg * msg))                        \
    X(SteamAPI_ManualDispatch_FreeLastCallback, void, (Pipe pipe))                                          \
    X(SteamAPI_ManualDispatch_GetAPICallResult, bool,                                                       \
      (Pipe pipe, CallHandle call, void* out, std::int32_t size, std::int32_t kind, bool* failed))          \
    X(SteamAPI_SteamMatchmaking_v009, void*, ())                                                            \
    X(SteamAPI_SteamFriends_v018, void*, ())                                                                \
    X(SteamAPI_SteamNetworkingSockets_SteamAPI_v012, void*, ())                                             \
    X(SteamAPI_SteamNetworkingUtils_SteamAPI_v004, void*, ())                                               \
    X(SteamAPI_ISteamNetworkingUtils_InitRelayNetworkAccess, void, (void* utils))                           \
    X(SteamAPI_ISteamMatchmaking_CreateLobby, CallHandle,                                                   \
      (void* matchmaking, std::int32_t kind, std::int32_t max_members))                                     \
    X(SteamAPI_ISteamMatchmaking_JoinLobby, CallHandle, (void* matchmaking, SteamId lobby))                 \
    X(SteamAPI_ISteamMatchmaking_LeaveLobby, void, (void* matchmaking, SteamId lobby))                      \
    X(SteamAPI_ISteamMatchmaking_RequestLobbyList, CallHandle, (void* matchmaking))                         \
    X(SteamAPI_ISteamMatchmaking_AddRequestLobbyListStringFilter, void,                                     \
      (void* matchmaking, const char* key, const char* value, std::int32_t comparison))                     \
    X(SteamAPI_ISteamMatchmaking_AddRequestLobbyListDistanceFilter, void,                                   \
      (void* matchmaking, std::int32_t distance))                                                           \
    X(SteamAPI_ISteamMatchmaking_AddRequestLobbyListResultCountFilter, void,                                \
      (void* matchmaking, std::int32_t count))                                                              \
    X(SteamAPI_ISteamMatchmaking_GetLobbyByIndex, SteamId, (void* matchmaking, std::int32_t index))         \
    X(SteamAPI_ISteamMatchmaking_GetLobbyData, const char*,                                                 \
      (void* matchmaking, SteamId lobby, const char* key))                                                  \
    X(SteamAPI_ISteamMatchmaking_SetLobbyData, bool,                                                        \
      (void* matchmaking, SteamId lobby, const char* key, const char* value))                               \
    X(SteamAPI_ISteamMatchmaking_GetNumLobbyMembers, std::int32_t, (void* matchmaking, SteamId lobby))      \
    X(SteamAPI_ISteamMatchmaking_GetLobbyOwner, SteamId, (void* matchmaking, SteamId lobby))                \
    X(SteamAPI_ISteamFriends_SetRichPresence, bool, (void* friends, const char* key, const char* value))    \
    X(SteamAPI_ISteamFriends_ClearRichPresence, void, (void* friends))                                      \
    X(SteamAPI_ISteamFriends_GetFriendCount, std::int32_t, (void* friends, std::int32_t flags))             \
    X(SteamAPI_ISteamFriends_GetFriendByIndex, SteamId,                                                     \
      (void* friends, std::int32_t index, std::int32_t flags))                                              \
    X(SteamAPI_ISteamFriends_GetFriendGamePlayed, bool, (void* friends, SteamId user, FriendGameInfo* out)) \
    X(SteamAPI_ISteamNetworkingSockets_CreateListenSocketP2P, ListenSocket,                                 \
      (void* sockets, std::int32_t port, std::int32_t option_count, const ConfigValue* options))            \
    X(SteamAPI_ISteamNetworkingSockets_CloseListenSocket, bool, (void* sockets, ListenSocket socket))       \
    X(SteamAPI_ISteamNetworkingSockets_ConnectP2P, Connection,                                              \
      (void* sockets, const PeerIdentity* peer, std::int32_t port, std::int32_t option_count,               \
       const ConfigValue* options))                                                                         \
    X(SteamAPI_ISteamNetworkingSockets_AcceptConnection, Result, (void* sockets, Connection connection))    \
    X(SteamAPI_ISteamNetworkingSockets_CloseConnection, bool,                                               \
      (void* sockets, Connection connection, std::int32_t reason, const char* debug, bool linger))          \
    X(SteamAPI_ISteamNetworkingSockets_SendMessageToConnection, Result,                                     \
      (void* sockets, Connection connection, const void* data, std::uint32_t size, std::int32_t flags,      \
       std::int64_t* message_number))                                                                       \
    X(SteamAPI_ISteamNetworkingSockets_ReceiveMessagesOnConnection, std::int32_t,                           \
      (void* sockets, Connection connection, ReceivedMessage** out, std::int32_t most))                     \
    X(SteamAPI_ISteamNetworkingSockets_GetConnectionInfo, bool,                                             \
      (void* sockets, Connection connection, ConnectionInfo* out))                                          \
    X(SteamAPI_SteamNetworkingMessage_t_Release, void, (ReceivedMessage * message))                         \
    X(SteamAPI_SteamNetworkingIdentity_SetSteamID64, void, (PeerIdentity * identity, SteamId id))

// The function pointer type of each flat function, named after it (SteamAPI_InitFlat_fn, …).
#define ZELK_STEAM_FLAT_TYPE(name, ret, params) using name##_fn = ret(*) params;
ZELK_STEAM_FLAT_FUNCTIONS(ZELK_STEAM_FLAT_TYPE)
#undef ZELK_STEAM_FLAT_TYPE

// The looked-up entry points, one member per flat function under its own name.
struct Functions {
#define ZELK_STEAM_FLAT_MEMBER(name, ret, params) name##_fn name = nullptr;
    ZELK_STEAM_FLAT_FUNCTIONS(ZELK_STEAM_FLAT_MEMBER)
#undef ZELK_STEAM_FLAT_MEMBER
};

inline constexpr std::size_t function_count = 0
#define ZELK_STEAM_FLAT_COUNT(name, ret, params) +1
    ZELK_STEAM_FLAT_FUNCTIONS(ZELK_STEAM_FLAT_COUNT)
#undef ZELK_STEAM_FLAT_COUNT
    ;
static_assert(function_count == 39);

}  // namespace zelk::steam::flat
