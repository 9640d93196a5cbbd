/*
 * Builds the ffmpeg arguments for a chosen encoder. A quality from 0 to 3 picks a row of numbers,
 * and the encoder's vendor and codec decide which number is used and under which option names. The
 * software encoder and the container's default codec have paths of their own, and VA-API also
 * needs a device set up before its frames can be uploaded.
 */
#include "video/encoder/encoder_table.hpp"

#include <algorithm>
#include <filesystem>

namespace zelk::video {

namespace {

// 4:2:0 pictures need even sides: a height of 1081 becomes trunc(540.5) * 2 = 1080.
constexpr std::string_view even_crop = "crop=trunc(iw/2)*2:trunc(ih/2)*2";

// The quantizers and the CRF fall as quality rises, while toolbox_q rises. The two codecs use
// different scales, so their columns cannot be exchanged: at quality 2, H.264 gets 22 and AV1 gets
// 65.
struct QualityRow {
    int h264_hardware;
    int av1_hardware;
    std::string_view preset;
    int crf;
    int toolbox_q;
};
constexpr std::array<QualityRow, 4> quality_table{{
    {32, 165, "veryfast", 28, 40},
    {27, 120, "veryfast", 23, 55},
    {22, 65, "faster", 18, 70},
    {20, 30, "fast", 16, 85},
}};

std::vector<std::string> hardware_tail(const EncoderEntry& entry, const QualityRow& row) {
    const std::string n = std::to_string(entry.codec == Codec::H264 ? row.h264_hardware : row.av1_hardware);
    switch (entry.vendor) {
        case Vendor::Nvenc:
            return {"-preset", "p5", "-tune", "hq", "-rc", "constqp", "-qp", n, "-pix_fmt", "yuv420p"};
        case Vendor::Amf: {
            std::vector<std::string> args{"-usage", "transcoding", "-quality", "quality", "-rc", "cqp",
                                          "-qp_i",  n,             "-qp_p",    n};
            if (entry.codec == Codec::H264) args.insert(args.end(), {"-qp_b", n});
            args.insert(args.end(), {"-pix_fmt", "nv12"});
            return args;
        }
        case Vendor::Vaapi:
            // No "-pix_fmt" here: the filter in encoder_args has already uploaded the frames to
            // the device.
            if (entry.codec == Codec::H264) return {"-qp", n};
            return {"-rc_mode", "CQP", "-global_quality", n};
        case Vendor::Qsv:
            return {"-preset", "slow", "-global_quality", n, "-pix_fmt", "nv12"};
        case Vendor::VideoToolbox:
            // "-allow_sw 0" makes the encoder fail where no hardware is available instead of
            // quietly encoding in software.
            return {"-allow_sw", "0", "-realtime", "0", "-q:v", std::to_string(row.toolbox_q), "-pix_fmt", "nv12"};
    }
    return {};
}

}  // namespace

std::string vaapi_render_node(const std::string& folder) {
    std::vector<std::filesystem::path> nodes;
    std::error_code error;
    // The error-code forms do not throw for a missing or unreadable folder; the loop just ends,
    // and with no nodes found the default path is returned.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 6 && name.starts_with("renderD")) nodes.push_back(it->path());
    }
    if (nodes.empty()) return "/dev/dri/renderD128";
    // Directory order is unspecified, so the smallest path is picked: renderD128 comes before
    // renderD129.
    return std::min_element(nodes.begin(), nodes.end())->string();
}

std::vector<std::string> hw_device_args(Vendor vendor, Codec) {
    if (vendor != Vendor::Vaapi) return {};
    // The name "va" ties the two options together; hwupload in the filter chain then uses that
    // device.
    return {"-init_hw_device", "vaapi=va:" + vaapi_render_node(), "-filter_hw_device", "va"};
}

std::vector<std::string> encoder_args(const EncoderChoice& choice, std::uint8_t quality) {
    // A quality above 3 takes the best row, so the index stays inside the table.
    const QualityRow& row = quality_table[std::min<std::size_t>(quality, 3)];
    if (choice.kind == EncoderKind::ContainerDefault) return {};
    // A hardware kind without a row falls back to software, which makes the dereference below
    // valid.
    if (choice.kind == EncoderKind::Software || !choice.entry) {
        return {"-vf",     std::string(even_crop), "-c:v", "libx264",  "-preset",
                std::string(row.preset), "-crf", std::to_string(row.crf), "-pix_fmt", "yuv420p"};
    }
    const EncoderEntry& entry = *choice.entry;
    // The crop comes before the upload, while the frames are still in ordinary memory.
    const std::string filter =
        entry.vendor == Vendor::Vaapi ? std::string(even_crop) + ",format=nv12,hwupload" : std::string(even_crop);
    return append_args({"-vf", filter, "-c:v", std::string(entry.name)}, hardware_tail(entry, row));
}

std::vector<std::string> append_args(std::vector<std::string> command, const std::vector<std::string>& list) {
    command.insert(command.end(), list.begin(), list.end());
    return command;
}

}  // namespace zelk::video
