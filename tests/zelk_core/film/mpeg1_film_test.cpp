/*
 * Encodes short films with ffmpeg, decodes them here and by ffmpeg, and requires the Y, Cb and Cr
 * samples of all pictures to be identical. decode_film demultiplexes a film, cuts its video into
 * one packet a picture and ends with an empty packet, which brings out the last picture held back.
 * The planes are cropped to the visible size before the comparison, because the decoder's own
 * planes cover whole macroblocks. ffmpeg must be available; without it the test fails and is not
 * skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/core/film/mpeg1_video.hpp"
#include "zelk/core/film/mpeg_film.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::film {
namespace {

// Copies the visible part of a plane row by row, leaving out the samples between width and pitch
// and the rows below height. The result has no padding, which makes it directly comparable with
// ffmpeg's planes.
std::vector<std::uint8_t> cropped_plane(std::span<const std::uint8_t> plane, std::size_t pitch,
                                        std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < height; ++y)
        out.insert(out.end(), plane.begin() + static_cast<std::ptrdiff_t>(y * pitch),
                   plane.begin() + static_cast<std::ptrdiff_t>(y * pitch + width));
    return out;
}

// A refusal is recorded in messages and decoding goes on, so one bad packet shows up as a message
// as well as a wrong number of frames.
struct FilmDecode {
    std::vector<test::YuvFrame> frames;
    std::vector<std::string> messages;
    std::uint32_t width = 0, height = 0;
};

// The film's video through the decoder as the player feeds it: a packet a picture, then the
// empty packet of the end.
FilmDecode decode_film(const std::vector<std::uint8_t>& film) {
    FilmDecode out;
    const auto streams = demux_program_stream(film);
    if (!streams) {
        out.messages.push_back(streams.error().text);
        return out;
    }
    Mpeg1Decoder decoder = new_mpeg1_decoder();
    std::vector<std::vector<std::uint8_t>> packets;
    for (const PictureRange& range : index_video_pictures(streams->video))
        packets.emplace_back(streams->video.begin() + static_cast<std::ptrdiff_t>(range.begin),
                             streams->video.begin() + static_cast<std::ptrdiff_t>(range.end));
    // Without this last packet the final reference picture would stay in the decoder, and the film
    // would come out one picture short.
    packets.emplace_back();
    for (const auto& packet : packets) {
        const auto picture = decode_mpeg1_picture(decoder, packet);
        if (!picture) {
            out.messages.push_back(picture.error().text);
            continue;
        }
        if (!picture.value()) continue;
        const Mpeg1PictureView& view = *picture.value();
        out.width = view.width;
        out.height = view.height;
        // Chroma has half the resolution both ways, rounded up so that an odd last column or row
        // keeps its chroma: 101 samples need 51.
        const std::uint32_t cw = (view.width + 1) / 2, ch = (view.height + 1) / 2;
        out.frames.push_back({cropped_plane(view.luma, view.luma_pitch, view.width, view.height),
                              cropped_plane(view.blue, view.chroma_pitch, cw, ch),
                              cropped_plane(view.red, view.chroma_pitch, cw, ch)});
    }
    return out;
}

// 64 entries, raster order, as ffmpeg takes a matrix.
std::string matrix_argument(int first, int step) {
    // Entries after the first run from first to first + 96, so none is 0, which the decoder
    // refuses in a matrix. They vary from place to place, so a matrix read in the wrong order
    // would change the pictures. With 9 and 7 the text begins 8,16,23.
    std::string text;
    for (int i = 0; i < 64; ++i)
        text += (i ? "," : "") + std::to_string(i == 0 ? 8 : first + (i * step) % 97);
    return text;
}

// The comparison has no tolerance. Transform, rounding and dequantisation must match ffmpeg to the
// last bit, since a difference of one in a reference picture would carry on into the pictures
// predicted from it.
TEST(Mpeg1Film, PicturesEqualFfmpegsOwnDecode) {
    struct Case {
        const char* name;
        test::MpegFilmRecipe recipe;
    };
    test::MpegFilmRecipe still;
    still.source = "color=c=0x806040:s=176x144:r=25:d=2";
    test::MpegFilmRecipe vob;
    vob.format = "vob";
    // 100 x 76 is no multiple of 16: the coded area is 112 x 80, so the cropping matters in this
    // case.
    test::MpegFilmRecipe small = test::mpeg_film_with({"-s", "100x76"});
    test::MpegFilmRecipe film_rate;
    film_rate.source = "testsrc2=s=176x144:r=24000/1001:d=2";
    const Case cases[] = {
        {"plain", test::MpegFilmRecipe{}},
        {"closed groups", test::mpeg_film_with({"-flags", "+cgop", "-sc_threshold", "1000000000"})},
        {"loaded matrices", test::mpeg_film_with({"-intra_matrix", matrix_argument(9, 7), "-inter_matrix",
                                                  matrix_argument(12, 5)})},
        {"finest quantiser", test::mpeg_film_with({"-q:v", "1"})},
        {"coarsest quantiser", test::mpeg_film_with({"-q:v", "31"})},
        {"100 x 76", small},
        {"24000/1001 a second", film_rate},
        {"a still picture", still},
        // The MPEG-2 packs come with MPEG-2 packet headers, whose flags and stamps are not payload.
        {"MPEG-2 packs", vob},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        const auto film = test::ffmpeg_mpeg_film(folder.path(), c.recipe);
        ASSERT_TRUE(film) << "ffmpeg made no film (tools/packages/film.txt)";
        const FilmDecode ours = decode_film(*film);
        // The message is streamed only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(ours.messages.empty()) << ours.messages.front();
        // ffmpeg's output is split by the size our decoder reported, so a wrong size also shows as
        // a wrong number of pictures or as unequal planes.
        const auto theirs = test::ffmpeg_decode_mpeg_video(folder.path(), *film, ours.width, ours.height);
        ASSERT_TRUE(theirs);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(ours.frames.size(), theirs->size());
        for (std::size_t i = 0; i < theirs->size(); ++i) {
            EXPECT_EQ(ours.frames[i].luma, (*theirs)[i].luma) << "Y of picture " << i;
            EXPECT_EQ(ours.frames[i].blue, (*theirs)[i].blue) << "Cb of picture " << i;
            EXPECT_EQ(ours.frames[i].red, (*theirs)[i].red) << "Cr of picture " << i;
        }
    }
}

}  // namespace
}  // namespace zelk::film
