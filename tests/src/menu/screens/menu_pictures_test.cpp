// The menu pictures over a temporary game folder: which picture each step chooses (the service
// area's car, a section's welcome, the slideshow's search, the flows' picture screen) and its
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "gfx/scaling/loading_overlay.hpp"
#include "gfx/scaling/rescale_picture.hpp"
#include "menu/prepare/menu_sprites.hpp"
#include "menu/stage_choice/stage_tables_for_choice.hpp"
#include "menu/steps/menu_pictures.hpp"
#include "menu/steps/speech_steps.hpp"
#include "menu_state/picture_texts.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/chain.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::menu {
namespace {

using test::Bytes;

// Runs the steps that choose menu pictures in a temporary folder made the current directory, and
// tells from the picture buffer which file was drawn. A test puts small pictures of one ink each
// under the names a step may look for, asks `looks` what an ink becomes on the screen, sets the
// player, car, section or slide in the stores, runs the step and compares `shown` with that value.
// `looks` has to come before the step, because it draws into the same buffer and clears it
// afterwards. Refusals are told apart by their error texts.
Bytes plain_picture(std::uint8_t ink) { return test::pcx_8bit(16, 12, std::vector<Bytes>(12, Bytes(16, ink))); }

class MenuPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        // The steps look for their files by relative paths, so the current directory decides what
        // they find. It belongs to the whole process and has to be put back for later tests.
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // Has to succeed before `shown`, `pixel` or `looks` is used, as they reach through the
        // buffer's bytes; a failure here keeps the test's body from running.
        ASSERT_TRUE(gfx::allocate_picture_buffer(h.owners.picture->gfx).ok());
        h.owners.system->window_record.screen.width = 800;
        h.owners.system->window_record.screen.height = 600;
        h.owners.picture->gfx.modes.screen_mode_code = 0x321201;  // a mode the picture is described as
    }
    void TearDown() override {
        gfx::free_picture_buffer(h.owners.picture->gfx);
        // Runs before the fixture's members are destroyed, so the process has left the folder by
        // the time `dir` goes.
        std::filesystem::current_path(before_);
    }

    void put(std::string_view relative, std::uint8_t ink) const { dir.write(relative, plain_picture(ink)); }
    // The middle pixel of the picture buffer.
    std::uint32_t shown() const {
        const std::vector<std::uint8_t>& bytes = *h.owners.picture->gfx.buffers[0].bytes;
        std::uint32_t word = 0;
        // Row 300, column 400 of 800 pixels of 4 bytes is byte 961600. One pixel is enough, since
        // a picture has a single ink all over.
        std::memcpy(&word, bytes.data() + (300 * 800 + 400) * 4, 4);
        return word;
    }
    // Pixel (x, y) of the screen the picture is described as (640 pixels of 16 bits a row).
    std::uint16_t pixel(std::uint32_t x, std::uint32_t y) const {
        const std::vector<std::uint8_t>& bytes = *h.owners.picture->gfx.buffers[0].bytes;
        std::uint16_t word = 0;
        // Pixel (1, 1) is byte (640 + 1) * 2 = 1282.
        std::memcpy(&word, bytes.data() + (y * 640 + x) * 2, 2);
        return word;
    }
    // What the picture of the given ink looks like on the screen, drawn as the steps draw.
    std::uint32_t looks(std::uint8_t ink) {
        // The reference goes through the same rescaling as the steps' pictures, so tests compare
        // two drawn results and need no colour worked out by hand.
        dir.write("reference.pcx", plain_picture(ink));
        gfx::BufferPathSource source("reference.pcx", 32);
        const Result<gfx::LoadResult> drawn =
            gfx::rescale_picture(source, h.owners.picture->gfx, h.owners.system->window_record);
        // An EXPECT, because the fatal ASSERT forms can't be used in a function that returns a
        // value.
        EXPECT_TRUE(drawn.ok() && *drawn == gfx::LoadResult::Loaded) << (drawn.ok() ? "not loaded" : drawn.error().text);
        const std::uint32_t seen = shown();
        std::filesystem::remove(dir.path() / "reference.pcx");
        // Clears the reference from the buffer; otherwise a step that drew nothing would still
        // leave the wanted pixel there and pass.
        std::fill(h.owners.picture->gfx.buffers[0].bytes->begin(), h.owners.picture->gfx.buffers[0].bytes->end(), 0);
        return seen;
    }
    void set_player_car(std::uint32_t player, std::uint32_t car) {
        system::owner::write(h.menu.events, [player](EventStore& e) { e.current_player = player; });
        // Only players 0 to 3 are given a record here. For player 4 the current player really
        // becomes 4 while the car goes to player 0's record, so the step under test meets the bad
        // number and not this helper.
        auto record = players_store::record(h.owners, player < 4 ? player : 0);
        record.set_u32(player_field::car_number, car);
        players_store::set_record(h.owners, player < 4 ? player : 0, record);
    }
    // The carousel shows car description d.
    void show_car(std::uint32_t d) {
        cars_store::give_cars_their_default_descriptions(h.owners);
        {
            // The inner braces end the write guard on the list before anything else runs that may
            // want to borrow it.
            auto entries = h.owners.players->car_lists->store_lists.at(saves::car_lists::kept_list).write();
            // With the end mark in every entry before the first is set, the list holds just one
            // car, and `shown_car` 0 points at it.
            std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
            (*entries)[0] = saves::car_lists::handle_base | d;
        }
        system::owner::write(h.menu.events, [](EventStore& e) {
            e.carousel.list_kind = 1;
            e.shown_car = 0;
        });
    }
    std::uint32_t slide() { return system::owner::read(h.menu.events, [](const EventStore& e) { return e.slideshow_picture; }); }
    void set_slide(std::uint32_t n) {
        system::owner::write(h.menu.events, [n](EventStore& e) { e.slideshow_picture = n; });
    }
    void set_section(std::uint32_t c, std::uint8_t mode) {
        system::owner::write(h.menu.events, [c](EventStore& e) { e.section = c; });
        // The section lies in the event store and the mode in the championship store; a welcome
        // picture depends on both, so they are set together.
        h.menu.champ_store.write()->event_mode = mode;
    }

    test::TempDir dir;
    test::MenuScreenHarness h;

  private:
    std::filesystem::path before_;
};

