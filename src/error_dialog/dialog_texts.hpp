// The built-in English texts of the dialog table: the dialogs' own texts and the notices other
// parts raise by id, each notice with one "{}" for its value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::error_dialog {

// The English text of a dialog-table id, "" for an id the table does not hold.
std::string_view english_text(std::uint16_t id);
// The text with its first "{}" replaced by the value.
std::string with_value(std::string_view text, std::string_view value);

}  // namespace zelk::error_dialog
