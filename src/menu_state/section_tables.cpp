/*
 * Checks a section's kept address against the table layout and returns the table's index, which
 * equals the section.
 */
#include "menu_state/section_tables.hpp"

#include <string>

namespace zelk::menu {

Result<std::size_t> section_table(std::uint32_t section, const SectionTables& addresses) {
    if (section >= section_count) return Error::bad_input(std::string(section_past_tables));
    const std::uint32_t address = addresses[section];
    // An address below the first table wraps here, so the address itself is tested too.
    const std::uint32_t past = address - first_section_table;
    if (address < first_section_table || past % section_table_size != 0 || past / section_table_size >= section_count)
        return Error::bad_input(std::string(table_off_tables));
    // Section 2 holding the first address plus 3,120 names table 1, so it is refused here.
    if (past / section_table_size != section) return Error::bad_input(std::string(name_off_own_table));
    return std::size_t{section};
}

}  // namespace zelk::menu
