/*
 * Gives the installer's pages their screen, keys, clock and texts by way of the game's own window
 * and picture. A page is drawn in one order: lock_screen, wash, the prints and fills, then
 * show_frame, which also clears the lock mark. Keys reach the private store only while the window
 * is followed, so each wait here calls follow_window in its loop and checks quit() as well.
 * Printing by id goes through texts(), which names this host as a source of made texts, so a
 * lookup can come back into made_text.
 */
#include "system/installer/installer_window_host.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/draw2d/rect.hpp"
#include "gfx/scaling/copy_picture_area.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/wash.hpp"
#include "gfx/screenshots/write_screen_pcx.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "install/pages/closing_page.hpp"
#include "install/pages/made_texts.hpp"
#include "owners/owners.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_closed_watch.hpp"
#include "shell/window/window_follow.hpp"
#include "strings/language_text.hpp"
#include "system/start/language_step.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::install {

namespace {

// The session's tick counter advances once every 20 ms of the game clock.
constexpr std::uint32_t tick_ms = 20;
// Palette entries of the copy page: the bar's frame and fill, and its ground.
constexpr std::uint32_t frame_colour = 42, ground_colour = 0;

// The added zero counts in the string's length, so "abc" becomes four bytes. The measuring and
// printing calls that use this get the text with its end inside the span; text_width passes its
// bytes as they come.
std::string with_end(std::string_view bytes) {
    std::string text(bytes);
    text.push_back('\0');
    return text;
}

// Changes a copy of the slot's typeface, so the measuring alignment never reaches the one that
// texts are drawn with.
gfx::Typeface measuring_face(gfx::GfxOwner& gfx, std::uint32_t slot) {
    gfx::Typeface face = gfx::typeface_slot(gfx.glyph_store.typefaces, slot);
    face.alignment = gfx::align_measure;
    return face;
}

// A height below zero is raised to 0 before the cast; otherwise -3 would turn into 4294967293.
TextSize size_of(const gfx::TextMeasure& measured) {
    return {measured.widest, static_cast<std::uint32_t>(std::max(measured.y, 0))};
}

// The slot choices and edit captions are drawn with when neither greyed nor focused.
constexpr std::uint32_t choice_slot = 40;

}  // namespace

WindowHost::WindowHost(Owners& owners)
    : owners_(owners),
      menu_texts_(*owners.screens),
      keys_(std::make_unique<input::InputStore>()),
      buffer_(std::make_unique<gfx::GameTextBuffer>()) {
    // The handles are plain addresses into the owners and into keys_, so what the pump changes
    // through them is what quit(), tick() and take_key() read afterwards.
    SystemOwner& system = *owners.system;
    handles_.window = &system.window_record;
    handles_.gfx = &owners.picture->gfx;
    // The installer's keys are its own: a key the owners' store kept from before ends no wait here.
    handles_.store = keys_.get();
    handles_.quit = &system.window.quit;
    handles_.clock = &system.clock;
    handles_.language = owners.language.get();
}

void WindowHost::follow_window() {
    shell::follow_window(handles_);
}

// Either sign is enough: the quit flag, or the window record's closed mark.
bool WindowHost::quit() {
    return owners_.system->window.quit.load() != 0 || owners_.system->window_record.closed != 0;
}

bool WindowHost::lock_screen() {
    return gfx::lock_screen(owners_.picture->gfx, owners_.system->window_record);
}

// The renderer's wash of the picture buffer (the backdrop rescaled to the screen) onto the
// locked screen; without a backdrop the screen is cleared to black.
Status WindowHost::wash() {
    gfx::GfxOwner& gfx = owners_.picture->gfx;
    const gfx::SurfaceLock& lock = gfx.surface.lock;
    if (backdrop_) return render::wash::wash_picture(gfx, owners_.system->window_record);
    // A palette of one black entry, drawn with colour 0, lets the screen be cleared without the
    // installer's palette.
    static constexpr std::uint32_t black[] = {0};
    gfx::PaletteRef palette;
    palette.words = std::span<const std::uint32_t>(black);
    return gfx::fill_rect(
        gfx::Rect{0, 0, static_cast<std::int32_t>(lock.width), static_cast<std::int32_t>(lock.height)}, 0,
        palette, owners_.picture->gfx);
}

