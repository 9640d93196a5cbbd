/*
 * Fills the rain and snow tables from one running random seed, taken from the handover record and
 * put back at the end. Rain draws first and snow after it, so the order of the draws is part of
 * the result: moving one changes every later value for the same seed.
 */
#include "effects/weather/weather_tables.hpp"

#include "effects/weather/rain.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {

void setup::fill_weather_tables(marks::MarksBlock& block) {
    auto handover = block.handover.write();
    std::uint32_t seed = static_cast<std::uint32_t>(handover->marks_seed);
    const auto next = [&seed] { return seed = rain_parts::next_seed(seed); };
    {
        auto rain = block.rain.write();
        for (auto& table : rain->offsets)
            for (std::int32_t& offset : table) offset = static_cast<std::int32_t>(next() >> 14);
        rain->active = 0;
    }
    {
        // A triangle wave of 2,048 units either side, one period every 256 entries.
        auto curve = block.snow_curve.write();
        // Entry 0 is -2048, entry 64 is 0, entry 128 is the peak of 2048 and entry 192 is 0 again.
        for (std::size_t k = 0; k < curve->size(); ++k) {
            const auto at = static_cast<std::int32_t>(k % 256);
            (*curve)[k] = ((at < 128 ? at : 256 - at) - 64) * 32;
        }
    }
    const auto lamp = block.snow_lamp.read();
    // At least one picture is assumed, which keeps the remainder below from dividing by zero.
    const std::uint32_t pictures = static_cast<std::uint32_t>(std::max(lamp->divisors[0], 1));
    // Start indices stay 512 entries short of the curve's end, so one moved on by up to 512 is
    // still inside it.
    const std::uint32_t span = static_cast<std::uint32_t>(marks::snow_curve_length - 512);
    auto flakes = block.snow_flakes.write();
    for (std::size_t i = 0; i < marks::snow_flake_count; ++i) {
        flakes->a[i] = static_cast<std::int32_t>((next() >> 8) % span);
        flakes->b[i] = static_cast<std::int32_t>((next() >> 8) % span);
        flakes->c[i] = static_cast<std::int32_t>(next() >> 12);
        flakes->d[i] = static_cast<std::int32_t>(next() >> 4);
        flakes->e[i] = static_cast<std::int32_t>(next() >> 12);
        const auto picture = static_cast<std::int32_t>((next() >> 16) % pictures);
        flakes->f[i] = (x87::Value(picture) * x87::Value(lamp->flake_u_width)).f32();
    }
    handover->marks_seed = static_cast<std::int32_t>(seed);
}

}  // namespace zelk::effects
