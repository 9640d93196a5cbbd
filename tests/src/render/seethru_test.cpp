// The see-through report over synthetic noted drawings, on a clock the test steps and a texture
// store of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include "render/dev/seethru.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "zelk/test/fresh_program.hpp"
#include "zelk/test/noted_frames.hpp"
#include "zelk/test/pngcheck.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::render::dev::seethru {
namespace {

using test::NotedFrame;
using Instant = std::chrono::steady_clock::time_point;

// Feeds made-up drawings to the see-through report and checks its totals, its log lines and the
// textures it writes out. classify_draws sorts the fans of a drawing into classes and adds up
// their clipped area; end_frame counts the frame and, once five seconds have passed, logs the
// window and starts a new one. A window with enough see-through area also arms a dump, which a
// later classify_draws carries out. Texture bytes and time come from the fixture, so nothing waits
// or needs a real texture store. The target is 100 x 50, so 5000 pixels make one screen.
constexpr std::uint32_t see_width = 100, see_height = 50;

draw_calls::ScreenVertex at(float x, float y) {
    draw_calls::ScreenVertex v;
    v.x = x;
    v.y = y;
    return v;
}

TEST(SeethruArea, TrianglesAreClippedToTheTarget) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        draw_calls::ScreenVertex a, b, c;
        // The area in pixels left after clipping. The triangle half outside has an area of 200,
        // and the cut at x = 0 leaves 100; the huge one is cut to the whole target, 5000.
        double area;
    } cases[] = {
        {"inside", at(0, 0), at(10, 0), at(0, 10), 50},
        {"wholly outside", at(200, 0), at(210, 0), at(200, 10), 0},
        {"wholly above", at(0, -20), at(10, -20), at(0, -10), 0},
        {"half outside on the left", at(-10, 0), at(10, 0), at(0, 20), 100},
        {"the whole target and more", at(-1000, -1000), at(1000, -1000), at(0, 3000), see_width * see_height},
        {"a vertex not finite", at(0, 0), at(nan, 0), at(0, 10), 0},
        {"a line", at(0, 0), at(10, 10), at(20, 20), 0},
    };
    // A vertex that is not finite has to give 0 and not NaN, which would spoil each sum it was
    // added to.
    for (const Case& c : cases)
        EXPECT_NEAR(clipped_area(c.a, c.b, c.c, see_width, see_height), c.area, 1e-6) << c.what;
}

// A report on a clock the test steps, over a store of 4 x 4 textures the test fills.
class SeethruReport : public ::testing::Test {
  protected:
    // The report keeps two functions that point back to this fixture, so it must not outlive it.
    // Without a folder it has nowhere to dump to.
    Report make(std::optional<std::string> folder = std::nullopt) {
        ReportSettings s;
        s.on = true;
        s.dump_folder = std::move(folder);
        s.held = [this](std::uint32_t slot, std::uint32_t generation) -> std::optional<std::span<const std::uint8_t>> {
            // The key is slot and generation together, so a slot with another generation counts as
            // not held.
            const auto it = store.find({slot, generation});
            if (it == store.end()) return std::nullopt;
            // Only a view of the stored bytes: filling the same slot again would leave it
            // dangling.
            return std::span<const std::uint8_t>(it->second);
        };
        s.now = [this] { return now; };
        return Report(std::move(s));
    }
    // A 4 x 4 texture of opaque grey, with one texel's alpha as given.
    draw_calls::TextureItem texture(std::uint32_t slot, std::uint8_t one_alpha = 255) {
        std::vector<std::uint8_t> bytes(4 * 4 * 4, 0x80);
        for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;
        // Byte 23, the alpha of texel 5. One texel below 255 is enough to make the whole texture
        // count as not opaque.
        bytes[4 * 5 + 3] = one_alpha;
        // Stored as generation 1, the one the noted texture names; with another the lookup would
        // miss.
        store[{slot, 1}] = bytes;
        return test::noted_texture(slot, 1, 4, 4, true);
    }
    // The clock moves only here, so a window's length is exact to the millisecond.
    void pass(std::chrono::milliseconds time) { now += time; }

    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint8_t>> store;
    Instant now{};
};

