/*
 * Answers a text kind with the ordered buffers it may read: two for kind 0, the same six for kinds
 * 1 and 2, none for any other kind; the index is ignored.
 */
#include "menu_state/menu_texts.hpp"

namespace zelk::menu {

std::optional<std::vector<Place>> MenuTexts::places(std::uint32_t kind, std::uint32_t) {
    TextBuffers& texts = owner_.text_buffers;
    if (kind == 0) return std::vector<Place>{Place::of(texts.area), Place::of(texts.text)};
    if (kind == 1 || kind == 2)
        return std::vector<Place>{Place::of(texts.second_heading), Place::of(texts.caption), Place::of(texts.title),
                                  Place::of(texts.number_text),    Place::of(texts.word),    Place::of(texts.page_numbers)};
    return std::nullopt;
}

}  // namespace zelk::menu
