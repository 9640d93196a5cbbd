// The replay render dialog's kept video choices, as the options state holds them, copied out in
// the dialog's form: each value with its mark of being stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::saves::options_state {

struct KeptVideoChoices {
    std::optional<std::string> quality;
    std::optional<std::string> encoder;
    std::uint32_t frames_stored = 0;  // 1 when frames holds a stored rate
    std::uint32_t frames = 0;
    std::uint32_t size_stored = 0;  // 1 when width and height hold a stored size
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t sound = 2;  // 0 off, 1 on, 2 not stored
    friend bool operator==(const KeptVideoChoices&, const KeptVideoChoices&) = default;
};

KeptVideoChoices kept_video_choices();

}  // namespace zelk::saves::options_state
