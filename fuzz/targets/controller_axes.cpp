// Any bytes as a controller as the axes pages read it from its profile: the axis count (0 to 15),
// whether it is named as a joystick's, the axis asked for on the axis page, the two pedals (axis,
// mode and turn-over flag), the wheel's flag, steering axis and full rotation, the eight axes'
// readings as 32-bit words, then for as long as the input lasts the profile's axis settings (dead
// zone, range, sensitivity as 32-bit words and the invert byte), stored values of any size. Every
// axis's meter holds 0..100 of its travel, every bar's marker stays on its 100-pixel bar, the
// axis page shows one of the controller's axes with a text in each setting row, and the response
// graph stays in its square.
#include <cstdint>
#include <cstdlib>

#include "../support/input_bytes.hpp"
#include "input/axis_value.hpp"
#include "input/setting_texts.hpp"
#include "screens/players/axis_rows.hpp"

namespace {

bool marker_on_bar(std::int32_t marker) { return marker >= 0 && marker <= 100; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelk::fuzz::InputBytes input(data, size);
    zelk::screens::AxesView view;
    view.axis_count = input.byte() % 16;
    view.joystick = input.byte() & 1;
    const std::uint32_t asked = input.byte();
    for (auto& pedal : view.pedals) pedal = {input.byte(), input.byte() % 3u, (input.byte() & 1) != 0};
    view.wheel = input.byte() & 1;
    view.steering_axis = input.byte() % 8;
    view.full_rotation = input.word32();
    for (std::int32_t& reading : view.reading) reading = static_cast<std::int32_t>(input.word32());
    while (input.left() >= 13) {
        zelk::options::document::AxisSettings& settings = view.settings.emplace_back();
        settings.dead_zone = input.word32();
        settings.range = input.word32();
        settings.sensitivity = static_cast<std::int32_t>(input.word32());
        settings.invert = input.byte() & 1;
    }
    for (std::uint32_t n = 0; n < zelk::screens::axis_rows_shown; ++n) {
        const zelk::screens::MeterValue meter = zelk::screens::axis_meter_value(view, n);
        if (!marker_on_bar(meter.magnitude)) std::abort();
    }
    if (view.axis_count == 0) return 0;
    const zelk::screens::AxisPageValues page = zelk::screens::axis_page_values(view, asked);
    if (page.axis >= view.axis_count || !marker_on_bar(page.dead_zone_marker) || !marker_on_bar(page.range_marker)) std::abort();
    for (const std::int32_t height : zelk::screens::axis_response(page.settings))
        if (height < 0 || height > 100) std::abort();

    namespace ip = zelk::input::profile;
    const ip::SettingLabels labels{"Linear", "-", "Quick", "+", "Gentle", "degrees"};
    ip::SettingValues values;
    values.amount = page.settings.sensitivity;
    values.tenths = zelk::input::effective_range(page.settings.range);
    if (view.wheel && view.steering_axis == page.axis) {
        values.flags = ip::setting_scaled;
        values.second = view.full_rotation;
    }
    zelk::options::document::AxisSettings shown = page.settings;
    shown.dead_zone = page.dead_zone;
    for (const std::uint32_t kind : {ip::setting_record, ip::setting_signed, ip::setting_tenths})
        if (ip::axis_setting_text(kind, shown, values, labels).empty()) std::abort();
    return 0;
}
