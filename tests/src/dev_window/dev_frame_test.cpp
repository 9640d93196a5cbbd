/*
 * Checks the developer window's frame from its arithmetic up to pixels read back from SDL.
 * run_frame builds the UI with Dear ImGui, then hand_over passes the finished draw commands to a
 * UiRenderer. Most tests use one that notes its calls, and one test draws with SDL's software
 * renderer. Counters, overlay switches, the noted camera and the kept window rectangle are shared
 * by the whole process, so tests either set them first or compare increases.
 */
#include "dev_window/dev_frame.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>

#include "debug/dev_counters.hpp"
#include "debug/first_view.hpp"
#include "debug/imgui_context.hpp"
#include "debug/imgui_sdl.hpp"
#include "dev_window/hand_over.hpp"
#include "page_frame.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::dev_window {
namespace {

using namespace std::chrono_literals;

TEST(DevFrameSetUp, FontScaleTimeAndPlacement) {
    // The scale is height / 720 with a floor: 360 would give 0.5 and is raised to 0.7, while 1440
    // gives 2.
    EXPECT_FLOAT_EQ(font_scale(360), 0.7f);
    EXPECT_FLOAT_EQ(font_scale(720), 1.0f);
    EXPECT_FLOAT_EQ(font_scale(1440), 2.0f);

    const auto now = std::chrono::steady_clock::now();
    // Dear ImGui needs a time step above zero, so equal or backward clock readings give a small
    // positive one.
    EXPECT_FLOAT_EQ(frame_seconds(now, now), 0.0001f);
    EXPECT_FLOAT_EQ(frame_seconds(now, now - 5ms), 0.0001f);
    EXPECT_NEAR(frame_seconds(now, now + 20ms), 0.02f, 1e-6f);

    // A rectangle kept in a 1280 x 720 window. At 2560 x 1440 both sides double, so position (100,
    // 50) becomes (200, 100) and size 600 x 400 becomes 1200 x 800.
    KeptRect kept{true, {1280, 720}, {100, 50}, {600, 400}};
    const WindowPlacement moved = window_placement(kept, {2560, 1440});
    EXPECT_TRUE(moved.always);
    EXPECT_EQ(moved.position, (std::array<float, 2>{200, 100}));
    EXPECT_EQ(moved.size, (std::array<float, 2>{1200, 800}));
    // With the window size unchanged the kept rectangle is not applied; the default place and size
    // come back with always off.
    const WindowPlacement same = window_placement(kept, {1280, 720});
    EXPECT_FALSE(same.always);
    EXPECT_EQ(same.position, (std::array<float, 2>{40, 40}));
    EXPECT_EQ(same.size, (std::array<float, 2>{760, 560}));
    EXPECT_FALSE(window_placement(KeptRect{}, {800, 600}).always);
}

TEST(DevFrameCounters, EachFrameGivesTheIncreasesToTheRows) {
    // Sets the starting point, since totals from earlier frames are unknown. The next call then
    // gives 1250 - 1000 = 250, 13 - 10 = 3 and 4 - 4 = 0.
    note_frame_counts(1000, 10, 4);
    note_frame_counts(1250, 13, 4);
    fields::FrameCounters& counters = fields::frame_counters();
    EXPECT_EQ(counters.fans_drawn.load(), 250u);
    EXPECT_EQ(counters.ground_searches.load(), 3u);
    EXPECT_EQ(counters.ground_found.load(), 0u);
    note_frame_counts(1250, 2, 5);  // the search counter wrapped
    // Unsigned subtraction, so the result is 2^32 - 11 and not a negative number. The same
    // arithmetic gives the true increase when a counter passes its top.
    EXPECT_EQ(counters.ground_searches.load(), 2u - 13u);
}

TEST(DevFrameCounters, GroundSearchesCountOnlyWhileShown) {
    // The totals run on across tests, so the checks below are on the difference.
    const std::uint32_t searches = debug::ground_searches().load(), found = debug::ground_found().load();
    debug::set_developer_window_shown(false);
    debug::count_ground_search(true);
    EXPECT_EQ(debug::ground_searches().load(), searches);
    debug::set_developer_window_shown(true);
    debug::count_ground_search(true);
    // A search without a hit raises the searches alone: two searches, one found.
    debug::count_ground_search(false);
    debug::set_developer_window_shown(false);
    EXPECT_EQ(debug::ground_searches().load(), searches + 2);
    EXPECT_EQ(debug::ground_found().load(), found + 1);
}

// A camera looking down +z: depth is z, the screen centre (100, 50), focal length 100.
ProbeCameraView straight_camera() {
    ProbeCameraView camera;
    camera.present = true;
    // The identity matrix, so a point's own coordinates are already those of the camera.
    camera.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    camera.focal = 100.0f;
    camera.cx = 100.0f;
    camera.cy = 50.0f;
    return camera;
}

TEST(DevFrameProbes, PointsAreMarkedByDepthKindAndPlace) {
    std::vector<ProbePoint> points(6);
    // The fields used here are kind, x, y and z in that order: kind 0, x 4096, y 0, depth 8192.
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = {0, 4096, 0, 8192, 0, 1};
    points[1].z = 4095;  // just under the nearest depth
    points[5] = {1, 0, 4096, 8192, 0, 0};  // a kind-1 point at the ground
    const auto marks = probe_marks(straight_camera(), points, {1.0f, 1.0f});
    // Point 1 is dropped, as 4095 is under the nearest depth of 4096. The marks close up but keep
    // the point's own index, so marks[1] is point 2 and marks[4] is point 5.
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0].index, 0u);
    EXPECT_EQ(marks[1].index, 2u);
    EXPECT_EQ(marks[0].place, (std::array<float, 2>{150.0f, 50.0f}));  // 100 + 4096 * 100 / 8192
    EXPECT_EQ(marks[2].colour, mark_green);  // point 3
    EXPECT_EQ(marks[3].colour, mark_white);  // point 4
    EXPECT_EQ(marks[4].colour, mark_red);
    ASSERT_TRUE(marks[4].ground.has_value());
    // The ground place is worked out apart from the point's own y of 4096: x 0 at height 0 lands
    // on the screen centre.
    EXPECT_EQ(*marks[4].ground, (std::array<float, 2>{100.0f, 50.0f}));

    std::vector<ProbePoint> many(70, ProbePoint{0, 0, 0, 5000, 0, 1});
    // Marks stop at 64, however many points are given.
    EXPECT_EQ(probe_marks(straight_camera(), many, {1.0f, 1.0f}).size(), 64u);
    // A game screen side of 0 counts as 1, which avoids a division by zero: 1280 / 1. With a real
    // size it is 1280 / 640 = 2.
    EXPECT_EQ(overlay_scale({1280, 720}, {0, 0}), (std::array<float, 2>{1280, 720}));
    EXPECT_EQ(overlay_scale({1280, 960}, {640, 480}), (std::array<float, 2>{2, 2}));
}

