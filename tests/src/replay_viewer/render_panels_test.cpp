// The render dialog and the render progress screen on a stand-in window: where their panels,
// rows, bars and buttons fall on small and tall screens, the choices the dialog starts from and
// keeps, and its keys and pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "menu/replay_viewer/render_dialog/dialog_screen.hpp"
#include "menu/replay_viewer/render_dialog/progress_screen.hpp"
#include "settings/running_settings.hpp"
#include "zelk/test/panel_port.hpp"

namespace zelk::menu::replay_viewer::render_dialog {
namespace {

using test::PanelPort;
namespace rd = race::render_dialog;

bool same_colour(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The fills of a colour, in drawing order.
std::vector<PanelRect> fills_of(const PanelDrawing& drawing, Rgb colour) {
    std::vector<PanelRect> rects;
    for (const PanelFill& fill : drawing.fills)
        if (same_colour(fill.colour, colour)) rects.push_back(fill.rect);
    return rects;
}

int eight_a_character(std::string_view text) { return static_cast<int>(text.size()) * 8; }

viewer::JobScreen job_screen(double percent, std::optional<std::string> speed = std::nullopt) {
    return {"clip.mp4  (1280 x 720, 30 fps)", "37 %   1200 frames written", std::move(speed), percent};
}

TEST(ProgressScreen, ThePanelItsBarAndItsButtonAtTheirPlaces) {
    const ProgressTexts texts{"Rendering the video", "cancel"};
    // 800 × 600: rows of 38 and steps of 30, the panel 720 × 296 centred.
    const ProgressDrawing at_600 = progress_drawing(800, 600, false, job_screen(37.5), texts, eight_a_character);
    EXPECT_EQ(at_600.drawing.panel, (PanelRect{40, 152, 720, 296}));
    EXPECT_EQ(at_600.drawing.placement.scaled, 0);
    EXPECT_EQ(fills_of(at_600.drawing, backdrop_colour), (std::vector<PanelRect>{{0, 0, 800, 600}}));
    EXPECT_EQ(fills_of(at_600.drawing, bar_colour), (std::vector<PanelRect>{{60, 292, 680, 30}}));
    // 37.5 % of 680 pixels, truncated.
    EXPECT_EQ(fills_of(at_600.drawing, bar_fill_colour), (std::vector<PanelRect>{{60, 292, 255, 30}}));
    EXPECT_EQ(at_600.cancel, (PanelRect{60, 399, 680, 32}));
    EXPECT_EQ(fills_of(at_600.drawing, lit_colour), (std::vector<PanelRect>{at_600.cancel}));
    // Texts: the title and the file line at the left, the status centred, the button's word
    // centred across the panel.
    ASSERT_EQ(at_600.drawing.texts.size(), 4u);
    EXPECT_EQ(at_600.drawing.texts[0].x, 60);
    EXPECT_EQ(at_600.drawing.texts[0].y, 172 + 15 - 12);
    EXPECT_EQ(at_600.drawing.texts[2].x, 40 + (720 - 26 * 8) / 2);
    EXPECT_EQ(at_600.drawing.texts[3].text, "cancel");
    EXPECT_EQ(at_600.drawing.texts[3].y, 399 + 16 - 12);

    // A speed line adds one text; no progress leaves the bar unfilled; past 100 % fills it.
    EXPECT_EQ(progress_drawing(800, 600, false, job_screen(10, "50.0 frames a second   0:18 left"), texts,
                               eight_a_character)
                  .drawing.texts.size(),
              5u);
    EXPECT_TRUE(fills_of(progress_drawing(800, 600, false, job_screen(0), texts, eight_a_character).drawing,
                         bar_fill_colour)
                    .empty());
    EXPECT_EQ(fills_of(progress_drawing(800, 600, false, job_screen(140), texts, eight_a_character).drawing,
                       bar_fill_colour)[0]
                  .width,
              680);

    // 640 × 480 is short: rows of 32 and steps of 26, and touch pointing a button of 50.
    const ProgressDrawing short_touch = progress_drawing(640, 480, true, job_screen(0), texts, eight_a_character);
    EXPECT_EQ(short_touch.drawing.panel, (PanelRect{20, (480 - 50 - 32 - 156 - 46) / 2, 600, 284}));
    EXPECT_EQ(short_touch.cancel.height, 50);
}

TEST(ProgressScreen, ATallScreenScalesThePanelAndThePointerIsMappedBack) {
    // 1920 × 1200 is twice 600: the panel is drawn at the corner, then enlarged into the middle.
    const ProgressDrawing drawn = progress_drawing(1920, 1200, false, job_screen(50), {"t", "c"}, eight_a_character);
    EXPECT_EQ(drawn.drawing.panel, (PanelRect{0, 0, 720, 296}));
    const gfx::FittedPicture& fit = drawn.drawing.placement;
    EXPECT_EQ(fit.scaled, 1);
    EXPECT_EQ((std::array{fit.box_x, fit.box_y, fit.box_width, fit.box_height}), (std::array{0, 0, 720, 296}));
    EXPECT_EQ((std::array{fit.fit_x, fit.fit_y, fit.fit_width, fit.fit_height}), (std::array{240, 304, 1440, 592}));
    EXPECT_EQ(panel_point(drawn.drawing, 240 + 2 * 20 + 1, 304 + 2 * 247), (std::pair{20, 247}));
    EXPECT_EQ(panel_point(drawn.drawing, 239, 303), (std::pair{-1, -1}));
}

TEST(ProgressScreen, TheJobsWindowDrawsThroughThePortAndKnowsItsCancelButton) {
    PanelPort port(800, 600);
    std::vector<gfx::FittedPicture> fits;
    const viewer::JobWindow window =
        progress_window(port, [&fits](const gfx::FittedPicture& fit) { fits.push_back(fit); }, {});
    ASSERT_TRUE(window.draw(job_screen(37.5)));
    EXPECT_NE(port.text_holding("Rendering the video"), nullptr);
    EXPECT_NE(port.text_holding("cancel"), nullptr);
    EXPECT_EQ(port.slot_seen(), panel_text_slot);
    EXPECT_TRUE(fits.empty());  // not scaled at 600 rows
    EXPECT_TRUE(window.in_cancel(60, 399));
    EXPECT_TRUE(window.in_cancel(739, 430));
    EXPECT_FALSE(window.in_cancel(60, 398));
    EXPECT_FALSE(window.in_cancel(740, 400));
    port.refuse_lock();
    EXPECT_FALSE(window.draw(job_screen(40)));
}

// The dialog over a port whose kept choices are set first.
class RenderDialogRun : public ::testing::Test {
  protected:
    void SetUp() override { keep_video_choices({}); }
    void TearDown() override { keep_video_choices({}); }
    static options::document::VideoChoices kept() { return settings::running_settings().video.read(); }
    DialogOpening opening(bool has_marks = false) {
        DialogOpening open;
        open.has_marks = has_marks;
        open.place = {"savedata/videos", "replay_2026-12-13_23-07-09.mp4", false};
        open.sizes = {{1280, 720}, {1920, 1080}};
        open.rates = {30, 60, 144};
        open.pointer = [this] {
            const std::uint32_t word = pointer.empty() ? 0 : pointer.front();
            if (pointer.size() > 1) pointer.erase(pointer.begin());
            return word;
        };
        return open;
    }
    static std::uint32_t press_at(int x, int y, bool down = true) {
        return (static_cast<std::uint32_t>(y) & 0xFFF) << 20 | (static_cast<std::uint32_t>(x) & 0xFFF) << 8 |
               (down ? 1u : 0u);
    }
    std::vector<std::uint32_t> pointer;  // one word a frame, the last one kept
};

constexpr std::uint8_t up = 102, down = 107, left = 104, right = 105, enter = 28, escape = 1;

TEST_F(RenderDialogRun, NothingKeptOpensOnRenderWithTheDefaultsAndEnterKeepsThemAbsent) {
    PanelPort port(800, 600);
    port.script_keys({enter});
    const auto chosen = choose(port, opening());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->row, rd::render_button);
    EXPECT_FALSE(chosen->size);
    EXPECT_EQ(chosen->fps, 60u);
    EXPECT_EQ(chosen->part, 0);
    EXPECT_EQ(chosen->quality, 2);
    EXPECT_EQ(chosen->encoder, 0);
    EXPECT_TRUE(chosen->sound);
    EXPECT_FALSE(kept().any());
    // The first frame showed the screen's own size and the defaults between their marks.
    EXPECT_NE(port.text_holding("< screen (800 x 600) >"), nullptr);
    EXPECT_NE(port.text_holding("< 60 >"), nullptr);
    EXPECT_NE(port.text_holding("< the whole replay >"), nullptr);
    EXPECT_NE(port.text_holding("< high >"), nullptr);
    EXPECT_NE(port.text_holding("< automatic >"), nullptr);
    EXPECT_NE(port.text_holding("replay_2026-12-13_23-07-09.mp4"), nullptr);
}

TEST_F(RenderDialogRun, TheConfirmedChoicesAreKeptInTheirWords) {
    PanelPort port(800, 600);
    // From the render button up to sound (off), encoder (software), quality back to medium, the
    // rate back from 60 to 30, the size on to 1280 × 720; then down to the button and render.
    port.script_keys({up, right, up, right, up, left, up, up, left, up, right, down, down, down, down, down, down,
                      enter});
    const auto chosen = choose(port, opening());
    ASSERT_TRUE(chosen);
    const options::document::VideoChoices k = kept();
    EXPECT_EQ(k.quality, "medium");
    EXPECT_EQ(k.encoder, "software");
    EXPECT_EQ(k.fps, 30u);
    EXPECT_EQ(k.size, (options::document::Size{1280, 720}));
    EXPECT_EQ(k.sound, false);
    EXPECT_EQ(kept_of(*chosen), k);
}

TEST_F(RenderDialogRun, KeptValuesReadAsTheDialogsChoices) {
    using Kept = saves::options_state::KeptVideoChoices;
    struct Case {
        const char* what;
        Kept kept;
        std::uint32_t fps;
        std::uint8_t quality, encoder;
    };
    const Case cases[] = {
        {"a rate of 0", Kept{std::nullopt, std::nullopt, 1, 0}, 60, 2, 0},
        {"a rate of 481", Kept{std::nullopt, std::nullopt, 1, 481}, 60, 2, 0},
        {"a rate of 480", Kept{std::nullopt, std::nullopt, 1, 480}, 480, 2, 0},
        {"a capital and a trailing space", Kept{std::nullopt, "Software ", 0, 0}, 60, 2, 1},
        {"another encoder word", Kept{std::nullopt, "vaapi", 0, 0}, 60, 2, 0},
        {"a quality word of none of the four", Kept{"superb", std::nullopt, 0, 0}, 60, 2, 0},
        {"best, any case", Kept{" BEST", std::nullopt, 0, 0}, 60, 3, 0},
    };
    for (const Case& c : cases) {
        const RenderDialogState state = starting_choices(c.kept, false, {}, {30, 60});
        EXPECT_EQ(state.fps, c.fps) << c.what;
        EXPECT_EQ(state.quality, c.quality) << c.what;
        EXPECT_EQ(state.encoder, c.encoder) << c.what;
        EXPECT_TRUE(std::is_sorted(state.fps_list.begin(), state.fps_list.end())) << c.what;
        EXPECT_NE(std::find(state.fps_list.begin(), state.fps_list.end(), state.fps), state.fps_list.end()) << c.what;
    }
    // A kept size no list offers joins it in order; stepping past the largest wraps to the screen's.
    Kept sized;
    sized.size_stored = 1;
    sized.width = 1000;
    sized.height = 700;
    RenderDialogState state = starting_choices(sized, false, {{1920, 1080}, {800, 600}, {1280, 720}}, {60});
    EXPECT_EQ(state.sizes, (std::vector<FrameSize>{{800, 600}, {1000, 700}, {1280, 720}, {1920, 1080}}));
    EXPECT_EQ(state.size, (FrameSize{1000, 700}));
    rd::step_value(state, rd::size_row, true);
    rd::step_value(state, rd::size_row, true);
    rd::step_value(state, rd::size_row, true);
    EXPECT_FALSE(state.size);
}

TEST_F(RenderDialogRun, EscapeAQuitOrALockThatFailsCancelsAndKeepsNothing) {
    keep_video_choices({std::nullopt, 30u, std::nullopt, std::nullopt, std::nullopt});
    PanelPort escaped(800, 600);
    escaped.script_keys({up, right, escape});
    EXPECT_FALSE(choose(escaped, opening()));
    PanelPort quitting(800, 600);
    quitting.quit_after(2);
    EXPECT_FALSE(choose(quitting, opening()));
    EXPECT_EQ(quitting.frames(), 2);
    PanelPort locked(800, 600);
    locked.refuse_lock();
    EXPECT_FALSE(choose(locked, opening()));
    EXPECT_EQ(kept().fps, 30u);
    EXPECT_EQ(kept().sound, std::nullopt);
}

TEST_F(RenderDialogRun, APointerPressChoosesWhatItHitsButNotOneHeldFromTheFirstFrame) {
    PanelPort probe(800, 600);
    const DialogDrawing drawn = dialog_drawing(800, 600, false, starting_choices({}, false, {}, {60}), {},
                                               [&probe](std::uint16_t id) { return probe.added_text(id); },
                                               eight_a_character);
    const PanelRect cancel = drawn.targets[rd::cancel_button], render = drawn.targets[rd::render_button];
    const PanelRect sound = drawn.targets[rd::sound_row];

    // Held on cancel from the first frame: nothing; released, then pressed on the sound row (it
    // turns off) and on render.
    pointer = {press_at(cancel.x + 1, cancel.y + 1), press_at(cancel.x + 1, cancel.y + 1), 0,
               press_at(sound.x + 1, sound.y + 1), 0, press_at(render.x + 1, render.y + 1)};
    PanelPort port(800, 600);
    const auto chosen = choose(port, opening());
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->sound);
    EXPECT_EQ(port.frames(), 5);

