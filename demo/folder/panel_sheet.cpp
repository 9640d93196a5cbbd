/*
 * Copies the picture places out of the viewer's initial screen record, so the sheet's pictures are
 * drawn where that record has them.
 */
#include "zelk/demo/panel_sheet.hpp"

#include "race/viewer/viewer_screen.hpp"
#include "zelk/demo/panel_pictures.hpp"

namespace zelk::test {

std::vector<std::uint8_t> viewer_panel_sheet() {
    namespace screen_store = race::viewer_screen_store;
    // The loop below runs to the demo's count but reads the record's 16-byte entries: entry 2's
    // four words lie at offsets 32, 36, 40 and 44.
    static_assert(screen_store::picture_count == demo::panel_entry_count);
    const screen_store::ScreenRecord record = screen_store::initial_screen_record();
    std::array<demo::PanelPlace, demo::panel_entry_count> places{};
    for (std::size_t n = 0; n < places.size(); ++n)
        for (std::size_t k = 0; k < 4; ++k) places[n][k] = record.i32(screen_store::picture_entries + 16 * n + 4 * k);
    return demo::panel_sheet(places);
}

}  // namespace zelk::test
