/*
 * Turns gathered saves into the payload of a save code and reads such a payload back. It starts
 * with the time it was made, the program's name and a byte of section bits, followed by the
 * sections those bits announce. Nothing in the payload marks where a section begins, so writer and
 * reader must agree on the order, which depends on the version. Reading ends with checks on the
 * whole: no bytes left over, and no slot used twice. Compression and the check number belong to
 * the callers in the outer layer.
 */
#include "zelk/core/saves/code/game_pack.hpp"

#include <algorithm>

#include "saves/code/best_section.hpp"
#include "saves/code/payload_bytes.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::saves::code {

namespace {

constexpr std::size_t skipped_run_limit = 65'536;
constexpr std::size_t delta_columns = 4;

// The drivers' records column by column, bytes 0-3 of each as the change from the record before.
void put_state(CodeBytes& out, std::span<const std::uint8_t> state) {
    // The bytes ahead of the records go out unchanged; the reordering starts at state_records_at.
    put_bytes(out, state.first(state_records_at));
    const auto records = state.subspan(state_records_at);
    for (std::size_t column = 0; column < state_record_size; ++column) {
        // Starting from 0 in each column makes the first change equal to the first byte itself.
        // Columns thus stay independent, and state_of_columns restarts its sum at the same point.
        std::uint8_t before = 0;
        for (std::size_t r = 0; r < state_records; ++r) {
            const std::uint8_t b = records[r * state_record_size + column];
            // Changes wrap modulo 256. A column holding 10, 12, 11 goes out as 10, 2, 255, and
            // adding up while keeping the low byte gives 10, 12 and 11 again.
            out.push_back(column < delta_columns ? static_cast<std::uint8_t>(b - before) : b);
            before = b;
        }
    }
}

// Undoes put_state. The input must be game_state_size bytes long, which read_saved_games ensures
// by asking the reader for exactly that many.
CodeBytes state_of_columns(std::span<const std::uint8_t> packed) {
    CodeBytes state(packed.begin(), packed.begin() + state_records_at);
    state.resize(game_state_size);
    const auto columns = packed.subspan(state_records_at);
    for (std::size_t column = 0; column < state_record_size; ++column) {
        std::uint8_t sum = 0;
        for (std::size_t r = 0; r < state_records; ++r) {
            // The packed side is indexed column first and the state record first, which turns the
            // table back. From the fifth column on, bytes were stored as they are, so the sum is
            // simply replaced.
            const std::uint8_t b = columns[column * state_records + r];
            sum = column < delta_columns ? static_cast<std::uint8_t>(sum + b) : b;
            state[state_records_at + r * state_record_size + column] = sum;
        }
    }
    return state;
}

// Sorted slots with two equal neighbours.
template <typename Entry>
bool two_in_a_slot(const std::vector<Entry>& entries) {
    // Works on a copy of the slots, so the entries keep their order. Slots 3, 1, 3 sort to 1, 3,
    // 3, where the pair stands side by side.
    std::vector<std::uint8_t> slots;
    slots.reserve(entries.size());
    for (const Entry& entry : entries) slots.push_back(entry.slot);
    std::sort(slots.begin(), slots.end());
    return std::adjacent_find(slots.begin(), slots.end()) != slots.end();
}

CodeResult<std::vector<SavedGameEntry>> read_saved_games(PayloadReader& reader, std::uint8_t version) {
    return read_rows<SavedGameEntry>(
        reader, code_slots, "more saved games than slots", [&]() -> CodeResult<SavedGameEntry> {
            SavedGameEntry game;
            game.slot = ZELK_TRY(reader.byte());
            game.name = ZELK_TRY(reader.name());
            // The state takes the same number of bytes in both versions, since the column form
            // reorders bytes without adding any. It is taken before the slot is judged, so an
            // entry cut short is reported as damaged and not as a bad slot.
            const auto state = ZELK_TRY(reader.bytes(game_state_size));
            if (game.slot >= code_slots) return SaveCodeError::refused("a saved game of a slot there is not");
            // Version 1 holds the state in its plain order; version 2 holds it as put_state writes
            // it.
            game.state = version == 1 ? CodeBytes(state.begin(), state.end()) : state_of_columns(state);
            return game;
        });
}

CodeResult<std::vector<SetUpEntry>> read_set_ups(PayloadReader& reader) {
    return read_rows<SetUpEntry>(
        reader, code_slots, "more set-ups than slots", [&]() -> CodeResult<SetUpEntry> {
            SetUpEntry set_up;
            set_up.slot = ZELK_TRY(reader.byte());
            set_up.name = ZELK_TRY(reader.name());
            // The values carry no count of their own: the size of the array fixes how many are
            // read, so changing that size changes the format.
            for (std::uint32_t& value : set_up.values)
                value = ZELK_TRY(reader.count(set_up_value_limit, "a set-up value out of its range"));
            if (set_up.slot >= code_slots) return SaveCodeError::refused("a set-up of a slot there is not");
            return set_up;
        });
}

// The sections in the version's order: version 2 saved games, set-ups, best lists; version 1 the
// dropped run, best lists, set-ups, saved games.
CodeStatus read_sections(PayloadReader& reader, std::uint8_t version, std::uint8_t sections,
                         ReadSaveCode& code) {
    // Each section reader is a lambda so that both versions can call the same three in their own
    // order. A failed ZELK_TRY leaves just the lambda, so the calls below need one as well to pass
    // the error on.
    const auto games = [&]() -> CodeStatus {
        if (sections & section_games) code.saved_games = ZELK_TRY(read_saved_games(reader, version));
        return {};
    };
    const auto set_ups = [&]() -> CodeStatus {
        if (sections & section_set_ups) code.set_ups = ZELK_TRY(read_set_ups(reader));
        return {};
    };
    const auto best = [&]() -> CodeStatus {
        if (sections & section_best) code.best = ZELK_TRY(read_best_lists(reader));
        return {};
    };
    if (version != 1) {
        ZELK_TRY(games());
        ZELK_TRY(set_ups());
        return best();
    }
    // Reading the run moves the reader past it, and its bytes are dropped. Without this step the
    // best lists would be read from the wrong place.
    if (sections & section_skipped) ZELK_TRY(reader.run(skipped_run_limit));
    ZELK_TRY(best());
    ZELK_TRY(set_ups());
    return games();
}

}  // namespace

