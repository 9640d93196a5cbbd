// Any bytes as an MPEG film (from a pack start code: the film player's set-up, its sound
// decoded whole, then every packet and the end) or as one MPEG-1 video packet (anything else,
// decoded twice so that the second predicts from the first): a damaged film or packet is
// refused or decoded, never a fault.
#include <cstdint>
#include <span>
#include <vector>

#include "shell/film/film_setup.hpp"
#include "zelk/core/film/mpeg1_video.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::size_t samples = 0;
    if (size >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0xBA) {
        auto film = zelk::gfx::set_up_mpeg_film(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "fuzz.mpg");
        if (!film) return 0;
        const auto sink = [&](const zelk::gfx::YuvPicture& picture) { samples += picture.luma.bytes.size(); };
        for (const auto& packet : film.value().packets) (void)film.value().decoder->decode(packet, sink);
        (void)film.value().decoder->decode(std::nullopt, sink);
        return 0;
    }
    zelk::film::Mpeg1Decoder decoder = zelk::film::new_mpeg1_decoder();
    for (int i = 0; i < 2; ++i) {
        const auto picture = zelk::film::decode_mpeg1_picture(decoder, bytes);
        if (picture && picture.value()) samples += picture.value()->luma.size();
    }
    (void)zelk::film::decode_mpeg1_picture(decoder, {});
    return 0;
}
