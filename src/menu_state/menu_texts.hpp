// The menus' variables as the made texts see them: ids 0x1000..0x1002 read the text area and the
// text; ids 4099..4112 the second heading, the caption, the title, the number text, the word and
// the page-number cells, a text running on from one place into the next.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "menu_state/menu_owner.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu {

class MenuTexts final : public string_table::MenuTextPlaces {
  public:
    explicit MenuTexts(MenuOwner& owner) : owner_(owner) {}
    std::optional<std::vector<Place>> places(std::uint32_t kind, std::uint32_t index) override;

  private:
    MenuOwner& owner_;
};

}  // namespace zelk::menu