void WindowHost::show_frame() {
    // The same mark tells take_screenshot whether it must lock for itself, so it has to be down
    // once the frame is on its way.
    owners_.picture->gfx.surface.locked = 0;
    shell::show_frame(handles_);
}

// Whole ticks only: 999 ms gives tick 49 and 1000 ms gives tick 50.
std::uint32_t WindowHost::tick() {
    return system::milliseconds(owners_.system->clock) / tick_ms;
}

// A steady clock that changes of the system time don't move; only differences between two readings
// mean anything. The waits below run on the game clock instead.
std::uint64_t WindowHost::monotonic_ms() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void WindowHost::sleep_ms(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // The length passed on is the one asked for, not the time the thread really slept.
    system::wait_slept(ms);
}

std::uint8_t WindowHost::take_key() {
    return input::take_last_key(keys_.get());
}

std::string WindowHost::take_typed_text() {
    const std::deque<std::uint8_t> typed = text::take_typed_text();
    return std::string(typed.begin(), typed.end());
}

// Asking also takes the key, so a second call answers false until another arrives; wait_for_a_key
// uses this to drop an old key.
bool WindowHost::take_any_key() {
    return input::take_last_key(keys_.get()) != 0;
}

Status WindowHost::compile_language() {
    return language::load_language(owners_);
}

// Written while the frame's screen is still locked, or after locking it for the shot alone; a
// shot that cannot be written never ends the pages.
void WindowHost::take_screenshot() {
    gfx::GfxOwner& gfx = owners_.picture->gfx;
    if (gfx.screenshot_switch == 0) return;
    // Remembered so that a lock held by the page being drawn stays in place after the shot, and
    // only a lock taken here is given up.
    const bool was_locked = gfx.surface.locked != 0;
    if (was_locked || lock_screen()) {
        if (Result<bool> shot = gfx::write_screen_pcx(std::nullopt, 1, gfx, owners_.system->window_record); !shot)
            logfile::write_program_line(fmt::format("install: no screenshot: {}", shot.error().text));
    }
    if (!was_locked) gfx.surface.locked = 0;
}

Status WindowHost::fill(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::uint32_t colour) {
    // The colour is an entry of the installer's palette, which run_installer_road loads before it
    // makes the host.
    gfx::PaletteRef palette;
    palette.words = std::span<const std::uint32_t>(owners_.picture->install_palette);
    return gfx::fill_rect(gfx::Rect{x, y, width, height}, colour, palette, owners_.picture->gfx);
}

// Four strips one pixel thick, all inside the given rectangle. For the copy page's 223, 298, 404,
// 33 the bottom strip lies at y 330 and the right one at x 626.
Status WindowHost::outline(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::uint32_t colour) {
    ZELK_TRY(fill(x, y, width, 1, colour));
    ZELK_TRY(fill(x, y + height - 1, width, 1, colour));
    ZELK_TRY(fill(x, y, 1, height, colour));
    return fill(x + width - 1, y, 1, height, colour);
}

Status WindowHost::draw_copy_page() {
    for (int frame = 0; frame < 2; ++frame) {
        // A frame that cannot be locked is passed over, and the page still counts as drawn.
        if (!lock_screen()) continue;
        Status drawn = wash();
        if (drawn) drawn = print_game_text(40, copy_title_id, 425, 175);
        if (drawn) drawn = print_game_text(46, copy_subtitle_id, 425, 250);
        if (drawn) drawn = outline(223, 298, 404, 33, frame_colour);
        // Shown even after a failed print, because show_frame takes down the lock mark; returning
        // the failure first would leave the screen marked as locked. The other pages keep this
        // order too.
        show_frame();
        ZELK_TRY(drawn);
    }
    return ok();
}