    pointer = {0, press_at(cancel.x + cancel.width - 1, cancel.y + cancel.height - 1)};
    PanelPort cancelled(800, 600);
    EXPECT_FALSE(choose(cancelled, opening()));
}

TEST_F(RenderDialogRun, TheNoteGrowsThePanelAndShortScreensKeepTheirRowsWithTouch) {
    PanelPort probe(800, 600);
    const AddedText text = [&probe](std::uint16_t id) { return probe.added_text(id); };
    const RenderDialogState state = starting_choices({}, true, {}, {60});
    const DialogDrawing plain = dialog_drawing(800, 600, false, state, {"f", "v.mp4", false}, text, eight_a_character);
    const DialogDrawing noted = dialog_drawing(800, 600, false, state, {"f", "v.mp4", true}, text, eight_a_character);
    // "No ffmpeg was found: …" (62 characters) wraps to one line of 680 pixels: a step of 30 more.
    EXPECT_EQ(noted.drawing.panel.height, plain.drawing.panel.height + 30);
    EXPECT_EQ(noted.drawing.texts.size(), plain.drawing.texts.size() + 1);
    EXPECT_EQ(noted.targets[rd::render_button].y, plain.targets[rd::render_button].y + 15);
    // The rows at their tops; the lit render button; the key hint on one line (of 700 pixels).
    EXPECT_EQ(plain.targets[0], (PanelRect{60, plain.drawing.panel.y + 80, 680, 32}));
    EXPECT_EQ(plain.targets[5].y, plain.targets[0].y + 5 * 38);
    EXPECT_EQ(fills_of(plain.drawing, lit_colour), (std::vector<PanelRect>{plain.targets[rd::render_button]}));
    EXPECT_EQ(plain.drawing.panel.height, (1 + 4) * 30 + 6 * 38 + 32 + 46);

    // 640 × 480: rows of 32 and buttons of 26 with or without touch; touch widens the gap only.
    const DialogDrawing mouse = dialog_drawing(640, 480, false, state, {}, text, eight_a_character);
    const DialogDrawing touch = dialog_drawing(640, 480, true, state, {}, text, eight_a_character);
    EXPECT_EQ(mouse.targets[0].height, 26);
    EXPECT_EQ(touch.targets[0].height, 26);
    EXPECT_EQ(touch.targets[rd::render_button].height, 26);
    EXPECT_EQ(mouse.targets[rd::cancel_button].x - mouse.targets[rd::render_button].x,
              mouse.targets[rd::render_button].width + 10);
    EXPECT_EQ(touch.targets[rd::cancel_button].x - touch.targets[rd::render_button].x,
              touch.targets[rd::render_button].width + 24);
    // Touch on a tall screen: rows of 46 and buttons of 56.
    const DialogDrawing tall_touch = dialog_drawing(800, 600, true, state, {}, text, eight_a_character);
    EXPECT_EQ(tall_touch.targets[0].height, 40);
    EXPECT_EQ(tall_touch.targets[rd::render_button].height, 56);
}

}  // namespace
}  // namespace zelk::menu::replay_viewer::render_dialog

namespace zelk::menu::replay_viewer::render_dialog {
namespace {

TEST(RenderDialogLists, TheRatesAreTheFrameLimitsFixedRatesWithTheDisplaysOwnAnd30And60) {
    EXPECT_EQ(offered_rates(std::nullopt), (std::vector<std::uint32_t>{30, 60}));
    EXPECT_EQ(offered_rates(5000.0), (std::vector<std::uint32_t>{30, 60})) << "a refresh past 1000 Hz is taken as 60";
    const std::vector<std::uint32_t> at_144 = offered_rates(144.0);
    // The fixed limits within the 100 a second cap (F/3, F/4; F/2 is the display's own paced
    // rate), and the display's refresh itself.
    EXPECT_EQ(at_144, (std::vector<std::uint32_t>{30, 36, 48, 60, 144}));
    EXPECT_EQ(offered_rates(59.94).back(), 60u) << "the display's rate rounded";
}

}  // namespace
}  // namespace zelk::menu::replay_viewer::render_dialog
