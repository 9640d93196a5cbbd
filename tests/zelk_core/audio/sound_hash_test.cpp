// The commands' trace form and the sound-hash trace of the command stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "zelk/base/hash/siphash.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::audio {
namespace {

// The trace reads the variable once, at the first command the process sends: set it before any.
const bool hash_set = [] { return ::setenv("ZELK_SOUND_HASH", "", 1) == 0; }();

TEST(SipHash, MatchesTheReferenceVectorWhateverTheCuts) {
    // The reference vector of the 2-4 variant: key 00..0f, message 00..0e.
    hash::SipHasher24 whole(0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull);
    hash::SipHasher24 cut = whole;
    std::vector<std::uint8_t> message(15);
    for (std::uint8_t k = 0; k < 15; ++k) message[k] = k;
    whole.write(message);
    cut.write(std::span(message).first(3));
    cut.write(std::span(message).subspan(3));
    EXPECT_EQ(whole.finish(), 0xa129ca6149be45e5ull);
    EXPECT_EQ(cut.finish(), whole.finish());
}

TEST(TraceForm, EachKindGivesItsCodeAndWords) {
    constexpr std::uint32_t minus_111 = 0xFFFFFF91u, minus_112 = 0xFFFFFF90u, infinity = 0xFF800000u;
    AudioCommand own = play_sample(12);
    own.set_i32(play_fields::volume, 200);  // kind 0 plays at the sample's own volume
    AudioCommand given = play_sample(-3, 40);
    given.set_u32(play_fields::pan_given, 0);
    given.set_u32(play_fields::rate_choice, 1);
    given.set_u8(play_fields::update_only, 1);
    AudioCommand rated = play_sample(5, 64);
    rated.set_i32(play_fields::pan, -20);
    rated.set_u32(play_fields::rate_choice, 2);
    rated.set_i32(play_fields::rate, 11025);
    struct Case {
        AudioCommand command;
        TraceForm form;
    };
    const Case cases[] = {
        {own, {1, 12, minus_111, 0, minus_111, infinity, infinity, infinity}},
        {given, {1, 0x8000FFFDu, 40, minus_111, minus_112, infinity, infinity, infinity}},
        {rated, {1, 5, 64, 0xFFFFFFECu, 11025, infinity, infinity, infinity}},
        {sound_set(ListKind::TenEntryList, 0, 9, 9), {3, 1}},
        {sound_set(ListKind::SetsEntry, 2, 5, 0), {3, 4 * (102 + 23 + 5) + 2}},
        {sound_set(ListKind::SetsEntry, 11, 5, 0), {3, 0}},
        {sound_set(ListKind::OneSample, 0, 700, 0), {3, 700 | 0x40000000u}},
        {sound_set(ListKind::SampleRun, 0, 1085, 190), {3, 1085u << 8 | 190 | 0x20000000u}},
        {sound_set(ListKind::None, 0, 700, 3), {3, 0}},
        {command_of(CommandKind::StopAllVoices), {4}},
        {reopen_sound(0x11221), {5, 0x11221}},
        {command_of(CommandKind::ReleaseVoices), {7}},
        {master_volume(-1), {8, 0xFFFFFFFFu}},
        {stream_sample(10191, 30, 2), {9, 10191, 0, 30, 2}},
        {sync_mark(), {10}},
        {tune(23, 4, 50, 2), {11, 23, 4, 50, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(command_trace_form(c.command), c.form) << c.command.u32(0);
    EXPECT_EQ(set_section_start(11), 620u);
}

// The lines "sound hash {n}: {count} commands, {hash}" the trace writes for a stream.
std::vector<std::string> trace_lines(AudioShared& shared, const std::vector<std::pair<AudioCommand, bool>>& sent) {
    test::ProgramLines lines;
    for (const auto& [command, trace] : sent) send_audio_command(shared, command, trace);
    return lines.lines();
}

TEST(SoundHash, EachSyncMarkWritesALineAndEqualStreamsHashAlike) {
    ASSERT_TRUE(hash_set);
    AudioShared shared;
    const std::vector<std::pair<AudioCommand, bool>> stream = {
        {play_sample(3, 20), false}, {tune(4, 4, 32, 2), false}, {sync_mark(), false}};
    EXPECT_TRUE(trace_lines(shared, stream).empty());  // the switch is off
    shared.trace_switch = 1;
    const auto first = trace_lines(shared, stream);
    const auto second = trace_lines(shared, stream);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The lines are numbered for the whole process, so the numbers count on from the first one
    // this test sees.
    std::uint32_t number = 0;
    char rest[64] = {};
    ASSERT_EQ(std::sscanf(first[0].c_str(), "sound hash %u: 3 commands, %63s", &number, rest), 2) << first[0];
    EXPECT_EQ(first[0], fmt::format("sound hash {}: 3 commands, {}", number, rest));
    EXPECT_EQ(std::string(rest).size(), 16u) << first[0];
    EXPECT_EQ(second[0], fmt::format("sound hash {}: 3 commands, {}", number + 1, rest));
    // The trace flag and a changed command change the hash; dropped commands are fed too.
    auto flagged = stream;
    flagged[1].second = true;
    auto other = stream;
    other[0].first = play_sample(4, 20);
    const std::string hash = first[0].substr(first[0].size() - 16);
    for (const auto& changed : {flagged, other}) {
        const auto lines = trace_lines(shared, changed);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].substr(lines[0].size() - 16), hash);
    }
    shared.device.audio_off = 1;
    const auto off = trace_lines(shared, stream);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].substr(off[0].size() - 16), hash);
}

}  // namespace
}  // namespace zelk::audio