// A renderer that notes its calls; its textures are made or refused as asked.
class NotingRenderer final : public UiRenderer {
  public:
    sdl::RendererToken token() const override { return 77; }
    // Textures carry the token of the renderer that made them; here 77 is the one that counts as
    // live.
    bool live(sdl::RendererToken token) const override { return token == 77; }
    std::variant<sdl::UiTexture, std::string_view> make_texture(std::int32_t w, std::int32_t h,
                                                               std::span<const std::uint8_t>, std::int64_t) override {
        // Counted before the refusal, so made is the number of requests.
        ++made;
        if (refuse) return sdl::no_ui_texture;
        return sdl::UiTexture{nullptr, 77, w, h};
    }
    // The triangles are dropped and the clip rectangle kept, which leaves one entry per draw call.
    void draw(std::array<std::int32_t, 4> clip, const sdl::UiTriangles&) override { clips.push_back(clip); }
    void clip_off() override { ++clips_off; }

    bool refuse = false;
    int made = 0, clips_off = 0;
    std::vector<std::array<std::int32_t, 4>> clips;
};

// Gives the tests real draw data: a Dear ImGui context runs two frames with no window or renderer
// behind it. Each test can then spoil that data or vary the texture table.
class DevFrameHandOver : public ::testing::Test {
  protected:
    void SetUp() override {
        auto made = debug::DearImGuiContext::make();
        ASSERT_TRUE(made.ok());
        ui = std::move(*made);
        // ImGui's functions work on the current context, so this comes before GetIO().
        ui->make_current();
        ImGuiIO& io = ImGui::GetIO();
        // NewFrame() needs a display size and a positive time step, which a platform layer would
        // otherwise supply.
        io.DisplaySize = ImVec2(640, 480);
        io.DeltaTime = 0.01f;
        // Draw commands carry this id, and hand_over looks it up in the texture table, so the
        // tables below use 7 as their key.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(std::uintptr_t{7}));
        // A new window shows from its second frame on.
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(10, 10));
            ImGui::Begin("Debug");
            ImGui::TextUnformatted("text");
            ImGui::End();
            ImGui::Render();
        }
        // The tests take the first command list without looking, so there has to be one.
        ASSERT_GE(data().CmdListsCount, 1);
    }
    // Belongs to the ImGui context and holds good until the next NewFrame().
    ImDrawData& data() { return *ImGui::GetDrawData(); }

    std::unique_ptr<debug::DearImGuiContext> ui;
    NotingRenderer renderer;
};

