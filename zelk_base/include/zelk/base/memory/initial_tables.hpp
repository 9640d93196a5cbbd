// The plain tables, texts and values of the Session in their initial state: the game's file
// name fields, the stage time table, the car list, the spline tables, the colour ramps, the
// index tables, the log texts, the replay sealing keys and the tables that come with the
// game's data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/game_data_tables.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::initial_data {

// The game's file name fields, one after another: name, text, field size in bytes (0: the text
// and its NUL). Each text is NUL-ended in its field, the rest of the field zero; loaders patch
// the digits and the x placeholders in place.
#define ZELK_FILE_NAME_FIELDS(X)                             \
    X(course_data, "files\\levels\\level01\\cdat00c.sq", 32) \
    X(front_picture_1, "files\\g\\frnt\\txxxxx.pcx", 24)     \
    X(extra_picture_1, "files\\s\\extr\\txxxxx.pcx", 24)     \
    X(front_picture_2, "files\\g\\frnt\\txxxxx.pcx", 24)     \
    X(extra_picture_2, "files\\s\\extr\\txxxxx.pcx", 24)     \
    X(source_course_data_1, "srclvls\\level01\\cdat00c", 24) \
    X(source_course_data_2, "srclvls\\level01\\cdat00c", 24) \
    X(gravel_picture_1, "files\\b\\gravel\\txxxxx.pcx", 26)  \
    X(gravel_picture_2, "files\\b\\gravel\\txxxxx.pcx", 26)  \
    X(local_data, "files\\levels\\levelxx\\localdat", 30)    \
    X(a_picture_1, "files\\a\\txxxxx.pcx", 19)               \
    X(m_picture_1, "files\\m\\txxxxx.pcx", 19)               \
    X(b_picture_1, "files\\b\\txxxxx.pcx", 19)               \
    X(a_picture_2, "files\\a\\txxxxx.pcx", 19)               \
    X(m_picture_2, "files\\m\\txxxxx.pcx", 19)               \
    X(b_picture_2, "files\\b\\txxxxx.pcx", 19)               \
    X(edit_prefs, "srclvls\\level01\\editpref", 25)          \
    X(source_local_data, "srclvls\\levelxx\\localdat", 25)   \
    X(mud_file, "files\\b\\mudfile.0xx", 0)                  \
    X(replay_file, "files\\replay\\replay00", 22)            \
    X(saved_replay_file, "savedata\\replay\\replay00", 25)   \
    X(surface_data, "files\\m\\surfdata.pcx", 21)            \
    X(surface_mask, "files\\m\\surfmask.pcx", 21)            \
    X(spline_data, "files\\m\\spline.dat", 0)                \
    X(snow_picture, "files\\m\\snow1.pcx", 18)               \
    X(mud_picture_1, "files\\m\\mud1.pcx", 17)               \
    X(dust_picture, "files\\m\\dust1.pcx", 18)               \
    X(mud_picture_2, "files\\m\\mud1.pcx", 17)               \
    X(mud_picture_3, "files\\m\\mud1.pcx", 17)               \
    X(gumbo_picture, "files\\m\\gumbo0.pcx", 0)              \
    X(mask_picture, "files\\m\\mask00.pcx", 19)              \
    X(bordered_mask_picture, "files\\m\\bmask00.pcx", 20)    \
    X(bordered_data_picture, "files\\m\\bdata00.pcx", 0)     \
    X(edge_picture, "files\\m\\edge00.pcx", 0)               \
    X(stage_data, "files\\s\\data\\ldata", 0)                \
    X(replay_picture, "rpl\\000000.png", 0)                  \
    X(snapshot_picture, "savedata\\snapshot\\000.png", 26)   \
    X(temporary_replay, "var\\tmprpl", 11)                   \
    X(car_sizes, "car 64  car 32  car 64  car 32  ", 32)

enum class FileNameField : std::uint8_t {
#define ZELK_FILE_NAME_ENUM(name, text, bytes) name,
    ZELK_FILE_NAME_FIELDS(ZELK_FILE_NAME_ENUM)
#undef ZELK_FILE_NAME_ENUM
};

struct FileNameRow {
    std::string_view text;
    std::size_t size;    // the field's bytes
    std::size_t offset;  // its first byte within the file name fields
};

