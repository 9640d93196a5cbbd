#include "hud/plates/plate_text.hpp"

namespace zelk::race {

Result<std::string> plate_text(const string_table::TextContext& texts, strings::TextId id) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts, text, id));
    // A NUL inside the text ends it, as the buffer is read up to its first NUL.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    if (text.size() > plate_text_room) text.resize(plate_text_room);
    return text;
}

}  // namespace zelk::race
