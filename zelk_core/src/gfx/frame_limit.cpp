/*
 * Decides which frame limits can be chosen for a display and steps a stored setting through them.
 * step_frame_limit decodes the stored word, builds the ordered list with frame_limit_choices,
 * moves one place and encodes the result again. Both it and the list take the display's own rate
 * from display_period_ns, so the two agree on where that choice stands.
 */
#include "zelk/core/gfx/frame_limit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace zelk::gfx {

std::uint32_t stored_frame_limit(FrameLimitChoice choice) {
    switch (choice.kind) {
        case FrameLimitChoice::Display:
            return frame_limit_display;
        case FrameLimitChoice::Off:
            return frame_limit_off;
        default:
            // Rates are stored two higher, so 60 becomes 62 and no rate is stored as 0 or 1. Rates
            // above 0xFFFFFFFD saturate, because the addition would wrap round to those low words.
            return choice.value > 0xFFFFFFFDu ? 0xFFFFFFFFu : choice.value + 2;
    }
}

FrameLimitChoice frame_limit_choice_of(std::uint32_t stored) {
    if (stored == frame_limit_display) return {FrameLimitChoice::Display, 0};
    if (stored == frame_limit_off) return {FrameLimitChoice::Off, 0};
    return {FrameLimitChoice::Rate, stored - 2};
}

double usable_refresh(double refresh, bool known) {
    // A NaN fails both comparisons and so also ends as 60.
    return known && refresh >= 24.0 && refresh <= 1000.0 ? refresh : 60.0;
}

double rate_cap(bool high_rate) {
    return high_rate ? 1000.0 : 100.0;
}

std::uint64_t display_period_ns(double refresh, bool known, bool high_rate) {
    const double usable = usable_refresh(refresh, known);
    // Waits the fewest whole refreshes that keep the rate within the cap. At 144 Hz under a cap of
    // 100, ceil(1.44) is 2, so the period is 2/144 s, or 13888889 ns, which is 72 frames a second.
    const double seconds = std::max(std::ceil(usable / rate_cap(high_rate)), 1.0) / usable;
    return static_cast<std::uint64_t>(std::nearbyint(seconds * 1e9));
}

std::vector<FrameLimitChoice> frame_limit_choices(double refresh, bool known, bool high_rate) {
    const double usable = usable_refresh(refresh, known);
    const double display_rate = 1e9 / static_cast<double>(display_period_ns(refresh, known, high_rate));
    const double most = std::min(usable, rate_cap(high_rate));
    std::vector<std::uint32_t> rates;
    if (most >= 30.0) {
        const double candidates[] = {30.0, 60.0, std::round(usable / 2), std::round(usable / 3),
                                     std::round(usable / 4)};
        for (double candidate : candidates) {
            const auto rate = static_cast<std::uint32_t>(candidate);
            if (rate >= 24 && static_cast<double>(rate) <= most) rates.push_back(rate);
        }
    }
    std::sort(rates.begin(), rates.end());
    rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
    // The display's rate comes from a period rounded to nanoseconds, so 72 reads as slightly less
    // than 72 and an exact comparison would list it twice, once as a rate and once as Display.
    std::erase_if(rates, [&](std::uint32_t rate) { return std::fabs(rate - display_rate) < 1.0; });

    // Off comes first, then the rates rise with Display in its place among them. At 110 Hz under a
    // cap of 100 the display runs at 55, and the list is Off, 28, 30, 37, Display, 60.
    std::vector<FrameLimitChoice> choices{{FrameLimitChoice::Off, 0}};
    bool display_placed = false;
    for (std::uint32_t rate : rates) {
        if (!display_placed && rate > display_rate) {
            choices.push_back({FrameLimitChoice::Display, 0});
            display_placed = true;
        }
        choices.push_back({FrameLimitChoice::Rate, rate});
    }
    if (!display_placed) choices.push_back({FrameLimitChoice::Display, 0});
    return choices;
}

std::uint32_t step_frame_limit(std::uint32_t stored, bool up, double refresh, bool high_rate) {
    const FrameLimitChoice current = frame_limit_choice_of(stored);
    // Here a refresh of 0 stands for an unknown one.
    const bool known = refresh != 0.0;
    const std::vector<FrameLimitChoice> choices = frame_limit_choices(refresh, known, high_rate);
    const double display_rate = 1e9 / static_cast<double>(display_period_ns(refresh, known, high_rate));
    auto rate_of = [&](FrameLimitChoice choice) {
        switch (choice.kind) {
            case FrameLimitChoice::Off:
                return std::numeric_limits<double>::infinity();
            case FrameLimitChoice::Display:
                return display_rate;
            default:
                return static_cast<double>(choice.value);
        }
    };
    std::size_t index = 0;
    if (auto found = std::find(choices.begin(), choices.end(), current); found != choices.end()) {
        index = static_cast<std::size_t>(found - choices.begin());
    } else {
        // A stored rate that isn't listed takes the place of the highest choice not above it: with
        // 48 and 60 listed, 50 stands at 48 and a step up gives 60. Off counts as infinite, so
        // this search doesn't pick it; a rate below all the others leaves index at 0.
        for (std::size_t i = choices.size(); i-- > 0;) {
            if (rate_of(choices[i]) <= rate_of(current)) {
                index = i;
                break;
            }
        }
    }
    if (up) {
        // The list holds at least Off and Display, so size() - 1 can't wrap. Steps stop at both
        // ends and don't go round.
        index = std::min(index + 1, choices.size() - 1);
    } else if (index > 0) {
        --index;
    }
    return stored_frame_limit(choices[index]);
}

std::string refresh_line(double refresh, bool known, bool vsync, std::uint64_t period_ns) {
    const std::string rate = known ? fmt::format("{:.2f}", refresh) : std::string("an unknown number of");
    const double seconds = static_cast<double>(period_ns) / 1e9;
    // The period is used only without vsync: 16666667 ns prints as 16.67 ms (60.00 a second).
    const std::string how =
        vsync ? std::string("showing a frame waits for it")
              : fmt::format("a frame every {:.2f} ms ({:.2f} a second)", seconds * 1000.0, 1.0 / seconds);
    return fmt::format("platform: the display refreshes {} times a second: {}", rate, how);
}

}  // namespace zelk::gfx
