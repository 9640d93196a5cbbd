/*
 * Lists the words of four players and the car list values of the race's cars, as ImGui tables and
 * as log lines. The tables are fed by generators: race_dump_rows and data_dump_rows return a
 * callable that yields one row per call and nullopt at the end, and draw_dump_table pulls from it
 * until then. dump_log_lines walks the same field lists directly, so both outputs read their
 * values through race_value and player_value.
 */
#include "dev_window/pages/players_dump.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "game_data/players_store.hpp"
#include "install/import/zip_reader.hpp"
#include "zelk/core/menu/player.hpp"
#include "zelk/base/memory/car_list_values.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::dev_window::players {

namespace {

// Each entry is a label and the byte offset of its word in the player record. The order here is
// the order in the table and in the log. The offsets jump from 288 to 324 because the player's
// name fills bytes 292 to 323.
constexpr DataDumpField data_fields[] = {
    {"zxplayer", 0},        {"country", 4},          {"carnumber", 8},       {"viewpoint", 12},
    {"viewpoint2", 16},     {"CarSideNum", 40},      {"CurrentPoints", 128}, {"TotalPoints", 132},
    {"CurrentTime", 136},   {"TotalTime", 140},      {"Group", 144},         {"TopSpeed", 148},
    {"CR1Score", 152},      {"CR2Score", 156},       {"CR3Score", 160},      {"CR4Score", 164},
    {"CR5Score", 168},      {"CR6Score", 172},       {"CRScoreTotal", 176},  {"R1Score", 180},
    {"R2Score", 184},       {"R3Score", 188},        {"R4Score", 192},       {"R5Score", 196},
    {"R6Score", 200},       {"RScoreTotal", 204},    {"Active", 208},        {"Engine", 212},
    {"Bodywork", 216},      {"Exhaust", 220},        {"Electrics", 224},     {"Turbo", 228},
    {"Lights", 232},        {"Cooling", 236},        {"Steering", 240},      {"Clutch", 244},
    {"Suspension", 248},    {"Differential", 252},   {"Brakes", 256},        {"Gearbox", 260},
    {"TyresWear", 264},     {"TyresWearType", 268},  {"BrakeBalance", 272},  {"SuspHeight", 276},
    {"SuspStiffness", 280}, {"SteerSense", 284},     {"GearboxType", 288},   {"LastChampPosC", 324},
    {"LastChampPosA", 328}, {"LastLBoardPosC", 332}, {"LastLBoardPosA", 336},
};
// Adding or removing a field fails to compile until this count is changed with it.
static_assert(std::size(data_fields) == 51);

constexpr std::size_t player_name_at = 292;
constexpr std::size_t player_name_room = 32;

// A car's value of a row of the car list, as the developer window's car list shows it.
std::int32_t race_value(Session& session, const fields::CarListRow& row, std::size_t car) {
    // The record below is built on a pointer into these bytes, so this view must stay alive until
    // the value has been read.
    auto cars = race::blocks_store::car_blocks_ref(session);
    // Cars lie one after another, so car 2 begins at byte 2 x car_size.
    const physics::CarCRef record(cars->bytes(car * blocks::car_size, blocks::car_size).data());
    return static_cast<std::int32_t>(fields::car_list_value(row, record));
}

std::int32_t player_value(Owners& owners, std::size_t player, std::size_t at) {
    const PlayerRecord record = players_store::record(owners, static_cast<std::uint32_t>(player));
    return static_cast<std::int32_t>(menu::player::player_word(record, at));
}

}  // namespace

std::span<const DataDumpField> data_dump_fields() {
    return data_fields;
}

DumpRows race_dump_rows(Session& session) {
    // The position lives in the callable, which is why it is mutable. A generator runs through the
    // list once, and a new one is needed to start again. It keeps a reference to the session, so
    // it must not outlive it.
    return [&session, next = std::size_t{0}]() mutable -> std::optional<DumpRow> {
        if (next >= fields::car_list_rows.size()) return std::nullopt;
        const fields::CarListRow& field = fields::car_list_rows[next++];
        DumpRow row{std::string(field.name), {}};
        for (std::size_t car = 0; car < blocks::car_count; ++car)
            row.values.push_back(fmt::format("{}", race_value(session, field, car)));
        return row;
    };
}