TEST_F(SeethruReport, OffAddsNothing) {
    ReportSettings s;
    s.held = [](std::uint32_t, std::uint32_t) { return std::nullopt; };  // a lookup would stop the test
    Report report(std::move(s));
    NotedFrame frame;
    frame.square(0, 0, 10, test::solid_states(), test::noted_texture(1, 1));
    report.classify_draws(frame.drawing(), see_width, see_height);
    report.end_frame();
    // While the report is off even end_frame counts nothing.
    EXPECT_EQ(report.frames(), 0u);
}

TEST_F(SeethruReport, DepthClearsCountAFrameAndAddNothing) {
    Report report = make();
    NotedFrame frame;
    frame.clear(0, 0, see_width, see_height).clear(0, 0, 10, 10);
    report.classify_draws(frame.drawing(), see_width, see_height);
    report.end_frame();
    EXPECT_EQ(report.frames(), 1u);
    // The classes are numbered from 0 without gaps, so the index serves as the class.
    for (std::size_t c = 0; c < class_count; ++c) EXPECT_EQ(report.totals(Class(c)).fans, 0u) << c;
}

TEST_F(SeethruReport, EachFanGoesToItsClasses) {
    using K = draw_calls::PipelineKey;
    // Takes the key by value, so the states it starts from stay as they were and can be used
    // again.
    const auto with = [](K k, auto change) {
        change(k);
        return k;
    };
    // Compare code 5 is Greater. With reference 255 an opaque pixel fails, as 255 > 255 is false,
    // so the test matters and the fan is in `solid` alone. With 254 every opaque pixel passes, the
    // test changes nothing, and the fan is in no_alpha_test and either too.
    const K alpha_greater_255 = with(test::solid_states(), [](K& k) {
        k.alpha_test = 1;
        k.alpha_compare = 5;
        k.alpha_reference = 255;
    });
    const K alpha_greater_254 = with(alpha_greater_255, [](K& k) { k.alpha_reference = 254; });
    // Adds the source to what is there, so it shows what lies behind even where every alpha is
    // 255.
    const K additive = with(test::blended_states(), [](K& k) {
        k.source_blend = 2;
        k.destination_blend = 2;
    });
    struct Case {
        const char* what;
        K states;
        bool textured;
        std::uint8_t texel_alpha, vertex_alpha;
        // The full list: a class not named here must stay at zero fans.
        std::vector<Class> in;
    } cases[] = {
        {"textured, blending off", test::solid_states(), true, 255, 255, {solid, no_alpha_test, either}},
        {"blend 5/6 over a texel of alpha 254", test::blended_states(), true, 254, 255,
         {see_through, no_alpha_test, either, shows_behind, texture_alpha}},
        {"blend 5/6, all opaque", test::blended_states(), true, 255, 255,
         {see_through, no_alpha_test, blend_off, either, changes_nothing, texture_opaque}},
        {"blend 5/6, untextured, a vertex alpha 128", test::blended_states(), false, 255, 128,
         {see_through, no_alpha_test, either, shows_behind, no_texture}},
        {"additive blend", additive, false, 255, 255, {see_through, no_alpha_test, either, shows_behind, no_texture}},
        {"alpha test Greater 255, all opaque", alpha_greater_255, false, 255, 255, {solid}},
        {"alpha test Greater 254, all opaque", alpha_greater_254, false, 255, 255, {solid, no_alpha_test, either}},
    };
    for (const Case& c : cases) {
        // A new report for each case, so that its totals hold one fan.
        Report report = make();
        NotedFrame frame;
        // Alpha is the top byte of the colour: 128 gives 0x80FFFFFF.
        const std::uint32_t diffuse = (std::uint32_t{c.vertex_alpha} << 24) | 0xFFFFFF;
        frame.square(10, 10, 10, c.states,
                     c.textured ? std::optional(texture(7, c.texel_alpha)) : std::nullopt, diffuse);
        report.classify_draws(frame.drawing(), see_width, see_height);
        for (std::size_t k = 0; k < class_count; ++k) {
            const bool expected = std::find(c.in.begin(), c.in.end(), Class(k)) != c.in.end();
            const Totals t = report.totals(Class(k));
            EXPECT_EQ(t.fans, expected ? 1u : 0u) << c.what << ", class " << k;
            if (expected) {
                // A square is one fan of two triangles, and 10 x 10 lies wholly inside the target.
                EXPECT_EQ(t.triangles, 2u) << c.what;
                EXPECT_DOUBLE_EQ(t.area, 100) << c.what;
            }
        }
    }
}

