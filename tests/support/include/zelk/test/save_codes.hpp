// Save-code contents for tests: seeded random saved games, set-ups and best lists whose every
// value lies in the range a code reader takes. Header-only: only tests that link zelk_core
// include it.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string_view>

#include "zelk/core/saves/code/game_pack.hpp"

namespace zelk::test {

namespace save_code_detail {

// A name of up to 31 printable bytes, zeros after it.
inline saves::code::CodeName random_code_name(std::mt19937& random) {
    // The remainder gives a length of 0 to 31, so the name may be empty, and the bytes past it
    // keep the zeros they were given here.
    saves::code::CodeName name{};
    const std::size_t length = random() % 32;
    // The bytes run from 0x20 to 0xFE, since the largest remainder is 222 and 32 + 222 = 254. None
    // is zero, so a name never ends before its drawn length.
    for (std::size_t k = 0; k < length; ++k) name[k] = static_cast<std::uint8_t>(0x20 + random() % 0xDF);
    return name;
}

// Copies the word in the machine's byte order. The copy needs no alignment of `at`, but nothing
// checks the range: `at` + 4 must not pass the record's end.
inline void put_word(std::span<std::uint8_t> record, std::size_t at, std::uint32_t value) {
    std::memcpy(record.data() + at, &value, 4);
}

// A time record of random bytes with its checked fields in range (name as a time's name).
inline saves::code::CodeBytes random_time_record(std::mt19937& random, std::size_t size,
                                                 saves::code::TimeLayout layout) {
    saves::code::CodeBytes record(size);
    // The random fill comes first, because the writes below must replace what it left in the
    // checked fields.
    for (auto& b : record) b = static_cast<std::uint8_t>(random());
    // The layout decides where the checked fields lie, so it has to be one that fits a record of
    // `size` bytes.
    const auto f = saves::code::time_fields(layout);
    put_word(record, f.player, random() % 5);
    put_word(record, f.at_most_255, random() % 256);
    put_word(record, f.at_most_1023, random() % 1024);
    put_word(record, f.second_at_most_255, random() % 256);
    put_word(record, f.at_most_1, random() % 2);
    const auto name = random_code_name(random);
    // The whole name is copied, zeros included, so no random byte of the fill survives behind a
    // short name.
    std::memcpy(record.data() + f.name, name.data(), name.size());
    return record;
}

}  // namespace save_code_detail

// `games` saved games in distinct slots, up to 100 set-ups, and best lists of every kind.
inline saves::code::GatheredSaves random_code_content(std::uint32_t seed, std::size_t games = 3) {
    namespace code = saves::code;
    using namespace save_code_detail;
    // Every draw comes from this one generator, so the same seed and `games` give the same content
    // again, and a draw added or moved changes all values after it.
    std::mt19937 random(seed);
    code::GatheredSaves saves;
    saves.made_at = static_cast<std::uint32_t>(random());
    saves.program = "0.1.0 \xC3\xA9";
    auto& saved = saves.saved_games.emplace();
    for (std::size_t n = 0; n < games; ++n) {
        code::SavedGameEntry game;
        // 37 and 100 share no factor, so up to 100 games get distinct slots: seed 5 gives 5, 42,
        // 79, then 116 % 100 = 16. A further game would repeat the first slot.
        game.slot = static_cast<std::uint8_t>((seed + 37 * n) % 100);
        game.name = random_code_name(random);
        game.state.resize(code::game_state_size);
        for (auto& b : game.state) b = static_cast<std::uint8_t>(random());
        saved.push_back(std::move(game));
    }
    auto& set_ups = saves.set_ups.emplace();
    // The count is drawn once, in the loop's start, and may be 0, which leaves a list that is
    // present but empty. At most 100 set-ups give slots 0 to 99.
    for (std::size_t n = 0, count = random() % 101; n < count; ++n) {
        code::SetUpEntry set_up;
        set_up.slot = static_cast<std::uint8_t>(n);
        set_up.name = random_code_name(random);
        for (auto& value : set_up.values) value = random() % 4097;
        set_ups.push_back(set_up);
    }
    code::BestLists& best = saves.best.emplace();
    for (std::size_t n = 0, count = 1 + random() % 40; n < count; ++n) {
        // Drawn ahead of the entry because the table picks both the record's size and its layout,
        // which must agree.
        const auto table = static_cast<std::uint8_t>(random() % 6);
        best.best_times.push_back(
            {random_time_record(random, code::best_time_record_sizes[table], code::layout_of_table(table)),
             static_cast<std::uint16_t>(random() % 64), table});
    }
    for (std::size_t n = 0, count = 1 + random() % 20; n < count; ++n)
        best.rally_times.push_back(
            {random_time_record(random, code::rally_time_record_size, code::TimeLayout::B),
             static_cast<std::uint8_t>(random() % 6), static_cast<std::uint8_t>(random() % 2)});
    for (std::size_t n = 0, count = 1 + random() % 20; n < count; ++n) {
        code::CodeBytes record(code::stage_record_size);
        for (auto& b : record) b = static_cast<std::uint8_t>(random());
        // The holder names go in after the random fill, each with its own zeros behind it.
        for (const std::size_t at : code::stage_holder_names) {
            const auto name = random_code_name(random);
            std::memcpy(record.data() + at, name.data(), name.size());
        }
        best.stage_records.push_back({std::move(record), static_cast<std::uint16_t>(random() % 256),
                                      static_cast<std::uint8_t>(random() % 2),
                                      static_cast<std::uint8_t>(random() % 12)});
    }
    // One remainder in four leaves the tyre change out, so both cases turn up over different
    // seeds.
    if (random() % 4 != 0)
        best.tyre_change =
            code::TyreChangeEntry{random_code_name(random), static_cast<std::uint32_t>(random())};
    return saves;
}

}  // namespace zelk::test
