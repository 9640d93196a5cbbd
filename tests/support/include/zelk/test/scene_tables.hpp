// The read-only tables of a view's drawing, made small and synthetic for the scene tests: the
// engine tables with their sine table (entry c = sin(pi c / 2048)), the material block with its
// texture infos and kind records, and the kinds of the object numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::test {

// Sine entry c of the game's table: sin(pi c / 2048), a turn in 4,096 entries.
inline float sine_entry(std::uint32_t c) {
    return static_cast<float>(std::sin(3.141592653589793 * c / 2048.0));
}
// The whole table of 5,120 entries.
inline std::vector<float> sine_table() {
    std::vector<float> table(engine_tables::sine_entries);
    for (std::uint32_t c = 0; c < table.size(); ++c) table[c] = sine_entry(c);
    return table;
}

struct SceneTables {
    std::unique_ptr<Image<engine_tables::payload_size>> engine = std::make_unique<Image<engine_tables::payload_size>>();
    std::unique_ptr<Image<blocks::TextureInfos::size>> material = std::make_unique<Image<blocks::TextureInfos::size>>();
    std::array<std::int32_t, 256> kinds{};
    session::MaterialPlace material_place = session::MaterialPlace::copy(ImageCRef<blocks::TextureInfos::size>(material->data()));

    SceneTables() {
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            engine->set_f32(engine_tables::sine_table_offset + 4 * c, sine_entry(c));
    }
    engine_tables::Payload sines() const { return engine_tables::Payload(engine->data(), engine_tables::payload_size); }

    // Byte b of kind record k (128 bytes at 0x4000 + 128 k).
    void set_kind_byte(std::uint32_t k, std::uint32_t b, std::uint8_t value) {
        material->set_u8(session::texture_info_bytes_total + 128 * k + b, value);
    }
    // Texture info t: word w.
    void set_info_word(std::uint32_t t, std::uint32_t w, std::uint32_t value) { material->set_u32(64 * t + 4 * w, value); }
    void set_info_byte(std::uint32_t t, std::uint32_t b, std::uint8_t value) { material->set_u8(64 * t + b, value); }
};

}  // namespace zelk::test