namespace detail {
struct FileNameSpec {
    std::string_view text;
    std::size_t size;
};
inline constexpr FileNameSpec file_name_specs[] = {
#define ZELK_FILE_NAME_SPEC(name, text, bytes) {text, bytes == 0 ? std::string_view(text).size() + 1 : bytes},
    ZELK_FILE_NAME_FIELDS(ZELK_FILE_NAME_SPEC)
#undef ZELK_FILE_NAME_SPEC
};
constexpr auto make_file_name_rows() {
    std::array<FileNameRow, std::size(file_name_specs)> rows{};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = {file_name_specs[i].text, file_name_specs[i].size, offset};
        offset += file_name_specs[i].size;
    }
    return rows;
}
}  // namespace detail

inline constexpr auto file_name_rows = detail::make_file_name_rows();
inline constexpr std::size_t file_names_size = file_name_rows.back().offset + file_name_rows.back().size;

constexpr const FileNameRow& file_name_row(FileNameField field) {
    return file_name_rows[static_cast<std::size_t>(field)];
}

constexpr bool file_names_fit() {
    for (const auto& row : file_name_rows)
        if (row.text.size() > row.size) return false;
    return true;
}
static_assert(file_names_fit(), "every file name text fits its field");

// The stage time table: 36 lines "Lnm" and three-digit numbers, each line ended by CR LF.
inline constexpr std::size_t stage_times_size = 1800;
inline constexpr std::size_t stage_count = 36;

// The log texts: NUL-ended texts at fixed offsets of a 664-byte image.
inline constexpr std::size_t log_texts_size = 664;
struct LogText {
    std::size_t offset;
    std::string_view text;
};
extern const std::array<LogText, 41> log_texts;

// The car list: 34 records of 176 bytes (four signed values, the 24-character name field, the
// 136 bytes of the car's numbers).
inline constexpr std::size_t car_list_record_size = 176;
inline constexpr std::size_t car_list_name = 16;
inline constexpr std::size_t car_list_name_size = 24;
inline constexpr std::size_t car_list_numbers = 40;
static_assert(car_list_numbers + car_list_numbers_size == car_list_record_size);
extern const std::array<std::string_view, car_list_count> car_names;

// The spline tables of the course marks and shapes.
inline constexpr std::size_t spline_table_size = 29824;
inline constexpr std::size_t spline_record_first = 56;
inline constexpr std::size_t spline_record_step = 3728;
inline constexpr std::size_t spline_record_count = 8;
inline constexpr std::array<std::int32_t, 5> spline_record_head = {-7968, -32768, 0, 12000, -32768};
static_assert(spline_record_first + (spline_record_count - 1) * spline_record_step + 20 <= spline_table_size);

// The colour ramps.
inline constexpr std::size_t colour_ramp_entries = 257;
inline constexpr std::size_t ramp_count = 8;
inline constexpr std::array<std::uint32_t, ramp_count> ramp_steps = {0x10000, 0x10100, 0x100,   0x101,
                                                                     0x1,     0x10001, 0x10101, 0x10101};

// The replay sealing keys: the one kept in the Session and the one swapped in while sealing.
inline constexpr std::string_view replay_key = "zelk.rpl";
inline constexpr std::string_view replay_sealing_key = "rpl.seal";
static_assert(replay_key.size() == 8 && replay_sealing_key.size() == 8);

struct InitialTables {
    Image<file_names_size> file_names;
    Image<stage_times_size> stage_times;
    Image<car_list_count * car_list_record_size> car_list;
    std::array<Image<spline_table_size>, 4> splines;
    Image<colour_ramp_entries * 4> colour_ramp;
    Image<ramp_count * 256 * 4> colour_ramps;
    std::array<Image<256 * 4>, 2> index_tables;
    Image<log_texts_size> log_texts;
    Image<8> replay_key;
    Image<4 * 96> byte_records;
    Image<44> byte_table;
    Image<1624> f32_table;
    Image<1552> small_integers;

    // The field's bytes within file_names.
    std::span<std::uint8_t> file_name(FileNameField field) {
        const auto& row = file_name_row(field);
        return file_names.bytes_mut(row.offset, row.size);
    }
};

// Fills every table with its initial contents (the game-data tables from game_data_tables()).
void fill_initial_tables(InitialTables& tables);

}  // namespace zelk::initial_data
