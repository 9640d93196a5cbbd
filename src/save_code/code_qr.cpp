/*
 * Builds the record the save-code page opens with. build_code_qr gathers the saves, makes the code
 * text, cuts it both ways and reads the screen's size; lay_out_code_qr then decides from those
 * values alone which list is shown and encodes its first symbol. A failed gathering ends the
 * build, while a text that cannot be split only leaves its list empty.
 */
#include "save_code/code_qr.hpp"

#include <utility>

#include "owners/loop_handles.hpp"
#include "save_code/cameras.hpp"
#include "save_code/gather.hpp"
#include "settings/running_settings.hpp"
#include "system/command_line/command_line.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/parts.hpp"

namespace zelk::save_code {
namespace {

constexpr std::uint32_t least_normal_scale = 3;

}  // namespace

// The command line wins over the stored option, which is read only when no pointer was given
// there.
bool pointer_is_touch() {
    const std::uint8_t given = system::run_switches().pointer;
    if (given != switches::pointer_none) return given == switches::pointer_touch;
    return settings::running_settings().pointer.load() == settings::pointer_touch;
}

SaveCodeQr lay_out_code_qr(std::string code_text, std::vector<std::string> normal, std::vector<std::string> small,
                           std::int32_t screen_width, std::int32_t screen_height, bool touch, bool camera) {
    const std::int32_t room = saves::code::symbol_room(screen_width, screen_height, touch);
    bool normal_fits = false;
    if (!normal.empty()) {
        if (const std::optional<QrSymbol> trial = saves::code::encode_qr_symbol(normal.front())) {
            const std::size_t side = trial->width + 2 * saves::code::quiet_modules;
            // The sign is tested before the cast, since a negative room would become a huge
            // unsigned number and let any symbol pass.
            normal_fits = room >= 0 && side <= static_cast<std::size_t>(room) &&
                          saves::code::module_scale(room, trial->width) >= least_normal_scale;
        }
    }
    SaveCodeQr qr;
    qr.code_text = std::move(code_text);
    // The small list is chosen only if it has parts; otherwise the normal one is shown even when
    // its symbol does not fit. This flag must be set before the two moves below, which both pick
    // their list by it.
    qr.small_parts = !normal_fits && !small.empty();
    qr.shown_parts = std::move(qr.small_parts ? small : normal);
    qr.other_parts = std::move(qr.small_parts ? normal : small);
    qr.camera_present = camera;
    if (!qr.shown_parts.empty()) {
        // When encoding fails, has_symbol stays false and the width 0, but the parts are still
        // there to show.
        if (std::optional<QrSymbol> symbol = saves::code::encode_qr_symbol(qr.shown_parts.front())) {
            qr.has_symbol = true;
            qr.symbol_width = symbol->width;
            qr.symbol = std::move(*symbol);
        }
    }
    return qr;
}

Result<SaveCodeQr> build_code_qr(Owners& owners) {
    const saves::code::GatheredSaves gathered = ZELK_TRY(gather_save_code(owners));
    std::string code = saves::code::make_save_code(gathered);
    std::vector<std::string> normal = saves::code::split_code_parts(code, false).value_or(std::vector<std::string>{});
    std::vector<std::string> small = saves::code::split_code_parts(code, true).value_or(std::vector<std::string>{});
    const shell::LoopHandles handles = owners::loop_handles(owners);
    std::int32_t width = 0, height = 0;
    {
        // The hold ends with this block, so the window's screen is not held during the encoding
        // and the camera check below.
        session::borrow_for_reading(handles.window->screen_flag);
        session::ReadHold hold(handles.window->screen_flag);
        width = static_cast<std::int32_t>(handles.window->screen.width);
        height = static_cast<std::int32_t>(handles.window->screen.height);
    }
    return lay_out_code_qr(std::move(code), std::move(normal), std::move(small), width, height, pointer_is_touch(),
                           camera_present());
}

}  // namespace zelk::save_code
