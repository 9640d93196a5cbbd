/*
 * Appends the text to an empty string and returns it; when the lookup fails, ZELK_TRY hands its
 * error to the caller instead.
 */
#include "owners/id_text.hpp"

#include "zelk/base/strings/string_table.hpp"

namespace zelk::owners {

Result<std::string> id_text(Owners& owners, std::uint32_t id) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, text,
                                        static_cast<strings::TextId>(id)));
    return text;
}

}  // namespace zelk::owners
