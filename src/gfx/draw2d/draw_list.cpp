/*
 * Gathers a frame's drawing commands, the palettes they used and a copy of the pixels they wrote,
 * in one state behind one mutex. The canvas copy is made by the first call that notes or writes,
 * and take_frame_list moves the frame's part out so that the next frame starts empty. The check
 * copy stays behind until forget_check_copy clears it.
 */
#include "gfx/draw2d/draw_list.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "render/quads/switches.hpp"

namespace zelk::gfx::draw2d {

namespace {

struct ListState {
    std::mutex lock;
    std::vector<DrawRecord2d> commands;
    std::vector<Bytes> palette_copies;
    // Holds indices into palette_copies, so the two must be emptied together.
    std::map<std::uint32_t, std::size_t> palette_map;  // game address -> latest copy
    Bytes canvas;
    Bytes check;
    bool missed = false;
};

ListState& state() {
    static ListState s;
    return s;
}

// Grows a list by doubling, four at least.
template <typename T>
void append(std::vector<T>& list, T item) {
    // Capacity goes 0, 4, 8, 16.
    if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(4, list.capacity() * 2));
    list.push_back(std::move(item));
}

// With the list lock held: the canvas copy as long as the screen's pixels, all 0xAA bytes.
void ensure_canvas_copy(ListState& s) {
    // A canvas already made this frame is kept with its contents. Without locked screen pixels
    // none can be made, and the missed flag tells the taker so.
    if (!s.canvas.empty()) return;
    const SharedPixels screen = find_locked_pixels(screen_pixels_handle);
    if (!screen) {
        s.missed = true;
        return;
    }
    Bytes fresh(screen->length, canvas_background);
    s.canvas.swap(fresh);
}

// With the list lock held.
void copy_into(ListState& s, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    // Summed in 64 bits so that it cannot wrap: offset 0xFFFFFFFC plus 8 bytes is 0x100000004,
    // which fails the test below.
    const std::uint64_t end = std::uint64_t{offset} + bytes.size();
    if (end > s.canvas.size()) {
        s.missed = true;
    } else if (!bytes.empty()) {
        std::memcpy(s.canvas.data() + offset, bytes.data(), bytes.size());
    }
    const Switches& on = switches();
    if (!(on.quads_on && on.quad_check)) return;
    if (s.check.empty()) {
        s.check.assign(s.canvas.size(), 0);
        for (std::size_t k = 0; k + 4 <= s.check.size(); k += 4) {
            // Low byte first, so each word is stored as FF 00 FF A5.
            for (std::size_t b = 0; b < 4; ++b)
                s.check[k + b] = static_cast<std::uint8_t>(untouched_word >> (8 * b));
        }
    }
    // The check copy outlives the frame and may differ in length from the present canvas, so it
    // needs its own bounds test.
    if (end <= s.check.size() && !bytes.empty())
        std::memcpy(s.check.data() + offset, bytes.data(), bytes.size());
}

}  // namespace

std::uint32_t record_tag(const DrawRecord2d& record) {
    if (const auto* glyph = std::get_if<GlyphCommand>(&record)) return glyph->palette_copy ? 1 : 0;
    // A ShapeCommand has index 1 and gets tag 2, since glyphs take up both 0 and 1.
    return static_cast<std::uint32_t>(record.index()) + 1;
}

void note_draw(DrawRecord2d record) {
    ListState& s = state();
    std::lock_guard guard(s.lock);
    ensure_canvas_copy(s);
    append(s.commands, std::move(record));
}

void note_glyph_draw(GlyphCommand command, const Bytes& palette) {
    ListState& s = state();
    std::lock_guard guard(s.lock);
    ensure_canvas_copy(s);
    command.palette_copy.reset();
    if (command.palette_flag == 1 && !palette.empty()) {
        const auto found = s.palette_map.find(command.palette_address);
        // Only the latest copy for the address is compared, so a palette going from A to B and
        // back to A is stored three times.
        if (found != s.palette_map.end() && s.palette_copies[found->second] == palette) {
            command.palette_copy = found->second;
        } else {
            append(s.palette_copies, palette);
            s.palette_map[command.palette_address] = s.palette_copies.size() - 1;
            command.palette_copy = s.palette_copies.size() - 1;
        }
    }
    append(s.commands, DrawRecord2d{std::move(command)});
}

void write_canvas(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    ListState& s = state();
    std::lock_guard guard(s.lock);
    ensure_canvas_copy(s);
    copy_into(s, offset, bytes);
}

FrameList take_frame_list() {
    ListState& s = state();
    std::lock_guard guard(s.lock);
    FrameList taken;
    taken.commands = std::exchange(s.commands, {});
    taken.palette_copies = std::exchange(s.palette_copies, {});
    // Left in place, these indices would point into the list just emptied.
    s.palette_map.clear();
    taken.missed = std::exchange(s.missed, false);
    taken.canvas = std::exchange(s.canvas, {});
    return taken;
}

Bytes check_copy() {
    ListState& s = state();
    std::lock_guard guard(s.lock);
    return s.check;
}

void forget_check_copy() {
    ListState& s = state();
    std::lock_guard guard(s.lock);
    s.check.clear();
}

}  // namespace zelk::gfx::draw2d
