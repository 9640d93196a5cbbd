// What the save-code page opens with: this machine's saves gathered into a code text, the text
// cut into normal and small parts, the list shown first (the normal one while its first symbol
// gets modules of 3 pixels or more), that list's first symbol and whether a camera can scan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/code/qr.hpp"

namespace zelk::save_code {

using saves::code::QrSymbol;

struct SaveCodeQr {
    bool has_symbol = false;
    std::size_t symbol_width = 0;
    std::string code_text;
    std::vector<std::string> shown_parts;
    std::vector<std::string> other_parts;
    bool small_parts = false;
    QrSymbol symbol;
    bool camera_present = false;
    // The page's own state.
    std::string message;
    std::size_t part_index = 0;
    std::uint32_t selected_button = 4;
    std::size_t first_line = 0;
};

// The lists and the screen's size made into the record (the code text aside).
SaveCodeQr lay_out_code_qr(std::string code_text, std::vector<std::string> normal, std::vector<std::string> small,
                           std::int32_t screen_width, std::int32_t screen_height, bool touch, bool camera);

Result<SaveCodeQr> build_code_qr(Owners& owners);

// The run's pointer: touch when --pointer says so, or when it was not given and the pointer option
// says touch.
bool pointer_is_touch();

}  // namespace zelk::save_code
