/*
 * Prepares a film's samples and hands them to an output whose queue then serves as the film's
 * clock. Samples are scaled first, then queued through the opener, and the byte totals recorded
 * here let the loop work out the played position from what is still queued. When no output can be
 * had, the result is empty and not an error.
 */
#include "shell/film/film_sound.hpp"

#include <algorithm>

#include "zelk/platform/sound/film_audio.hpp"

namespace zelk::gfx {
namespace {

class SdlFilmAudioOut : public FilmAudioOut {
public:
    explicit SdlFilmAudioOut(std::unique_ptr<platform_sound::FilmAudioDevice> device) : device_(std::move(device)) {}
    std::uint64_t queued_bytes() override { return device_->queued_bytes(); }
    void resume() override { device_->resume(); }

private:
    std::unique_ptr<platform_sound::FilmAudioDevice> device_;
};

}  // namespace

std::vector<std::int16_t> scale_film_samples(std::span<const std::int16_t> samples, std::uint32_t volume) {
    const std::int32_t v = static_cast<std::int32_t>(std::min(volume, film_full_volume));
    std::vector<std::int16_t> scaled(samples.size());
    // With v at most 64 the product fits 32 bits and the quotient fits a sample again. At volume
    // 32, a sample of -3 becomes -96 / 64 = -1.
    std::transform(samples.begin(), samples.end(), scaled.begin(),
                   [v](std::int16_t s) { return static_cast<std::int16_t>(s * v / 64); });
    return scaled;
}

std::unique_ptr<FilmAudioOut> open_sdl_film_audio(std::span<const std::int16_t> samples, std::uint32_t channels,
                                                  std::uint32_t rate) {
    auto device = platform_sound::FilmAudioDevice::open(samples, channels, rate);
    if (!device) return nullptr;
    return std::make_unique<SdlFilmAudioOut>(std::move(device));
}

std::optional<FilmSound> start_film_sound(std::span<const std::int16_t> samples, std::uint32_t rate,
                                          std::uint32_t channels, const FilmAudioOpener& open) {
    // At the limit the queue holds 2,147,483,646 bytes, just under 2^31.
    if (samples.size() > film_sample_limit) return std::nullopt;
    std::unique_ptr<FilmAudioOut> out = open(samples, channels, rate);
    if (!out) return std::nullopt;
    FilmSound sound;
    sound.out = std::move(out);
    // Counted in bytes at two a sample, the unit in which the output reports its queue. Stereo at
    // 44100 Hz runs at 176,400 bytes a second.
    sound.bytes_put = std::uint64_t{samples.size()} * 2;
    sound.bytes_per_second = static_cast<double>(rate) * channels * 2;
    return sound;
}

}  // namespace zelk::gfx
