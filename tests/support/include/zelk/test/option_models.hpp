// Options models for tests: the 69 option pieces of a seeded random byte run, and a model
// filled from them. Header-only: only tests that link zelk_core include it.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "zelk/core/options/model.hpp"

namespace zelk::test {

// Random bytes of the 69 pieces, as var\tov.dat holds them after its head.
inline std::vector<std::uint8_t> random_piece_bytes(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(options::model::pieces_size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The run cut into its 69 slices.
inline std::vector<std::span<const std::uint8_t>> piece_slices(std::span<const std::uint8_t> bytes) {
    std::vector<std::span<const std::uint8_t>> slices;
    std::size_t at = 0;
    for (const std::size_t size : options::model::piece_sizes()) {
        slices.push_back(bytes.subspan(at, size));
        at += size;
    }
    return slices;
}

// A default model whose 69 pieces hold seeded random bytes.
inline options::OptionsModel random_pieces_model(std::uint32_t seed) {
    const auto bytes = random_piece_bytes(seed);
    options::OptionsModel model = options::model::default_options();
    options::model::read_old_options(model, piece_slices(bytes));
    return model;
}

}  // namespace zelk::test

#include <cmath>
#include <cstring>

#include "zelk/core/options/players.hpp"
#include "zelk/core/options/records.hpp"

namespace zelk::test {

namespace detail {

// The bytes of a name field after its first zero byte are not carried by the document.
inline void clear_after_nul(std::span<std::uint8_t> field) {
    bool ended = false;
    for (auto& b : field) {
        if (ended) b = 0;
        if (b == 0) ended = true;
    }
}

inline void tidy_record(const options::document::RawLayout& layout, std::span<std::uint8_t> record) {
    using options::document::Cell;
    for (const auto& key : layout.keys) {
        if (key.cell == Cell::Name && key.offset != options::document::outside_record) {
            clear_after_nul(record.subspan(key.offset, options::document::name_field_size));
        }
        if (key.cell == Cell::F32) {
            for (std::size_t i = 0; i < key.count; ++i) {
                float value;
                std::memcpy(&value, record.data() + key.offset + 4 * i, 4);
                if (std::isnan(value)) value = 0.1f * static_cast<float>(i);
                std::memcpy(record.data() + key.offset + 4 * i, &value, 4);
            }
        }
    }
}

}  // namespace detail

// A seeded random model that its document carries whole: random pieces whose name fields end
// at their first zero byte, whose floats are no NaN and whose car lists hold an end mark, with
// random display, sound and device settings beside them.
inline options::OptionsModel random_options_model(std::uint32_t seed) {
    using namespace options::document;
    options::OptionsModel model = random_pieces_model(seed);
    std::mt19937 random(seed ^ 0x5EEDu);
    const auto word = [&] { return static_cast<std::uint32_t>(random()); };
    for (auto* field : {&model.network.machine_name, &model.network.host_address, &model.network.last_host}) {
        field->set_u8(static_cast<std::size_t>(word() % 64), 0);
        detail::clear_after_nul(field->all_mut());
    }
    // The host password travels as a key and salt; its text is never written.
    model.network.password = {};
    if (word() % 2 != 0) {
        options::model::PasswordKey kept;
        for (auto& b : kept.key) b = static_cast<std::uint8_t>(word());
        for (auto& b : kept.salt) b = static_cast<std::uint8_t>(word());
        model.network.password_key = kept;
    }
    for (auto& player : model.players) {
        detail::clear_after_nul(player.name.all_mut());
        detail::tidy_record(player_layout, player.record.all_mut());
    }
    detail::clear_after_nul(model.records.tyre_change_holder.all_mut());
    for (std::size_t at = 0; at < model.records.championship.size; at += stage_record_bytes) {
        detail::tidy_record(stage_record_layout, model.records.championship.bytes_mut(at, stage_record_bytes));
    }
    for (auto& event : model.records.events) {
        for (std::size_t at = 0; at < event.size; at += stage_record_bytes) {
            detail::tidy_record(stage_record_layout, event.bytes_mut(at, stage_record_bytes));
        }
    }
    for (auto& rally : model.records.rallies) {
        for (std::size_t at = 0; at < rally.size; at += best_time_record_bytes) {
            detail::tidy_record(best_time_layout, rally.bytes_mut(at, best_time_record_bytes));
        }
    }
    model.cars.first_numbers[word() % 40] = 0xFFFFFFFF;
    model.cars.second_numbers[19] = 0xFFFFFFFF;
    model.sound.film_volume = word();
    model.sound.sound_in_background = word() & 1;

    Display& d = model.display;
    d.frame_limit = FrameLimit::of_frames(1 + word() % 1000);
    d.render_scale = 125;
    d.multisampling = 4;
    d.renderer = "gl";
    d.pointer = PointerKind::touch;
    d.race_size = Size{word(), word()};
    d.draw_threads = word();
    d.smooth_frames = false;
    d.split_layout = word();
    d.video.fps = word();
    d.video.quality = "best \"q\"\t";

    Profile profile;
    profile.device = {"Pad \xC3\xA9", std::optional<std::string>("S/N"), 1 + word() % 4};
    profile.axes = {{word(), word(), static_cast<std::int32_t>(word()), true}};
    profile.bindings.axes[0] = AxisUse{AxisUse::Half, static_cast<std::uint8_t>(word()), true};
    profile.bindings.digital[4] = Digital{Digital::Hat, 2, HatDirection::left};
    profile.button_icons = ButtonIcons::xbox;
    model.players[1].controller_device = profile.device;
    model.players[1].profiles = {profile, profile};
    return model;
}

}  // namespace zelk::test
