// The initial contents of the Session's plain tables.
#include "zelk/base/memory/initial_tables.hpp"

#include <algorithm>
#include <string>

namespace zelk::initial_data {

namespace {

// One line per stage: the label and its three-digit times; each gets CR LF in the table.
constexpr std::array<std::string_view, stage_count> stage_time_lines = {
    "L21 032 027 027 032 037 040 036 029 023",
    "L22 041 041 032 035 037 041 036 035 039 035 036",
    "L23 040 057 046 051 041 044 056 049 041 046 040 044",
    "L24 027 026 033 022 017 027 023 030",
    "L25 043 048 047 045 050 047 045 043 051 035 041 036",
    "L26 038 042 044 044 043 042 041 050 039 038 038 044 043",
    "L31 045 045 045 042 045 036 033 048 044 042 037",
    "L32 035 034 037 034 036 034 035 033",
    "L33 038 034 036 037 025 033 037 032 032",
    "L34 041 036 034 034 039 043 030 029 036 037",
    "L35 066 065 065 062 055 069 061 059 070 065 066 067 069 060",
    "L36 103 065 063 065 066 071 064 063 068 070 068 069 072 068",
    "L41 053 047 051 048 051 053 039 050 047 059 049",
    "L42 047 043 049 043 042 037 045 044 044 041 040",
    "L43 045 054 055 054 051 059 055 061 055 057 055 059 055",
    "L44 056 054 053 052 048 053 042 046 043 046 049 055 052 042",
    "L45 039 056 058 046 059 067 074 064 056 056 058 068 067",
    "L46 071 056 052 053 056 055 050 048 056 054 060 045",
    "L51 047 042 038 037 043 032 044 038 041 039 037 039",
    "L52 048 044 039 052 049 042 045 052 049 052 046 047",
    "L53 037 047 050 045 049 052 041 052 046 048 047 049",
    "L54 055 050 053 048 053 046 057 059 042 054 042",
    "L55 049 039 037 042 046 040 051 046 039 041",
    "L56 038 038 037 040 042 034 036 036 038 040 033",
    "L61 060 064 081 064 059 068 073 066 080 075 077 079 080 067 063 069",
    "L62 067 073 067 056 061 072 065 061 066 062 059 062 060 066",
    "L63 058 064 062 061 054 052 067 054 059 062 070 047 048 055",
    "L64 082 053 056 063 069 062 061 069 081 071 064 051 068 076 066",
    "L65 042 037 040 036 037 041 046 049 042 033",
    "L66 074 056 060 054 050 044 058 046 051 064 060 059 068 068",
    "L71 032 021 023 025 023 029 023 024",
    "L72 040 031 034 032 036 032 041 036 034",
    "L73 040 029 029 040 026 032 026 030 034",
    "L74 035 032 039 033 036 027 031 035 033",
    "L75 033 023 026 017",
    "L76 039 026 039 026 040 035 021 036 033 029",
};

// Counts each line with its CR LF at compile time: line L75, with four times, is 3 + 4 * 4 = 19
// characters and takes 21 bytes. An added or dropped time changes the sum and fails the build at
// the assertion below.
constexpr std::size_t stage_time_bytes() {
    std::size_t total = 0;
    for (auto line : stage_time_lines) total += line.size() + 2;
    return total;
}
static_assert(stage_time_bytes() == stage_times_size, "the 36 lines make exactly 1,800 bytes");

void fill_file_names(InitialTables& tables) {
    for (const auto& row : file_name_rows) tables.file_names.put_text(row.offset, row.text);
}

// Lines lie end to end without padding, so where one starts depends on the lengths before it: the
// first has 39 characters, which puts the second at byte 41.
void fill_stage_times(InitialTables& tables) {
    std::size_t at = 0;
    for (auto line : stage_time_lines) {
        tables.stage_times.put_text(at, line);
        tables.stage_times.put_text(at + line.size(), "\r\n");
        at += line.size() + 2;
    }
}

// Joins two sources by car number: values and numbers come from game_data_tables(), the name from
// car_names. The values open the record, while name and numbers go in at their own offsets.
void fill_car_list(InitialTables& tables) {
    const GameDataTables& data = game_data_tables();
    for (std::size_t car = 0; car < car_list_count; ++car) {
        std::size_t record = car * car_list_record_size;
        tables.car_list.put_bytes(
            record, data.car_list_values.bytes(car * car_list_values_size, car_list_values_size));
        // Gives two digits for any number below 100, so car 7 gets 07 and a space before its name.
        std::string name =
            std::to_string(car / 10) + std::to_string(car % 10) + " " + std::string(car_names[car]);
        // Pads with spaces so that the whole fixed-width field is written; a name too long for the
        // field would be cut without notice.
        name.resize(car_list_name_size, ' ');
        tables.car_list.put_text(record + car_list_name, name);
        tables.car_list.put_bytes(
            record + car_list_numbers,
            data.car_list_numbers.bytes(car * car_list_numbers_size, car_list_numbers_size));
    }
}

void fill_splines(InitialTables& tables) {
    // One image is filled and then assigned to every table, so they all start the same. Only the
    // head words of each record are set; the rest keeps the image's starting content.
    Image<spline_table_size> image;
    for (std::size_t record = 0; record < spline_record_count; ++record) {
        std::size_t at = spline_record_first + record * spline_record_step;
        for (std::size_t k = 0; k < spline_record_head.size(); ++k)
            image.set_i32(at + 4 * k, spline_record_head[k]);
    }
    for (auto& table : tables.splines) table = image;
}

void fill_colour_ramps(InitialTables& tables) {
    // The low byte climbs by 2 and stops at 255: i = 100 gives 0xFFFFC8, and from 128 on the entry
    // is 0xFFFFFF. Without the cap, 2 * 128 = 256 would carry into the bytes above.
    for (std::uint32_t i = 0; i < 256; ++i)
        tables.colour_ramp.set_u32(4 * i, 0xFFFF00u + std::min(2 * i, 255u));
    // A 257th entry, one past the range of a byte index, repeats the last value.
    tables.colour_ramp.set_u32(4 * 256, 0xFFFFFFu);
    for (std::size_t ramp = 0; ramp < ramp_count; ++ramp) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            // The ramps lie one after another, 256 words each, so entry 5 of ramp 1 is word 261.
            // Every ramp starts at 0 and rises by its own step.
            tables.colour_ramps.set_u32(4 * (ramp * 256 + i), i * ramp_steps[ramp]);
        }
    }
}

