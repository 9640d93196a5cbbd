// What the race reads of the net store: whether it runs networked, this machine's player (its
// car), the human players and the computer cars of a network race, and whether this machine
// drives those computer cars (it hosts the session); the car whose run ends the race; how its
// cars start.
#pragma once

#include <cstdint>
#include <optional>

#include "net/store.hpp"
#include "physics/start/car_starts.hpp"
#include "race/views/player_cars.hpp"

namespace zelk::drive {

inline bool networked(net::NetStore& store) { return store.race_networked.load() != 0; }
inline std::uint32_t local_player(net::NetStore& store) { return net::store::own_slot(store); }
inline std::uint32_t net_players(net::NetStore& store) { return net::store::human_players(store); }
inline std::uint32_t net_bots(net::NetStore& store) { return net::store::computer_cars(store); }
inline bool drives_computer_cars(net::NetStore& store) {
    return ((*store.own_record.lock())[0] & net::player_flags::hosts) != 0;
}
// The car whose run the race follows: this machine's player's in a network race, else none (the
// players' cars all count).
inline std::optional<std::uint32_t> chosen_player_car(net::NetStore& store) {
    if (!networked(store)) return std::nullopt;
    return local_player(store);
}
inline race::NetPlayer net_player(net::NetStore& store) { return {networked(store), local_player(store)}; }
// A network race sets its machine's player count to 1, so its cars take their own grid places
// through the start options (each machine places every car the same way).
inline race::car_starts::StartOptions start_options(net::NetStore& store) {
    return {.network_grid = networked(store)};
}

}  // namespace zelk::drive
