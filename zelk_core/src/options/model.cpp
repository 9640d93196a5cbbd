/*
 * Maps an OptionsModel to and from the row of raw pieces that the old binary options file holds.
 * One table, piece_rules, gives each piece its size and a function that finds its place in a given
 * model. The sizes, the reader and the writer all walk that table, so they agree on order and
 * length without a second list to keep in step. Reading takes slices that were cut to those sizes
 * beforehand, and writing appends bytes with no head or end mark of its own. A row's position is
 * part of the file format, so moving one changes the layout.
 */
#include "zelk/core/options/model.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace zelk::options::model {

namespace {

// Where one piece lives in the model: a word, a block's bytes or a word list.
struct PieceRef {
    // The rules fill one of the three. The walkers test word, then list, and take block when both
    // pointers are null, so a new kind of place needs a test before that last branch. All three
    // point into the model passed in and must not outlive it.
    std::uint32_t* word = nullptr;
    std::span<std::uint8_t> block;
    std::vector<std::uint32_t>* list = nullptr;
};

// The size is in bytes. The place is found through a plain function pointer, so the lambdas that
// fill it can capture nothing and work only from the model they are given.
struct PieceRule {
    std::size_t size;
    PieceRef (*at)(OptionsModel& model);
};

// The trailing comma belongs to the macro, which is why the table's rows have none. The field text
// is pasted behind `m.`, so an entry such as kept.options[2] works as well as a plain name.
#define ZELK_WORD(field) PieceRule{4, [](OptionsModel& m) { return PieceRef{&m.field, {}, nullptr}; }},
// A block's size comes from its field's type, so changing that type changes the file layout too.
#define ZELK_BLOCK(field) \
    PieceRule{std::remove_cvref_t<decltype(std::declval<OptionsModel&>().field)>::size, [](OptionsModel& m) { return PieceRef{nullptr, m.field.all_mut(), nullptr}; }},
// The size comes from the word count given here, not from the vector's length at run time, so the
// two have to be kept equal elsewhere.
#define ZELK_LIST(field, words) PieceRule{4 * (words), [](OptionsModel& m) { return PieceRef{nullptr, {}, &m.field}; }},

// The 69 pieces in the order of the game's option variables and of var\tov.dat. The twelve
// event blocks stand in the order the game keeps them: 05 down to 00, then 06 up to 11.
const std::array<PieceRule, piece_count> piece_rules{
    ZELK_WORD(kept.runs)
    ZELK_WORD(display.menu_mode)
    ZELK_WORD(display.race_mode)
    ZELK_WORD(display.mipmapping)
    ZELK_WORD(sound.menu_sound_mode)
    ZELK_WORD(sound.race_sound_mode)
    ZELK_WORD(sound.master_volume)
    ZELK_WORD(sound.unread_option_f0)
    ZELK_WORD(sound.race_music_on)
    ZELK_WORD(sound.tune_turn)
    ZELK_WORD(sound.music_volume)
    ZELK_WORD(sound.race_music_volume)
    ZELK_BLOCK(network.machine_name)
    ZELK_WORD(network.most_players)
    ZELK_BLOCK(network.host_address)
    ZELK_WORD(network.port)
    ZELK_BLOCK(network.saved_connection)
    ZELK_WORD(kept.saved_games_a)
    ZELK_WORD(kept.saved_games_b)
    ZELK_WORD(kept.set_ups)
    ZELK_BLOCK(records.tyre_change_holder)
    ZELK_WORD(records.tyre_change_time)
    ZELK_WORD(kept.options[0])
    ZELK_WORD(kept.options[1])
    ZELK_WORD(kept.options[2])
    ZELK_WORD(kept.options[3])
    ZELK_BLOCK(players[0].record)
    ZELK_BLOCK(players[1].record)
    ZELK_BLOCK(players[2].record)
    ZELK_BLOCK(players[3].record)
    ZELK_WORD(sound.general_volume)
    ZELK_WORD(sound.menu_music_volume)
    ZELK_WORD(sound.race_music_level)
    ZELK_WORD(sound.menu_effects_volume)
    ZELK_WORD(sound.race_effects_volume)
    ZELK_WORD(sound.menu_voices_volume)
    ZELK_WORD(sound.codriver_voice_volume)
    ZELK_WORD(sound.engine_volume)
    ZELK_LIST(pages.switches, switch_words)
    ZELK_LIST(pages.audio, audio_words)
    ZELK_WORD(pages.services)
    ZELK_WORD(pages.event_kept)
    ZELK_WORD(pages.race_settings)
    ZELK_BLOCK(pages.arcade_levels_won)
    ZELK_LIST(cars.first_numbers, first_number_words)
    ZELK_LIST(cars.second_numbers, second_number_words)
    ZELK_BLOCK(records.championship)
    ZELK_BLOCK(records.events[5])
    ZELK_BLOCK(records.events[4])
    ZELK_BLOCK(records.events[3])
    ZELK_BLOCK(records.events[2])
    ZELK_BLOCK(records.events[1])
    ZELK_BLOCK(records.events[0])
    ZELK_BLOCK(records.events[6])
    ZELK_BLOCK(records.events[7])
    ZELK_BLOCK(records.events[8])
    ZELK_BLOCK(records.events[9])
    ZELK_BLOCK(records.events[10])
    ZELK_BLOCK(records.events[11])
    ZELK_BLOCK(records.rallies[0])
    ZELK_BLOCK(records.rallies[1])
    ZELK_BLOCK(records.rallies[2])
    ZELK_BLOCK(records.rallies[3])
    ZELK_BLOCK(records.rallies[4])
    ZELK_BLOCK(records.rallies[5])
    ZELK_BLOCK(players[0].name)
    ZELK_BLOCK(players[1].name)
    ZELK_BLOCK(players[2].name)
    ZELK_BLOCK(players[3].name)
};

#undef ZELK_WORD
#undef ZELK_BLOCK
#undef ZELK_LIST

// Goes through memcpy because a slice can start at any address. The bytes are taken in the
// machine's own order: 01 00 00 00 gives 1 on a little-endian one.
std::uint32_t word_at(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

void append_word(std::vector<std::uint8_t>& out, std::uint32_t word) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

OptionsModel default_options() { return OptionsModel{}; }

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const std::array<std::size_t, piece_count>& piece_sizes() {
    static const std::array<std::size_t, piece_count> sizes = [] {
        std::array<std::size_t, piece_count> out{};
        for (std::size_t i = 0; i < piece_count; ++i) out[i] = piece_rules[i].size;
        return out;
    }();
    return sizes;
}

// Fills the model in place and returns true only if every piece fitted and none was left over.
// After a false the model may already hold some of the new values, so a caller should drop it.
bool read_old_options(OptionsModel& model, std::span<const std::span<const std::uint8_t>> pieces) {
    bool fitted = true;
    std::size_t index = 0;
    for (const PieceRule& rule : piece_rules) {
        // The index moves on only when a slice is used. A slice of the wrong size is therefore
        // offered to the following rules: a 64-byte slice met by a 4-byte rule waits until a
        // 64-byte rule takes it.
        if (index >= pieces.size() || pieces[index].size() != rule.size) {
            fitted = false;
            continue;
        }
        const std::span<const std::uint8_t> slice = pieces[index++];
        const PieceRef ref = rule.at(model);
        if (ref.word != nullptr) {
            *ref.word = word_at(slice.data());
        } else if (ref.list != nullptr) {
            // A list keeps the length it already has in the model. Words beyond that length are
            // dropped, and places beyond the slice keep their old values.
            const std::size_t words = std::min(slice.size() / 4, ref.list->size());
            for (std::size_t w = 0; w < words; ++w) (*ref.list)[w] = word_at(slice.data() + 4 * w);
        } else {
            // The size test above has matched the slice to the block type's own size, so the copy
            // fills the block exactly.
            std::memcpy(ref.block.data(), slice.data(), slice.size());
        }
    }
    return fitted && pieces.size() == piece_count;
}

// Adds to whatever `out` already holds, which lets the caller put a head in front.
void append_pieces(const OptionsModel& model, std::vector<std::uint8_t>& out) {
    // The rules hand out writable places; this walk only reads through them.
    OptionsModel& source = const_cast<OptionsModel&>(model);
    for (const PieceRule& rule : piece_rules) {
        const PieceRef ref = rule.at(source);
        if (ref.word != nullptr) {
            append_word(out, *ref.word);
        } else if (ref.list != nullptr) {
            // Writes the list at its present length. One word too many or too few would shift
            // every later piece by four bytes.
            for (const std::uint32_t word : *ref.list) append_word(out, word);
        } else {
            out.insert(out.end(), ref.block.begin(), ref.block.end());
        }
    }
}

}  // namespace zelk::options::model
