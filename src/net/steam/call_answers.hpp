// The answers of Steam's later-answering lobby calls as the open paths wait for them: a one-shot
// channel the call's handler sends on from the binding's callback thread, and the two handlers'
// readings of the lobby-created and lobby-entered answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "zelk/platform/ffi/steam_flat.hpp"

namespace zelk::net::steam {

// One answer, sent once (a later send is dropped) and waited for until a deadline. A handler
// whose waiter has given up still sends, harmlessly.
template <typename T>
class AnswerChannel {
  public:
    void send(T value) {
        {
            std::lock_guard hold(lock_);
            if (value_) return;
            value_ = std::move(value);
        }
        arrived_.notify_all();
    }
    std::optional<T> wait_until(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock hold(lock_);
        arrived_.wait_until(hold, deadline, [&] { return value_.has_value(); });
        return value_;
    }

  private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::optional<T> value_;
};

// The lobby made, or the failure's text.
using LobbyMade = std::variant<::zelk::steam::flat::SteamId, std::string>;

// The lobby-created answer (result code at byte 0, lobby id at byte 4, packed): code 1 with room
// for the id gives the lobby; another code "Steam result <code>"; none or too short "no usable answer".
LobbyMade lobby_made(std::optional<std::span<const std::uint8_t>> answer);

// The lobby-entered answer (20 bytes, the response code at byte 16): entered when it is 1.
bool lobby_entered(std::optional<std::span<const std::uint8_t>> answer);

}  // namespace zelk::net::steam
