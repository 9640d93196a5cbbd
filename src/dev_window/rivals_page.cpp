/*
 * Lists the rivals in a scrolling table, each row built from the same index into the names and the
 * two time arrays. A name goes from its entry to a text id, from the id to bytes, and from those
 * to the UTF-8 that ImGui draws.
 */
#include "dev_window/rivals_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

namespace zelk::dev_window {

std::string hundredths_text(std::uint32_t t) {
    // There is no hours field, so the minutes run on: 600000 gives "100:00.00".
    return fmt::format("{}:{:02}.{:02}", t / 6000, (t / 100) % 60, t % 100);
}

std::uint32_t rival_name_id(const physics::FieldName& entry) {
    if ((entry[0] & 1) == 0) return physics::player_name_base + 32u * entry[1];
    // The id is stored lowest byte first. The top byte is made unsigned before its shift, so 0x80
    // or more does not reach an int's sign bit.
    return entry[4] | (entry[5] << 8) | (entry[6] << 16) | (static_cast<std::uint32_t>(entry[7]) << 24);
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed, and a byte from 0x80 up would then compare as negative and pass for
        // ASCII.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text.push_back(c);
        } else {
            // The byte's top two bits go in the first byte and the low six in the second: 0xE9
            // becomes 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

std::string rival_name(const string_table::TextContext& texts, const physics::FieldName& entry) {
    std::string bytes;
    if (!string_table::push_id_text(texts, bytes, rival_name_id(entry))) return {};
    return latin1_to_utf8(bytes);
}

void draw_rivals_page(const physics::SplitRanking& rivals, const string_table::TextContext& texts) {
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY;
    if (!ImGui::BeginTable("rivals", 4, flags)) return;
    ImGui::TableSetupScrollFreeze(0, 1);
    for (const char* column : {"#", "Name", "Time at the split", "Time"})
        ImGui::TableSetupColumn(column, ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableHeadersRow();
    for (std::size_t i = 0; i < physics::field_size; ++i) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(fmt::format("{:02}", i).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(rival_name(texts, rivals.field_names[i]).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(hundredths_text(rivals.field_split_times[i]).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(hundredths_text(rivals.field_stage_times[i]).c_str());
    }
    ImGui::EndTable();
}

}  // namespace zelk::dev_window
