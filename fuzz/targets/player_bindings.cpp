// Any bytes as a player's record whose key block the controller pages keep in that player's
// profile of its controller: the first byte picks the player (0 to 4) the pending device is for,
// the rest is the record (zero past the input). A record of an unknown binding form changes no
// profile; a kept one binds every control to a button, a hat's direction or nothing, and the
// player's list holds one profile of the device.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "input/profiles.hpp"
#include "input/store.hpp"
#include "menu/actions/keep_keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace document = zelk::options::document;
    if (size == 0) return 0;
    const std::uint32_t player = data[0] % 5;
    zelk::PlayerRecord record;
    record.put_bytes(0, std::span<const std::uint8_t>(data + 1, std::min(size - 1, record.size)));
    zelk::input::InputStore input;
    const document::DeviceId pad{"pad", "0001", 1};
    *input.pending_device.lock() = zelk::input::PendingDevice{2, pad, 1};
    const bool kept = zelk::menu::keep_player_keys(input, player, record).ok();
    const auto lists = input.profiles.read();
    for (std::uint32_t list = 0; list < lists.size(); ++list) {
        const std::size_t of_pad = std::count_if(lists[list].begin(), lists[list].end(),
                                                 [&](const auto& profile) { return profile.device == pad; });
        // Only player 1's list, and only when the record was kept, holds the pad's profile.
        if (of_pad != (kept && player == 1 && list == 1 ? 1u : 0u)) std::abort();
        for (const auto& profile : lists[list])
            for (const auto& digital : profile.bindings.digital)
                if (digital && digital->kind == document::Digital::Hat &&
                    static_cast<std::uint8_t>(digital->direction) > 3)
                    std::abort();
    }
    return 0;
}
