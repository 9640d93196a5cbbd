#include "error_dialog/stop_dialog.hpp"

namespace zelk::error_dialog {

std::uint8_t show_stop_dialog(DialogPort&, std::uint16_t, std::string_view, std::span<const DialogChoice>,
                              std::size_t, int) {
    return dialog_not_shown;
}

}  // namespace zelk::error_dialog
