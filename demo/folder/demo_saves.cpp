#include "zelk/demo/demo_saves.hpp"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <string>

#include "zelk/demo/demo_replay.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/save_files.hpp"

namespace zelk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 2026-01-01 12:00 packed as the save files keep their time: year << 20 | month << 16 | day << 11 |
// hour << 6 | minute.
constexpr std::uint32_t demo_saved_at = 2026u << 20 | 1u << 16 | 1u << 11 | 12u << 6;

// The stage record table counts 36 records, so the file's tables 2 and 8 hold 36 blocks each.
constexpr std::size_t counted_records = 36;
// The six images: their sizes and record sizes (best scores, the counted records' best times, the
// entries, the 36 stages' best times twice, the counted records' second set).
constexpr std::array<std::size_t, 6> image_sizes{3'000, counted_records * 1'560, 5'600, 56'160, 56'160,
                                                 counted_records * 1'560};
constexpr std::array<std::size_t, 6> record_sizes{60, 156, 80, 156, 156, 156};

// The drivers' names are the language's texts 1445 to 1624; a record of theirs names its driver
// by that text id. A player's record names player-name entry 0 by its game address.
constexpr std::uint32_t first_driver_text = 1445;
constexpr std::uint32_t player_one_name = 0x755784;

}  // namespace

