// The V4L2 capture devices /dev/video0 .. /dev/video63 as cameras: camera n + 1 is /dev/videoN.
// V4L2 tells no camera's position, and asks no permission beyond the device file's own.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "zelk/platform/camera/cameras.hpp"

namespace zelk::camera {
namespace {

constexpr std::uint32_t v4l2_device_count = 64;
// How many buffers are asked for; the driver may grant another number, so start_stream goes by the
// count it gets back.
constexpr std::uint32_t v4l2_buffer_count = 4;

// A signal can interrupt an ioctl before it has done its work; such a call is repeated, so callers
// see only real results and real errors.
int v4l2_ioctl(int fd, unsigned long request, void* argument) {
    int result = 0;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

// Owns the descriptor of one device file for the length of a scope. An id outside 1 to 64, or a
// file that does not open, leaves the descriptor at -1, which capture_card turns into no value, so
// callers need no check of their own.
class DeviceFile {
public:
    explicit DeviceFile(CameraId id) {
        if (id == 0 || id > v4l2_device_count) return;
        const std::string path = "/dev/video" + std::to_string(id - 1);
        // O_NONBLOCK makes taking a frame fail at once when none is ready, instead of holding up
        // the caller of acquire_frame.
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;
    ~DeviceFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    // Hands the descriptor to the caller, who must close it; the destructor then finds -1 and
    // closes nothing.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// A capture device that streams: its card name.
std::optional<std::string> capture_card(int fd) {
    v4l2_capability caps{};
    if (fd < 0 || v4l2_ioctl(fd, VIDIOC_QUERYCAP, &caps) != 0) return std::nullopt;
    // When a driver fills device_caps, capabilities describes the whole physical device, which may
    // have several nodes. Only device_caps then tells whether this very node captures, so a
    // metadata node beside a camera is not taken for one.
    const std::uint32_t device_caps = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    if (!(device_caps & V4L2_CAP_VIDEO_CAPTURE) || !(device_caps & V4L2_CAP_STREAMING)) return std::nullopt;
    const char* card = reinterpret_cast<const char*>(caps.card);
    // The length is bounded by the array, so a name that fills it without a closing zero is not
    // read past its end.
    return std::string(card, strnlen(card, sizeof caps.card));
}

// V4L2 names the 32-bit forms by another convention than PixelFormat, which names the packed value
// from its highest byte down. Bytes B G R X in memory, read as a little-endian number, have X
// highest and B lowest, hence xrgb8888. Pairing the forms by similar names would swap colours.
PixelFormat format_of_fourcc(std::uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_YUYV: return PixelFormat::yuy2;
        case V4L2_PIX_FMT_YVYU: return PixelFormat::yvyu;
        case V4L2_PIX_FMT_UYVY: return PixelFormat::uyvy;
        case V4L2_PIX_FMT_NV12: return PixelFormat::nv12;
        case V4L2_PIX_FMT_NV21: return PixelFormat::nv21;
        case V4L2_PIX_FMT_YUV420: return PixelFormat::iyuv;
        case V4L2_PIX_FMT_YVU420: return PixelFormat::yv12;
        case V4L2_PIX_FMT_RGB24: return PixelFormat::rgb24;
        case V4L2_PIX_FMT_BGR24: return PixelFormat::bgr24;
        case V4L2_PIX_FMT_XBGR32: return PixelFormat::xrgb8888;  // B G R X in memory
        case V4L2_PIX_FMT_ABGR32: return PixelFormat::argb8888;
        case V4L2_PIX_FMT_XRGB32: return PixelFormat::bgrx8888;  // X R G B
        case V4L2_PIX_FMT_ARGB32: return PixelFormat::bgra8888;
        case V4L2_PIX_FMT_RGBX32: return PixelFormat::xbgr8888;  // R G B X
        case V4L2_PIX_FMT_RGBA32: return PixelFormat::abgr8888;
        case V4L2_PIX_FMT_BGRX32: return PixelFormat::rgbx8888;  // X B G R
        case V4L2_PIX_FMT_BGRA32: return PixelFormat::rgba8888;
        case V4L2_PIX_FMT_RGB565: return PixelFormat::rgb565;
        case V4L2_PIX_FMT_MJPEG:
        case V4L2_PIX_FMT_JPEG: return PixelFormat::mjpg;
        default: return PixelFormat::unknown;
    }
}

// The frame rates of one size (frames a second as numerator / denominator): each discrete
// interval, or the shortest of a range; 0 / 1 when the device names none.
std::vector<std::pair<std::int32_t, std::int32_t>> frame_rates(int fd, std::uint32_t fourcc, std::uint32_t width,
                                                               std::uint32_t height) {
    std::vector<std::pair<std::int32_t, std::int32_t>> rates;
    v4l2_frmivalenum interval{};
    interval.pixel_format = fourcc;
    interval.width = width;
    interval.height = height;
    for (interval.index = 0; v4l2_ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
        // The shortest interval of a range is its fastest rate.
        const v4l2_fract fraction =
            interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete : interval.stepwise.min;
        // An interval of n / d seconds is d / n frames a second.
        rates.emplace_back(static_cast<std::int32_t>(fraction.denominator), static_cast<std::int32_t>(fraction.numerator));
        // A range is described whole by its first entry, so there is no further index to ask for.
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
    }
    if (rates.empty()) rates.emplace_back(0, 1);
    return rates;
}

// One streaming device. It owns the descriptor passed in and the mappings made by start_stream,
// and keeps the format the driver settled on, which acquire_frame uses to describe each frame.
class V4l2Camera : public OpenCamera {
public:
    V4l2Camera(int fd, const v4l2_format& format) : fd_(fd), format_(format) {}
    V4l2Camera(const V4l2Camera&) = delete;
    V4l2Camera& operator=(const V4l2Camera&) = delete;
    ~V4l2Camera() override {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The order matters: the stream stops before the buffers it fills are unmapped, and the
        // descriptor closes last because stopping needs it. After a start_stream that failed
        // halfway, only the buffers mapped so far are undone.
        if (streaming_) (void)v4l2_ioctl(fd_, VIDIOC_STREAMOFF, &type);
        for (const auto& [start, length] : buffers_) ::munmap(start, length);
        ::close(fd_);
    }

    // Maps the device's buffers, queues them and starts the stream.
    bool start_stream() {
        v4l2_requestbuffers request{};
        request.count = v4l2_buffer_count;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (v4l2_ioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
        for (std::uint32_t index = 0; index < request.count; ++index) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = index;
            if (v4l2_ioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) return false;
            void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
            if (start == MAP_FAILED) return false;
            // Buffers are added in index order, so a position in buffers_ is the driver's buffer
            // index; acquire_frame relies on this. Adding before the queueing below lets the
            // destructor unmap the buffer if that fails.
            buffers_.emplace_back(start, buffer.length);
            if (v4l2_ioctl(fd_, VIDIOC_QBUF, &buffer) != 0) return false;
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        streaming_ = v4l2_ioctl(fd_, VIDIOC_STREAMON, &type) == 0;
        return streaming_;
    }

    CameraPermission permission() override { return 1; }

    // Takes a filled buffer from the driver without waiting; no value when none is ready or the
    // call fails. The pixels are not copied but lie in the mapped buffer, so they may be read only
    // until release_frame gives the buffer back, and not after the camera is destroyed.
    std::optional<CameraFrame> acquire_frame() override {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (v4l2_ioctl(fd_, VIDIOC_DQBUF, &buffer) != 0 || buffer.index >= buffers_.size()) return std::nullopt;
        const auto& [start, length] = buffers_[buffer.index];
        // A driver that reports 0 bytes used is taken to have filled the whole buffer, and a count
        // beyond the mapping is cut to its length.
        const std::size_t used = buffer.bytesused != 0 ? std::min<std::size_t>(buffer.bytesused, length) : length;
        CameraFrame frame;
        frame.width = static_cast<std::int32_t>(format_.fmt.pix.width);
        frame.height = static_cast<std::int32_t>(format_.fmt.pix.height);
        frame.pitch = static_cast<std::int32_t>(format_.fmt.pix.bytesperline);
        frame.format = format_of_fourcc(format_.fmt.pix.pixelformat);
        frame.pixels = {static_cast<const std::uint8_t*>(start), used};
        frame.token = buffer.index;
        return frame;
    }

    // Queues the buffer named by the frame's token again. Until then the driver cannot fill it, so
    // a caller that keeps its frames soon leaves the stream without buffers.
    void release_frame(const CameraFrame& frame) override {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = frame.token;
        (void)v4l2_ioctl(fd_, VIDIOC_QBUF, &buffer);
    }

private:
    int fd_;
    v4l2_format format_;
    bool streaming_ = false;
    std::vector<std::pair<void*, std::size_t>> buffers_;
};

class V4l2Cameras : public CameraSystem {
public:
    bool start() override { return true; }

    // Tries each of the 64 device files in turn, opening and closing each. Files that are absent,
    // cannot be opened or do not capture are skipped; with no camera the list is empty, not
    // missing.
    std::optional<std::vector<CameraId>> cameras() override {
        std::vector<CameraId> ids;
        for (CameraId id = 1; id <= v4l2_device_count; ++id) {
            DeviceFile device(id);
            if (capture_card(device.fd())) ids.push_back(id);
        }
        return ids;
    }

    CameraPosition position(CameraId) override { return CameraPosition::unknown; }

    // Gives one mode for each combination of form, size and frame rate. A form with two sizes,
    // each at 30 and 15 frames a second, gives four modes. No value means that the id is not a
    // usable camera.
    std::optional<std::vector<std::optional<CameraMode>>> formats(CameraId id) override {
        DeviceFile device(id);
        if (!capture_card(device.fd())) return std::nullopt;
        std::vector<std::optional<CameraMode>> modes;
        v4l2_fmtdesc description{};
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        for (description.index = 0; v4l2_ioctl(device.fd(), VIDIOC_ENUM_FMT, &description) == 0; ++description.index) {
            const std::uint32_t fourcc = description.pixelformat;
            v4l2_frmsizeenum size{};
            size.pixel_format = fourcc;
            for (size.index = 0; v4l2_ioctl(device.fd(), VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
                const bool discrete = size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
                // A range of sizes is represented by its largest alone, so the loop ends after it.
                const std::uint32_t width = discrete ? size.discrete.width : size.stepwise.max_width;
                const std::uint32_t height = discrete ? size.discrete.height : size.stepwise.max_height;
                for (const auto& [numerator, denominator] : frame_rates(device.fd(), fourcc, width, height)) {
                    modes.push_back(CameraMode{format_of_fourcc(fourcc), 0, static_cast<std::int32_t>(width),
                                               static_cast<std::int32_t>(height), numerator, denominator});
                }
                if (!discrete) break;
            }
        }
        return modes;
    }

    std::unique_ptr<OpenCamera> open(CameraId id, const CameraMode* mode) override {
        DeviceFile device(id);
        if (!capture_card(device.fd())) return nullptr;
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Reading the current format first serves both cases: without a mode it is the format
        // streamed, and with one it fills the fields that are not set below.
        if (v4l2_ioctl(device.fd(), VIDIOC_G_FMT, &format) != 0) return nullptr;
        if (mode) {
            const std::optional<std::uint32_t> fourcc = fourcc_of(device.fd(), mode->format);
            if (!fourcc || mode->width < 1 || mode->height < 1) return nullptr;
            format.fmt.pix.width = static_cast<std::uint32_t>(mode->width);
            format.fmt.pix.height = static_cast<std::uint32_t>(mode->height);
            format.fmt.pix.pixelformat = *fourcc;
            format.fmt.pix.field = V4L2_FIELD_ANY;
            // The driver may change the size or form to one it supports and writes its choice back
            // into format. The camera is built from that, so its frames can differ from the mode
            // asked for. This must come before start_stream, since a format cannot be changed once
            // buffers are allocated.
            if (v4l2_ioctl(device.fd(), VIDIOC_S_FMT, &format) != 0) return nullptr;
            if (mode->framerate_numerator > 0 && mode->framerate_denominator > 0) {
                v4l2_streamparm parameters{};
                parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                // V4L2 wants the time per frame, the inverse of the rate: 30 / 1 frames a second
                // becomes 1 / 30 of a second.
                parameters.parm.capture.timeperframe.numerator = static_cast<std::uint32_t>(mode->framerate_denominator);
                parameters.parm.capture.timeperframe.denominator = static_cast<std::uint32_t>(mode->framerate_numerator);
                (void)v4l2_ioctl(device.fd(), VIDIOC_S_PARM, &parameters);  // a rate the device keeps is no failure
            }
        }
        // From here the camera owns the descriptor, so a failed start closes it through the
        // camera's destructor.
        auto camera = std::make_unique<V4l2Camera>(device.release(), format);
        if (!camera->start_stream()) return nullptr;
        return camera;
    }

    std::optional<std::string> name(CameraId id) override {
        DeviceFile device(id);
        return capture_card(device.fd());
    }

private:
    // The device's own code of a form it offers.
    static std::optional<std::uint32_t> fourcc_of(int fd, PixelFormat format) {
        // Several codes can stand for one form, as MJPEG and JPEG both do for mjpg; the first that
        // the device lists is taken.
        v4l2_fmtdesc description{};
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        for (description.index = 0; v4l2_ioctl(fd, VIDIOC_ENUM_FMT, &description) == 0; ++description.index)
            if (format_of_fourcc(description.pixelformat) == format) return description.pixelformat;
        return std::nullopt;
    }
};

}  // namespace

std::unique_ptr<CameraSystem> make_v4l2_cameras() {
    return std::make_unique<V4l2Cameras>();
}

}  // namespace zelk::camera