// The bar is the installer's two bar glyphs side by side, cut at the bar's width.
Status WindowHost::draw_progress(std::uint32_t width) {
    // The width runs to 400 for a full bar, hence the division by 4 for the percentage. At width
    // 300 the right edge is 525: the second glyph starts at 425 and is cut there, and the text
    // reads 75%.
    gfx::GfxOwner& gfx = owners_.picture->gfx;
    const std::uint32_t glyphs = owners_.install_vars->glyph_table;
    const std::int32_t right_edge = bar_x + static_cast<std::int32_t>(width);
    for (int frame = 0; frame < 2; ++frame) {
        if (!lock_screen()) {
            // Without a lock the bar is left for the next call. The whole copy page is drawn
            // again, since this method repaints only the bar's inside and its percentage.
            follow_window();
            if (!quit()) ZELK_TRY(draw_copy_page());
            return ok();
        }
        // Clears exactly the inside of the copy page's outline, x 224 to 625 and y 299 to 329, so
        // the old percentage goes and the frame stays.
        Status drawn = fill(224, 299, 402, 31, ground_colour);
        if (drawn) drawn = gfx::draw2d::draw_glyph_cut_at(0, glyphs, bar_x, bar_y, right_edge, gfx);
        if (drawn) drawn = gfx::draw2d::draw_glyph_cut_at(1, glyphs, bar_x + bar_half, bar_y, right_edge, gfx);
        if (drawn) drawn = print_text(24, fmt::format("{}%", width / 4), 424, 301);
        show_frame();
        ZELK_TRY(drawn);
    }
    return ok();
}

Status WindowHost::draw_uninstall_page() {
    follow_window();
    if (!lock_screen()) return ok();
    Status drawn = wash();
    if (drawn) drawn = print_game_text(40, uninstall_text_id, 425, 300);
    show_frame();
    return drawn;
}

// A failed print returns before the wait, while a screen that could not be locked still waits for
// the key with nothing new drawn.
Status WindowHost::show_messages(const std::vector<MessageLine>& lines) {
    follow_window();
    if (lock_screen()) {
        Status drawn = wash();
        for (const MessageLine& line : lines) {
            if (!drawn) break;
            drawn = print_game_text(static_cast<std::uint32_t>(line.slot),
                                    static_cast<std::uint16_t>(line.text_id), line.x, line.y);
        }
        show_frame();
        ZELK_TRY(drawn);
    }
    wait_for_a_key();
    return ok();
}

// The closing page: its first line in the pages' title face, the others and the closing "press a
// key" in their labels' face, each broken to fit the pages' width, centred one under another
// about the middle of the screen; then a key ends it.
Status WindowHost::show_closing_page(const std::vector<std::string>& lines) {
    constexpr std::int32_t centre_x = 425, middle_y = 300, most_pitch = 32, room = 500;
    struct Shown {
        std::uint32_t slot;
        std::string text;
    };
    std::vector<Shown> shown;
    std::vector<std::string> given = lines;
    // Added last, so it normally gets slot 37; when no lines are given it is the first text and
    // takes slot 40.
    given.push_back(language::added_text_with(press_a_key_text, ""));
    for (std::size_t n = 0; n < given.size(); ++n) {
        const std::uint32_t slot = n == 0 ? 40 : 37;
        const auto width = [&](std::string_view text) {
            const auto size = measure_text(slot, text);
            // A text that cannot be measured counts as wider than any limit instead of ending the
            // page.
            return size ? size.value().width : 0xFFFFFFFFu;
        };
        // Converted before fitting, so the widths are measured on the same bytes that are printed.
        for (std::string& piece : fit_lines(strings::to_windows_1252(given[n]), closing_page_width, width))
            shown.push_back({slot, std::move(piece)});
    }
    // Ten lines keep the full pitch of 32 and start at y 140; twenty are squeezed to 25 and start
    // at y 50.
    const std::int32_t pitch = std::min(most_pitch, room / static_cast<std::int32_t>(shown.size()));
    follow_window();
    if (lock_screen()) {
        Status drawn = wash();
        std::int32_t y = middle_y - static_cast<std::int32_t>(shown.size()) * pitch / 2;
        for (std::size_t n = 0; n < shown.size() && drawn; ++n, y += pitch)
            drawn = print_text(shown[n].slot, shown[n].text, centre_x, y);
        show_frame();
        ZELK_TRY(drawn);
    }
    wait_for_a_key();
    return ok();
}

// A message or closing page stays half a second, then until a key (a key held from before it is
// dropped) or the quit flag.
void WindowHost::wait_for_a_key() {
    wait_following(500, false);
    // Comes after the half second, so a key pressed during it is dropped as well.
    take_any_key();
    logfile::write_program_line("install::installer: the closing page takes keys");
    while (!quit() && !take_any_key()) {
        sleep_ms(1);
        follow_window();
    }
    logfile::write_program_line("install::installer: the closing page has been left");
}

