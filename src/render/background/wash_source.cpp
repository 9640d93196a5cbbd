/*
 * Keeps one picture as the source of a washed background and shrinks it on demand. The setters
 * replace the whole Source, which also drops the washed picture made from the old one, and
 * washed_background fills it again for the size asked for. They all reach the one static Source
 * through with_source, so setters and readers share the same state.
 */
#include "render/background/wash_source.hpp"

#include <atomic>

#include "render/locked_cell.hpp"
#include "zelk/core/gfx/screen_wash.hpp"

namespace zelk::render::wash {
namespace {

struct Source {
    std::uint8_t kind = 255;  // 0 a picture buffer, 1 a rescaled picture, 255 none
    std::uint64_t number = 0;    // the buffer or the picture's number
    std::uint64_t identity = 0;  // the buffer's picture identity
    background::PictureBytes picture;
    std::uint32_t width = 0, height = 0;
    std::optional<WashedPicture> washed;
    std::uint32_t washed_width = 0, washed_height = 0;  // the size it was asked for
};

LockedCell<Source>& cell() {
    static LockedCell<Source> c("the wash source");
    return c;
}

template <typename Step>
auto with_source(Step step) {
    return cell().with(step);
}

std::atomic<std::uint64_t> washed_counter{0};

}  // namespace

void set_wash_source(std::uint64_t picture_number, const background::PictureBytes& picture, std::uint32_t width,
                     std::uint32_t height) {
    with_source([&](Source& s) {
        // The kind is compared too, so buffer 3 and rescaled picture 3 are not taken for each
        // other.
        if (s.kind == 1 && s.number == picture_number) return;
        s = Source{1, picture_number, picture_number, picture, width, height, std::nullopt, 0, 0};
    });
}

void set_slot_source(std::uint32_t slot, std::uint64_t identity, std::uint32_t width, std::uint32_t height,
                     const std::function<std::optional<std::vector<std::uint8_t>>()>& copy) {
    with_source([&](Source& s) {
        if (s.kind == 0 && s.number == slot && s.identity == identity) return;
        // copy runs only once the key is known to differ, and the source is replaced only after it
        // succeeds, so a failed copy keeps the old picture and its washed result.
        auto bytes = copy();
        if (!bytes) return;
        s = Source{0, slot, identity, std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), width,
                   height, std::nullopt, 0, 0};
    });
}

std::optional<WashedPicture> washed_background(std::uint32_t width, std::uint32_t height) {
    return with_source([&](Source& s) -> std::optional<WashedPicture> {
        if (s.washed && s.washed_width == width && s.washed_height == height) return s.washed;
        if (!s.picture) return std::nullopt;
        auto cells = gfx::shrink_to_fit(*s.picture, s.width, s.height, width, height);
        // A failed shrink is not remembered, so the next call for this size tries again.
        if (!cells) return std::nullopt;
        // fetch_add returns the value before the addition, so the first washed picture is number 1
        // and 0 remains the default.
        s.washed = WashedPicture{std::make_shared<const std::vector<std::uint8_t>>(std::move(cells->bytes)),
                                 cells->columns, cells->rows, washed_counter.fetch_add(1) + 1};
        s.washed_width = width;
        s.washed_height = height;
        return s.washed;
    });
}

void forget_source() {
    with_source([](Source& s) { s = Source{}; });
}

}  // namespace zelk::render::wash