TEST_F(MenuPictures, TheServiceAreaShowsTheCurrentPlayersCarAndCar33ThePictureOf23) {
    put("files/g/graphics/service/car23.pcx", 40);
    put("files/g/graphics/service/car05.pcx", 140);
    // Car 33's own picture is there to be passed over: the case for car 33 expects ink 40, which
    // is car 23's, and ink 240 is expected nowhere.
    put("files/g/graphics/service/car33.pcx", 240);
    const struct {
        std::uint32_t car;
        std::uint8_t ink;
    } cases[] = {{33, 40}, {23, 40}, {5, 140}};
    for (const auto& c : cases) {
        const std::uint32_t wanted = looks(c.ink);
        set_player_car(2, c.car);
        ASSERT_TRUE(show_service_picture(h.context).ok()) << c.car;
        EXPECT_EQ(shown(), wanted) << c.car;
    }
    set_player_car(2, 60);
    EXPECT_EQ(show_service_picture(h.context).error().text, car_past_service);
    // Car 40 gets past the check that stops car 60 and fails later, at the lookup of its picture's
    // text, hence the different error.
    set_player_car(2, 40);
    EXPECT_EQ(show_service_picture(h.context).error().text, menus_store::text_key_off) << "a car with no picture";
    // Car 5 has a picture in the folder, so this refusal can only come from the player number.
    set_player_car(4, 5);
    EXPECT_EQ(show_service_picture(h.context).error().text, no_player_for_picture);
}

TEST_F(MenuPictures, ASlideshowOfOnlySlide05ShowsItFromAnyStartAndStaysThere) {
    show_car(7);
    put("files/g/graphics/slides/car07_05.pcx", 200);
    const std::uint32_t wanted = looks(200);
    // Taken after `looks`, so that its own drawing is not counted and the comparison at the end
    // covers just the slideshow's loads.
    const std::uint32_t counted = memory::counters().current;
    for (const std::int32_t direction : {0, -1}) {
        // The starts lie below slide 5, on it, just past it and far past it. Counting down from 0
        // or up from 6 has to wrap round the hundred numbers to reach 5, so both ends of the range
        // are crossed.
        for (const std::uint32_t start : {0u, 5u, 6u, 70u, 99u}) {
            set_slide(start);
            // Each round starts from an empty buffer, or the slide drawn in the round before would
            // pass for this one.
            std::fill(h.owners.picture->gfx.buffers[0].bytes->begin(), h.owners.picture->gfx.buffers[0].bytes->end(), 0);
            ASSERT_TRUE(load_slideshow_picture(h.owners, direction).ok()) << start;
            EXPECT_EQ(slide(), 5u) << start << " " << direction;
            EXPECT_EQ(shown(), wanted) << start << " found by its \"cx\" ending";
        }
    }
    // Buffer numbers count from 1 and the array from 0, hence the - 1.
    EXPECT_FALSE(h.owners.picture->gfx.buffers[gfx::overlay_buffer - 1].bytes) << "the overlay's block given back";
    EXPECT_EQ(memory::counters().current, counted) << "and counted out";
}

