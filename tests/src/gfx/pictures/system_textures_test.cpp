// The system textures reloaded from synthetic tx*.pcx files and masks into the texture store:
// colour keys and mask alpha, levels, the tone, gravel car textures, the logged lines, the
// refusals, and the car icons pasted into the icon texture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/textures/paste_icon_texture.hpp"
#include "gfx/textures/reload_system_textures.hpp"
#include "logfile/game_log.hpp"
#include "screen_fixture.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::gfx {
namespace {

namespace store = draw_calls::texture_store;
using test::Bytes;

// Reloads system textures from small PCX files made on the spot and reads single texels back from
// the texture store. A test allocates textures with texture(), asks for pictures with wants(),
// writes the files and calls reload(), which walks the list positions, loads pictures whose number
// has changed and reports progress. The owner, slots and tables are shared by these steps, so a
// second reload() in one test builds on the first. RaceIconTest goes on to the car icons, which
// are pasted into one texture according to the race's cars, views and models.
constexpr std::uint32_t orange = 0xC86432;  // red 200, green 100, blue 50

// A 24-bit PCX whose pixel (x, y) has the colour word colour(x, y).
Bytes pcx_of(std::uint16_t width, std::uint16_t height,
             const std::function<std::uint32_t(int, int)>& colour) {
    // A 24-bit PCX stores a row as three planes, red first, so the colour word is split into one
    // byte list for each channel.
    std::vector<std::array<Bytes, 3>> rows;
    for (int y = 0; y < height; ++y) {
        std::array<Bytes, 3> planes;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            planes[0].push_back(static_cast<std::uint8_t>(c >> 16));
            planes[1].push_back(static_cast<std::uint8_t>(c >> 8));
            planes[2].push_back(static_cast<std::uint8_t>(c));
        }
        rows.push_back(planes);
    }
    return test::pcx_24bit(width, height, rows);
}

