/*
 * Builds one axis setting's text by its kind; `axis_setting_text` picks the formatter, and the
 * caller's labels supply the wording.
 */
#include "input/setting_texts.hpp"

#include <cstdlib>

#include "input/profiles.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::input::profile {
namespace {

std::string signed_text(std::int32_t amount, const SettingLabels& labels) {
    if (amount == 0) return std::string(labels.none);
    // Widened before taking the magnitude, since the lowest 32-bit value has no positive
    // counterpart in its own type; 2147483648 then fits the unsigned result.
    const std::int64_t wide = amount;
    const auto magnitude = static_cast<std::uint32_t>(std::llabs(wide));
    const bool below = amount < 0;
    std::string text(below ? labels.minus : labels.plus);
    text += strings::format::number_text(magnitude, 0, 0);
    return with_label(text, below ? labels.minus_label : labels.plus_label);
}

std::string tenths_with_share(const SettingValues& values, const SettingLabels& labels) {
    std::string text = strings::format::tenths_text(values.tenths);
    if ((values.flags & setting_scaled) == 0) return text;
    // The product is taken in 64 bits so that it cannot overflow, and the division drops the
    // fraction: 300 tenths with a second value of 900 give 270, shown as "30.0 (270 label)".
    const std::uint64_t share = std::uint64_t{values.tenths} * values.second / 1000;
    std::string scaled = std::to_string(share);
    scaled += ' ';
    scaled += labels.scaled;
    return with_label(text, scaled);
}

}  // namespace

std::string axis_setting_text(std::uint32_t kind, const options::document::AxisSettings& record,
                              const SettingValues& values, const SettingLabels& labels) {
    switch (kind) {
        case setting_signed: return signed_text(values.amount, labels);
        case setting_tenths: return tenths_with_share(values, labels);
        case setting_record:
            // A given text wins whenever it is present, even if it is empty.
            if (values.given) return std::string(*values.given);
            return strings::format::tenths_text(record.dead_zone);
        default: return {};
    }
}

}  // namespace zelk::input::profile