TEST_F(MenuPictures, ASlideshowWithNoSlideFailsAfterEveryNumber) {
    show_car(3);
    put("files/g/graphics/slides/car04_05.pcx", 200);  // another car's
    set_slide(42);
    EXPECT_EQ(load_slideshow_picture(h.owners, 0).error().text, no_slide_tried);
    EXPECT_EQ(slide(), 42u) << "the hundred numbers walked round to the start";
    // Car 24 is refused for itself, with another text than a car whose slides are merely not in
    // the folder.
    show_car(24);
    EXPECT_EQ(load_slideshow_picture(h.owners, 0).error().text, car_without_slideshow);
}

TEST_F(MenuPictures, AWelcomePictureComesFromItsSectionsTableAndPastItFromTheFieldsAfter) {
    put("files/g/graphics/screens/welcome2.pcx", 30);
    put("files/g/graphics/screens/chwelc2.pcx", 130);
    put("files/g/graphics/cars/page1_04.pcx", 230);
    // The word after the six pictures is the store's first list's first word, then its second.
    lists::set(h.menu.lists_store, 0, 1, 71 + 25 + 4);
    const struct {
        std::uint32_t section;
        std::uint8_t mode, ink;
    } cases[] = {{2, 0, 30}, {2, 2, 130}, {7, 0, 230}, {6 + 6 + 1, 2, 230}};
    for (const auto& c : cases) {
        const std::uint32_t wanted = looks(c.ink);
        set_section(c.section, c.mode);
        ASSERT_TRUE(show_welcome_picture(h.context).ok()) << c.section;
        EXPECT_EQ(shown(), wanted) << c.section << " in mode " << int{c.mode};
    }
    // Section 3 has its place in the table but no file in the folder, which is a fatal error.
    // Section 33 lies past what may be read and gets a refusal of its own.
    set_section(3, 0);
    const Result<bool> missing = show_welcome_picture(h.context);
    EXPECT_EQ(missing.error(), Error::fatal(picture_not_drawn, "")) << "a welcome picture not drawn";
    set_section(33, 0);
    EXPECT_EQ(show_welcome_picture(h.context).error().text, section_past_table);
}

TEST_F(MenuPictures, TheFlowsPictureScreenMarksAPictureItCouldNotShow) {
    put("files/g/graphics/screens/a8wait.pcx", 60);
    const std::uint32_t wanted = looks(60);
    // No intro picture was put in the folder, yet the call succeeds: this screen reports a picture
    // it could not show as the value 1, where a welcome picture would give a fatal error.
    const Result<std::uint8_t> intro = picture_screen(h.context, false);
    ASSERT_TRUE(intro.ok()) << intro.error().text;
    EXPECT_EQ(*intro, 1) << "no intro picture";
    const Result<std::uint8_t> waiting = picture_screen(h.context, true);
    ASSERT_TRUE(waiting.ok()) << waiting.error().text;
    EXPECT_EQ(*waiting, 0);
    EXPECT_EQ(shown(), wanted);
}

