// A car's figures in both units with their labels, the revs after a figure, the pages' printers
// and the special car's own texts.
#include <gtest/gtest.h>

#include "../menu_items/menu_drawing_rig.hpp"
#include "screens/car_figures/figure_values.hpp"

namespace zelk::screens {
namespace car_figures_test {

struct FigureCase {
    std::uint32_t unit, value;
    FigureKind kind;
    const char* text;
};

TEST(CarFigures, ValuesInBothUnitsWithTheirLabels) {
    test::MenuDrawingRig rig;
    for (const FigureCase& c : {
             FigureCase{0, 1'234, FigureKind::Power, "123T1367"},
             FigureCase{1, 1'234, FigureKind::Power, "92T1368"},
             FigureCase{0, 1'500, FigureKind::Torque, "150T1372"},
             FigureCase{1, 1'500, FigureKind::Torque, "20.7T1373"},
             FigureCase{0, 10'000, FigureKind::Length, "36.00\""},
             FigureCase{1, 10'000, FigureKind::Length, "914.4T1370"},
             FigureCase{0, 100, FigureKind::Length, "0.36\""},
             FigureCase{0, 25'000, FigureKind::Weight, "2500T1375"},
             FigureCase{1, 25'000, FigureKind::Weight, "1134T1374"},
             FigureCase{0, 0xFF00, FigureKind::Length, "T1400"},
             FigureCase{1, 0xFF00, FigureKind::Length, "T1400"},
             FigureCase{2, 0, FigureKind::Weight, "T1400"},
         }) {
        const Result<std::string> text = figures_value_text(rig.context, c.unit, c.value, c.kind);
        ASSERT_TRUE(text.ok()) << c.text;
        EXPECT_EQ(*text, c.text);
    }
}

TEST(CarFigures, AUnitWithNoLabelIsRefusedForEveryKind) {
    test::MenuDrawingRig rig;
    for (const FigureKind kind : {FigureKind::Power, FigureKind::Torque, FigureKind::Length, FigureKind::Weight}) {
        const Result<std::string> text = figures_value_text(rig.context, 2, 1'234, kind);
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().text, unit_without_label);
        EXPECT_FALSE(figures_value_at_revs(rig.context, 2, 1'234, 6'000, kind).ok());
    }
}

TEST(CarFigures, RevsFollowAFigureOnlyWhenBothAreThere) {
    test::MenuDrawingRig rig;
    EXPECT_EQ(*figures_value_at_revs(rig.context, 0, 3'000, 0, FigureKind::Power), "300T1367");
    EXPECT_EQ(*figures_value_at_revs(rig.context, 0, 3'000, 6'500, FigureKind::Power), "300T1367@6500T1369");
    EXPECT_EQ(*figures_value_at_revs(rig.context, 1, 0, 6'500, FigureKind::Torque), "T1400");
}

TEST(CarFigures, LabelsValuesAndFootersInTheirTypefaces) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {1}));
    ASSERT_TRUE(print_figures_id(rig.context, 591, 0, 580, 266));
    ASSERT_TRUE(print_figures_id(rig.context, 592, 1, 580, 289));
    ASSERT_TRUE(print_footer_id(rig.context, 1198, 266));
    const std::vector<test::TextRecord> expected{
        {"T591", 580, 266, 16}, {"T592", 580, 289, 15}, {"T1198", 266, 486, 1}};
    EXPECT_EQ(rig.sink.texts(), expected);
}

TEST(CarFigures, TheSpecialCarShowsMadeTextsOnlyInItsLanguage) {
    std::array<std::uint32_t, 30> words{};
    words[0] = 33;
    words[4] = 700;
    words[13] = 701;
    words[28] = 702;
    const FigureOwnTexts special = figures_own_texts(words, 3);
    EXPECT_EQ((std::array{special.engine, special.chassis, special.description}), (std::array{4154u, 4157u, 4159u}));
    const FigureOwnTexts other_language = figures_own_texts(words, 2);
    EXPECT_EQ((std::array{other_language.engine, other_language.chassis, other_language.description}),
              (std::array{700u, 701u, 702u}));
    words[0] = 32;
    EXPECT_EQ(figures_own_texts(words, 3).engine, 700u);
}

}  // namespace car_figures_test
}  // namespace zelk::screens
