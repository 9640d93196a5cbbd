// The name plates: a request drawn once into three bands of its car's plate texture, the pair
// texts redrawn when they change, the car blocks written only after a plate is drawn, and texts
// longer than the plate buffer cut rather than written past it.
#include "hud/plates/name_plates.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "hud/frame/skid_laying.hpp"
#include "hud/plates/plate_text.hpp"
#include "zelk/test/driver_names.hpp"
#include "zelk/test/plate_canvas.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

namespace sc = skid_car;

// Sets requests and pair texts in a synthetic race and checks what the plate step draws on a
// recording canvas and writes back to the car blocks. Car 0 has texture 40 and car 1 texture 41. A
// request id goes into plate_wanted; once taken it has moved to plate_drawn and the repaint word
// is set. The canvas logs its calls, so the tests also fix the order of lock, clear, text, mark
// and unlock.
constexpr std::uint32_t added_id = 0x2005;

struct Plates {
    test::RaceFrame race;
    strings::StringsOwner strings;
    // Built from strings, so it must stay declared after it: members are initialised in
    // declaration order.
    string_table::TextContext texts{strings};
    NamePlateRecord record;
    test::PlateCanvas canvas;

    Plates() { record.textures = {40, 41}; }
    void set_added_text(std::string text) {
        strings.fallback_texts.write(std::make_shared<strings::AddedTexts>(strings::AddedTexts{{added_id, text}}));
    }
    Status draw() { return draw_name_plates(*race.session, texts, record, canvas); }
    std::uint32_t word(std::uint32_t car, std::size_t at) { return race.car_word<std::uint32_t>(car, at); }
};

TEST(NamePlates, ATextIsDrawnInThreeBandsOfOneHundredTwentyPixels) {
    struct Case {
        std::string text, band0, band1, band2;
    };
    // Twelve characters fill a band, so a character takes 10 pixels. The first text has 40
    // letters, 400 pixels; 36 of them fit in three bands and the last one drawn is j.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn", "ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZabcdefghij"},  // cut at 360
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL", "............", "............"},
        {"Ana", "Ana.........", "............", "............"},
    };
    for (const Case& c : cases) {
        Plates p;
        p.set_added_text(c.text);
        p.race.set_car(0, sc::plate_wanted, added_id);
        ASSERT_TRUE(p.draw());
        const std::uint32_t h = p.canvas.height;
        EXPECT_EQ(p.canvas.band(40, 0), c.band0) << c.text;
        EXPECT_EQ(p.canvas.band(40, h), c.band1) << c.text;
        EXPECT_EQ(p.canvas.band(40, 2 * h), c.band2) << c.text;
        // The whole text is drawn three times, each time 120 pixels further left and one band of 8
        // rows lower: 4, then 4 - 120 = -116, then -236. One clear of 24 rows covers the three
        // bands, and the mark comes before the unlock.
        EXPECT_EQ(p.canvas.calls, (std::vector<std::string>{"lock 40", "clear 0+24", "text 4,0", "text -116,8",
                                                            "text -236,16", "mark 40", "unlock 40"}));
    }
}

TEST(NamePlates, ARequestIsDrawnOnceAndWrittenToItsCarBlock) {
    Plates p;
    p.set_added_text("Ana");
    p.race.set_car(1, sc::plate_wanted, added_id);
    ASSERT_TRUE(p.draw());
    // The request must be cleared once taken, or the next frame would draw it again.
    EXPECT_EQ(p.word(1, sc::plate_wanted), 0u);
    EXPECT_EQ(p.word(1, sc::plate_repaint), 1u);
    EXPECT_EQ(p.word(1, sc::plate_drawn), added_id);
    EXPECT_EQ(p.race.car_word<std::uint8_t>(1, sc::plate_valid), 1u);
    EXPECT_EQ(p.word(0, sc::plate_repaint), 0u);  // the first view's car asked for nothing
    EXPECT_EQ(p.canvas.calls.front(), "lock 41");

    p.canvas.calls.clear();
    ASSERT_TRUE(p.draw());
    EXPECT_TRUE(p.canvas.calls.empty());  // the request was consumed
}

TEST(NamePlates, APictureNotNewIsLeftAsItIsButTheRequestIsTaken) {
    Plates p;
    // With a picture that is not fresh the lock is taken and given back with nothing drawn or
    // marked, though the request still moves to plate_drawn.
    p.canvas.fresh = false;
    p.race.set_car(0, sc::plate_wanted, added_id);
    ASSERT_TRUE(p.draw());
    EXPECT_EQ(p.canvas.calls, (std::vector<std::string>{"lock 40", "unlock 40"}));
    EXPECT_EQ(p.word(0, sc::plate_drawn), added_id);
    EXPECT_EQ(p.word(0, sc::plate_wanted), 0u);
}