// Writes the order that read_sections expects of version 2, and does not set the skipped section's
// bit.
CodeBytes pack_code_payload(const GatheredSaves& saves) {
    CodeBytes out;
    put_u32(out, saves.made_at);
    put_run(out,
            std::span(reinterpret_cast<const std::uint8_t*>(saves.program.data()), saves.program.size()));
    // A bit stands for a section being present, not for it having rows: an empty list still sets
    // its bit and writes a count of 0, and reads back as an empty list instead of none.
    out.push_back(static_cast<std::uint8_t>((saves.saved_games ? section_games : 0) |
                                            (saves.set_ups ? section_set_ups : 0) |
                                            (saves.best ? section_best : 0)));
    if (saves.saved_games) {
        put_number(out, static_cast<std::uint32_t>(saves.saved_games->size()));
        for (const SavedGameEntry& game : *saves.saved_games) {
            // The state goes out without a length, so another size would shift everything after it
            // and make the payload unreadable.
            if (game.state.size() != game_state_size)
                panic("a saved game's state of another size than 29,276 bytes");
            out.push_back(game.slot);
            put_bytes(out, game.name);
            put_state(out, game.state);
        }
    }
    if (saves.set_ups) {
        put_number(out, static_cast<std::uint32_t>(saves.set_ups->size()));
        for (const SetUpEntry& set_up : *saves.set_ups) {
            out.push_back(set_up.slot);
            put_bytes(out, set_up.name);
            for (const std::uint32_t value : set_up.values) put_number(out, value);
        }
    }
    if (saves.best) put_best_lists(out, *saves.best);
    return out;
}

CodeResult<ReadSaveCode> read_code_payload(std::uint8_t version, std::span<const std::uint8_t> payload) {
    PayloadReader reader(payload);
    ReadSaveCode code;
    code.made_at = ZELK_TRY(reader.u32());
    const auto program = ZELK_TRY(reader.run(program_limit));
    code.program.assign(program.begin(), program.end());
    if (!text::is_utf8(code.program)) return SaveCodeError::refused("a program name that is not text");
    const std::uint8_t sections = ZELK_TRY(reader.byte());
    // Sections carry no length, so an unknown one could not be stepped over. Values above 15 have
    // a bit outside the low four, and the skipped run is accepted in version 1 alone.
    if (sections > 15 || (version != 1 && (sections & section_skipped)))
        return SaveCodeError::damaged("a section this program does not know");
    ZELK_TRY(read_sections(reader, version, sections, code));
    // Leftover bytes mean the sections were not what the section byte announced.
    if (reader.left() != 0) return SaveCodeError::damaged("bytes left after the code's end");
    // Slot readers see one entry at a time, so doubles can be found only now. Of two entries for
    // one slot, neither could be preferred.
    if (code.set_ups && two_in_a_slot(*code.set_ups)) return SaveCodeError::refused("two set-ups in a slot");
    if (code.saved_games && two_in_a_slot(*code.saved_games))
        return SaveCodeError::refused("two saved games in a slot");
    return code;
}

}  // namespace zelk::saves::code
