/*
 * Keeps one installed page function and runs it for the menu's action, which is refused while none
 * is installed.
 */
#include "menu/actions/save_code_action.hpp"

#include <atomic>

namespace zelk::menu::pages {
namespace {
std::atomic<SaveCodePage> installed_page{nullptr};
}  // namespace

void set_save_code_page(SaveCodePage page) {
    installed_page.store(page);
}

Status save_code_page(LoopContext& screen, const MenuAction&, std::uint32_t) {
    // Loaded once, so the pointer tested is the one called.
    const SaveCodePage page = installed_page.load();
    if (page == nullptr) return Error::bad_input("the save-code page is not installed");
    return page(screen.owners);
}

}  // namespace zelk::menu::pages