void WindowHost::wait_following(std::uint32_t ms, bool key_ends) {
    ClockRecord& clock = owners_.system->clock;
    // The sum may wrap past 32 bits, which the signed difference below allows for. From
    // 0xFFFFFF00, 500 ms gives the deadline 0xF4, and the first difference is still -500. This
    // holds for waits shorter than 2^31 ms.
    const std::uint32_t deadline = system::milliseconds(clock) + ms;
    while (true) {
        follow_window();
        if (key_ends && take_any_key()) return;
        const std::uint32_t now = system::milliseconds(clock);
        if (static_cast<std::int32_t>(now - deadline) >= 0 || quit()) return;
        // The deadline is still ahead here, so the subtraction cannot wrap. Sleeping at most 10 ms
        // at a time keeps the window followed during long waits.
        sleep_ms(std::min<std::uint32_t>(deadline - now, 10));
    }
}

// No key is dropped beforehand, so one already waiting in the store ends this at once and is used
// up.
void WindowHost::wait_a_while(std::uint32_t ms) {
    wait_following(ms, true);
}

void WindowHost::quit_after_copy() {
    shell::set_quit(handles_);
    files::start_window_closed_watch();
}

string_table::TextContext WindowHost::texts() {
    return string_table::TextContext{owners_.language->strings, &menu_texts_, this};
}

std::string WindowHost::id_text(std::uint16_t id) {
    std::string text;
    // A missing lexicon text is an empty one; a made text that cannot be had stops the program.
    if (Status pushed = string_table::push_id_text(texts(), text, id); !pushed)
        fatal::refuse("install::installer: a string", pushed.error().text);
    return text;
}

// Measured in the choices' face. A failed measurement gives a default TextSize, where measure_text
// hands its error back.
TextSize WindowHost::text_id_size(std::uint16_t id) {
    gfx::GfxOwner& gfx = owners_.picture->gfx;
    gfx::Typeface face = measuring_face(gfx, choice_slot);
    const std::string text = with_end(id_text(id));
    const auto measured = gfx::measure_text(face, gfx::text_bytes(text), 0, gfx);
    return measured ? size_of(*measured) : TextSize{};
}

Result<TextSize> WindowHost::measure_text(std::uint32_t slot, std::string_view bytes) {
    gfx::GfxOwner& gfx = owners_.picture->gfx;
    gfx::Typeface face = measuring_face(gfx, slot);
    const std::string text = with_end(bytes);
    return size_of(ZELK_TRY(gfx::measure_text(face, gfx::text_bytes(text), 0, gfx)));
}

std::uint32_t WindowHost::text_width(std::uint32_t slot, std::string_view bytes) {
    return gfx::slot_text_width(slot, owners_.picture->gfx, gfx::text_bytes(bytes));
}

bool WindowHost::has_typeface(std::uint32_t slot) {
    // The range is checked before the slot is looked up. A slot in range but without a glyph table
    // also counts as having no typeface.
    if (slot >= gfx::typeface_slots) return false;
    return gfx::typeface_slot(owners_.picture->gfx.glyph_store.typefaces, slot).glyph_table != 0;
}

Status WindowHost::print_game_text(std::uint32_t slot, std::uint16_t id, std::int32_t x, std::int32_t y) {
    return gfx::print_game_text_status(texts(), id, slot, x, y, owners_.picture->gfx, *buffer_);
}

Status WindowHost::print_text(std::uint32_t slot, std::string_view bytes, std::int32_t x, std::int32_t y) {
    const std::string text = with_end(bytes);
    // Goes into the same buffer that print_game_text uses; a text the buffer refuses is not
    // printed.
    ZELK_TRY(buffer_->write_at(0, text, gfx::text_buffer_name));
    ZELK_TRY(gfx::print_text(slot, gfx::text_bytes(text), x, y, owners_.picture->gfx));
    return ok();
}

std::optional<std::string> WindowHost::made_text(std::uint32_t kind, std::uint32_t index) {
    return store::made_text(*owners_.install_vars, kind, index);
}

}  // namespace zelk::install
