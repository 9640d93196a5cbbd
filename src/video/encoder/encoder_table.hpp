// The encoders ffmpeg may offer, in the order they are tried, and the arguments each is given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::video {

enum class Vendor : std::uint8_t { Nvenc, Amf, Vaapi, Qsv, VideoToolbox };
enum class Codec : std::uint8_t { H264, Av1 };

struct EncoderEntry {
    std::string_view name;  // ffmpeg's name of the encoder
    Vendor vendor;
    Codec codec;
};

inline constexpr std::array<EncoderEntry, 9> encoder_table{{
    {"h264_nvenc", Vendor::Nvenc, Codec::H264},
    {"h264_amf", Vendor::Amf, Codec::H264},
    {"h264_vaapi", Vendor::Vaapi, Codec::H264},
    {"h264_qsv", Vendor::Qsv, Codec::H264},
    {"av1_nvenc", Vendor::Nvenc, Codec::Av1},
    {"av1_amf", Vendor::Amf, Codec::Av1},
    {"av1_vaapi", Vendor::Vaapi, Codec::Av1},
    {"av1_qsv", Vendor::Qsv, Codec::Av1},
    {"h264_videotoolbox", Vendor::VideoToolbox, Codec::H264},
}};
// Only the first eight rows are looked for in ffmpeg's list.
inline constexpr std::size_t listed_rows = 8;

enum class EncoderKind : std::uint8_t { HardwareH264 = 0, HardwareAv1 = 1, Software = 2, ContainerDefault = 4 };

struct EncoderChoice {
    std::optional<EncoderEntry> entry;  // the hardware row (kinds 0 and 1)
    EncoderKind kind = EncoderKind::Software;
};

// "-init_hw_device" "vaapi=va:{render node}" "-filter_hw_device" "va" for VA-API; nothing else.
std::vector<std::string> hw_device_args(Vendor vendor, Codec codec);
// The first /dev/dri entry named "renderD…" (longer than 6 bytes), else /dev/dri/renderD128.
std::string vaapi_render_node(const std::string& folder = "/dev/dri");
// The encoder's arguments at the quality (0 low .. 3 best).
std::vector<std::string> encoder_args(const EncoderChoice& choice, std::uint8_t quality);
std::vector<std::string> append_args(std::vector<std::string> command, const std::vector<std::string>& list);

}  // namespace zelk::video
