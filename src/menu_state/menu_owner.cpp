/*
 * Builds the menu owner on the heap, fills in the stores, texts and paths that have no default
 * member initialiser, and hands sole ownership to the caller.
 */
#include "menu_state/menu_owner.hpp"

namespace zelk::menu {

std::unique_ptr<MenuOwner> build_menu_owner() {
    auto owner = std::make_unique<MenuOwner>();
    build_menu_items(owner->menus_store);
    build_labels(owner->menus_store);
    owner->backdrops = build_backdrops();
    owner->texts = built_in_menu_texts();
    fill_picture_keys(owner->lists_store);
    owner->map_overlays = built_in_map_overlays();
    *owner->stage_speech.write() = built_in_stage_speech();
    (*owner->options_store.write())[speech_volume_word] = 64;
    owner->pictures = {"files\\g\\graphics\\screens\\loading.pcx"};
    // The array holds exactly three paths: a fourth would not compile, and fewer would leave empty
    // strings at the end.
    owner->films = {"files\\fmv\\intro.mpg", "files\\fmv\\logo1.mpg", "files\\fmv\\logo2.mpg"};
    return owner;
}

}  // namespace zelk::menu
