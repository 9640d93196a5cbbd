/*
 * Paints the scanning page from the scan state, the whole page on every call. draw_scan_page works
 * from back to front: background, title, empty box, camera picture, then the lines of text.
 * picture_box sets the box from the screen and the frame's shape, and draw_picture scales the
 * frame to it and writes it to the surface row by row. The state is only read here, but the camera
 * system is asked for its cameras and a name at each drawing.
 */
#include "save_code/page_draw.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "gfx/draw2d/rect.hpp"
#include "install/import/zip_reader.hpp"
#include "save_code/page_text.hpp"
#include "shell/on_screen_keyboard/osk_draw.hpp"
#include "zelk/core/gfx/wrap_text.hpp"

namespace zelk::save_code {
namespace {

constexpr std::int32_t scan_margin = 16;
// Height kept free of the picture for the text: on a screen 1080 high the box gets at most 824
// rows.
constexpr std::int32_t box_room_below = 256;
constexpr std::int32_t title_line = 31, progress_line_y = 61;
constexpr std::int32_t camera_line_above = 151, switch_line_above = 121;
// Distances up from the screen's bottom, the topmost line first, so a text of one line stands at
// 91 and not at the very bottom.
constexpr std::array<std::int32_t, 3> bottom_lines_above{91, 61, 31};

// The picture scaled into the box, row by row from the box's top; rows at or past the screen's
// bottom are not written.
void draw_picture(gfx::GfxOwner& screen, const CameraPicture& picture, const PictureBox& box, bool mirrored,
                  std::int32_t screen_width, std::int32_t screen_height) {
    const gfx::SurfaceLock& lock = screen.surface.lock;
    const std::uint32_t bytes = lock.bytes_per_pixel;
    const std::int64_t sw = std::min(box.width, screen_width);
    // The same height picture_box works out, but at least 1, where a very wide and flat frame
    // would give a box height of 0.
    std::int64_t sh = std::int64_t{box.width} * picture.height / std::max<std::uint32_t>(picture.width, 1);
    if (sh < 1) sh = 1;
    if (bytes < 1 || sw < 1 || box.x < 0 || box.x + sw > screen_width) return;
    // Only the rows on the screen are written, yet the picture is scaled to its full height, so
    // cutting rows off does not squash it.
    const std::int64_t rows = std::min<std::int64_t>(sh, std::max(screen_height - box.y, 0));
    if (rows < 1) return;
    const std::vector<std::uint32_t> pixels =
        scaled_picture(picture, static_cast<std::uint32_t>(sw), static_cast<std::uint32_t>(sh), mirrored);
    const bool sixteen = lock.bits == 16;
    const std::uint32_t target = lock.picture_buffer_flag == 1 ? lock.picture_buffer_number : lock.pixels_handle;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(sw) * bytes);
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::int64_t c = 0; c < sw; ++c) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(r * sw + c)];
            // A 16-bit surface needs the colour converted first; otherwise the 0x00RRGGBB value is
            // used as it is.
            const std::uint32_t value = sixteen ? shell::screen_colour(pixel, 2) : pixel;
            // Lowest byte first: 0x00112233 at 4 bytes a pixel is written as 33, 22, 11, 00. Bytes
            // past the fourth are 0.
            for (std::uint32_t b = 0; b < bytes; ++b)
                row[static_cast<std::size_t>(c) * bytes + b] = static_cast<std::uint8_t>(b < 4 ? value >> (8 * b) : 0);
        }
        const std::uint64_t offset = static_cast<std::uint64_t>(box.y + r) * lock.pitch + static_cast<std::uint64_t>(box.x) * bytes;
        // The write takes a 32-bit offset, so the sum is made in 64 bits and checked before it is
        // narrowed. Offsets do not shrink from row to row, so the rest can be given up too.
        if (offset > UINT32_MAX) return;
        // A row the surface refuses is not drawn; the page goes on.
        (void)gfx::write_screen_bytes(lock.picture_buffer_flag, target, static_cast<std::uint32_t>(offset), row, screen);
    }
}

std::string joined_numbers(const PartCollection& collection) {
    std::string numbers;
    for (std::size_t k = 0; k < collection.slots.size(); ++k) {
        if (!collection.slots[k]) continue;
        if (!numbers.empty()) numbers += ", ";
        // Counted from 1 for the reader: with the first and third slots filled the text is "1, 3".
        numbers += std::to_string(k + 1);
    }
    return numbers;
}

}  // namespace

