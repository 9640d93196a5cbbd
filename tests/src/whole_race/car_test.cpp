// The car in a launched race: the demo folder's first player watches from the nearest chase view
// (camera view 4, the player's `view` setting), which stands behind the car and over it, looking
// along it; the kept frame shows the car's back, its body in the two colours of its paint, its
// rear window's glass and its tail-lights, in the middle of the view and nowhere beside it. The same race watched from in the car (view 0) does
// not draw the player's own car. With the options' reflections switch on, the car's body shines.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kept_frame.hpp"
#include "zelk/demo/car_pictures.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {
namespace {

// The car's back, about 6 m ahead and a little under the view, fills the middle of the frame from
// the horizon down towards its bottom sixth; its sides lie off the panel's pieces.
constexpr Box car_back{"the car's back", 300, 300, 500, 460};
constexpr Box beside[] = {{"the view's left", 0, 150, 200, 440}, {"the view's right", 600, 150, 800, 440}};
constexpr Box whole_view{"the whole view", 0, 40, screen_width, screen_height};
// The share of the car's back each of its paints covers at least (the body in the first, a band of
// the second along its lower half).
constexpr double least_paint = 0.12;

std::array<std::uint8_t, 3> colour_bytes(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// The lens flare is off: its light, laid across the view's middle, would cover the paint.
TEST(WholeRaceCar, TheChaseViewShowsTheCarsBackInTheMiddleOfTheView) {
    const Frame frame = race_frame(demo_options(false));
    struct Piece {
        const char* what;
        std::array<std::uint8_t, 3> colour;
        double least;
    };
    const auto& paint = demo_folder().car_paint;
    const Piece pieces[] = {{"the first paint", paint[0], least_paint},
                            {"the second paint", paint[1], least_paint},
                            {"the rear window", colour_bytes(demo::car_glass), 0.15},
                            {"the tail-lights", colour_bytes(demo::car_tail_light), 0.01}};
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.what);
        EXPECT_GT(paint_share(frame, car_back, piece.colour), piece.least);
        for (const Box& box : beside) EXPECT_EQ(paint_share(frame, box, piece.colour), 0.0) << box.piece;
    }
}

// The demo folder's options with the graphics page's reflections switch (word 7 of the switches
// the options file keeps) set as given.
std::string options_with_reflections(bool on) {
    std::string options = demo_options(false);
    constexpr std::string_view head = "switches = [";
    std::size_t at = options.find(head);
    EXPECT_NE(at, std::string::npos) << options;
    if (at == std::string::npos) return options;
    at += head.size();
    for (int word = 0; word < 7; ++word) at = options.find(", ", at) + 2;
    options.replace(at, options.find_first_of(",]", at) - at, on ? "1" : "0");
    return options;
}

// The player turns reflections on in the options, as the graphics page leaves them in the options
// file: the car's shiny body takes the shine texture's sphere map in place of its paint. Its back
// faces the chase view square on, so its normal points at the sphere map's middle, where the
// texture's quarters of two colours meet: the back shows their even mix, filtered from both (the
// light and the filtering move it a few steps), and none of its paint. With the switch off the back shows its paint and nothing of the shine.
TEST(WholeRaceCar, TheReflectionsOptionMakesTheCarsBodyShine) {
    const auto& shine = demo_folder().shine_colours;
    std::array<std::uint8_t, 3> mix{};
    for (std::size_t c = 0; c < 3; ++c) mix[c] = static_cast<std::uint8_t>((shine[0][c] + shine[1][c]) / 2);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "reflections on" : "reflections off");
        const Frame frame = race_frame(options_with_reflections(on));
        EXPECT_EQ(paint_share(frame, car_back, mix, 8) > 0.3, on) << "the shine's colours mixed on the back";
        for (const auto& paint : demo_folder().car_paint)
            EXPECT_EQ(paint_share(frame, car_back, paint) > least_paint, !on) << "the paint";
        if (!on) {
            for (const auto& colour : shine) EXPECT_EQ(paint_share(frame, car_back, colour, 40), 0.0);
        }
    }
}

TEST(WholeRaceCar, FromInTheCarThePlayersOwnCarIsNotDrawn) {
    const Frame frame = race_frame("players.player_1 = {view = 0}\nversion = 2\n");
    for (const auto& paint : demo_folder().car_paint) EXPECT_EQ(paint_share(frame, whole_view, paint), 0.0);
}

}  // namespace
}  // namespace zelk::test
