#include "menu_state/menu_records.hpp"

namespace zelk::menu {
namespace {

// The menus whose figures differ from 45, 784 and 48. The built-in text numbers: no menu of this
// game names one, so every record holds 0 (the project's choice).
struct MenuFigures {
    std::uint32_t menu;
    std::uint32_t first, second, third;
};
constexpr std::uint32_t usual_first = 45, usual_second = 784, usual_third = 48;
constexpr MenuFigures unusual_menu_figures[] = {
    {12, 43, usual_second, usual_third},
    {24, usual_first, usual_second, 29},
    {25, usual_first, usual_second, 29},
    {36, 43, 400, usual_third},
};

}  // namespace

MenuRecords built_in_menu_records() {
    MenuRecords records{};
    for (std::uint32_t m = 1; m <= menu_count; ++m) {
        MenuFigures figures{m, usual_first, usual_second, usual_third};
        for (const MenuFigures& unusual : unusual_menu_figures)
            if (unusual.menu == m) figures = unusual;
        MenuRecord& record = records[m - 1];
        record.set_u64(menu_record::zero_word, 0);
        record.set_u32(menu_record::first_figure, figures.first);
        record.set_u32(menu_record::second_figure, figures.second);
        record.set_u32(menu_record::third_figure, figures.third);
        record.set_u32(menu_record::text_number, 0);
        record.set_i32(menu_record::end_word, -1);
    }
    return records;
}

}  // namespace zelk::menu
