/*
 * Checks three helpers by their results alone: the parser that turns a comma list into a bit mask
 * and a log line, the functions that bring a wanted anisotropy or sample count down to an offered
 * level, and the channel that carries values between threads. The first two are plain calls with
 * no shared state. The channel test depends on who owns each end, as dropping an end is what
 * closes the channel for the other.
 */
#include <gtest/gtest.h>

#include <thread>

#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/platform/sync/channel.hpp"

namespace zelk {
namespace {

TEST(GpuCuts, ParsesNamesAndListsTheOthers) {
    auto parsed = render::parse_gpu_cuts("fog,,depth,Fog");
    // fog is bit 0 and depth bit 7. The empty item between the commas is passed over without a
    // mention, while Fog fails on its capital and is listed as no cut.
    EXPECT_EQ(parsed.cuts, (1u << 0) | (1u << 7));
    EXPECT_TRUE(
        parsed.log_text.starts_with("render: ZELK_GPU_CUT: cuts on: GpuCuts { fog: true, alpha: false, "));
    EXPECT_NE(parsed.log_text.find("depth: true"), std::string::npos);
    EXPECT_TRUE(parsed.log_text.ends_with("solid: false } (not cuts: Fog)")) << parsed.log_text;

    auto spaced = render::parse_gpu_cuts(" 2d , solid,seethru ,x, x");
    // Blanks round a name are trimmed before the lookup. An unknown name given twice is reported
    // twice.
    EXPECT_EQ(spaced.cuts, (1u << 11) | (1u << 13) | (1u << 14));
    EXPECT_TRUE(spaced.log_text.ends_with(" (not cuts: x, x)"));

    auto empty = render::parse_gpu_cuts("");
    EXPECT_EQ(empty.cuts, 0u);
    EXPECT_EQ(empty.log_text.find("(not cuts"), std::string::npos);
}

TEST(GpuCuts, TheTableIsInBitOrder) {
    for (std::size_t i = 0; i < render::cut_table.size(); ++i) {
        // A cut's enum value is its index in the table, so a row put in out of place breaks the
        // lookup by index.
        EXPECT_EQ(static_cast<std::size_t>(render::cut_table[i].cut), i);
    }
    EXPECT_EQ(render::cut_table[11].name, "2d");
    EXPECT_EQ(render::cut_table[5].description, "the vertex colour only: no texture, alpha test or fog");
}

TEST(RendererLimits, LevelsStepDownToWhatIsOffered) {
    struct Case {
        float anisotropy;
        std::uint32_t level;
    };
    for (auto c :
         {Case{12.0f, 8}, Case{0.5f, 1}, Case{16.0f, 16}, Case{1e30f, 16}, Case{3.9f, 2}, Case{-4.0f, 1}}) {
        // 12 falls to 8 and 3.9 to 2, while zero-ish and negative wishes end at 1. 1e30 fits no
        // 32-bit integer, so the cap of 16 has to apply before any conversion to one.
        EXPECT_EQ(render::anisotropy_level_of(c.anisotropy), c.level) << c.anisotropy;
    }
    EXPECT_EQ(render::sample_level_of(6), 4u);
    EXPECT_EQ(render::sample_level_of(32), 8u);
    EXPECT_EQ(render::sample_level_of(0), 1u);
    EXPECT_EQ(render::sample_level_of(2), 2u);
}

TEST(Channel, ARendezvousSendWaitsForTheReceiverAndClosesWithTheSenders) {
    auto [sender, receiver] = sync::channel<int>(0);
    std::atomic<int> sent{0};
    // The thread's closure owns the only sender, so the channel closes when the thread is done. A
    // sender left out here would keep the last receive waiting.
    std::thread producer([&, s = std::move(sender)]() mutable {
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(s.send(i));
            sent = i;
        }
    });
    for (int i = 1; i <= 3; ++i) {
        auto value = receiver.receive();
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, i);
    }
    producer.join();
    // Read after the join, since the producer stores the count only once its send has returned.
    EXPECT_EQ(sent.load(), 3);
    EXPECT_FALSE(receiver.receive());  // every sender gone

    auto [lone, gone] = sync::channel<int>(1);
    { auto dropped = std::move(gone); }
    // The channel has room for one value, yet the send fails at once because the receiver is gone.
    EXPECT_FALSE(lone.send(1));
}

}  // namespace
}  // namespace zelk
