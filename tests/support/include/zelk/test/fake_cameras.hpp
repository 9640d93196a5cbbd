// A camera system of the test's own for the scanning page and the camera choice: cameras with a
// position, a name, the formats they offer and the frames they give in turn, which may refuse to
// open or be refused permission. It keeps which cameras were opened with which mode. Header-only:
// only programs that link zelk_platform include it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zelk/platform/camera/cameras.hpp"

namespace zelk::test {

struct FakeFrame {
    std::int32_t width = 0, height = 0, pitch = 0;
    camera::PixelFormat format = camera::PixelFormat::rgb24;
    std::vector<std::uint8_t> bytes;
    float rotation = 0;
};

struct FakeCamera {
    camera::CameraId id = 1;
    camera::CameraPosition position = camera::CameraPosition::unknown;
    std::optional<std::string> name = "camera";
    std::optional<std::vector<std::optional<camera::CameraMode>>> formats =
        std::vector<std::optional<camera::CameraMode>>{};
    bool opens = true;
    camera::CameraPermission permission = 1;
    std::deque<FakeFrame> frames{};  // given one a turn, the last one again and again
};

class FakeCameraSystem : public camera::CameraSystem {
public:
    bool starts = true;
    bool listable = true;
    std::vector<FakeCamera> cameras_there;
    // Each open asked for: the camera and the mode (none: the camera's own choice).
    std::vector<std::pair<camera::CameraId, std::optional<camera::CameraMode>>> opened;
    int frames_released = 0;

    bool start() override { return starts; }
    std::optional<std::vector<camera::CameraId>> cameras() override {
        if (!listable) return std::nullopt;
        std::vector<camera::CameraId> ids;
        for (const FakeCamera& c : cameras_there) ids.push_back(c.id);
        return ids;
    }
    camera::CameraPosition position(camera::CameraId id) override {
        const FakeCamera* c = find(id);
        return c ? c->position : camera::CameraPosition::unknown;
    }
    std::optional<std::vector<std::optional<camera::CameraMode>>> formats(camera::CameraId id) override {
        const FakeCamera* c = find(id);
        return c ? c->formats : std::nullopt;
    }
    std::unique_ptr<camera::OpenCamera> open(camera::CameraId id, const camera::CameraMode* mode) override {
        opened.emplace_back(id, mode ? std::optional(*mode) : std::nullopt);
        FakeCamera* c = find(id);
        if (!c || !c->opens) return nullptr;
        return std::make_unique<Opened>(*this, *c);
    }
    std::optional<std::string> name(camera::CameraId id) override {
        const FakeCamera* c = find(id);
        return c ? c->name : std::nullopt;
    }

    FakeCamera* find(camera::CameraId id) {
        for (FakeCamera& c : cameras_there)
            if (c.id == id) return &c;
        return nullptr;
    }

private:
    class Opened : public camera::OpenCamera {
    public:
        Opened(FakeCameraSystem& system, FakeCamera& camera) : system_(system), camera_(camera) {}
        camera::CameraPermission permission() override { return camera_.permission; }
        std::optional<camera::CameraFrame> acquire_frame() override {
            if (camera_.frames.empty()) return std::nullopt;
            if (camera_.frames.size() > 1) {
                held_ = std::move(camera_.frames.front());
                camera_.frames.pop_front();
            } else {
                held_ = camera_.frames.front();
            }
            camera::CameraFrame frame;
            frame.width = held_.width;
            frame.height = held_.height;
            frame.pitch = held_.pitch;
            frame.format = held_.format;
            frame.pixels = held_.bytes;
            frame.rotation = held_.rotation;
            return frame;
        }
        void release_frame(const camera::CameraFrame&) override { ++system_.frames_released; }

    private:
        FakeCameraSystem& system_;
        FakeCamera& camera_;
        FakeFrame held_;
    };
};

// A frame of width x height RGB24 pixels all of one colour.
inline FakeFrame plain_rgb_frame(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g,
                                 std::uint8_t b) {
    FakeFrame frame{width, height, 3 * width, camera::PixelFormat::rgb24, {}, 0};
    for (std::int32_t k = 0; k < width * height; ++k) frame.bytes.insert(frame.bytes.end(), {r, g, b});
    return frame;
}

}  // namespace zelk::test
