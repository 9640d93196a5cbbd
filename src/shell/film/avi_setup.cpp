// The AVI set-up: the chunk walk's film with an Indeo Video 4 decoder that hands each picture
// to the player's sink with chroma a quarter as wide and high. AVI films play silent.
#include <chrono>

#include "shell/film/film_setup.hpp"
#include "zelk/core/film/avi_film.hpp"
#include "zelk/core/film/indeo4/decoder.hpp"

namespace zelk::gfx {
namespace {

class Indeo4FilmDecoder : public FilmDecoder {
public:
    Status decode(std::optional<std::span<const std::uint8_t>> packet,
                  const std::function<void(const YuvPicture&)>& sink) override {
        film::indeo4::decode_indeo4_packet(decoder_, packet, [&](const film::indeo4::Indeo4Picture& picture) {
            YuvPicture planes;
            planes.luma = {picture.luma, picture.width};
            planes.blue = {picture.blue, picture.chroma_width};
            planes.red = {picture.red, picture.chroma_width};
            planes.width = picture.width;
            planes.height = picture.height;
            planes.horizontal_divisor = 4;
            planes.vertical_divisor = 4;
            sink(planes);
        });
        return ok();  // a damaged packet gives no picture and no trace
    }

private:
    film::indeo4::Indeo4Decoder decoder_ = film::indeo4::new_indeo4_decoder();
};

}  // namespace

Result<FilmSetup> set_up_avi_film(std::vector<std::uint8_t> bytes) {
    Result<film::AviFilm> avi = film::read_avi_film(bytes);
    if (!avi) return avi.error();
    FilmSetup setup;
    setup.decoder = std::make_unique<Indeo4FilmDecoder>();
    setup.packets = std::move(avi->packets);
    setup.info = std::move(avi->info);
    setup.frame_period = std::chrono::microseconds(avi->period_micros);
    return setup;
}

}  // namespace zelk::gfx
