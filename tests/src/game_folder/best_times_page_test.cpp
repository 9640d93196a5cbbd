// The stage best times page drawn on an 800 x 600 screen of the software renderer over the demo
// folder's best-times file: the stage's rows (player 1's record first) and the record line lie
// at their places in the frame's pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "files/open/scratch.hpp"
#include "files/paths/directories.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screenshots/write_screen_pcx.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "render/quads/switches.hpp"
#include "saves/best_times_file.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/stage_records.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace best_times_page_test {

// The pixel pool, the surface lock, the window's screen and lit_in all take their size from here
// and so agree; the boxes checked in the test are plain numbers laid out for 800 x 600 and do not
// follow a change.
constexpr std::uint32_t frame_width = 800, frame_height = 600;

// Whether any pixel of the box [x0, x1) x [y0, y1) is lit.
bool lit_in(const std::vector<std::uint8_t>& rgb, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    for (std::int32_t y = y0; y < y1; ++y)
        for (std::int32_t x = x0; x < x1; ++x) {
            // Rows are packed, three bytes a pixel: pixel (240, 265) starts at (265 * 800 + 240) *
            // 3 = 636720.
            const std::size_t at = (static_cast<std::size_t>(y) * frame_width + static_cast<std::size_t>(x)) * 3;
            if (rgb[at] != 0 || rgb[at + 1] != 0 || rgb[at + 2] != 0) return true;
        }
    return false;
}

TEST(BestTimesPageFrame, TheDemoFoldersStageRowsAndRecordLine) {
    const TempDir dir;
    // Only the saves are written: the typefaces are made by make_sink_typefaces below.
    for (const FolderFile& file : demo_saves()) dir.write(file.path, file.bytes);
    const std::filesystem::path before = std::filesystem::current_path();
    // The read of the best times below is given no path, so the temporary folder has to be the
    // working directory first.
    std::filesystem::current_path(dir.path());
    install::reset_directories();
    {
        // Declared before the owners, so it outlives them; both are gone at the end of this block,
        // before the working directory is put back.
        files::scratch::ScratchArea scratch;
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        const StageRecordTable table = StageRecordTable::counting(36);
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        ASSERT_TRUE(saves::read_best_times_file(store, {table.first_66, table.record_66}).ok());

        gfx::GfxOwner& gfx = owners->picture->gfx;
        shell::WindowRecord& window = owners->system->window_record;
        gfx::draw2d::set_switches({false, false, false});
        ASSERT_TRUE(make_sink_typefaces(gfx.glyph_store, {11, 12, 13, 14, 15, 16, 26}));
        // Four bytes a pixel: 3200 a row, 1920000 in all. The lock below is filled in by hand and
        // must describe this same layout under the same handle.
        auto pixels = std::make_shared<gfx::LockedPixels>(
            pool::zero_pool_bytes(frame_width * frame_height * 4, frame_width * 4));
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        gfx::SurfaceLock& lock = gfx.surface.lock;
        lock.width = frame_width, lock.height = frame_height, lock.bits = 32, lock.bytes_per_pixel = 4;
        lock.pitch = lock.stride = frame_width * 4;
        lock.pixels_handle = gfx::screen_pixels_handle;
        // Comes after the lock's width and height, the only size the surface is given here.
        gfx::clip_to_whole_surface(gfx.surface);
        gfx.surface.locked = 1;
        window.screen.width = frame_width;
        window.screen.height = frame_height;
        window.screen.layout_key = 0xE0000000;
        // The masks cover the low 24 bits, a byte each; the top byte of a pixel carries no colour.
        window.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};

        // Record 1 of stage table 0: the first stage block of the stage tables' rally times.
        records::StagesStore stages{};
        // The same key as in the draw call below, or the record line would have no holder and
        // speed to show.
        auto record = *records::stages_store::record_mut(stages, {1, 0, 1});
        records::stages_store::set_field(record, records::record_field::fastest_speed, 1'234);
        // Six letters without a terminator: the name's end is whatever the store already holds
        // after them.
        std::memcpy(record.data() + records::record_field::fastest_name, "Holder", 6);

        menu::MenuTexts places(*owners->screens);
        const string_table::TextContext texts{owners->language->strings, &places};
        gfx::GameTextBuffer game_text;
        gfx::OwnerSink sink(gfx);
        screens::DrawContext context{texts, game_text, owners->screens->text_buffers.text, sink, 0};
        // Two sources meet here: the ten rows come from the table read from the file, the record
        // line from the stages store filled above.
        const Status drawn = screens::draw_best_times_page(context, *owners->screens, stages,
                                                           store.table(saves::table_number::rally_times_1), {1, 0, 1},
                                                           false, 0);
        ASSERT_TRUE(drawn) << drawn.error().text;

        gfx.surface.lock.pixel_handle = gfx::screen_layout_handle;
        const Result<std::vector<std::uint8_t>> rows = gfx::screen_rgb_rows(gfx, window);
        ASSERT_TRUE(rows) << rows.error().text;
        for (std::int32_t k = 0; k < 10; ++k) {
            SCOPED_TRACE(k);
            // Rows are 25 apart and the boxes 12 high, so ink of one row cannot pass for the next:
            // row 0 is checked at 240 to 251, row 9 at 465 to 476.
            const std::int32_t y = 240 + 25 * k;
            EXPECT_TRUE(lit_in(*rows, 240, 250, y, y + 12));  // the name
            EXPECT_TRUE(lit_in(*rows, 200, 210, y, y + 12));  // the place
            // One lit pixel is enough, so this shows that a time is drawn, not which one.
            EXPECT_TRUE(lit_in(*rows, 530, 630, y, y + 12));  // the time's fixed columns
        }
        EXPECT_FALSE(lit_in(*rows, 0, 800, 500 - 12, 500));  // nothing between the rows and the record line
        EXPECT_TRUE(lit_in(*rows, 370, 380, 507, 519));       // the holder's name
        EXPECT_TRUE(lit_in(*rows, 610, 620, 507, 519));       // the speed
        // 465, the top of the last row.
        EXPECT_EQ(owners->screens->draw_work_store.read()->screen_result, 240u + 9 * 25);
        gfx.surface.locked = 0;
    }
    // The working directory goes back while the temporary folder still exists, and the directories
    // are reset after it, in the same order as at the start.
    std::filesystem::current_path(before);
    install::reset_directories();
}

}  // namespace best_times_page_test
}  // namespace zelk::test