TEST_F(DevFrameHandOver, DrawsEachCommandOfAMadeTexture) {
    const UiTextures textures{{7, sdl::UiTexture{nullptr, 77, 1, 1}}};
    EXPECT_EQ(hand_over(data(), textures, renderer), std::nullopt);
    EXPECT_FALSE(renderer.clips.empty());
    EXPECT_EQ(renderer.clips_off, 1);
    // A texture of another renderer is passed over.
    NotingRenderer other;
    // The id is found, but token 5 is not live for this renderer. That is no error: the command is
    // skipped and nullopt comes back.
    const UiTextures foreign{{7, sdl::UiTexture{nullptr, 5, 1, 1}}};
    EXPECT_EQ(hand_over(data(), foreign, other), std::nullopt);
    EXPECT_TRUE(other.clips.empty());
}

TEST_F(DevFrameHandOver, AFaultyCommandStopsTheHandOver) {
    // An id absent from the table is an error, unlike a foreign texture. Clipping is still
    // switched off once, so a failure does not leave the renderer clipped.
    EXPECT_EQ(hand_over(data(), {}, renderer), texture_not_made);
    EXPECT_TRUE(renderer.clips.empty());
    EXPECT_EQ(renderer.clips_off, 1);

    ImDrawList& list = *data().CmdLists[0];
    // Asks for one triangle, three indices, more than the list has.
    list.CmdBuffer[0].ElemCount = static_cast<unsigned>(list.IdxBuffer.Size) + 3;
    const UiTextures textures{{7, sdl::UiTexture{nullptr, 77, 1, 1}}};
    EXPECT_EQ(hand_over(data(), textures, renderer), past_indices);

    // A plain cast of NaN or of an out-of-range float to an integer is undefined in C++. Here NaN
    // gives 0, large values stop at the ends of the range, and fractions are cut towards zero.
    EXPECT_EQ(saturated_i32(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(saturated_i32(3e9f), 2147483647);
    EXPECT_EQ(saturated_i32(-3e9f), -2147483647 - 1);
    EXPECT_EQ(saturated_i32(-2.7f), -2);
}

// Runs each test in a temporary folder, because the context writes its ini file by a relative
// path. The folder is a member, so it outlives TearDown.
class DevFrameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        // ImGui does not create folders when it saves its settings, so var has to be there.
        std::filesystem::create_directory("var");
        debug::set_ui_context_maker(nullptr);
        debug::drop_developer_state();
        // A rectangle kept by an earlier test would move the window away from its default place.
        forget_kept_rect();
    }
    void TearDown() override {
        // Dropping the context writes the ini file, so it happens before the working folder
        // changes back.
        debug::drop_developer_state();
        std::filesystem::current_path(home_);
    }
    test::TempDir dir_;
    std::filesystem::path home_;
    test::ProgramLog log_;
};

