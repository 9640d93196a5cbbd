// The automatic saved games (savedata\savegame\auto0..9): their heads listed, ordered for the
// rows 100..109, the file a new automatic save overwrites, and the name an automatic save gets.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "owners/owners.hpp"
#include "saves/saved_games.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves::auto_slots {

inline constexpr std::uint32_t saved_game_files = 10;

struct SlotKey {
    bool present = false;
    std::uint32_t time = 0;  // the packed local time of the save
};

struct SlotOrder {
    std::size_t count = 0;
    std::array<std::uint8_t, 20> numbers{};
};

// The file numbers, row 0 first: present before absent, newer first, among equal times the one
// written later in the rotation first; absent files by number.
SlotOrder slot_order(std::span<const SlotKey> keys);
// The file to write next: after the newest, the first absent one; with all present the oldest.
std::uint32_t choose_slot(std::span<const SlotKey> keys);

struct AutoFile {
    bool present = false;
    NameRecord name{};
    std::uint32_t time = 0;
};
// The ten automatic saved games' heads (or, without the flag, the twenty automatic replays', each
// read under its name with ".zelr" when that is a regular file) in file-number order; a missing,
// short or foreign file is absent. The file layer's error ends the listing.
Result<std::vector<AutoFile>> list_auto_files(bool saved_games = true);

// What the automatic save's name is made of: the first player's car name, the stage's name and
// the width of a text in the menu's typeface.
struct NameSources {
    std::function<Result<std::string>()> car_text;
    std::function<Result<std::string>()> stage_text;
    std::function<Result<std::uint32_t>(std::string_view)> width;
};
inline constexpr std::uint32_t name_width = 236;
// The car word (the car name without a trailing " (...)", from after its first space), the stage
// text and the suffix (" S{stage}" for stage modes, then " HH:MM"), shortened one byte at a time
// from the longer part until the name is at most 31 bytes and narrower than 236 pixels.
Result<NameRecord> auto_save_name(const NameSources& sources, std::uint32_t packed_time, const SaveHead& head);

// Lists, orders and writes rows 100..109 of the slot-name table and keeps the order; a row of an
// absent file gets the default name, the base text followed by its place from 00.
Status refresh_rows(SlotStore& slots, std::string_view default_text);
// The same for the twenty automatic replays, rows 100..119 of the replay names, with each row's
// kind: none for an absent file, else whether it is read with ".zelr".
Status refresh_replay_rows(SlotStore& slots, std::string_view default_text);

// The automatic progress save: with the option on, the next automatic file is named and written
// (beside the old file, renamed over it when whole), then the rows are refreshed. Gives the written
// file's number, or none when the option is off.
Result<std::optional<std::uint32_t>> write_auto_savegame(Owners& owners, const SaveHead& head,
                                                        const NameSources& sources);

}  // namespace zelk::saves::auto_slots