// The section choice's record 3 of section 0 (the championship table's record 3) names its map
// through its `event_slot`: the stages of a rally share the rally's map, the sources past the 36
// stages name no text, a slot past the 41 sources (a negative one too) is refused as read past them,
// and a map that is not there stops the game.
TEST_F(MenuPictures, AStageChoiceShowsTheMapItsSlotNames) {
    put("files/g/graphics/screens/maps/rally1.pcx", 70);
    put("files/g/graphics/screens/maps/rally6.pcx", 170);
    // The menus' sprites, each a pixel of its number (and 0x40, 0xC0) in a frame: the backdrop's
    // goes over the map's corner, its number in the low five bits of its 16-bit pixel.
    constexpr std::uint16_t backdrop_sprite = (0xC0 >> 3) << 11 | (0x40 >> 2) << 5 | 160 >> 3;
    // The sheet has sprites 0 to 160, and the backdrop is the last. Its pixel packs to 0xC000 for
    // 0xC0, 0x200 for 0x40 and 0x14 for 160, together 0xC214.
    dir.write("files/g/graphics/sprites/mbuts00.pcx", test::colour_glyph_row_sheet(161));
    shell::ScreenDescription& screen = h.owners.system->window_record.screen;
    // Five, six and five bits, the layout `backdrop_sprite` is packed in. The screen is described
    // before the sprites are held, so that the pixel compared below is in that format.
    screen.masks = {0xF800, 0x7E0, 0x1F, 0};
    screen.bits = 16;
    screen.bytes_per_pixel = 2;
    ASSERT_TRUE(hold_menu_sprites(h.owners));
    ASSERT_NE(h.menu.loop_store.read()->overlay_glyph_table, 0u);
    h.menu.champ_store.write()->stage_choice_flag = 2;
    // Section 0 and record 3 are the place `set_slot` writes to; if the two differed, the step
    // would read a slot the test never set.
    system::owner::write(h.menu.events, [](EventStore& e) { e.section = 0, e.champ.record = 3; });
    const auto set_slot = [&](std::int32_t slot) {
        // The field is unsigned, so a slot of -1 is stored as 0xFFFFFFFF and the step has to
        // refuse it like a slot that is far too large.
        system::owner::write(h.owners.system->stage_tables, [slot](records::StagesStore& store) {
            records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, 3}),
                                             records::record_field::event_slot, static_cast<std::uint32_t>(slot));
        });
    };
    const struct {
        std::int32_t slot;
        std::uint8_t ink;
    } shown_maps[] = {{0, 70}, {5, 70}, {30, 170}, {35, 170}};
    // Six stages share a map: slots 0 and 5 are the first and last of rally 1, 30 and 35 those of
    // rally 6. Testing both ends catches a division that is off by one.
    for (const auto& c : shown_maps) {
        const std::uint32_t wanted = looks(c.ink);
        set_slot(c.slot);
        const Status drawn = stage_tables_for_choice(h.owners);
        ASSERT_TRUE(drawn.ok()) << c.slot << ": " << drawn.error().text;
        EXPECT_EQ(shown(), wanted) << c.slot;
        // The middle pixel shows the map and this corner the backdrop sprite, so together they
        // prove that both were drawn and that the sprite came after the map.
        EXPECT_EQ(pixel(1, 1), backdrop_sprite) << c.slot;
    }
    const std::string key_off(menus_store::text_key_off), past_chain(shared_memory::past_the_fields);
    // Slot 36 is the first past the stages and 40 the last of the 41 sources, so both are read but
    // name no text; 41 and -1 fall outside the sources on either side.
    for (const auto& [slot, refusal] : {std::pair{36, key_off}, {40, key_off}, {41, past_chain}, {-1, past_chain}}) {
        set_slot(slot);
        EXPECT_EQ(stage_tables_for_choice(h.owners).error().text, refusal) << slot;
    }
    // Slot 6 is the first stage of rally 2: the slot is good and names a map, but only the maps of
    // rallies 1 and 6 were put in the folder.
    set_slot(6);
    EXPECT_EQ(stage_tables_for_choice(h.owners).error(), Error::fatal(picture_not_drawn, "")) << "rally 2 has no map";
}

TEST_F(MenuPictures, TheMenusTextsHaveKeys1To192) {
    for (const std::uint32_t key : {0u, 193u}) EXPECT_EQ(menus_store::menu_text(h.menu.texts, key).error().text, menus_store::text_key_off);
    EXPECT_EQ(*(*menus_store::menu_text(h.menu.texts, 1))->read_text(), "files\\g\\graphics\\screens\\welcome0.png");
    // The text has backslashes and ends in .png, while the test above puts the same map in the
    // folder as rally1.pcx and sees it drawn; the name in the text is not the exact name of the
    // file that is opened.
    EXPECT_EQ(*(*menus_store::menu_text(h.menu.texts, 173))->read_text(), "files\\g\\graphics\\screens\\maps\\rally1.png");
    EXPECT_EQ(*(*menus_store::menu_text(h.menu.texts, 192))->read_text(), "");
}

}  // namespace
}  // namespace zelk::menu