TEST_F(DevFrameRun, AFailedHandOverIsLoggedAndTheNextFrameTriesAgain) {
    NotingRenderer renderer;
    renderer.refuse = true;
    const FrameGame game;
    bool drawn = false;
    run_frame(std::array<std::int32_t, 2>{1280, 720}, std::array<std::int32_t, 2>{1280, 720}, renderer, game,
              [&](KeptRect&, std::array<float, 2>) { drawn = true; });
    // The content callback has run although nothing could be drawn: the UI is built before its
    // textures are handed over.
    EXPECT_TRUE(drawn);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"debug: the UI not drawn: SDL makes no texture"});
    log_.clear();
    renderer.refuse = false;
    // An empty callback is allowed; the window then has no content from the caller.
    run_frame(std::array<std::int32_t, 2>{1280, 720}, std::array<std::int32_t, 2>{1280, 720}, renderer, game, {});
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_FALSE(renderer.clips.empty());
    const int made = renderer.made;
    run_frame(std::array<std::int32_t, 2>{1280, 720}, std::array<std::int32_t, 2>{1280, 720}, renderer, game, {});
    EXPECT_EQ(renderer.made, made);  // the atlas's texture is made once

    // A window or output side under 1 skips the frame.
    drawn = false;
    run_frame(std::array<std::int32_t, 2>{0, 720}, std::array<std::int32_t, 2>{1280, 720}, renderer, game,
              [&](KeptRect&, std::array<float, 2>) { drawn = true; });
    // An output size that cannot be had skips the frame just as a zero side does, and the content
    // is not called.
    run_frame(std::array<std::int32_t, 2>{1280, 720}, std::nullopt, renderer, game,
              [&](KeptRect&, std::array<float, 2>) { drawn = true; });
    EXPECT_FALSE(drawn);
}

// The overlays draw on the foreground list only when switched on and given what they show.
TEST_F(DevFrameRun, TheOverlaysFollowTheirSwitches) {
    NotingRenderer renderer;
    FrameGame game;
    game.game_screen = {640, 360};
    int asked = 0;
    game.probe_points = [&] {
        // Shows whether the points were asked for at all: with the switch off the callback is not
        // called.
        ++asked;
        return std::vector<ProbePoint>(70, ProbePoint{0, 0, 0, 5000, 0, 1});
    };
    game.sun_point = [] { return std::optional<std::array<std::int32_t, 2>>{{{320, 180}}}; };
    // Runs one whole frame and returns how much its overlays drew. The foreground list starts
    // afresh with each frame, so the counts do not add up.
    const auto foreground_vertices = [&] {
        run_frame(std::array<std::int32_t, 2>{1280, 720}, std::array<std::int32_t, 2>{1280, 720}, renderer, game, {});
        return ImGui::GetForegroundDrawList()->VtxBuffer.Size;
    };
    {
        // The view is read and written under its lock; the inner block lets go before a frame
        // runs, as the frame needs the view too.
        std::lock_guard hold(debug::probe_camera().lock);
        debug::probe_camera().view = straight_camera();
    }
    EXPECT_EQ(foreground_vertices(), 0);
    EXPECT_EQ(asked, 0);
    show_probe_points().store(1);
    const int probes = foreground_vertices();
    EXPECT_GT(probes, 0);
    EXPECT_EQ(asked, 1);
    mark_sun_point().store(1);
    // Both switches are on here, so the sun's mark shows as vertices on top of those for the
    // probes.
    EXPECT_GT(foreground_vertices(), probes);
    show_probe_points().store(0);
    mark_sun_point().store(0);
    // No camera noted since the window was shown: no probe marks.
    {
        std::lock_guard hold(debug::probe_camera().lock);
        debug::probe_camera().view = {};
    }
    show_probe_points().store(1);
    EXPECT_EQ(foreground_vertices(), 0);
    show_probe_points().store(0);
}

