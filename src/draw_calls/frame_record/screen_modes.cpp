/*
 * Builds the screen-mode table and answers lookups in it by dword position. The pair lists share
 * one flat array, so a PairList's start and count pick the list that mode_table_pair searches, and
 * table_size unpacks what it finds there. Reads past the table stop the program, while a code that
 * is not listed gives an empty optional. The choice records are kept apart from the table and are
 * addressed by dword too.
 */
#include "draw_calls/frame_record/screen_modes.hpp"

#include "fatal/refuse.hpp"
#include "zelk/base/memory/chain.hpp"

namespace zelk::gfx {

namespace {
// 800 x 600 packs to 0x02580320; a width of 65536 or more would spill into the height.
constexpr std::uint32_t size_word(std::uint32_t width, std::uint32_t height) {
    return height << 16 | width;
}
}  // namespace

// Only dwords 0 to 65 get values. The rest stay zero, so the listed count starts at 0 and
// listed_covers finds nothing until modes are listed.
ModeTable initial_mode_table() {
    ModeTable t{};
    const std::uint32_t head[] = {
        0x1000,  0x2000,
        0x20000, 0x40000,  // window kinds, kinds of a chosen mode
        0x200,   16,
        0x800,   32,  // pixel kinds
        0x01,    size_word(640, 480),
        0x02,    size_word(800, 600),  // sizes
        0x04,    size_word(960, 720),
        0x08,    size_word(1024, 768),  //
        0x10,    size_word(1152, 864),
        0x20,    size_word(1280, 1024),  //
        0x40,    size_word(1600, 1200),
        0x80,    size_word(1920, 1280),  //
        0x10000, 0,
        0x20000, 1,
        0x40000, 2,  // kinds
        0x200,   16,
        0x400,   24,
        0x800,   32,
        0x100,   8,
        0,       0,
        0x800,   32,
        0x400,   24,
        0x200,   16,
        0x100,   8,
        0,       0,
        0x400,   16,
        0x200,   24,
        0x100,   32,
        0x800,   8,
        0x4000,  1,
        0x2000,  2,
        0x1000,  4,
        0,       0,
    };
    // The PairList starts are fixed positions in this array, so a change in its length must not go
    // unnoticed.
    static_assert(std::size(head) == listed_count_dword);
    std::copy(std::begin(head), std::end(head), t.begin());
    return t;
}

std::optional<std::uint32_t> mode_table_pair(const ModeTable& table, std::uint32_t code, PairList list) {
    for (std::size_t i = 0; i < list.count; ++i) {
        // Code 0x04 in size_pairs matches at i = 2, dword 12, and its value is dword 13. A value
        // of 0 is still a find, as for kind 0x10000.
        if (mode_table_dword(table, list.start + 2 * i) == code)
            return mode_table_dword(table, list.start + 2 * i + 1);
    }
    return std::nullopt;
}

std::optional<FrameSize> table_size(const ModeTable& table, std::uint32_t size_code) {
    const auto word = mode_table_pair(table, size_code, size_pairs);
    if (!word) return std::nullopt;
    return FrameSize{*word & 0xFFFF, *word >> 16};
}

bool listed_covers(const ModeTable& table, std::uint32_t key) {
    const std::uint32_t count = table[listed_count_dword];
    // Checked before the unchecked indexing below: with 32 listed, the last mode word is dword 67
    // + 62 = 129 of 131.
    if (count > listed_room) screen_mode_table_read_failed();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Only the masked bits count: key 0x321802 asks for 0x301802, so its kind and top byte are
        // ignored.
        if (covers(table[first_listed_dword + 2 * i], key)) return true;
    }
    return false;
}

std::uint32_t mode_table_dword(const ModeTable& table, std::size_t number) {
    if (number >= table.size()) screen_mode_table_read_failed();
    return table[number];
}

void screen_mode_table_read_failed() {
    fatal::refuse("a game read", "a screen mode table's dword");
}

void set_choice_record(ScreenModes& modes, std::size_t record, const ChoiceRecord& value) {
    // This order is the record's layout: record 2 fills words 8 to 11, with the key in word 11.
    const std::uint32_t words[] = {value.width, value.height, value.bits, value.key};
    for (std::size_t k = 0; k < 4; ++k) modes.choices.write_word(4 * record + k, words[k]);
}

Result<std::uint32_t> choice_dword(const ScreenModes& modes, std::size_t number) {
    const std::size_t lengths[] = {choice_records * 4, modes.further.size()};
    const auto spot =
        ZELK_TRY(shared_memory::locate_in_chain(lengths, number, "a screen mode table's dword"));
    // Source 1 is the second length above, the two further dwords: number 257, the last one, is
    // further[1].
    if (spot.source == 1) return modes.further[spot.position];
    return modes.choices.read_word(spot.position);
}

}  // namespace zelk::gfx