TEST_F(SeethruReport, AFanHalfOutsideAddsHalfItsArea) {
    Report report = make();
    NotedFrame frame;
    // The first square is 20 x 20 with 10 of its columns left of the target, which leaves 200
    // pixels. The second starts at x = 200, beyond the width of 100: it adds no area but still
    // counts as a fan.
    frame.square(-10, 0, 20).square(200, 0, 20);
    report.classify_draws(frame.drawing(), see_width, see_height);
    EXPECT_EQ(report.totals(solid).fans, 2u);
    EXPECT_DOUBLE_EQ(report.totals(solid).area, 200);
}

TEST_F(SeethruReport, TheReportComesAfterFiveSecondsAndStartsAnewKeepingTheOpaqueCache) {
    test::ProgramLog log;
    Report report = make();
    NotedFrame frame;
    frame.square(0, 0, 50, test::blended_states(), texture(3, 254)).square(0, 0, 10, test::solid_states(), texture(4));
    report.classify_draws(frame.drawing(), see_width, see_height);
    // One lookup for each texture. The number is still 2 after the window has ended, because the
    // answers are kept while the totals are cleared.
    EXPECT_EQ(report.opaque_lookups(), 2u);
    // One millisecond short of a window. The time is looked at when a frame ends, so the report
    // comes with the second end_frame, at exactly 5000 ms.
    pass(std::chrono::milliseconds(4999));
    report.end_frame();
    EXPECT_FALSE(log.contains("seethru: window"));
    report.classify_draws(frame.drawing(), see_width, see_height);
    pass(std::chrono::milliseconds(1));
    report.end_frame();

    EXPECT_TRUE(log.contains("seethru: window 5.0 s, 2 frames, target 100x50"));
    // Figures are for one frame: 2 fans, 4 triangles and 5000 pixels over 2 frames give 1.0, 2.0
    // and 2500, and 2500 of 5000 pixels is half a screen.
    EXPECT_TRUE(log.contains("seethru: see-through: 1.0 fans, 2.0 triangles, 2500 pixels = 0.50 screens a frame"));
    EXPECT_TRUE(log.contains("seethru: top textures by area that shows what is behind"));
    EXPECT_TRUE(log.contains("seethru: texture 3.1 4x4 4B/px alpha (real alpha): 1.0 fans, 2.0 triangles, 2500 pixels "
                             "= 0.50 screens a frame; of it shows what is behind: 0.50 screens"));
    EXPECT_TRUE(log.contains("seethru: blend 5/6 depth_write=0 textured fog=0 alpha_test=0: 1.0 fans"));
    // The texture drawn with blending off is in no list.
    EXPECT_FALSE(log.contains("texture 4.1"));

    EXPECT_EQ(report.frames(), 0u);
    EXPECT_EQ(report.totals(see_through).fans, 0u);
    report.classify_draws(frame.drawing(), see_width, see_height);
    EXPECT_EQ(report.opaque_lookups(), 2u);  // both answered from the cache
    EXPECT_EQ(report.totals(see_through).fans, 1u);
}

