// The presence text: on every frame the game's state is gathered and, when it changed since the
// last presence, a new activity ("In the menus", "Rallying a ... ") goes to the Discord writer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "discord/writer_mailbox.hpp"

namespace zelk::shell {

// The state a presence is built from; all zero or false when no race runs.
struct PresenceState {
    bool racing = false;
    bool replay = false;
    bool networked = false;
    std::uint32_t players = 1;
    std::int32_t race_type = 0;  // 2 an arcade race
    std::int32_t mode = 0, sub_mode = 0;
    // 0 single rally, 1 time trial, 2 championship, 3 A8 championship, 4 arcade, 5 network, 6 replay
    std::uint8_t event_kind = 0;
    std::int32_t level = 0;  // the arcade level, 0-based
    std::int32_t car = 0;
    std::int32_t stage = 0;
};

// What the gatherer reads from the race besides the state: the name id of the stage record with
// the stage id (none when no record has it) and the name's text id of the car record with the car
// id (none when no record has it).
struct PresenceFacts {
    PresenceState state;
    std::optional<std::int32_t> stage_name_id;
    std::optional<std::int32_t> car_name_id;
};

// Reads the game's state; until the race state sets one, the gatherer gives the menus.
using PresenceGather = std::function<PresenceFacts()>;
void set_presence_gather(PresenceGather gather);

// The display options the presence reads: the switch and the application id's option text
// (empty or none: the built-in id).
void set_presence_options(bool discord_status, std::optional<std::string> application_id);
struct PresenceOptions {
    bool discord_status = true;
    std::optional<std::string> application_id;
};
PresenceOptions presence_options();

// The activity of the gathered facts, started at the given time (seconds since the epoch).
discord::Activity compose_activity(const PresenceFacts& facts, std::uint64_t started_at);

// The frame's presence step: nothing while the switch is off, the id is empty, SDL_VIDEODRIVER
// names "offscreen" or the run is headless; else a new activity when the state changed.
void refresh_presence();
namespace detail {
// What starts the Discord writer on the first frame that wants a presence (null: the real
// writer); tests that read the mailbox themselves give one that starts nothing.
void set_writer_start(void (*start)(std::optional<std::string_view> application_id));
}  // namespace detail

// Forgets the kept state, so that the next step sends again (for tests and a new session).
void forget_presence();

}  // namespace zelk::shell
