// Loading the Steam client library on first use: find it, look up its flat functions, start the
// client and the callback thread. Any failure leaves Steam unavailable for the run, said once in
// the program log.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "ffi/steam_log.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::steam {
namespace {

constexpr std::string_view library_name = "libsteam_api.so";

// The places tried in order: ZELK_STEAM_LIBRARY, the program's own folder, the system's search.
std::vector<std::string> candidate_paths() {
    std::vector<std::string> paths;
    if (const char* chosen = std::getenv("ZELK_STEAM_LIBRARY")) paths.emplace_back(chosen);
    std::error_code failed;
    auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) paths.push_back((program.parent_path() / library_name).string());
    paths.emplace_back(library_name);
    return paths;
}

void* open_library() {
    for (const std::string& path : candidate_paths()) {
        if (path.find('\0') != std::string::npos) continue;
        if (void* library = SDL_LoadObject(path.c_str())) return library;
    }
    return nullptr;
}

// Looks up every flat function in order; gives the name of the first missing one.
std::optional<std::string_view> look_up(void* library, flat::Functions& functions) {
#define ZELK_STEAM_LOOK_UP(name, ret, params)                                             \
    functions.name = reinterpret_cast<flat::name##_fn>(SDL_LoadFunction(library, #name)); \
    if (!functions.name) return #name;
    ZELK_STEAM_FLAT_FUNCTIONS(ZELK_STEAM_LOOK_UP)
#undef ZELK_STEAM_LOOK_UP
    return std::nullopt;
}

// The process's own arguments, as the kernel keeps them.
std::vector<std::string> process_arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void start_callback_thread(SteamApi& api) {
    try {
        std::thread([&api] {
            // Nothing may leave a thread's entry. A panic has had its line written by the panic
            // hook and ends this thread, as it would any thread.
            try {
                run_callbacks(api);
            } catch (const Panic&) {
            } catch (const std::exception& fault) {
                write_log(std::string("the callback thread stopped: ") + fault.what());
            } catch (...) {
                write_log("the callback thread stopped");
            }
        }).detach();
    } catch (const std::system_error&) {
        panic("failed to spawn thread");
    }
}

SteamApi* unavailable(std::string_view reason) {
    write_log(std::string("not available: ") + std::string(reason));
    return nullptr;
}

}  // namespace

SteamApi* load() {
    // A run that must not touch Steam (the video render child) is started with ZELK_STEAM_OFF=1.
    if (const char* off = std::getenv("ZELK_STEAM_OFF"); off != nullptr && std::string_view(off) == "1")
        return unavailable("ZELK_STEAM_OFF is set");
    void* library = open_library();
    if (!library) return unavailable(fmt::format("{} was not found", library_name));

    flat::Functions functions;
    if (auto missing = look_up(library, functions)) {
        return unavailable("the library has no " + std::string(*missing));
    }

    setenv("SteamAppId", "480", 1);
    setenv("SteamGameId", "480", 1);

    char message[flat::init_message_size] = {};
    std::int32_t started = functions.SteamAPI_InitFlat(message);
    if (started != 0) {
        std::string_view said(message, strnlen(message, sizeof message));
        return unavailable("the client did not start (result " + std::to_string(started) +
                           "): " + sdl::lossy_utf8(said));
    }

    functions.SteamAPI_ManualDispatch_Init();
    flat::Pipe pipe = functions.SteamAPI_GetHSteamPipe();
    void* matchmaking = functions.SteamAPI_SteamMatchmaking_v009();
    void* friends = functions.SteamAPI_SteamFriends_v018();
    void* sockets = functions.SteamAPI_SteamNetworkingSockets_SteamAPI_v012();
    void* utils = functions.SteamAPI_SteamNetworkingUtils_SteamAPI_v004();
    if (!matchmaking || !friends || !sockets || !utils) return unavailable("the library gave no interfaces");

    functions.SteamAPI_ISteamNetworkingUtils_InitRelayNetworkAccess(utils);

    // Built once and never freed: the callback thread and the network code hold it for the run.
    auto* api = new SteamApi;
    api->flat = functions;
    api->matchmaking = matchmaking;
    api->friends = friends;
    api->sockets = sockets;
    api->utils = utils;
    api->pipe = pipe;
    if (auto lobby = launch_lobby(process_arguments())) api->pending_lobby.set(*lobby);

    start_callback_thread(*api);
    write_log("started");
    return api;
}

SteamApi* api() {
    static SteamApi* const loaded = load();
    return loaded;
}

}  // namespace zelk::steam
