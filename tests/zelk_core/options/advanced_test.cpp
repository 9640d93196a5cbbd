/*
 * Checks how one key is set in a settings text and how the advanced values are put together from
 * key readers, thread counts and a renderer name. build_advanced_values works from its arguments
 * alone, while advanced_values keeps its first result for the whole process and takes the renderer
 * from the kept text. That text is shared under a lock, so it has to be kept before the first
 * advanced_values call, and the test that breaks the lock runs in a process of its own.
 */
#include "zelk/core/options/advanced.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "zelk/base/error.hpp"

namespace zelk::settings {
namespace {

TEST(SetKeyLine, LinesReplacedOrAppended) {
    // A key is matched whole and without regard to case, so "key" does not touch "keyboard", and a
    // line starting with a semicolon is no match. Only the first matching line is rewritten, in
    // the spelling of the call and with its own line ending kept. If none matches, a line ending
    // in CR LF is added, after closing an unfinished last line.
    struct Case {
        std::string text, key;
        std::uint32_t value;
        std::string out;
    } cases[] = {
        {"nojoy=0\r\nframecounter=1\r\n", "FrameCounter", 0, "nojoy=0\r\nFrameCounter=0\r\n"},
        {"nojoy=0", "framecounter", 1, "nojoy=0\r\nframecounter=1\r\n"},
        {"keyboard=1\n", "key", 7, "keyboard=1\nkey=7\r\n"},
        {"", "logfile", 4294967295u, "logfile=4294967295\r\n"},
        {"  nofmv 1\nnofmv=1\n", "nofmv", 0, "nofmv=0\nnofmv=1\n"},
        {"; nofmv=1\n", "nofmv", 2, "; nofmv=1\nnofmv=2\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(set_key_in_text(c.text, c.key, c.value), c.out) << c.text;
}

}  // namespace
}  // namespace zelk::settings

namespace zelk::settings {
namespace {

TEST(AdvancedValues, BuiltFromTheirSources) {
    AdvancedSources sources;
    sources.read_key = [](std::string_view key) -> std::optional<std::uint32_t> {
        if (key == "noautoneutral") return 0;
        if (key == "framecounter") return 2;
        if (key == "nofmv") return 1;
        return std::nullopt;
    };
    sources.pool_threads = 4;
    sources.smooth_frames = true;
    // Blanks around the name and its case are ignored, so this still selects Gl.
    const Values values = build_advanced_values(sources, std::string(" OpenGL "));
    EXPECT_TRUE(values.flags[7]);   // noautoneutral reading 0, inverted
    EXPECT_TRUE(values.flags[2]);   // framecounter
    EXPECT_FALSE(values.flags[4]);  // nofmv 1, inverted
    EXPECT_FALSE(values.flags[5]);  // no reader
    EXPECT_EQ(values.renderer, RendererChoice::Gl);
    EXPECT_TRUE(values.smooth_frames);
    EXPECT_EQ(values.threads, 4u);

    // A draw_threads other than 0 is used up to the pool's 4, so 8 gives 4 and 2 gives 2. With 0
    // the whole pool is used, unless mirror_beside is exactly "0", which gives one thread; "00"
    // does not count. In the last case the explicit 3 wins over that "0".
    struct Case {
        std::uint32_t draw_threads;
        std::optional<std::string> mirror;
        std::uint32_t threads;
    } cases[] = {{8, std::nullopt, 4}, {2, std::nullopt, 2}, {0, "0", 1}, {0, "00", 4}, {0, std::nullopt, 4}, {3, "0", 3}};
    for (const Case& c : cases) {
        sources.draw_threads = c.draw_threads;
        sources.mirror_beside = c.mirror;
        EXPECT_EQ(build_advanced_values(sources, std::nullopt).threads, c.threads) << c.draw_threads;
    }
    // A name that is not recognised falls back to GpuFirst and raises no error.
    EXPECT_EQ(build_advanced_values(sources, std::string("gles")).renderer, RendererChoice::GpuFirst);
    EXPECT_EQ(build_advanced_values(sources, std::string("Software")).renderer, RendererChoice::Software);
}

TEST(AdvancedValues, KeptRendererAfterAFailedHolder) {
    keep_renderer(std::string("gl"));
    EXPECT_EQ(kept_renderer(), std::optional<std::string>("gl"));
    // Built once: a second call gives the working copy whatever the sources say now.
    AdvancedSources sources;
    sources.pool_threads = 3;
    const Values first = advanced_values(sources);
    sources.pool_threads = 1;
    EXPECT_EQ(advanced_values(sources), first);
    EXPECT_EQ(first.renderer, RendererChoice::Gl);
}

// A holder that panics under the lock leaves it broken: the kept text is none from then on, also
// after a later keep. Run in a child process, since the broken lock lasts for the process.
TEST(AdvancedValues, NoKeptRendererOnceAHolderFailedUnderItsLock) {
    // In this style the child runs the test program afresh up to this statement, so it does not
    // inherit the threads or the kept renderer of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            keep_renderer(std::string("software"));
            const bool kept_before = kept_renderer() == std::optional<std::string>("software");
            try {
                // The text is changed before the panic, so a lock that merely let go would leave
                // "gl" to be read. The panic is caught outside the call, and the child lives on to
                // try another keep.
                change_kept_renderer([](std::optional<std::string>& text) {
                    text = "gl";
                    panic("a holder failing under the lock");
                });
            } catch (const Panic&) {
            }
            keep_renderer(std::string("gl"));
            std::exit(kept_before && !kept_renderer() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zelk::settings
