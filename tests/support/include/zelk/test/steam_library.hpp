// The stand-in Steam client library of the tests (built from tests/support/modules/steam_api):
// the control functions it exports besides the flat interface, and a handle through which a test
// opens it and steers it. The binding loads the same file, so both see one state.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// X(name, return type, parameter types): the stand-in's control functions.
#define ZELK_STEAM_STANDIN_CONTROLS(X)                                                                     \
    X(zelk_standin_reset, void, ())                                                                        \
    X(zelk_standin_set_init, void, (std::int32_t result, const char* message, std::int32_t size))          \
    X(zelk_standin_set_no_interfaces, void, (bool none))                                                   \
    X(zelk_standin_push_callback, void, (std::int32_t kind, const std::uint8_t* param, std::int32_t size)) \
    X(zelk_standin_set_call_result, void,                                                                  \
      (std::uint64_t call, std::int32_t kind, const std::uint8_t* bytes, std::int32_t size, bool failed))  \
    X(zelk_standin_push_message, void,                                                                     \
      (std::uint32_t connection, const std::uint8_t* bytes, std::int32_t size))                            \
    X(zelk_standin_set_lobby_list, void, (const std::uint64_t* lobbies, std::int32_t count))               \
    X(zelk_standin_set_lobby_value, void, (std::uint64_t lobby, const char* key, const char* value))        \
    X(zelk_standin_set_lobby_members, void, (std::uint64_t lobby, std::int32_t members))                   \
    X(zelk_standin_set_send_result, void, (std::int32_t result))                                           \
    X(zelk_standin_set_accept_result, void, (std::int32_t result))                                         \
    X(zelk_standin_journal, std::int32_t, (char* out, std::int32_t room))                                  \
    X(zelk_standin_waiting_callbacks, std::int32_t, ())                                                    \
    X(zelk_standin_waiting_messages, std::int32_t, (std::uint32_t connection))                             \
    X(zelk_standin_released_messages, std::int32_t, ())                                                    \
    X(zelk_standin_most_asked, std::int32_t, ())                                                           \
    X(zelk_standin_most_given, std::int32_t, ())                                                           \
    X(zelk_standin_set_call_handle, void, (std::int32_t which, std::uint64_t handle))                     \
    X(zelk_standin_set_answer, void, (std::int32_t which, const std::uint8_t* bytes, std::int32_t size, bool failed)) \
    X(zelk_standin_set_lobby_owner, void, (std::uint64_t owner))                                           \
    X(zelk_standin_set_listen_socket, void, (std::uint32_t socket))                                        \
    X(zelk_standin_set_connect_result, void, (std::uint32_t connection))                                   \
    X(zelk_standin_set_connection_states, void,                                                            \
      (std::uint32_t connection, const std::int32_t* states, std::int32_t count))                          \
    X(zelk_standin_info_asked, std::int32_t, (std::uint32_t connection))                                   \
    X(zelk_standin_bridge, void, (std::uint32_t connection, std::int32_t socket))