DumpRows data_dump_rows(std::function<DumpRow()> first, Owners& owners) {
    return [&owners, first = std::move(first), next = std::size_t{0}]() mutable -> std::optional<DumpRow> {
        // The optional first row is made on the first call and then cleared, without moving next,
        // so the fields still begin at entry 0. With it a full run gives 1 + 51 = 52 rows; an
        // empty function goes straight to the fields.
        if (first) {
            DumpRow row = first();
            first = nullptr;
            return row;
        }
        if (next >= std::size(data_fields)) return std::nullopt;
        const DataDumpField& field = data_fields[next++];
        DumpRow row{std::string(field.name), {}};
        for (std::size_t p = 0; p < 4; ++p) row.values.push_back(fmt::format("{}", player_value(owners, p, field.at)));
        return row;
    };
}

std::string name_store_text(std::uint32_t p, Owners& owners) {
    const PlayerRecord record = players_store::record(owners, p);
    const std::span<const std::uint8_t> room = record.bytes(player_name_at, player_name_room);
    // The name ends at the first zero byte, or fills all 32 bytes if there is none. The length is
    // passed on explicitly, so no terminator is needed: "Ann" followed by a zero gives 3.
    std::size_t length = 0;
    while (length < room.size() && room[length] != 0) ++length;
    return files::lossy_text(std::string_view(reinterpret_cast<const char*>(room.data()), length));
}

DumpRow name_store_row(Owners& owners) {
    DumpRow row{"NameStore", {}};
    for (std::uint32_t p = 0; p < 4; ++p) row.values.push_back(name_store_text(p, owners));
    return row;
}

void draw_dump_table(const char* id, int n, std::string_view header, const DumpRows& rows) {
    // One column for the row label and n for the values, so n = 4 opens five. When the table is
    // not opened, no row is pulled from the generator.
    if (!ImGui::BeginTable(id, n + 1, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) return;
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(header.data(), header.data() + header.size());
    for (int k = 1; k <= n; ++k) {
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(fmt::format("{}", k).c_str());
    }
    // Calling rows advances it, so the generator is used up when the loop ends. Each row should
    // carry n values, because ImGui wraps surplus cells onto a new line.
    while (std::optional<DumpRow> row = rows()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row->name.c_str());
        for (const std::string& value : row->values) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(value.c_str());
        }
    }
    ImGui::EndTable();
}

std::vector<std::string> dump_log_lines(Owners& owners, Session& session) {
    std::vector<std::string> lines;
    for (std::uint32_t p = 0; p < 4; ++p) {
        lines.push_back(fmt::format("DATA DUMP OF PLAYER {}", p + 1));
        for (const DataDumpField& field : data_fields)
            lines.push_back(fmt::format("{}: {}", field.name, player_value(owners, p, field.at)));
        lines.push_back(fmt::format("NameStore: {}", name_store_text(p, owners)));
    }
    lines.push_back(fmt::format("morvagmode: {}", race::owner_shared::game_mode(session)));
    for (std::size_t car = 0; car < blocks::car_count; ++car) {
        lines.push_back(fmt::format("car {}", car + 1));
        for (const fields::CarListRow& field : fields::car_list_rows)
            lines.push_back(fmt::format("{}: {}", field.name, race_value(session, field, car)));
    }
    return lines;
}

void draw_players_page(Owners& owners, Session& session) {
    // Button returns true in the frame of the click, so one press writes the dump once.
    if (ImGui::Button("Write both dumps to the log")) {
        for (const std::string& line : dump_log_lines(owners, session)) logfile::write_program_line(line);
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(fmt::format("morvagmode (run kind): {}", race::owner_shared::game_mode(session)).c_str());
    // The 8 is the number of value columns and has to agree with blocks::car_count, which sets how
    // many values each row carries.
    if (ImGui::CollapsingHeader("Cars (the race dump)", ImGuiTreeNodeFlags_DefaultOpen))
        draw_dump_table("cars", 8, "car", race_dump_rows(session));
    // The generator is built anew at each draw while the section is open, so the table shows
    // current values and starts from the name row.
    if (ImGui::CollapsingHeader("Players (the data dump)", ImGuiTreeNodeFlags_DefaultOpen))
        draw_dump_table("players", 4, "player", data_dump_rows([&owners] { return name_store_row(owners); }, owners));
}

}  // namespace zelk::dev_window::players
