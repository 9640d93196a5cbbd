#include "menu/actions/save_code_action.hpp"

#include "save_code/save_code_page.hpp"

namespace zelk::menu::pages {

Status save_code_page(LoopContext& screen, const MenuAction&, std::uint32_t) {
    return save_code::run_save_code_page(screen.owners);
}

}  // namespace zelk::menu::pages
