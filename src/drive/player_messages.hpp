// The player messages of a network race: this machine's car sends its state (JGSM every 4
// steps, PGSM every 32, XGSM every 256) and its progress, then takes what the others sent; a
// computer car this machine drives sends car state messages; every other car eases toward the
// position last received for it. Received words are checked against what a car can hold
// before any is applied.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "drive/race_records.hpp"

namespace zelk::drive {

// How a field is read from and written to the car, and what a received word must be.
enum class Reader : std::uint8_t { Signed, Unsigned, Float, Byte };
struct MessageField {
    std::uint16_t offset;
    Reader reader;
    std::uint8_t check;
};
struct MessageKind {
    std::string_view tag;
    std::string_view log_name;
    std::span<const MessageField> fields;
};
const MessageKind& message_kind(std::uint32_t kind);  // 0 JGSM, 1 PGSM, 2 XGSM

// Whether a received word passes a field's check (0..6).
bool passes_check(std::uint8_t check, std::uint32_t word);

// The kind's words read from a car record.
std::vector<std::uint32_t> read_message_words(std::uint32_t kind, ImageCRef<blocks::car_size> car);

// The progress percentage: checkpoint x 100 / checkpoint count, at most 100 (0 with no count).
std::uint32_t progress_percent(std::uint32_t checkpoint, std::uint32_t checkpoint_count);

// The run's message state: the car state sequence byte, the progress record and the flag of
// the once-logged refusal of values no car could hold.
struct MessageState {
    std::mutex lock;
    std::uint8_t car_state_sequence = 0;
    bool progress_sent = false;
    std::uint32_t progress_last = 0;
    bool refused_values_logged = false;
};
MessageState& message_state();

// STAND-INs for the network layer: the message bytes, the head split and the position offset.
std::vector<std::uint8_t> encode_player_message(std::uint8_t message_kind, std::optional<std::uint8_t> car,
                                                std::uint8_t sequence, std::uint32_t kind,
                                                std::span<const std::uint32_t> words);
struct SplitMessage {
    enum class Form { Player, Unknown, Raw } form = Form::Raw;
    std::uint32_t kind = 0;
    std::vector<std::uint32_t> words;
};
SplitMessage split_player_message(std::span<const std::uint8_t> bytes);
std::optional<std::array<std::int32_t, 3>> position_offset(std::array<std::int32_t, 3> received,
                                                           std::array<std::int32_t, 3> own, std::int32_t step_clock);
void message_refusal(std::uint32_t player, std::string_view reason);

// The messages of car c at the end of its turn (only in a network race).
Status player_messages(RaceContext& context, std::uint32_t car);

// Applies the received messages of every player to the car blocks.
Status take_messages(RaceContext& context);

}  // namespace zelk::drive