// The race frame's note is kept only while the window is shown.
TEST(DevFirstView, TheRaceFrameNotesItsViewWhileShown) {
    debug::set_developer_window_shown(false);
    {
        std::lock_guard hold(debug::probe_camera().lock);
        debug::probe_camera().view = {};
    }
    const std::array<float, 16> m = straight_camera().m;
    // Set to 0 first, so that a 0 after the hidden call proves that the 17 was not stored.
    debug::first_view_sorted_entries().store(0);
    debug::note_first_view(m, 90.0f, {320, 240}, std::array<std::int32_t, 2>{5, 6}, 17);
    EXPECT_FALSE(debug::probe_camera().view.present);
    EXPECT_EQ(debug::first_view_sorted_entries().load(), 0u);
    debug::set_developer_window_shown(true);
    debug::note_first_view(m, 90.0f, {320, 240}, std::array<std::int32_t, 2>{5, 6}, 17);
    EXPECT_TRUE(debug::probe_camera().view.present);
    EXPECT_EQ(debug::probe_camera().view.focal, 90.0f);
    EXPECT_EQ(debug::sun_point().place, (std::array<std::int32_t, 2>{5, 6}));
    EXPECT_EQ(debug::first_view_sorted_entries().load(), 17u);
    // A frame without a sun point clears the one from the frame before, so an old place is not
    // shown.
    debug::note_first_view(m, 90.0f, {320, 240}, std::nullopt, 0);
    EXPECT_FALSE(debug::sun_point().place.has_value());
    EXPECT_EQ(debug::first_view_sorted_entries().load(), 0u);
    debug::set_developer_window_shown(false);
}

// Reads one pixel as ARGB whatever format the renderer uses. The 4 is the row length in bytes,
// enough for a single pixel.
std::uint32_t pixel_at(SDL_Renderer* renderer, int x, int y) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    return pixel;
}

// The window titled "Debug" over a test picture on SDL's software renderer, read back.
TEST_F(DevFrameRun, TheWindowIsDrawnOverThePicture) {
    ASSERT_TRUE(sdl::init_video());
    SDL_Window* window = sdl::create_window("dev", 1280, 720, false);
    ASSERT_NE(window, nullptr);
    auto handle = sdl::create_renderer(window);
    ASSERT_TRUE(handle.has_value());
    SdlUiRenderer renderer(*handle);
    const FrameGame game;
    for (int frame = 0; frame < 2; ++frame) {
        // Painted again before each frame, as the UI is drawn on top. The fill colour has red in
        // its low byte, so 0x0000FF reads back as 0xFFFF0000.
        sdl::fill_rect(handle->renderer, handle->token, 0x0000FF, 0, 0, 1280, 720);
        run_frame(sdl::window_size(window), sdl::render_output_size(handle->renderer, handle->token), renderer, game,
                  [](KeptRect&, std::array<float, 2>) { ImGui::TextUnformatted("content"); });
    }
    EXPECT_TRUE(log_.lines().empty()) << log_.last();
    // The window covers x 40 to 800 and y 40 to 600. So (1000, 700) and (20, 20) show the picture,
    // and (300, 300) lies inside the window.
    EXPECT_EQ(pixel_at(handle->renderer, 1000, 700), 0xFFFF0000u);  // the picture
    EXPECT_NE(pixel_at(handle->renderer, 300, 300), 0xFFFF0000u);   // the window over it
    EXPECT_EQ(pixel_at(handle->renderer, 20, 20), 0xFFFF0000u);
    // Looked up through ImGui's internal header, to check the default place and size on the real
    // window.
    ImGuiWindow* debug_window = ImGui::FindWindowByName("Debug");
    ASSERT_NE(debug_window, nullptr);
    EXPECT_EQ(debug_window->Pos.x, 40.0f);
    EXPECT_EQ(debug_window->Pos.y, 40.0f);
    EXPECT_EQ(debug_window->Size.x, 760.0f);
    EXPECT_EQ(debug_window->Size.y, 560.0f);
    auto* ui = dynamic_cast<debug::DearImGuiContext*>(debug::developer_context());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->ini_filename(), "var/imgui.ini");
    debug::drop_developer_state();
    // The settings are written as the context goes, so the file is looked for after the drop.
    EXPECT_TRUE(std::filesystem::exists("var/imgui.ini"));
    sdl::close_window(window, handle->renderer, handle->token);
}

}  // namespace
}  // namespace zelk::dev_window
