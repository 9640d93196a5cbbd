/*
 * Opens a screen mode by turning its key into a frame size and pixel depth, then building what can
 * fail (window, renderer, frame texture) before the shared records are changed. The frame's pixels
 * are registered under a fixed handle, and the surface fields, the screen record and the window
 * record's description are then filled to match. Both the description's borrow flag and the screen
 * slot's lock are held through that work, so neither is seen half written by code that respects
 * them.
 */
#include "gfx/screen/screen.hpp"

#include <fmt/format.h>

#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/screen/display_refresh.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "render/quads/quads.hpp"
#include "render/renderer_start.hpp"
#include "zelk/platform/icon/window_icon.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::shell {

namespace {

// The two sets differ in the fourth mask alone: the screen gives the top byte to no channel, the
// other set does.
constexpr std::array<std::uint32_t, 4> screen_masks{0xFF, 0xFF00, 0xFF0000, 0};
constexpr std::array<std::uint32_t, 4> alpha_masks{0xFF, 0xFF00, 0xFF0000, 0xFF000000};
constexpr std::uint32_t least_width = 320, least_height = 240;

Error failure(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// A registered size by the key's top byte, else the table's size of its low byte.
std::optional<gfx::FrameSize> size_of_key(const gfx::ScreenModes& modes, std::uint32_t key) {
    // A key with a top byte that is not registered still falls through to the table, by its low
    // byte.
    if (key >> 24 != 0) {
        if (auto registered = gfx::registered_mode_entry(key)) return registered;
    }
    return gfx::table_size(modes.table, key & 0xFF);
}

struct ModeOfKey {
    gfx::FrameSize frame;
    std::uint32_t bits = 0;
    std::uint32_t kind_value = 0;
};

// Cuts the key into separate fields and looks each up on its own, failing on the first unknown
// one. Key 0x10203 asks for size 0x03, pixel kind 0x200 and kind 0x10000. The table stays borrowed
// for reading until the result is built.
Result<ModeOfKey> mode_of_key(gfx::ScreenModes& modes, std::uint32_t key) {
    session::borrow_for_reading(modes.table_flag);
    session::ReadHold hold(modes.table_flag);
    const auto frame = size_of_key(modes, key);
    if (!frame) return failure("a screen size that is not known");
    const auto bits = gfx::mode_table_pair(modes.table, key & 0xF00, gfx::pixel_kind_pairs);
    if (!bits) return failure("a kind of pixel that is not known");
    const auto kind = gfx::mode_table_pair(modes.table, key & 0xF0000, gfx::kind_pairs);
    if (!kind) return failure("a kind that is not known");
    return ModeOfKey{*frame, *bits, *kind};
}

// When the backend draws into a window of its own, that is the one whose fullscreen state counts.
SDL_Window* presenting_window(SDL_Window* window) {
    SDL_Window* own = render::backend::own_window();
    return own ? own : window;
}

// A fullscreen window keeps its size.
void size_window(SDL_Window* window, gfx::FrameSize size) {
    if (!sdl::window_fullscreen(presenting_window(window)))
        sdl::set_window_size(window, size.width, size.height);
}

gfx::TextureLayout texture_layout(const gfx::LayoutOfMasks& made, std::uint32_t bytes_per_pixel) {
    return {made.layout, 1, bytes_per_pixel, made.number};
}

void set_icon(SDL_Window* window) {
    const std::optional<icon::IconPixels> icon = icon::window_icon_pixels();
    if (!icon || !sdl::set_window_icon_pixels(window, icon->pixels, static_cast<std::uint32_t>(icon->width),
                                              static_cast<std::uint32_t>(icon->height))) {
        // A missing icon is logged and the opening goes on.
        logfile::write_program_line("platform: the window's icon was not set");
    }
}

// A window made by an opening that then failed is not kept.
struct NewWindow {
    SDL_Window* window = nullptr;
    sdl::RendererHandle renderer;
    bool kept = false;
    ~NewWindow() {
        // Runs on the early returns of open_screen. Before a renderer exists, the handle passed is
        // still the default one.
        if (window && !kept) sdl::close_window(window, renderer.renderer, renderer.token);
    }
};

}  // namespace

ScreenSlot& screen_slot() {
    // Built on the first call and shared by the whole process from then on.
    static ScreenSlot slot;
    return slot;
}

SDL_Window* create_window(std::uint32_t width, std::uint32_t height) {
    return sdl::create_window(window_title, static_cast<int>(width), static_cast<int>(height), true,
                              least_width, least_height);
}

Status open_screen(std::uint32_t key, std::uint8_t window_size_source, bool keep_textures,
                   gfx::GfxOwner& owner, WindowRecord& window_record) {
    // Converted first, so that the code kept in the owner and the key looked up are the same
    // 32-bit form.
    key = gfx::as_32_bits(key);
    gfx::ScreenModes& modes = owner.modes;
    modes.screen_mode_code = key;
    const ModeOfKey mode = ZELK_TRY(mode_of_key(modes, key));
    const gfx::FrameSize frame = mode.frame;
    // An unknown key has already returned by now and leaves the textures alone; a failure further
    // down comes after their release.
    if (!keep_textures) draw_calls::texture_store::release_all_textures(owner);
    if (mode.bits != 32) return failure("a screen mode that is not 32 bits a pixel");
    const gfx::LayoutOfMasks screen_layout = gfx::layout_of_masks(screen_masks, owner.surface.known_layouts);
    // The description is held from here, so a conflicting borrow stops the program before
    // anything changes; it is written only once the opening has succeeded.
    session::borrow_for_writing(window_record.screen_flag);
    session::WriteHold description_hold(window_record.screen_flag);

    ScreenSlot& slot = screen_slot();
    PoisonGuard guard(slot.lock);
    if (slot.lock.poisoned()) return failure("the screen's lock");
    ScreenRecord& record = slot.record;

    gfx::FrameSize window_size = frame;
    if (window_size_source != 0) {
        session::borrow_for_reading(modes.table_flag);
        session::ReadHold hold(modes.table_flag);
        // If the race key has no known size, the window falls back to the frame's own size.
        if (auto race = size_of_key(modes, modes.race_key)) window_size = *race;
    }

    NewWindow made;
    SDL_Window* window = record.window;
    sdl::RendererHandle renderer = record.renderer;
    // Stays true for a first opening; a later one replaces it with a real comparison, so reopening
    // at the same window size leaves the window's size alone.
    bool size_changed = true;
    const bool first = record.state == no_screen_yet;
    if (first) {
        // SDL takes the application's identity before it is initialised, so this precedes
        // init_video.
        sdl::set_app_identifier(app_identifier);
        if (!sdl::init_video()) return failure("SDL does not start");
        made.window = create_window(window_size.width, window_size.height);
        if (!made.window) return failure("SDL opens no window");
        set_icon(made.window);
        const render::SessionResult started = render::session(made.window, window_size.width, window_size.height);
        if (!started.has_renderer) return failure("SDL makes no renderer for the window");
        made.renderer = started.renderer;
        window = made.window;
        renderer = made.renderer;
        size_window(window, window_size);
    } else {
        size_changed = window_size.width != record.window_width || window_size.height != record.window_height;
        if (size_changed) size_window(window, window_size);
    }

    // Made while the old texture still exists, so a failure here leaves the record with its
    // earlier frame texture.
    auto texture =
        sdl::create_streaming_texture(renderer.renderer, renderer.token, frame.width, frame.height);
    if (!texture) return failure("SDL makes no texture for the frame");
    sdl::clear_to_black(renderer.renderer, renderer.token);
    sdl::present(renderer.renderer, renderer.token);
    render::set_window_icon(window, window_size.width, window_size.height, size_changed);

    const std::uint8_t window_mode = sdl::window_mode().load();
    // A first opening applies whichever window mode is set other than 0. A later one does so just
    // for mode 1, when the size changed and the presenting window is already fullscreen.
    if (first ? window_mode != 0
              : size_changed && window_mode == 1 && sdl::window_fullscreen(presenting_window(window))) {
        sdl::set_window_mode(window, window_size.width, window_size.height);
    }
    shell::note_display_refresh(
        sdl::display_refresh(window),
        sdl::vsync_on(renderer.renderer, renderer.token) && render::backend::own_window() == nullptr);
    render::backend::resize_targets(frame.width, frame.height);
    // Pending 2D quads are gathered before the old pixels are replaced below.
    gfx::draw2d::gather_before_write(0, {}, "the screen's opening");

    // Four bytes a pixel with no gap between rows: 640 x 480 gives a stride of 2560 and 1,228,800
    // bytes.
    const std::uint32_t stride = frame.width * 4;
    auto pixels = std::make_shared<gfx::LockedPixels>(
        pool::zero_pool_bytes(std::size_t{stride} * frame.height, stride));
    // The hook is set before the pixels are registered, so that code finding them by handle finds
    // the hook in place too.
    pixels->write_hook = gfx::draw2d::gather_before_write;
    gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
    gfx::SurfaceFields& surface = owner.surface;
    surface.screen_handle = gfx::screen_pixels_handle;
    surface.screen_stride = stride;
    surface.extra_row_bytes = 0;
    surface.screen_open = 1;

    // The old texture goes once its replacement exists; a first opening has none to destroy.
    if (!first && record.frame_texture) sdl::destroy_texture(*record.frame_texture);
    // No failure can be returned from here on, so the new window now belongs to the record and the
    // destructor leaves it open.
    made.kept = true;
    record.pixels = std::move(pixels);
    record.window = window;
    record.renderer = renderer;
    record.frame_texture = texture;
    record.frame_width = frame.width;
    record.frame_height = frame.height;
    record.window_width = window_size.width;
    record.window_height = window_size.height;
    record.bits = 32;
    // Replaces no_screen_yet, which is the value lock_screen tests before it will lock.
    record.state = window_size_source;
    sdl::set_screen_window(window);

    // Only now, with the pixels behind it in place, does game code see the new description.
    {
        ScreenDescription& d = window_record.screen;
        d.layout_key = static_cast<std::uint32_t>(screen_layout.layout.form);
        d.masks = screen_masks;
        d.layout_word = screen_layout.number;
        d.width = frame.width;
        d.height = frame.height;
        d.bits = mode.bits;
        d.bytes_per_pixel = mode.bits / 8;
        // The depth was checked to be 32, so this equals the stride above and lock_screen works
        // out a row gap of 0.
        d.pitch = frame.width * d.bytes_per_pixel;
        d.pitch_dwords = d.pitch / 4;
        d.fixed = 16;
        d.kind_value = mode.kind_value;
    }
    surface.texture_layouts[4] = texture_layout(screen_layout, mode.bits / 8);
    surface.texture_layouts[3] = texture_layout(gfx::layout_of_masks(alpha_masks, surface.known_layouts), 4);
    draw_calls::handles::set_target_size(frame.width, frame.height, static_cast<std::int32_t>(mode.bits));

    logfile::write_program_line(
        fmt::format("platform: screen mode {:#x}: {} x {}, {} bits", key, frame.width, frame.height, 32));
    return ok();
}

}  // namespace zelk::shell
