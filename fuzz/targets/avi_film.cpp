// Any bytes as an AVI film (from "RIFF") or as IV41 packets (anything else), decoded picture by
// picture as the film player does: a damaged film or packet gives no picture, never a fault.
#include <cstdint>
#include <span>

#include "zelk/core/film/avi_film.hpp"
#include "zelk/core/film/indeo4/decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::film;
    const std::span<const std::uint8_t> bytes(data, size);
    indeo4::Indeo4Decoder decoder = indeo4::new_indeo4_decoder();
    std::size_t samples = 0;
    const indeo4::Indeo4Sink sink = [&](const indeo4::Indeo4Picture& picture) { samples += picture.luma.size(); };
    if (size >= 12 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == 'F') {
        const zelk::Result<AviFilm> film = read_avi_film(bytes);
        if (!film) return 0;
        for (const auto& packet : film.value().packets) indeo4::decode_indeo4_packet(decoder, std::span(packet), sink);
        return 0;
    }
    // The same packet twice: the second decodes against the first as its reference.
    for (int i = 0; i < 2; ++i) indeo4::decode_indeo4_packet(decoder, bytes, sink);
    indeo4::decode_indeo4_packet(decoder, std::nullopt, sink);
    return 0;
}