void fill_index_tables(InitialTables& tables) {
    // Each table starts as the identity, so a lookup gives back its own index until entries are
    // changed.
    for (auto& table : tables.index_tables) {
        for (std::uint32_t i = 0; i < 256; ++i) table.set_u32(4 * i, i);
    }
}

// The image is packed without alignment: two letters and a spare byte, integers at bytes 3, 7 and
// 11, then the texts from 15. Each text starts one byte after the end of the one before, as in 15
// + 19 + 1 = 35, so a changed length moves all later offsets.
void fill_log_texts(InitialTables& tables) {
    tables.log_texts.put_text(0, "ng");
    tables.log_texts.set_i32(3, 1);
    tables.log_texts.set_i32(7, 100);
    tables.log_texts.set_i32(11, 10);
    for (const auto& entry : log_texts) tables.log_texts.put_text(entry.offset, entry.text);
}

void fill_game_data(InitialTables& tables) {
    const GameDataTables& data = game_data_tables();
    tables.byte_records = data.byte_records;
    tables.byte_table = data.byte_table;
    tables.f32_table = data.f32_table;
    tables.small_integers = data.small_integers;
}

}  // namespace

// The last text ends at the image's last byte; its NUL is the end of the image itself.
const std::array<LogText, 41> log_texts = {{
    {15, "Finding 3d hardware"},
    {35, " dd:"},
    {40, "="},
    {42, ":"},
    {44, "3d:"},
    {48, "primary card"},
    {61, "secondary card"},
    {76, "VID: Mode for game="},
    {96, "VID: Mode for main="},
    {116, "VID: Open ddraw"},
    {132, "VID: Close ddraw"},
    {149, "Getting available video modes"},
    {179, "SVM:"},
    {184, "SVM: OK"},
    {192, "SVM: FAIL"},
    {202, "SDM:"},
    {207, " SDM return="},
    {220, "SVM: Release video screens"},
    {247, "SVM: Release all textures"},
    {273, "OpenWindow"},
    {284, "NET: Starting link"},
    {303, "NET: Stopping link"},
    {322, "NET: Lets rally"},
    {338, "NET: Create dplay"},
    {356, "NET: Destroy dplay"},
    {375, "NET: Find connections"},
    {397, "NET: Found"},
    {408, "NET: Init connection index"},
    {435, "NET: Init"},
    {445, "NET: Destroy connection"},
    {469, "NET: DPCA"},
    {479, "NET: Find sessions"},
    {498, "NET: Host"},
    {508, "NET: Open"},
    {518, "NET: Host complete"},
    {537, "NET: Join session"},
    {555, "NET: Join complete"},
    {574, "NET: Disable new players"},
    {599, "NET: Lobby launch detected"},
    {626, "NET: Create dplobby"},
    {646, "NET: Create player"},
}};

// Indexed by car number in the order of the car figures, so a name moved alone would end up beside
// another car's numbers. The number in front is added by fill_car_list and doesn't belong here.
const std::array<std::string_view, car_list_count> car_names = {
    "ravenne maxi melisse",
    "Vantwell Astrel",
    "Sela Coralia",
    "Haruto Coupe",
    "Sorano Impeto",
    "Perrault 106",
    "Cirelle Maxo",
    "Mizuhara Lanza",
    "KW Gale",
    "Nakura Alvena",
    "Pradon Wirra",
    "Cirelle Sazzo",
    "Hoshi Civara",
    "Nakura Mirra",
    "Perrault 206",
    "Fawley Escala RS2000",
    "Skarva Oktana",
    "Sela Iberra",
    "Skarva Fidelia",
    "Pradon Compact",
    "Fawley Maxi",
    "Fawley Panta",
    "Mizuhara EVO 4",
    "QX Supercar",
    "QX Boyota",
    "Perry 309",
    "Skip",
    "Potato",
    "Cow",
    "Sheep",
    "VT Iberra",
    "Valka Estate",
    "Local Shop",
    "Ravenne Sport Clea",
};

// Each step writes tables that no other step here touches, so none relies on an earlier one. The
// first to need game_data_tables() has it built if it isn't yet.
void fill_initial_tables(InitialTables& tables) {
    fill_file_names(tables);
    fill_stage_times(tables);
    fill_car_list(tables);
    fill_splines(tables);
    fill_colour_ramps(tables);
    fill_index_tables(tables);
    fill_log_texts(tables);
    tables.replay_key.put_text(0, replay_key);
    fill_game_data(tables);
}

}  // namespace zelk::initial_data