TEST_F(SeethruReport, WithoutADumpFolderNothingIsArmed) {
    Report report = make();
    NotedFrame frame;
    // From -100 to 300 both ways, the square covers the whole target, so this is a full screen of
    // see-through; only the missing folder keeps the dump from being armed.
    frame.square(-100, -100, 400, test::blended_states(), texture(3, 0));
    report.classify_draws(frame.drawing(), see_width, see_height);
    pass(std::chrono::seconds(6));
    report.end_frame();
    EXPECT_FALSE(report.dump_armed());
    EXPECT_TRUE(report.dump_list().empty());
}

TEST_F(SeethruReport, AScreenOfSeeThroughArmsTheDumpOnceAndTheTexturesAreWrittenWhenNextDrawn) {
    test::ProgramLog log;
    test::TempDir dir;
    // Neither of the two folders exists yet; the report makes them when it arms.
    const std::string folder = (dir.path() / "dumps" / "seethru").string();
    Report report = make(folder);
    NotedFrame frame;
    // Both squares cover the target, but only the blended one shows what is behind, so texture 3
    // is listed and texture 5 must not be.
    frame.square(-100, -100, 400, test::blended_states(), texture(3, 0))
        .square(-100, -100, 400, test::solid_states(), texture(5));
    report.classify_draws(frame.drawing(), see_width, see_height);
    pass(std::chrono::seconds(5));
    report.end_frame();
    ASSERT_TRUE(report.dump_armed());
    // The list holds slot and generation. Nothing is written yet: the bytes are fetched when the
    // texture is next drawn.
    EXPECT_EQ(report.dump_list(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 1}}));
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    // Writes the listed texture and takes it off the list. This drawing also counts towards the
    // second window.
    report.classify_draws(frame.drawing(), see_width, see_height);
    EXPECT_TRUE(report.dump_list().empty());
    // The name is made of slot, generation and size, so two generations of a slot don't overwrite
    // each other.
    const auto stem = std::filesystem::path(folder) / "3_1_4x4";
    EXPECT_TRUE(log.contains("seethru: saved texture " + stem.string()));
    for (const char* name : {"3_1_4x4.png", "3_1_4x4_a.png"}) {
        const auto file = std::filesystem::path(folder) / name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        // The answer is empty where the checker gives none, and then only the file's existence
        // counts.
        if (const auto accepted = test::pngcheck_accepts(file)) {
            EXPECT_TRUE(*accepted) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "5_1_4x4.png"));

    // Armed once: a second full window lists nothing more.
    pass(std::chrono::seconds(5));
    // The second window again holds a full screen of see-through, so only the rule of arming once
    // keeps the list empty.
    report.end_frame();
    EXPECT_TRUE(report.dump_list().empty());
}

// The canvas rows step hands its drawing to the process's report, which the variable switches as
// the process first reads it: in a fresh program with its own environment, the fans the report
// holds after one step.
void expect_solid_fans_after_canvas_rows(const char* area, std::uint64_t fans) {
    // Names the value under test in a failure, since three calls share these checks.
    SCOPED_TRACE(area ? area : "unset");
    zelk::test::in_fresh_program([&] {
        if (area) ::setenv("ZELK_SEETHRU_AREA", area, 1);
        else ::unsetenv("ZELK_SEETHRU_AREA");
        gl_feed::GlFeed feed;
        // Stands in for the receiver of the requests and accepts each one, so the step runs
        // without OpenGL.
        feed.send = [](GlRequest) { return true; };
        NotedFrame frame;
        // The squares overlap, and each still counts as a fan of its own.
        frame.square(0, 0, 2).square(1, 1, 2);
        gl_feed::canvas_rows(feed, {4, 4, 16, 0x7E57}, frame.drawing());
        EXPECT_EQ(process_report().totals(solid).fans, fans);
    });
}

TEST(SeethruProcess, TheCanvasRowsStepClassifiesWhileTheVariableIsOn) {
    expect_solid_fans_after_canvas_rows("1", 2);
    // The text "0" switches the report off just as an unset variable does; being set is not
    // enough.
    expect_solid_fans_after_canvas_rows("0", 0);
    expect_solid_fans_after_canvas_rows(nullptr, 0);
}

}  // namespace
}  // namespace zelk::render::dev::seethru