void put_save_word(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

void put_save_text(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

namespace {

Bytes text_file(const std::string& text) {
    return {text.begin(), text.end()};
}

// A computer driver's record at `place` of an image: its driver, its name and its time (or score);
// the best-time rows keep the kind word 11 the made-up rows have.
void put_driver_record(Bytes& image, std::size_t image_number, std::size_t place, std::uint32_t value) {
    const std::size_t size = record_sizes[image_number], at = place * size;
    const std::uint32_t driver = static_cast<std::uint32_t>((place * 37 + image_number * 11) % 180);
    const std::string name = demo_message_shown(first_driver_text + driver);
    if (size == 60) {
        put_save_word(image, at, first_driver_text + driver);
        put_save_text(image, at + 24, name);
        put_save_word(image, at + 56, value);
        return;
    }
    put_save_word(image, at + 12, first_driver_text + driver);
    put_save_word(image, at + 20, value);
    put_save_text(image, at + 32, name);
    if (size == 156) put_save_word(image, at + 80, 11);
}

// The best time of each demo road's stage, in hundredths of a second: a little slower than a good
// run (the sprint's 200 m are raced in about 10.2 s from the start line, the loose straight's
// slower on its dust, wet road and snow, the loop's 187 m round its one bend slower again).
std::uint32_t road_record(DemoRoad road) {
    switch (road) {
    case DemoRoad::sprint: return 1'100;
    case DemoRoad::loose: return 1'250;
    default: return 1'400;
    }
}

// The value of place j of list `list` (a stage's, for the stages' times): scores and entries
// count down, times count up from the stage's record, a few tenths a place.
std::uint32_t list_value(std::size_t image_number, std::size_t list, std::size_t j) {
    const auto step = static_cast<std::uint32_t>(j);
    const std::uint32_t record = road_record(demo_courses.at(list % demo_courses.size()).road);
    switch (image_number) {
    case 0: return 50 - step;
    case 1: return record + 60 + 41 * step;
    case 2: return 100'000 - 2'739 * step;
    default: return record + 37 * step;
    }
}

Bytes best_times_file() {
    Bytes file = best_times_head();
    for (std::size_t n = 0; n < image_sizes.size(); ++n) {
        Bytes image(image_sizes[n], 0);
        const std::size_t records = image_sizes[n] / record_sizes[n];
        for (std::size_t place = 0; place < records; ++place)
            put_driver_record(image, n, place, list_value(n, place / 10, place % 10));
        if (n == demo_player_time.image) {
            // Player 1's time beats the list's best: it stands first and the drivers' follow, the
            // last of them pushed out.
            const std::size_t first = demo_player_time.list * 10 * record_sizes[n];
            for (std::size_t j = 9; j > 0; --j)
                put_driver_record(image, n, demo_player_time.list * 10 + j, list_value(n, demo_player_time.list, j - 1));
            std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(first), record_sizes[n], 0);
            put_save_word(image, first + 4, 1);
            put_save_word(image, first + 12, player_one_name);
            put_save_word(image, first + 20, demo_player_time.time);
            put_save_text(image, first + 32, demo_player_time.holder);
            put_save_word(image, first + 80, 11);
        }
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

}  // namespace

std::vector<std::uint8_t> best_times_head() {
    std::vector<std::uint8_t> head(16, 0);
    std::memcpy(head.data(), "Q7HS", 4);
    put_save_word(head, 8, 0x00050004);
    put_save_word(head, 12, demo_saved_at);
    return head;
}

std::vector<std::uint8_t> demo_saved_game(std::uint8_t slot, std::string_view name, std::uint32_t stage) {
    Bytes state(32'768 - 48, 0);
    const std::uint32_t head[] = {1, stage, 0, 0, 24, 2, 1};  // players, stage, event, section, mode 24, event 2, class 1
    for (std::size_t k = 0; k < std::size(head); ++k) put_save_word(state, 4 * k, head[k]);
    constexpr std::size_t player_record = 28, record_size = 652, drivers = 2'636, driver_size = 148;
    for (std::uint32_t p = 0; p < 4; ++p) {
        const std::size_t at = player_record + p * record_size;
        put_save_word(state, at + 24, player_one_name + 32 * p);
        put_save_text(state, at + 292, p == 0 ? demo_player_time.holder : fmt::format("Player {}", p + 1));
        // The class the car chosen for the championship gave (the ordinary championship's).
        put_save_word(state, at + 144, 1);
        // Each player's race number, as the game's own first records give them (1 to 4).
        put_save_word(state, at + 40, p + 1);
        // The player taking part (his entry), as the rally's welcome left him.
        if (p == 0) put_save_word(state, at + 208, 1);
    }
    std::uint32_t random = 0x2545F491u ^ slot;
    for (std::uint32_t d = 0; d < 180; ++d) {
        const std::size_t at = drivers + d * driver_size;
        put_save_word(state, at, (d * 7 + slot) % 180);
        // Still in the championship: the game was saved after its first rally's welcome, which
        // entered the field.
        put_save_word(state, at + 36, 1);
        for (std::size_t t = 0; t < 4; ++t) {
            random = random * 1'664'525u + 1'013'904'223u;
            put_save_word(state, at + 8 + 4 * t, 30'000 + (random >> 16) % 9'000);
        }
    }
    const std::string bytes = save_file({"Q7SG", savegame_version, name, savegame_file_size, 16, demo_saved_at, state});
    return {bytes.begin(), bytes.end()};
}

BestImagePlace best_image_place(std::size_t image) {
    std::size_t at = 16;
    for (std::size_t n = 0; n < image; ++n) at += image_sizes[n];
    return {at, image_sizes.at(image), record_sizes.at(image)};
}

std::vector<FolderFile> demo_saves() {
    std::vector<FolderFile> files;
    const std::array<std::string_view, 2> games{"Gravel rally", "Night stage"};
    for (std::size_t k = 0; k < games.size(); ++k)
        files.push_back({fmt::format("savedata/savegame/svgame{:02}", demo_game_slots[k]),
                         demo_saved_game(demo_game_slots[k], games[k], static_cast<std::uint32_t>(2 * k)),
                         FolderReader::saves});
    files.push_back({fmt::format("savedata/carsetup/carset{:02}", demo_set_up_slot),
                     text_file(save_file({"CRSU", setup_version, "Tarmac sprint", setup_file_size, 16, demo_saved_at,
                                          set_up_values(demo_set_up_words)})),
                     FolderReader::saves});
    files.push_back({"var/hst.dat", best_times_file(), FolderReader::saves});
    files.push_back({fmt::format("savedata/replay/replay{:02}", demo_replay_slot), recorded_demo_replay(),
                     FolderReader::saves});
    return files;
}

}  // namespace zelk::test
