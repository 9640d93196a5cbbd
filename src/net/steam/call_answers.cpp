/*
 * Reads fields of Steam's raw answers at fixed byte offsets, each time after checking that the
 * answer is long enough.
 */
#include "net/steam/call_answers.hpp"

#include <cstring>

namespace zelk::net::steam {

namespace {

template <typename T>
T answer_field(std::span<const std::uint8_t> answer, std::size_t at) {
    // Copying bytes avoids an unaligned read; the caller must have checked the size.
    T value;
    std::memcpy(&value, answer.data() + at, sizeof value);
    return value;
}

}  // namespace

LobbyMade lobby_made(std::optional<std::span<const std::uint8_t>> answer) {
    if (answer && answer->size() >= 4) {
        const auto code = answer_field<std::int32_t>(*answer, 0);
        if (code != ::zelk::steam::flat::result_ok) return "Steam result " + std::to_string(code);
        // The id fills bytes 4 to 11, so a good code with fewer than 12 bytes falls through to the
        // text below.
        if (answer->size() >= 12) return answer_field<::zelk::steam::flat::SteamId>(*answer, 4);
    }
    return std::string("no usable answer");
}

bool lobby_entered(std::optional<std::span<const std::uint8_t>> answer) {
    return answer && answer->size() >= 20 && answer_field<std::int32_t>(*answer, 16) == ::zelk::steam::flat::result_ok;
}

}  // namespace zelk::net::steam
