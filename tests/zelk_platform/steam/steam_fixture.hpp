// Shared set-up of the Steam binding tests: the stand-in client library opened for steering,
// chosen through ZELK_STEAM_LIBRARY, and the program log caught.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "zelk/platform/ffi/steam.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/steam_library.hpp"

namespace zelk::test {

// Waits up to five seconds for the callback thread to make a condition true.
inline bool eventually(const std::function<bool()>& condition) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

class SteamTest : public ::testing::Test {
  protected:
    static const SteamLibrary& library(const char* path) {
        static SteamLibrary full(ZELK_STEAM_API_FULL);
        static SteamLibrary no_init(ZELK_STEAM_API_NO_INIT_FLAT);
        static SteamLibrary no_set_id(ZELK_STEAM_API_NO_SET_STEAM_ID);
        for (const SteamLibrary* one : {&full, &no_init, &no_set_id}) {
            if (one->path() == path) return *one;
        }
        throw std::runtime_error("no such stand-in");
    }

    // Points the binding at a stand-in, reset to a client that starts.
    const SteamLibrary& use(const char* path) {
        const SteamLibrary& chosen = library(path);
        chosen.zelk_standin_reset();
        setenv("ZELK_STEAM_LIBRARY", path, 1);
        return chosen;
    }

    // A started binding on the full stand-in.
    steam::SteamApi& started() {
        steam::SteamApi* api = steam::load();
        if (!api) throw std::runtime_error("the stand-in did not start");
        return *api;
    }

    ProgramLog log;
};

}  // namespace zelk::test