PictureBox picture_box(std::int32_t screen_width, std::int32_t screen_height, const CameraPicture* picture) {
    // Without a picture the box takes the shape 4:3. On a 1920 x 1080 screen the width is the
    // smaller of 1888 and 824 * 4 / 3 = 1098, the height 3 * 1098 / 4 = 823 and x (1920 - 1098) /
    // 2 = 411.
    const std::int64_t fw = picture ? picture->width : 4, fh = picture ? picture->height : 3;
    std::int64_t bw = std::min<std::int64_t>(std::int64_t{screen_width} - 2 * scan_margin,
                                             (std::int64_t{screen_height} - box_room_below) * fw / std::max<std::int64_t>(fh, 1));
    // A screen no higher than 256 would give a width of 0 or less.
    if (bw < 1) bw = 1;
    const std::int64_t bh = fh * bw / std::max<std::int64_t>(fw, 1);
    PictureBox box;
    box.width = static_cast<std::int32_t>(bw);
    box.height = static_cast<std::int32_t>(bh);
    box.x = static_cast<std::int32_t>((std::int64_t{screen_width} - bw) / 2);
    return box;
}

std::string progress_line(const ScanContext& context, const ScanState& state) {
    if (!state.collection) return {};
    const PartCollection& collection = *state.collection;
    const std::size_t filled = static_cast<std::size_t>(
        std::count_if(collection.slots.begin(), collection.slots.end(), [](const auto& slot) { return slot.has_value(); }));
    std::string read = page_text(context.language, text_id::parts_read);
    // Each call fills the first placeholder still open, so the parts read must go in before the
    // total.
    read = fill_first_placeholder(read, std::to_string(filled));
    read = fill_first_placeholder(read, std::to_string(collection.slots.size()));
    const std::string held = fill_first_placeholder(page_text(context.language, text_id::parts_held),
                                                    joined_numbers(collection));
    return read + ".  " + held;
}

void draw_scan_page(ScanContext& context, const ScanState& state) {
    gfx::GfxOwner& screen = *context.screen;
    const auto [width, height] = context.ports.screen_size();
    for (std::int32_t y = 0; y < height; ++y) page_hline(screen, 0, y, width, scan_background);
    draw_line_text(screen, page_text(context.language, text_id::title), scan_margin, title_line);

    const CameraPicture* picture = state.picture ? &*state.picture : nullptr;
    const PictureBox box = picture_box(width, height, picture);
    // The empty box is painted even when a picture follows, so a row the surface refuses shows
    // this colour.
    for (std::int32_t r = 0; r < box.height; ++r) page_hline(screen, box.x, box.y + r, box.width, empty_box_colour);
    // A front-facing camera's picture is mirrored on the screen only; the stored picture is left
    // as it was.
    if (picture) draw_picture(screen, *picture, box, state.camera && state.camera->front_facing, width, height);

    const std::int32_t line_width = width - 2 * scan_margin;
    if (state.collection)
        draw_centred_text(screen, fit_text(screen, progress_line(context, state), line_width), 0, width, progress_line_y);

    std::string name;
    const std::vector<CameraId> ids = list_cameras(*context.cameras);
    // The list is fetched afresh and may be shorter than when the index was chosen. An index past
    // its end leaves the name blank.
    if (state.camera_index < ids.size()) {
        if (std::optional<std::string> bytes = context.cameras->name(ids[state.camera_index]))
            name = files::lossy_text(*bytes);
    }
    std::string camera_line = page_text(context.language, text_id::camera_name);
    camera_line = fill_first_placeholder(camera_line, std::to_string(state.camera_index + 1));
    camera_line = fill_first_placeholder(camera_line, std::to_string(state.camera_count));
    // The name goes in last, so a placeholder inside a camera's name cannot swallow one of the
    // numbers.
    camera_line = fill_first_placeholder(camera_line, name);
    draw_centred_text(screen, fit_text(screen, camera_line, line_width), 0, width, height - camera_line_above);

    if (state.camera_count >= 2) {
        const std::string hint =
            page_text(context.language, context.touch ? text_id::camera_switch_touch : text_id::camera_switch);
        draw_centred_text(screen, fit_text(screen, hint, line_width), 0, width, height - switch_line_above);
    }

    const std::string bottom =
        page_text(context.language, state.part_of_other_code ? text_id::part_other : text_id::looking);
    const std::vector<std::string> lines =
        gfx::wrap_text(bottom, line_width, [&](std::string_view line) { return page_text_width(screen, line); });
    // At most three lines are drawn; a longer text loses the rest.
    for (std::size_t k = 0; k < bottom_lines_above.size() && k < lines.size(); ++k)
        draw_centred_text(screen, lines[k], 0, width, height - bottom_lines_above[k]);
}

}  // namespace zelk::save_code