TEST(NamePlates, ADriverIdWithoutItsNameFallsBackToTheLexicon) {
    Plates p;
    test::set_driver_name(p.strings, 1446, 800, "Bo");
    p.race.set_car(0, sc::plate_wanted, 1446);
    p.race.set_car(1, sc::plate_wanted, 1445);  // entry 0: the lexicon's text, empty with none loaded
    ASSERT_TRUE(p.draw());
    EXPECT_EQ(p.canvas.band(40, 0), "Bo..........");
    EXPECT_EQ(p.canvas.band(41, 0), "............");
    // Car 1 comes second, so the record is left with its empty text and not with Bo.
    EXPECT_EQ(p.record.text, "");
    EXPECT_EQ(p.word(1, sc::plate_drawn), 1445u);
}

TEST(NamePlates, ChangedPairTextsRedrawTheFirstPlateAndMarkBothCars) {
    Plates p;
    p.race.session->race.message_texts.write()->put_text(pair_texts_at + 8, "2nd");
    ASSERT_TRUE(p.draw());
    const std::uint32_t h = p.canvas.height;
    // One changed text redraws both. The pair starts at row 24, under the three plate bands, and
    // the second text lies at 24 + 8 = 32, which is 4 x h. No mark call is expected here.
    EXPECT_EQ(p.canvas.calls,
              (std::vector<std::string>{"lock 40", "clear 24+19", "text 4,24", "text 4,32", "unlock 40"}));
    EXPECT_EQ(p.canvas.band(40, 4 * h), "2nd.........");
    {
        const auto texts = p.race.session->race.message_texts.read();
        EXPECT_EQ(texts->text(kept_pair_texts_at + 8), "2nd") << "kept as drawn";
    }
    EXPECT_EQ(p.word(0, sc::plate_repaint), 1u);
    EXPECT_EQ(p.word(1, sc::plate_repaint), 1u);
    EXPECT_EQ(p.word(0, sc::plate_drawn), 0u);  // no plate was asked for

    p.canvas.calls.clear();
    ASSERT_TRUE(p.draw());
    EXPECT_TRUE(p.canvas.calls.empty());  // unchanged since kept

    // As a race starts: blank texts, their kept copies 0xFF, so that the first frame draws them.
    {
        auto texts = p.race.session->race.message_texts.write();
        texts->fill(pair_texts_at, 16, 0x20);
        texts->fill(kept_pair_texts_at, 16, 0xFF);
    }
    ASSERT_TRUE(p.draw());
    EXPECT_FALSE(p.canvas.calls.empty());
    // Offset 15 is the last of the 16 bytes, so the kept copy is checked to its very end.
    EXPECT_EQ(p.race.session->race.message_texts.read()->u8(kept_pair_texts_at + 15), 0x20);
}

TEST(NamePlates, RefusalsEndTheFrameAndLeaveTheCarBlocks) {
    struct Case {
        const char* name;
        std::uint32_t view2_handle, wanted, texture;
        bool fresh_lock;
        std::string_view error;
    };
    // The last two cases keep the second view's car, so they get past the first refusal. 0x10000
    // is one above the largest 16-bit id.
    const Case cases[] = {
        {"no second view car", 0, added_id, 40, true, plate_view_missing},
        {"an id past 16 bits", blocks_store::car_handle(1), 0x10000, 40, true, plate_by_address},
        {"a texture past the pool", blocks_store::car_handle(1), added_id, 320, true, plate_texture_past_pool},
    };
    for (const Case& c : cases) {
        Plates p;
        p.record.textures[0] = c.texture;
        p.race.session->race.view.write()->set_u32(view_cell::view2_car, c.view2_handle);
        p.race.set_car(0, sc::plate_wanted, c.wanted);
        const Status drawn = p.draw();
        ASSERT_FALSE(drawn) << c.name;
        EXPECT_EQ(drawn.error().text, c.error) << c.name;
        // The request outlives the refusal, so a later frame can still take it.
        EXPECT_EQ(p.word(0, sc::plate_wanted), c.wanted) << c.name;
        EXPECT_EQ(p.word(0, sc::plate_repaint), 0u) << c.name;
        EXPECT_TRUE(p.canvas.locked_now.empty()) << c.name;  // no texture stays locked
    }
}

TEST(PlateText, ATextPastTheBufferIsCutToItsRoom) {
    struct Case {
        std::size_t length, kept;
    };
    // Lengths on both sides of the limit: 1023 is kept whole, 1024 loses one character.
    for (const Case c : {Case{1022, 1022}, Case{1023, 1023}, Case{1024, 1023}, Case{3000, 1023}}) {
        strings::StringsOwner strings;
        test::set_driver_name(strings, 1450, 1000, std::string(c.length, 'x'));
        auto text = plate_text(string_table::TextContext{strings}, 1450);
        ASSERT_TRUE(text) << c.length;
        EXPECT_EQ(text->size(), c.kept) << c.length;
    }
}

}  // namespace
}  // namespace zelk::race
