/*
 * Draws a button for each section whose word passes the table test, a plain line for the others,
 * and a button for the car figures; a press leaves the page only as a number in the atomic
 * request.
 */
#include "dev_window/pages/screens_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <string>

#include "menu/screen/dev_requests.hpp"
#include "menu_state/menu_owner.hpp"

namespace zelk::dev_window {

bool section_has_table(std::uint32_t word) {
    // The subtraction below is unsigned: a smaller word let through would wrap to a huge offset.
    if (word < menu::first_section_table) return false;
    const std::uint32_t past = word - menu::first_section_table;
    // The word must be the exact start of a table: one byte further leaves a remainder of 1 and
    // fails.
    return past % menu::section_table_size == 0 && past / menu::section_table_size < menu::section_count;
}

void draw_screens_page(const std::array<std::uint32_t, 6>& section_words, std::atomic<std::uint32_t>& screen_request) {
    ImGui::TextUnformatted("Section best times (shown at the next menu's frame):");
    for (std::uint32_t n = 1; n <= section_words.size(); ++n) {
        const std::string label = fmt::format("Section {}", n);
        if (section_has_table(section_words[n - 1])) {
            if (ImGui::Button(label.c_str())) screen_request.store(n, std::memory_order_release);
        } else {
            ImGui::TextUnformatted(fmt::format("{}: no table", label).c_str());
        }
        ImGui::SameLine();
    }
    ImGui::NewLine();
    if (ImGui::Button("Car specifications")) screen_request.store(menu::car_figures_request, std::memory_order_release);
}

}  // namespace zelk::dev_window