namespace zelk::test {

// The control list is expanded three times: here for a function pointer type per control, in the
// constructor to look each one up, and in the class for the members. A control added to the list
// therefore needs no other edit here. The parameter types stand in parentheses in the list so that
// their commas don't split the macro argument.
#define ZELK_STEAM_STANDIN_TYPE(name, ret, params) using name##_fn = ret(*) params;
ZELK_STEAM_STANDIN_CONTROLS(ZELK_STEAM_STANDIN_TYPE)
#undef ZELK_STEAM_STANDIN_TYPE

// The stand-in opened by the test; it stays loaded for the rest of the test program.
class SteamLibrary {
  public:
    // Throws when the file can't be opened or lacks a control, so a built object has every pointer
    // set and the methods call through them without a check.
    explicit SteamLibrary(const std::string& path) : path_(path) {
        // RTLD_NOW makes unresolved symbols fail here and not at a later call. RTLD_LOCAL keeps
        // the library's symbols out of the lookup for libraries loaded afterwards, so they are
        // reached through dlsym. The handle is not kept or closed, which keeps the pointers valid
        // even in copies that outlive this object.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error("cannot open the stand-in " + path);
#define ZELK_STEAM_STANDIN_RESOLVE(name, ret, params)         \
    name = reinterpret_cast<name##_fn>(dlsym(handle, #name)); \
    if (!name) throw std::runtime_error("the stand-in has no " #name);
        // Expands to a lookup and a null check for each control in list order, so the error names
        // the first one that is absent.
        ZELK_STEAM_STANDIN_CONTROLS(ZELK_STEAM_STANDIN_RESOLVE)
#undef ZELK_STEAM_STANDIN_RESOLVE
    }

    // The reference is to the object's own copy of the path and is valid as long as the object is.
    const std::string& path() const {
        return path_;
    }

    // The calls the stand-in was given, one line each, in order.
    std::vector<std::string> journal() const {
        std::string text(static_cast<std::size_t>(zelk_standin_journal(nullptr, 0)), '\0');
        zelk_standin_journal(text.data(), static_cast<std::int32_t>(text.size()));
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            // A last line without a newline is kept, and a closing newline adds no empty line.
            // With "init\nrun\n", 9 characters long, the ends are 4 and 8, the lines "init" and
            // "run", and the next start is 9, which stops the loop. An empty line in the middle
            // stays as an empty string.
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // The size is passed beside the pointer, so the bytes need no terminator and may hold zeros.
    // The same goes for the other wrappers that take a vector.
    void push_callback(std::int32_t kind, const std::vector<std::uint8_t>& param) const {
        zelk_standin_push_callback(kind, param.data(), static_cast<std::int32_t>(param.size()));
    }
    void push_message(std::uint32_t connection, std::string_view bytes) const {
        // The view's length is passed on, so a message may contain zero bytes and need not end in
        // one.
        zelk_standin_push_message(connection, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  static_cast<std::int32_t>(bytes.size()));
    }

    // The stand-in's numbers of the calls that answer later.
    static constexpr std::int32_t create_lobby = 1, join_lobby = 2, request_lobby_list = 3;

    // `which` is one of the call numbers above, not the handle a call returned; handles are set
    // apart, through zelk_standin_set_call_handle.
    void set_answer(std::int32_t which, const std::vector<std::uint8_t>& bytes, bool failed = false) const {
        zelk_standin_set_answer(which, bytes.data(), static_cast<std::int32_t>(bytes.size()), failed);
    }
    // The order of `states` is handed on as given, with its count.
    void set_connection_states(std::uint32_t connection, const std::vector<std::int32_t>& states) const {
        zelk_standin_set_connection_states(connection, states.data(), static_cast<std::int32_t>(states.size()));
    }
    // A connection of a listen socket changing state (callback 1221).
    void push_connection_change(std::uint32_t connection, std::uint32_t socket, std::int32_t state) const {
        // The record starts as zeros and just three words are filled: the connection at 0, the
        // socket at 148 and the state at 180. The last ends at 180 + 4 = 184, exactly the record's
        // size, so moving a field further on means enlarging the record.
        std::vector<std::uint8_t> record(184, 0);
        std::memcpy(record.data(), &connection, 4);
        std::memcpy(record.data() + 148, &socket, 4);
        std::memcpy(record.data() + 180, &state, 4);
        push_callback(1221, record);
    }
    // A remote user's connection reaching a listen socket: requested (state 1), then connected (3).
    void connect_remote(std::uint32_t connection, std::uint32_t socket) const {
        // Both changes are pushed at once, without waiting for the request to be accepted. A test
        // that has to act between the two should call push_connection_change itself for each
        // state.
        push_connection_change(connection, socket, 1);
        push_connection_change(connection, socket, 3);
    }

#define ZELK_STEAM_STANDIN_MEMBER(name, ret, params) name##_fn name = nullptr;
    ZELK_STEAM_STANDIN_CONTROLS(ZELK_STEAM_STANDIN_MEMBER)
#undef ZELK_STEAM_STANDIN_MEMBER

  private:
    std::string path_;
};

}  // namespace zelk::test
