#include "zelk/test/text_stamp.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "files/paths/directories.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "owners/owners.hpp"
#include "system/font_setup.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t blank_width = 800, blank_height = 120;
// Drawn in the middle of the picture: a typeface that puts its texts right of their place or
// centres them on it keeps them inside too.
constexpr std::int32_t drawn_x = 400, drawn_y = 40;
// The blank picture's colour: no glyph of the demo fonts draws it.
constexpr std::uint32_t blank = 0x5A5A5A5A;

// The current folder for a scope, and the game's folders looked up again on either side.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
        install::reset_directories();
    }
    ~InFolder() {
        std::filesystem::current_path(before_);
        install::reset_directories();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

// The front end's font sheets as the demo folder holds them: taken from the folder the program's
// processes share rather than drawn again in each.
const std::vector<FolderFile>& stamp_sheets() {
    static const std::vector<FolderFile> sheets = [] {
        std::vector<FolderFile> taken;
        const DemoFolder demo = demo_folder();
        for (const FolderFile* sheet : demo.read_by(FolderReader::font_sheet)) taken.push_back(*sheet);
        return taken;
    }();
    return sheets;
}

std::optional<TextStamp> failed(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

}  // namespace

std::optional<TextStamp> stamp_text(std::string_view text, std::uint32_t face, std::string* why) {
    const TempDir folder;
    for (const FolderFile& sheet : stamp_sheets()) folder.write(sheet.path, sheet.bytes);
    std::vector<std::uint8_t> drawn;
    {
        const InFolder inside(folder.path());
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        gfx::GfxOwner& gfx = owners->picture->gfx;
        if (!gfx::allocate_picture_buffer(gfx).ok()) return failed(why, "no picture buffer");
        // The fonts built as for the front end's 32-bit screen.
        owners->system->window_record.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
        owners->system->window_record.screen.bytes_per_pixel = 4;
        if (const Status fonts = system::build_fonts(*owners->picture, owners->system->window_record); !fonts.ok()) {
            gfx::free_picture_buffer(gfx);
            return failed(why, "the folder's fonts: " + fonts.error().text);
        }
        const std::vector<std::uint8_t> fill(std::size_t{blank_width} * blank_height * 4, static_cast<std::uint8_t>(blank));
        const auto pixels = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(fill, blank_width * 4));
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        gfx::SurfaceLock& lock = gfx.surface.lock;
        lock.width = blank_width, lock.height = blank_height, lock.bits = 32, lock.bytes_per_pixel = 4;
        lock.pitch = lock.stride = blank_width * 4;
        lock.pixels_handle = gfx::screen_pixels_handle;
        gfx::clip_to_whole_surface(gfx.surface);
        const std::string bytes = std::string(text) + '\0';
        const auto printed = gfx::print_text(face, gfx::text_bytes(bytes), drawn_x, drawn_y, gfx);
        auto read = pool::read_lent_bytes(*pixels, 0, fill.size(), "the stamp");
        (void)system::release_glyph_store(gfx.glyph_store);
        gfx::free_picture_buffer(gfx);
        if (!printed.ok()) return failed(why, "the text did not draw: " + printed.error().text);
        if (!read.ok()) return failed(why, "the picture did not read back");
        drawn = std::move(read.value());
    }
    std::uint32_t x0 = blank_width, y0 = blank_height, x1 = 0, y1 = 0;
    const auto at = [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t p = (std::size_t{y} * blank_width + x) * 4;
        return std::uint32_t{drawn[p]} | std::uint32_t{drawn[p + 1]} << 8 | std::uint32_t{drawn[p + 2]} << 16 |
               std::uint32_t{drawn[p + 3]} << 24;
    };
    for (std::uint32_t y = 0; y < blank_height; ++y)
        for (std::uint32_t x = 0; x < blank_width; ++x)
            if (at(x, y) != blank) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    if (x1 <= x0) return failed(why, "the text inked nothing");
    TextStamp stamp{std::string(text), static_cast<std::int32_t>(x0) - drawn_x, static_cast<std::int32_t>(y0) - drawn_y,
                    x1 - x0, y1 - y0, {}};
    stamp.ink.resize(std::size_t{stamp.width} * stamp.height);
    for (std::uint32_t y = 0; y < stamp.height; ++y)
        for (std::uint32_t x = 0; x < stamp.width; ++x)
            stamp.ink[std::size_t{y} * stamp.width + x] = at(x0 + x, y0 + y) != blank ? 1 : 0;
    return stamp;
}

bool stamp_at(const ScreenGrab& grab, const TextStamp& stamp, std::int32_t x, std::int32_t y, bool followed,
              bool preceded) {
    const PictureRect picture = picture_of(grab);
    const auto w = static_cast<std::int32_t>(stamp.width), h = static_cast<std::int32_t>(stamp.height);
    // The ring is two pixels wide across the line: the gap between two characters is one.
    if (x < 2 || y < 1 || x + w + 2 > static_cast<std::int32_t>(played_picture_width) ||
        y + h + 1 > static_cast<std::int32_t>(played_picture_height))
        return false;
    const auto pixel = [&](std::int32_t px, std::int32_t py) {
        return grab.at(picture.x0 + static_cast<std::uint32_t>(px), picture.y0 + static_cast<std::uint32_t>(py));
    };
    const std::uint32_t backdrop = preceded ? pixel(x, y - 1) : pixel(x - 2, y);
    // A menu sprite drawn beside or over a text (a button's tray: the demo sprites are inked with
    // green 0x40 and blue 0xC0; a driver's flag or a car's badge, in their own colours) is not part
    // of the text, and hides what lies under it.
    static const std::set<std::uint32_t> emblem_colours = [] {
        const std::vector<std::uint32_t> colours = demo::menu_emblem_colours(demo_car_paints());
        return std::set<std::uint32_t>(colours.begin(), colours.end());
    }();
    const auto sprite = [](std::uint32_t p) {
        return (p & 0xFFFFu) == demo::sprite_green_blue || emblem_colours.contains(p & 0xFFFFFFu);
    };
    for (std::int32_t row = -1; row <= h; ++row)
        for (std::int32_t column = preceded ? 1 : -2; column <= (followed ? w - 2 : w + 1); ++column) {
            const bool inside = row >= 0 && row < h && column >= 0 && column < w;
            const bool inked = inside && stamp.inked(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
            const std::uint32_t p = pixel(x + column, y + row);
            if (!sprite(p) && (p != backdrop) != inked) return false;
        }
    return true;
}

std::optional<PicturePlace> find_stamp(const ScreenGrab& grab, const TextStamp& stamp, std::int32_t x0, std::int32_t x1,
                                       std::int32_t y0, std::int32_t y1, bool followed, bool preceded) {
    for (std::int32_t y = y0; y < y1; ++y)
        for (std::int32_t x = x0; x < x1; ++x)
            if (stamp_at(grab, stamp, x, y, followed, preceded)) return PicturePlace{x, y};
    return std::nullopt;
}

}  // namespace zelk::test
