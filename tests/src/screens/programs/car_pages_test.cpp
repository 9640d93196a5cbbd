// The car figures pages of a synthetic car description: the rows of each page, the special
// car's made texts, a count of 0, the refused page and a name past the shared buffer.
#include <gtest/gtest.h>

#include "../menu_items/menu_drawing_rig.hpp"
#include "screens/car_figures/figure_pages.hpp"

namespace zelk::screens {
namespace car_pages_test {

CarDescription sample_car() {
    CarDescription w{};
    w[0] = 12;
    w[3] = 4;
    w[4] = 700;
    w[5] = 3'000;
    w[6] = 6'500;
    w[7] = 1'500;
    w[8] = 4'000;
    w[9] = 10'000;
    w[10] = 0xFF00;
    w[11] = 701;
    w[12] = 702;
    w[13] = 703;
    w[14] = 704;
    w[15] = 10'000;
    w[16] = 10'000;
    w[17] = 705;
    w[18] = 706;
    w[19] = 707;
    w[20] = 708;
    for (std::size_t k = 21; k < 27; ++k) w[k] = 100;
    w[27] = 25'000;
    w[28] = 709;
    return w;
}

std::vector<test::TextRecord> at_y(const std::vector<test::TextRecord>& texts, std::int32_t y) {
    std::vector<test::TextRecord> out;
    for (const test::TextRecord& t : texts)
        if (t.y == y) out.push_back(t);
    return out;
}

TEST(CarPages, PageOneRowsInTheirUnits) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(draw_figures_page(rig.context, 1, sample_car(), 0, 1));
    const std::vector<test::TextRecord> texts = rig.sink.texts();
    EXPECT_EQ(at_y(texts, 266), (std::vector<test::TextRecord>{{"T591", 580, 266, 16}, {"4T614", 580, 266, 15}}));
    EXPECT_EQ(at_y(texts, 289)[1].text, "T700");
    EXPECT_EQ(at_y(texts, 335)[1].text, "300T1367@6500T1369");
    EXPECT_EQ(at_y(texts, 381)[1].text, "36.00\"");
    EXPECT_EQ(at_y(texts, 404)[1].text, "T1400");
    EXPECT_EQ(at_y(texts, 427)[1].text, "T701");

    test::MenuDrawingRig none;
    CarDescription car = sample_car();
    car[3] = 0;
    ASSERT_TRUE(draw_figures_page(none.context, 1, car, 1, 1));
    EXPECT_EQ(at_y(none.sink.texts(), 266)[1].text, "T1400") << "a count of 0 shows text 1400 alone";
    EXPECT_EQ(at_y(none.sink.texts(), 358)[1].text, "20.7T1373@4000T1369");
}

// Made texts as "M{kind}.{index}".
struct MadeTexts final : string_table::OwnerMadeTexts {
    std::optional<std::string> made_text(std::uint32_t kind, std::uint32_t index) override {
        return "M" + std::to_string(kind) + "." + std::to_string(index);
    }
};

// Every made text the same name.
struct NamedTexts final : string_table::OwnerMadeTexts {
    explicit NamedTexts(std::string text) : name(std::move(text)) {}
    std::optional<std::string> made_text(std::uint32_t, std::uint32_t) override { return name; }
    std::string name;
};

TEST(CarPages, TheSpecialCarsMadeTexts) {
    CarDescription car = sample_car();
    car[0] = 33;
    for (const std::uint32_t language : {3u, 2u}) {
        test::MenuDrawingRig rig;
        MadeTexts made;
        rig.texts.owner = &made;
        ASSERT_TRUE(draw_figures_page(rig.context, 1, car, 0, language));
        ASSERT_TRUE(draw_figures_page(rig.context, 2, car, 0, language));
        ASSERT_TRUE(draw_figures_page(rig.context, 0, car, 0, language));
        const std::vector<test::TextRecord> texts = rig.sink.texts();
        const auto made_of = [](std::uint32_t id) -> std::string {
            const auto [kind, index] = *string_table::made_text_kind(id);
            return "M" + std::to_string(kind) + "." + std::to_string(index);
        };
        const bool special = language == 3;
        EXPECT_EQ(at_y(texts, 289)[1].text, special ? made_of(4154) : std::string("T700")) << language;
        EXPECT_EQ(at_y(texts, 266).back().text, special ? made_of(4157) : std::string("T703")) << language;
        EXPECT_EQ(at_y(texts, 213), (std::vector<test::TextRecord>{{special ? made_of(0x103F) : std::string("T709"), 420, 213, 15}}));
    }
}

TEST(CarPages, PagesTwoAndThree) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(draw_figures_page(rig.context, 2, sample_car(), 1, 1));
    ASSERT_TRUE(draw_figures_page(rig.context, 3, sample_car(), 1, 1));
    const std::vector<test::TextRecord> texts = rig.sink.texts();
    EXPECT_EQ(at_y(texts, 243)[1].text, "T702");
    EXPECT_EQ(at_y(texts, 312)[0].text, "T601");
    EXPECT_EQ(at_y(texts, 381), (std::vector<test::TextRecord>{{"T608", 651, 381, 16}, {"9.1T1370", 651, 381, 15}}));
    EXPECT_EQ(at_y(texts, 404), (std::vector<test::TextRecord>{{"T609", 651, 404, 16}, {"1134T1374", 651, 404, 15}}));
}

TEST(CarPages, RefusedPagesAndNames) {
    test::MenuDrawingRig rig;
    const Status past = draw_figures_page(rig.context, 4, sample_car(), 0, 1);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, figures_page_past_four);
    EXPECT_TRUE(rig.sink.glyphs.empty());

    // A name of 256 bytes or more does not fit the shared buffer; 255 does.
    for (const std::size_t length : {256u, 255u}) {
        test::MenuDrawingRig named;
        NamedTexts texts(std::string(length, 'n'));
        named.texts.owner = &texts;
        CarDescription car = sample_car();
        car[28] = 4150;
        const Status name = draw_figures_page(named.context, 0, car, 0, 1);
        if (length == 256) {
            ASSERT_FALSE(name.ok());
            EXPECT_EQ(name.error().text, figures_text_past_buffer);
            EXPECT_TRUE(named.sink.glyphs.empty());
        } else {
            ASSERT_TRUE(name.ok());
            EXPECT_EQ(named.sink.texts()[0].text.size(), 255u);
        }
    }
}

}  // namespace car_pages_test
}  // namespace zelk::screens
