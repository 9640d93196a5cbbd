// The MPEG set-up: the program stream's video cut into one packet a picture, its picture rate
// and its sound decoded whole, with an MPEG-1 picture decoder for the loop.
#include <fmt/format.h>

#include "shell/film/film_setup.hpp"
#include "zelk/core/film/mpeg1_video.hpp"
#include "zelk/core/film/mpeg_film.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {
namespace {

// Fits the MPEG-1 picture decoder to the loop's interface. The decoder state is a member, so it
// carries over from one packet to the next for the whole film, and each film needs an object of
// its own.
class Mpeg1FilmDecoder : public FilmDecoder {
  public:
    Status decode(std::optional<std::span<const std::uint8_t>> packet,
                  const std::function<void(const YuvPicture&)>& sink) override {
        // A missing packet is passed on as an empty span, which is how the end of the film reaches
        // the decoder.
        const auto decoded =
            film::decode_mpeg1_picture(decoder_, packet.value_or(std::span<const std::uint8_t>{}));
        if (!decoded) return decoded.error();
        // Success without a picture is normal and calls no sink. The planes handed over are views,
        // so the sink has to finish with them before it returns; the loop's sink converts them at
        // once.
        if (const auto& picture = decoded.value()) {
            sink(YuvPicture{{picture->luma, picture->luma_pitch},
                            {picture->blue, picture->chroma_pitch},
                            {picture->red, picture->chroma_pitch},
                            picture->width,
                            picture->height,
                            2,
                            2});
        }
        return ok();
    }

  private:
    film::Mpeg1Decoder decoder_ = film::new_mpeg1_decoder();
};

std::string mpeg_sound_text(const std::optional<film::DecodedSound>& sound) {
    if (!sound) return "none";
    // The sample count covers all channels together, hence the division by both: 88200 samples at
    // 44100 Hz in 2 channels last 1.0 s.
    const double seconds = static_cast<double>(sound->samples.size()) /
                           (static_cast<double>(sound->sample_rate) * sound->channels);
    return fmt::format("{} Hz {} channels, {:.1f} s", sound->sample_rate, sound->channels, seconds);
}

}  // namespace

Result<FilmSetup> set_up_mpeg_film(std::vector<std::uint8_t> bytes, const std::string& path_text) {
    const film::ElementaryStreams streams = ZELK_TRY(film::demux_program_stream(bytes));
    bytes = {};
    const double rate = film::mpeg_picture_rate(streams.video);
    FilmSetup film;
    // Each range is copied into a vector of its own, because the streams are local and end with
    // this call while the packets are played later. The end offset is exclusive.
    for (const film::PictureRange& range : film::index_video_pictures(streams.video))
        film.packets.emplace_back(streams.video.begin() + static_cast<std::ptrdiff_t>(range.begin),
                                  streams.video.begin() + static_cast<std::ptrdiff_t>(range.end));
    if (!streams.audio.empty()) {
        Result<film::DecodedSound> sound = film::decode_mp2(streams.audio);
        // A sound that fails to decode is logged and left unset, so the pictures still play; a
        // failed demux, by contrast, refuses the whole film.
        if (sound) {
            film.sound = std::move(sound.value());
        } else {
            logfile::write_program_line(
                fmt::format("gfx::play_film: {}: played without sound: {}", path_text, sound.error().text));
        }
    }
    // Built after the sound step, since the text reports whether sound was obtained.
    film.info = fmt::format("MPEG-1, {} packets, {:.3f} a second, sound {}", film.packets.size(), rate,
                            mpeg_sound_text(film.sound));
    // At 25 pictures a second this is 40,000,000 ns. Rounding to whole nanoseconds keeps the drift
    // over thousands of pictures far below one period.
    film.frame_period = film_duration_of(1.0 / rate);
    film.decoder = std::make_unique<Mpeg1FilmDecoder>();
    return film;
}

}  // namespace zelk::gfx