class SystemTextureTest : public test_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The log is written to var/logfile.txt, so the folder must exist before the log is
        // started.
        std::filesystem::create_directories("var");
        logfile::set_log_enabled(true);
        logfile::set_log_level(1);
        logfile::start_log();
        const TextureLayout argb{
            {static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0, 4, 6};
        // The store's textures are 32-bit: kind 1 here has no alpha.
        const TextureLayout rgb{{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0}}, 0, 4, 5};
        // Indexed by texture kind: just kind 1 has no alpha mask.
        owner.surface.texture_layouts = {argb, rgb, argb, argb, argb};
        slots.report.system_count = 1;
    }
    void TearDown() override {
        // The textures are released while the owner is still whole, before the base class tears it
        // down.
        store::release_all_textures(owner);
        logfile::start_log();
        ScreenTest::TearDown();
    }
    // Number n at list position p, through texture kind k.
    void wants(std::uint32_t kind, std::uint32_t position, std::uint32_t number) {
        // Two tables work together: the kind's place in the list and the number of the picture
        // wanted there.
        slots.system_places[kind] = static_cast<std::int32_t>(position);
        slots.slot_pictures[kind] = static_cast<std::int32_t>(number);
    }
    void texture(std::uint32_t n, std::uint32_t size, std::uint32_t kind = 0, std::uint32_t levels = 1,
                 std::uint32_t mask = 0) {
        make_texture(n, size, kind, levels, mask);
    }
    // System texture n (the pool's count set to it) of the format of its kind, with its mask mark.
    void make_texture(std::uint32_t n, std::uint32_t size, std::uint32_t kind, std::uint32_t levels,
                      std::uint32_t mask) {
        // The pool's count is the index of the next texture, so setting it to n makes the
        // allocation below fill record n.
        owner.textures.system.count = n;
        ASSERT_TRUE(store::allocate_texture(owner, gfx::TexturePoolId::System, texture_kind_base | kind, size, size, levels).ok());
        owner.textures.system.textures[n].mask_mark = mask;
        // Starts at 1 so that a test can see the icon step set it to 0.
        owner.textures.system.textures[n].after_mask = 1;
    }
    Status reload() {
        scene::SystemTextureHandles handles{owner, window, tables, slots, *race, {}, {}};
        handles.tone = tone;
        // Keeps the values in order and reports success, so a test can check the progress without
        // drawing a frame.
        handles.draw_load_progress = [this](scene::LoadProgress&, std::uint32_t value) {
            drawn.push_back(value);
            return ok();
        };
        return scene::reload_system_textures(handles, progress);
    }
    // Pixel k of level `level` of texture n.
    std::uint32_t texel(std::uint32_t n, std::uint32_t level, std::size_t k) {
        EXPECT_TRUE(store::lock_texture_level(owner, n, level).ok());
        // The lock is copied before the texture is unlocked, because its handle and depth are
        // still needed to read the pixels.
        const SurfaceLock lock = owner.surface.lock;
        store::unlock_texture(owner, n);
        const SharedPixels found = find_locked_pixels(lock.pixels_handle);
        const std::size_t at = k * lock.bytes_per_pixel;
        std::uint32_t word = 0;
        for (std::uint32_t b = 0; b < lock.bytes_per_pixel; ++b) {
            word |= ((found->words[(at + b) / 4] >> (8 * ((at + b) % 4))) & 0xFF) << (8 * b);
        }
        return word;
    }
    std::string game_log() const {
        // Binary mode keeps the carriage returns, which the expected texts contain.
        std::ifstream in("var/logfile.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    scene::SystemTextureTables tables;
    scene::TextureSlots slots;
    // The race's cells the step reads its cars from: the race view cell's car count, views and
    // players (as many as views), the race settings' car kinds and one car, each car block's tyre
    // switch.
    std::unique_ptr<Session> race = session::build_session();
    void set_cars(std::uint32_t count, std::uint32_t views = 2) {
        auto view = race::owner_shared::race_view::write(*race);
        view->set_u32(race::view_cell::car_count, count);
        view->set_u32(race::view_cell::views, views);
        view->set_u32(race::view_cell::players, views);
    }
    void set_models(const std::vector<std::uint32_t>& models) {
        auto settings = race::owner_shared::settings::write(*race);
        for (std::size_t n = 0; n < models.size(); ++n) settings->set_u32(race::settings_cell::car_kind(n), models[n]);
    }
    void set_tyres(const std::vector<std::uint32_t>& tyres) {
        auto cars = session::car_blocks_mut(*race);
        // Block n starts at n * car_size, and the tyre switch is the word four bytes into it.
        for (std::size_t n = 0; n < tyres.size(); ++n) cars->set_u32(n * blocks::car_size + 4, tyres[n]);
    }
    void set_one_car(std::uint32_t car) {
        auto settings = race::owner_shared::settings::write(*race);
        // The mode is a single byte while the car number is a full word. Once set, the mode stays
        // on for the rest of the test.
        settings->set_u8(race::settings_cell::one_car_mode, 1);
        settings->set_u32(race::settings_cell::one_car, car);
    }
    scene::TextureTone tone;
    scene::LoadProgress progress{0, 100, 0};
    std::vector<std::uint32_t> drawn;
};

TEST_F(SystemTextureTest, ATextureIsKeyedHalvedIntoItsLevelsAndNotLoadedTwice) {
    texture(0, 16, 0, 2);
    wants(5, 0, 12);
    // The picture number is padded to four digits in the file name. Both odd pixels sit in the top
    // left 2 x 2 block, so they end up in one texel of level 0.
    put("files/a/tx0012.pcx", pcx_of(32, 32, [](int x, int y) {
            if (y == 0 && x == 0) return 0x070707u;  // black within three bits a channel
            if (y == 0 && x == 1) return 0xFB03FCu;  // magenta within three bits a channel
            return orange;
        }));
    ASSERT_TRUE(reload().ok());
    // 32 x 32 into a 16 x 16 texture: one halving first. The corner block holds the smallest
    // colour, magenta and two orange pixels: three count, alpha (3 x 255) >> 2.
    const std::uint32_t corner =
        0xBF000000u | ((401u * 21846 >> 16) << 16) | ((201u * 21846 >> 16) << 8) | ((101u * 21846) >> 16);
    EXPECT_EQ(texel(0, 0, 0), corner);
    EXPECT_EQ(texel(0, 0, 1), 0xFF000000u | orange);
    // Texel 9 of an 8 x 8 level is column 1, row 1, clear of the blended corner.
    EXPECT_EQ(texel(0, 1, 9), 0xFF000000u | orange) << "level 1 is 8 x 8";
    EXPECT_EQ(slots.loaded_pictures[0], 12);
    EXPECT_EQ(drawn, std::vector<std::uint32_t>{1});
    EXPECT_EQ(game_log(),
              "-----------------------------\r\nReload system plates - start\r\n"
              "Reload system plates - finis\r\n-----------------------------\r\n");

    // The same number again: nothing is loaded, the progress still goes on.
    std::filesystem::remove("files/a/tx0012.pcx");
    ASSERT_TRUE(reload().ok());
    EXPECT_EQ(texel(0, 0, 1), 0xFF000000u | orange);
    EXPECT_EQ(drawn, (std::vector<std::uint32_t>{1, 1}));
}

TEST_F(SystemTextureTest, MaskAlphaAndTheSharedPictureOfNineHundredAndOne) {
    texture(0, 16, 1, 1, 1);
    wants(7, 0, 901);
    // Number 901 has no file of its own here: its colours come from 900 and its mask from 902.
    put("files/m/tx0900.pcx", pcx_of(16, 16, [](int x, int) { return x == 0 ? 0u : 0xF800F8u; }));
    put("files/m/tx0902.pcx", pcx_of(16, 16, [](int x, int) { return x == 0 ? 0u : 0xFFu; }));
    ASSERT_TRUE(reload().ok());
    // With a mask no colour is keyed; the kind without an alpha mask keeps no alpha.
    EXPECT_EQ(texel(0, 0, 0), 0u);
    // The same colour would be keyed to nothing without a mask, as the second half of the test
    // shows.
    EXPECT_EQ(texel(0, 0, 1), 0xF800F8u);
    EXPECT_EQ(owner.textures.system.textures[0].mask_mark, 1u);

    // Without the mask file the texture becomes maskless and keyed: magenta turns see-through.
    texture(1, 16, 0, 1, 1);
    wants(7, 1, 901);
    slots.report.system_count = 2;
    std::filesystem::remove("files/m/tx0902.pcx");
    ASSERT_TRUE(reload().ok());
    EXPECT_EQ(owner.textures.system.textures[1].mask_mark, 0u);
    EXPECT_EQ(texel(1, 0, 0), 0xFF010101u) << "black takes the layout's smallest colour";
    EXPECT_EQ(texel(1, 0, 1), 0u);
}

TEST_F(SystemTextureTest, CarTexturesOnGravelTyresTakeTheGravelPictureWhenItExists) {
    set_cars(2);
    // Car 0 has switch 0 and car 1 has 3; a value other than zero sends car 1 to the gravel
    // folder.
    set_tyres({0, 3});
    slots.report.system_count = 10;
    texture(9, 16);
    slots.system_places[scene::car_kind] = 0;
    wants(300, 9, 1822);  // position 9: car 1
    put("files/b/tx1822.pcx", pcx_of(16, 16, [](int, int) { return orange; }));
    put("files/b/gravel/tx1822.pcx", pcx_of(16, 16, [](int, int) { return 0x204060u; }));
    ASSERT_TRUE(reload().ok());
    EXPECT_EQ(texel(9, 0, 0), 0xFF204060u);
    EXPECT_NE(game_log().find("carnum\r\n1\r\ngrav\r\n3\r\n"), std::string::npos) << game_log();

    std::filesystem::remove("files/b/gravel/tx1822.pcx");
    // The stored number is cleared to force a new load; 1822 is already loaded, so the reload
    // would otherwise pass over it and keep the gravel texels.
    slots.loaded_pictures[9] = 0;
    ASSERT_TRUE(reload().ok());
    EXPECT_EQ(texel(9, 0, 0), 0xFF000000u | orange);
}

TEST_F(SystemTextureTest, ProgressRunsFromItsStartTowardsItsEndOncePerPosition) {
    slots.report.system_count = 4;
    progress = {10, 110, 0};
    std::vector<std::uint32_t> sent;
    scene::SystemTextureHandles handles{owner, window, tables, slots, *race, {}, {}};
    handles.send_load_progress = [&](std::uint32_t value) { sent.push_back(value); };
    handles.draw_load_progress = [](scene::LoadProgress& record, std::uint32_t value) {
        // Fails on the third value and puts the record's current value into the text, which shows
        // that the record was updated before the callback ran.
        return value == 61 ? Error::bad_input("drawn " + std::to_string(record.current)) : ok();
    };
    const Status reloaded = scene::reload_system_textures(handles, progress);
    // The span of 100 over 4 positions is 25 a position, and the values start one past 10: 11, 36,
    // 61. The value 61 is sent before drawing fails, and 86 is not reached.
    EXPECT_EQ(sent, (std::vector<std::uint32_t>{11, 36, 61}));
    ASSERT_FALSE(reloaded.ok());
    EXPECT_EQ(reloaded.error().text, "drawn 61") << "the loading frame's error is returned";
    // The closing line is missing from the log because the error ends the reload early.
    EXPECT_EQ(game_log().find("finis"), std::string::npos);
}

TEST_F(SystemTextureTest, TheSceneToneDarkensAllButTheUntonedNumbers) {
    tone.brightness = 128;
    slots.report.system_count = 2;
    texture(0, 16);
    texture(1, 16);
    wants(1, 0, 12);
    wants(2, 1, 990);
    put("files/a/tx0012.pcx", pcx_of(16, 16, [](int, int) { return orange; }));
    put("files/a/tx0990.pcx", pcx_of(16, 16, [](int, int) { return orange; }));
    ASSERT_TRUE(reload().ok());
    // Brightness counts 256 as unchanged, so 128 halves the channels: 200, 100 and 50 become 100,
    // 50 and 25, or 0x64, 0x32 and 0x19.
    EXPECT_EQ(texel(0, 0, 0), 0xFF643219u);
    EXPECT_EQ(texel(1, 0, 0), 0xFF000000u | orange);
    // The tone is switched off again and the brightness put back to 256, so textures loaded
    // afterwards are not darkened.
    EXPECT_EQ(owner.textures.tone_on, 0);
    EXPECT_EQ(owner.textures.brightness, 256u);
}

TEST_F(SystemTextureTest, RefusalsComeAtOnceAndKeepTheTexturesBefore) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Error want;
    };
    // A case spoils one thing in an arrangement that would otherwise load two pictures. The 20 x
    // 16 picture also has unequal sides but gets the size error, so the size is looked up before
    // width and height are compared. A 16 x 16 texture can be halved to 8, 4, 2 and 1, five levels
    // in all, so nine are too many.
    const std::vector<Case> cases = {
        {"no textures", [this] { slots.report.system_count = 0; },
         Error::bad_input("no system textures, or more than the table has")},
        {"too many", [this] { slots.report.system_count = 1025; },
         Error::bad_input("no system textures, or more than the table has")},
        {"kind position past", [this] { slots.system_places[3] = 1024; },
         Error::bad_input("a kind's first texture past the pictures' table")},
        {"record without format", [this] { owner.textures.system.textures[1] = {}; },
         Error::bad_input("a texture's record without its format")},
        {"position past the records",
         [this] {
             slots.report.system_count = 400;
             wants(2, 320, 13);
         },
         Error::bad_input("a texture past the records")},
        {"width and height apart",
         [this] { put("files/a/tx0013.pcx", pcx_of(32, 16, [](int, int) { return orange; })); },
         game_error(0x80A18747)},
        {"picture size not in the table",
         [this] { put("files/a/tx0013.pcx", pcx_of(20, 16, [](int, int) { return orange; })); },
         game_error(0x80A18741)},
        {"halves to nothing", [this] { make_texture(1, 16, 0, 9, 0); },
         Error::bad_input("a picture that halves to nothing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tables = {};
        slots = {};
        slots.report.system_count = 2;
        texture(0, 16);
        texture(1, 16);
        wants(1, 0, 12);
        wants(2, 1, 13);
        put("files/a/tx0012.pcx", pcx_of(16, 16, [](int, int) { return orange; }));
        put("files/a/tx0013.pcx", pcx_of(16, 16, [](int, int) { return 0x101010u; }));
        // Runs after the sound arrangement, so it can overwrite a file, a slot or a texture record
        // just set up.
        c.arrange();
        // Starts an empty log, so the text read below belongs to this reload.
        logfile::start_log();
        const Status reloaded = reload();
        ASSERT_FALSE(reloaded.ok());
        EXPECT_EQ(reloaded.error(), c.want);
        // The list's length and the kinds' places are checked before the first log line. The other
        // errors appear at the second position, when the first texture is already loaded and must
        // stay.
        if (c.want.text.rfind("no system", 0) == 0 || c.want.text.rfind("a kind's", 0) == 0) {
            EXPECT_EQ(game_log(), "") << "refused before anything is logged";
        } else {
            EXPECT_EQ(slots.loaded_pictures[0], 12);
            EXPECT_EQ(texel(0, 0, 0), 0xFF000000u | orange);
            // -1 marks a position with no picture loaded, so a later reload would try it again.
            EXPECT_EQ(slots.loaded_pictures[1], -1);
        }
        // The tone must be off after an error as well as after a complete reload.
        EXPECT_EQ(owner.textures.tone_on, 0);
    }
}

TEST(IconOfModel, ModelsMapToTheirIcons) {
    // Most models listed here keep their number. Model 6 moves to icon 25, 24 to 6, 25 to 24 and
    // 30 to 31, and 90 is held at the last icon, 33.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {0, 0}, {5, 5}, {6, 25}, {7, 7}, {23, 23}, {24, 6}, {25, 24}, {29, 29}, {30, 31}, {33, 33}, {90, 33}};
    for (const auto& [model, icon] : cases) EXPECT_EQ(icon_of_model(model), icon) << model;
}

class RaceIconTest : public SystemTextureTest {
  protected:
    void SetUp() override {
        SystemTextureTest::SetUp();
        texture(0, 16);
        texture(5, 256);
        tables.icon_position = 5;
        // Icon 25 is cut from column 128 of its sheet, the half with the other colour, so a wrong
        // horizontal offset would show in the texel.
        tables.icon_x[25] = 128;
        // Icons 0 .. 17 are on the first sheet, the others on the second, whose right half differs.
        put("files/b/tx1822.pcx", pcx_of(256, 256, [](int, int) { return 0x102030u; }));
        put("files/b/tx1824.pcx",
            pcx_of(256, 256, [](int x, int) { return x < 128 ? 0x405060u : 0x708090u; }));
    }
    std::uint32_t icon_texel(std::uint32_t x, std::uint32_t y) {
        // The row length 256 is the icon texture's width, and the index counts pixels, not bytes.
        return texel(5, 0, std::size_t{y} * 256 + x);
    }
};

TEST_F(RaceIconTest, TwoViewsPasteTwoFullSizeIcons) {
    set_cars(2);
    set_models({0, 6});
    ASSERT_TRUE(reload().ok());
    EXPECT_EQ(icon_texel(173, 104), 0xFF102030u);
    // A full-size icon is 42 rows high: row 145 still belongs to the first, rows 146 and 147 are a
    // gap, and the second starts at row 148.
    EXPECT_EQ(icon_texel(173 + 81, 104 + 41), 0xFF102030u);
    EXPECT_EQ(icon_texel(173, 148), 0xFF708090u) << "model 6 is icon 25 of the second sheet";
    EXPECT_EQ(icon_texel(172, 104), 0u);
    EXPECT_EQ(icon_texel(173, 146), 0u);
    EXPECT_EQ(owner.textures.system.textures[5].after_mask, 0u);
    // In one-car mode the first icon is the one car's.
    set_one_car(1);
    ASSERT_TRUE(reload().ok());
    EXPECT_EQ(icon_texel(173, 104), 0xFF708090u);
}

TEST_F(RaceIconTest, MoreThanTwoViewsPasteHalfSizeIconsInTwoColumnsOfFour) {
    set_cars(8, 4);
    // Seven models have icons on the first sheet. Only car 7 has model 6, so the last place can be
    // told from the others by its colour.
    set_models({0, 1, 2, 3, 4, 5, 7, 6});
    ASSERT_TRUE(reload().ok());
    // Cars fill a row of two before moving down. The columns are 41 pixels apart; the rows are 21
    // apart within a pair, and the second pair starts at 148, where the second full-size icon
    // would.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> corners = {
        {173, 104}, {214, 104}, {173, 125}, {214, 125}, {173, 148}, {214, 148}, {173, 169}};
    for (const auto& [x, y] : corners) {
        EXPECT_EQ(icon_texel(x, y), 0xFF102030u) << x << "," << y;
        EXPECT_EQ(icon_texel(x + 40, y + 20), 0xFF102030u) << x << "," << y;
    }
    EXPECT_EQ(icon_texel(214, 169), 0xFF708090u) << "car 7's model 6";
    // 214 + 41 = 255 is the texture's last column, which stays empty.
    EXPECT_EQ(icon_texel(214 + 41, 169), 0u) << "41 pixels wide";
    EXPECT_EQ(icon_texel(173, 146), 0u) << "21 rows high";

    // The cars set here are numbered 0 to 7, so 8 is the first number that must be refused.
    set_one_car(8);
    EXPECT_EQ(reload().error().text, "the one car's number is past the blocks");
}

}  // namespace
}  // namespace zelk::gfx
