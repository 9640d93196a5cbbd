/*
 * Builds small AVI films in memory and checks what the reader makes of them. The helpers wrap
 * stream headers and frame data into RIFF chunks, and avi_file puts them in the outer list. Most
 * tests go through read_avi_film and compare packets, timing, the info text or the error text. One
 * calls walk_avi_chunks directly to see the stream numbers and data offsets it collects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/core/film/avi_film.hpp"
#include "zelk/demo/files/indeo4_films.hpp"

namespace zelk::film {
namespace {

using test::riff_chunk;
using test::riff_join;
using test::riff_list;
using AviBytes = std::vector<std::uint8_t>;

AviBytes avi_text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

AviBytes avi_file(std::initializer_list<AviBytes> chunks) { return riff_list("RIFF", "AVI ", chunks); }

// The default scale and rate agree with the default main header: 1000000 * 1 / 15 is 66666 whole
// microseconds.
AviBytes avi_video_chunk(std::string_view handler = "IV41", std::uint32_t scale = 1, std::uint32_t rate = 15) {
    return riff_chunk("strh", test::avi_stream_header("vids", handler, scale, rate));
}
AviBytes avi_sound_chunk() { return riff_chunk("strh", test::avi_stream_header("auds", "\0\0\0\0", 1, 22050)); }
AviBytes avi_main_chunk(std::uint32_t micros = 66666) { return riff_chunk("avih", test::avi_main_header(micros, 160, 120)); }

TEST(AviFilm, TheVideoStreamTakesItsOwnChunksByNumber) {
    // After two sound streams the video stream is number 2.
    const AviBytes two = avi_file({avi_main_chunk(), avi_sound_chunk(), avi_sound_chunk(), avi_video_chunk(),
                                riff_list("LIST", "movi",
                                          {riff_chunk("00wb", avi_text_bytes("snd")), riff_chunk("02dc", avi_text_bytes("abc")),
                                           riff_chunk("ix00", avi_text_bytes("index")), riff_chunk("01dc", avi_text_bytes("x")),
                                           riff_chunk("02db", avi_text_bytes("de")), riff_chunk("02dc", {})}),
                                riff_chunk("idx1", avi_text_bytes("0123456789abcdef"))});
    const Result<AviFilm> film = read_avi_film(two);
    ASSERT_TRUE(film.ok()) << film.error().text;
    // Both 02dc and 02db count as the stream's data, and the zero-length chunk stays as an empty
    // packet. The sound, index and stream 1 chunks are left out.
    EXPECT_EQ(film->packets, (std::vector<AviBytes>{avi_text_bytes("abc"), avi_text_bytes("de"), {}}));
    EXPECT_EQ(film->info, "AVI 160 x 120, IV41, 66666 us a frame");

    // The number is hexadecimal: stream 10 takes "0adc"; chunks before the video header are not its.
    AviBytes streams;
    // The ten headers are laid end to end and passed as one element, since a list's body is just
    // its chunks in a row.
    for (int i = 0; i < 10; ++i) {
        const AviBytes sound = avi_sound_chunk();
        streams.insert(streams.end(), sound.begin(), sound.end());
    }
    AviFacts facts;
    // "10dc" means stream 16 in hexadecimal, so it is passed over, while the upper-case "0Adb"
    // does belong to stream 10.
    const AviBytes ten = avi_file({riff_chunk("0adc", avi_text_bytes("early")), streams, avi_video_chunk(),
                                riff_chunk("10dc", avi_text_bytes("no")), riff_chunk("0adc", avi_text_bytes("yes")),
                                riff_chunk("0Adb", avi_text_bytes("too"))});
    // Offset 12 is the first chunk, behind "RIFF", the four size bytes and "AVI ".
    ASSERT_TRUE(walk_avi_chunks(ten, 12, ten.size(), 0, facts).ok());
    EXPECT_EQ(facts.video_stream, 10u);
    // Ten sound headers and one video header make 11; the video stream's number is the count of
    // headers before it.
    EXPECT_EQ(facts.stream_headers, 11u);
    ASSERT_EQ(facts.video_chunks.size(), 2u);
    // The offsets point at the data, not at the chunk's id: the first letters of "yes" and "too".
    EXPECT_EQ(ten[facts.video_chunks[0].offset], 'y');
    EXPECT_EQ(ten[facts.video_chunks[1].offset], 't');
}

TEST(AviFilm, ListsNestAtMostSixteenDeep) {
    auto nested = [](int depth) {
        // The video header sits in the innermost list with the frame, so a film is found only if
        // the walk reaches the full depth.
        AviBytes inner = riff_join({avi_video_chunk(), riff_chunk("00dc", avi_text_bytes("f"))});
        for (int i = 0; i < depth; ++i) {
            // A LIST is an ordinary chunk whose data starts with a four-byte type, so each round
            // wraps the last result once more.
            AviBytes list = riff_chunk("LIST", riff_join({avi_text_bytes("movi"), inner}));
            inner = std::move(list);
        }
        return avi_file({avi_main_chunk(), inner});
    };
    // The outer RIFF is not counted: 16 lists inside it pass and 17 fail.
    EXPECT_TRUE(read_avi_film(nested(16)).ok());
    const Result<AviFilm> deep = read_avi_film(nested(17));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().text, "lists nested more than 16 deep");
}

TEST(AviFilm, ChunkSizesPaddingAndTheFilesEnd) {
    // A chunk that runs past its list but not past the file ends the list's walk.
    AviBytes overrun = riff_list("LIST", "movi", {riff_chunk("00dc", avi_text_bytes("ab"))});
    // The size was 4 + 8 + 2 = 14 and becomes 12, which leaves "ab" outside the list but inside
    // the file. Sizes are little-endian, so changing the low byte is enough.
    overrun[4] = 4 + 8;  // the list holds only its type and the chunk's header
    const AviBytes past_list = avi_file({avi_video_chunk(), overrun});
    const Result<AviFilm> accepted = read_avi_film(past_list);
    ASSERT_TRUE(accepted.ok()) << accepted.error().text;
    EXPECT_EQ(accepted->packets, std::vector<AviBytes>{avi_text_bytes("ab")});

    AviBytes past_file = avi_file({avi_video_chunk(), riff_chunk("00dc", avi_text_bytes("ab"))});
    // The file ends with a four-byte id, a four-byte size and "ab", so the size's low byte is 6
    // from the end and the id starts 10 from the end.
    past_file[past_file.size() - 6] = 9;  // "ab" claims nine bytes
    EXPECT_EQ(read_avi_film(past_file).error().text, "chunk 00dc past the file's end");
    AviBytes odd_id = past_file;
    odd_id[odd_id.size() - 10] = 0xFF;
    // The byte 0xFF comes out as the UTF-8 replacement character. The literal is split because a
    // hex escape would otherwise swallow the digits of "0dc".
    EXPECT_EQ(read_avi_film(odd_id).error().text, "chunk \xEF\xBF\xBD" "0dc past the file's end");

    // Odd sizes are followed by a pad byte.
    const AviBytes odd = avi_file({avi_video_chunk(), riff_chunk("00dc", avi_text_bytes("abc")), riff_chunk("00dc", avi_text_bytes("d"))});
    // The size fields say 3 and 1 without the pad, so the packets must not hold it and the walk
    // must step over it.
    EXPECT_EQ(read_avi_film(odd)->packets, (std::vector<AviBytes>{avi_text_bytes("abc"), avi_text_bytes("d")}));
}

TEST(AviFilm, FrameTimesHandlersAndRefusals) {
    // No time in the main header: the stream's scale and rate give it.
    const Result<AviFilm> rated = read_avi_film(avi_file({avi_main_chunk(0), avi_video_chunk("iv41", 1, 15), riff_chunk("00dc", avi_text_bytes("p"))}));
    ASSERT_TRUE(rated.ok());
    // The handler matches in lower case too, and info keeps its spelling.
    EXPECT_EQ(rated->micros_per_frame, 66666u);
    EXPECT_EQ(rated->period_micros, 66666u);
    EXPECT_EQ(rated->info, "AVI 160 x 120, iv41, 66666 us a frame");
    // A rate of zero gives no usable time, and the period still comes out as at least 1.
    const Result<AviFilm> still = read_avi_film(avi_file({avi_main_chunk(0), avi_video_chunk("IV41", 1, 0), riff_chunk("00dc", avi_text_bytes("p"))}));
    EXPECT_EQ(still->period_micros, 1u);
    const Result<AviFilm> slow = read_avi_film(avi_file({avi_main_chunk(0), avi_video_chunk("IV41", 5000, 1), riff_chunk("00dc", avi_text_bytes("p"))}));
    // 5000 * 1000000 microseconds do not fit 32 bits, so the frame time stops at the largest
    // value; the period is held to one second.
    EXPECT_EQ(slow->micros_per_frame, 4294967295u);
    EXPECT_EQ(slow->period_micros, 1000000u);
    // A short main header reads what it holds.
    const Result<AviFilm> short_main = read_avi_film(avi_file({riff_chunk("avih", AviBytes{0x10, 0x27, 0, 0}), avi_video_chunk(), riff_chunk("00dc", avi_text_bytes("p"))}));
    EXPECT_EQ(short_main->info, "AVI 0 x 0, IV41, 10000 us a frame");

    struct Case {
        const char* name;
        AviBytes file;
        const char* reason;
    };
    // The "no chunks" film passes its length of 12 because the literal holds NUL bytes. In "no
    // video chunk" the video is stream 0, so the 01dc data is not its own.
    const Case cases[] = {
        {"IV50", avi_file({avi_video_chunk("IV50"), riff_chunk("00dc", avi_text_bytes("p"))}), "no decoder built in for IV50"},
        {"no chunks", avi_text_bytes(std::string("RIFF\x04\0\0\0AVI ", 12)), "no video stream or no frames"},
        {"no video chunk", avi_file({avi_video_chunk(), riff_chunk("01dc", avi_text_bytes("p"))}), "no video stream or no frames"},
        {"sound only", avi_file({avi_sound_chunk(), riff_chunk("00wb", avi_text_bytes("p"))}), "no video stream or no frames"},
    };
    for (const Case& c : cases) {
        const Result<AviFilm> film = read_avi_film(c.file);
        ASSERT_FALSE(film.ok()) << c.name;
        EXPECT_EQ(film.error().text, c.reason) << c.name;
    }
}

}  // namespace
}  // namespace zelk::film
