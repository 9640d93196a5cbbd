/*
 * Runs the save-code page: it shows the code as text and as a QR symbol, and lets the user copy
 * it, paste or scan another, or switch the size of the parts. Each frame derives the layout from
 * the screen and the SaveCodeQr, draws, shows the frame, and only then handles the stick and one
 * key. page_key changes the SaveCodeQr and reports whether the page must end or press the selected
 * button. Whatever changes the shown part or the part list must call make_symbol, because drawing
 * uses the stored symbol.
 */
#include "save_code/save_code_page.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "input/store.hpp"
#include "owners/loop_handles.hpp"
#include "save_code/apply_code.hpp"
#include "save_code/page_text.hpp"
#include "save_code/qr_draw.hpp"
#include "shell/input/menu_keys.hpp"
#include "zelk/core/gfx/wrap_text.hpp"
#include "zelk/core/saves/code/qr.hpp"
#include "zelk/platform/ffi/sdl_clipboard.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::save_code {
namespace {

namespace page_keys {
constexpr std::uint8_t escape = 1, tab = 15, enter = 28, keypad_enter = 96, up = 102, page_up = 103, left = 104,
                       right = 105, down = 107, page_down = 108;
}  // namespace page_keys

constexpr std::uint32_t page_background = 0x05081A, code_box_colour = 0x0C1238;
constexpr std::array<std::uint32_t, 4> button_colours{0x27347A, 0xC8202A, 0x14183A, 0x3A2230};  // usable, selected; unusable, selected
// Used to find the widest glyph, which sets how many letters go on a line of the code.
constexpr std::string_view alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
// The order must match the button numbers below, which index this array and are stored in
// selected_button.
constexpr std::array<strings::TextId, 5> button_texts{text_id::copy, text_id::paste, text_id::camera,
                                                      text_id::small_button, text_id::back};
constexpr std::uint32_t copy_button = 0, paste_button = 1, camera_button = 2, size_button = 3, back_button = 4;
constexpr std::int32_t stick_threshold = 16'000;

// True also when there is no second list; either way switching would change nothing, so the size
// button is unusable.
bool same_lists(const SaveCodeQr& qr) {
    return qr.other_parts.empty() || qr.other_parts == qr.shown_parts;
}

// Clears the old symbol first, so a part index past the end or a part that cannot be encoded
// leaves none, and page_layout then gives the code box the full width.
void make_symbol(SaveCodeQr& qr) {
    qr.has_symbol = false;
    qr.symbol_width = 0;
    qr.symbol = {};
    if (qr.part_index >= qr.shown_parts.size()) return;
    if (std::optional<QrSymbol> symbol = saves::code::encode_qr_symbol(qr.shown_parts[qr.part_index])) {
        qr.has_symbol = true;
        qr.symbol_width = symbol->width;
        qr.symbol = std::move(*symbol);
    }
}

std::int32_t widest_glyph(gfx::GfxOwner& screen) {
    std::int32_t widest = 0;
    for (const char c : alphanumeric) widest = std::max(widest, glyph_width(screen, static_cast<char32_t>(c)));
    return widest;
}

// One visit to the page. It holds the context by reference, so the context must outlive it, but
// owns the SaveCodeQr and changes it as keys arrive.
class Page {
  public:
    Page(PageContext& context, SaveCodeQr qr) : context_(context), qr_(std::move(qr)) {
        repeat_.next = context_.now();
    }

    // Ok when the page ends normally, or the apply's error.
    Status run() {
        ScanPorts& ports = context_.ports;
        for (;;) {
            ports.follow_window();
            if (ports.quit()) return ok();
            if (!ports.lock_screen()) return ok();
            const auto [width, height] = ports.screen_size();
            // Worked out anew each frame, as the window's size and the symbol's width can change
            // between frames.
            const PageLayout layout = page_layout(qr_, width, height, context_.touch);
            const CodeLines lines = code_lines(layout, qr_.code_text.size(), widest_glyph(*context_.screen));
            draw(layout, lines, width, height);
            ports.unlock_screen();
            if (!ports.show_frame()) return ok();

            if (const int step = repeat_.step(context_.right_stick(), context_.now()); step != 0)
                qr_.first_line = static_cast<std::size_t>(
                    std::clamp<std::int64_t>(static_cast<std::int64_t>(qr_.first_line) + step, 0,
                                             static_cast<std::int64_t>(lines.greatest_first)));
            // The observer sees the scrolled state before this frame's key acts on it.
            if (context_.shown) context_.shown(qr_);
            ports.clear_menu_signal();
            std::uint8_t key = ports.take_key();
            // Tab stands for the shoulder buttons: a stored 1 pages up, anything else pages down.
            // Taking the value also clears it.
            if (key == page_keys::tab) key = context_.take_shoulder() == 1 ? page_keys::page_up : page_keys::page_down;
            const PageKey effect = page_key(qr_, key, lines);
            if (effect == PageKey::end) return ok();
            if (effect == PageKey::press) {
                bool ended = false;
                // An error from applying a code leaves the page here; failures that only concern
                // the user become a message instead.
                ZELK_TRY(press(ended));
                if (ended) return ok();
            }
        }
    }

  private:
    Status press(bool& ended) {
        switch (qr_.selected_button) {
            case copy_button:
                qr_.message = text(context_.set_clipboard(qr_.code_text) ? text_id::copied : text_id::clipboard_empty);
                return ok();
            case paste_button: {
                const std::optional<std::string> pasted = context_.clipboard();
                if (!pasted || pasted->empty()) {
                    // Having no clipboard text and having an empty one are answered alike, and
                    // nothing is applied.
                    qr_.message = text(text_id::clipboard_empty);
                    return ok();
                }
                return apply(sdl::lossy_utf8(*pasted));
            }
            case camera_button: {
                const ScanResult scanned = context_.scan();
                // A result that is neither a failure nor a code leaves the page as it was.
                if (scanned.kind == ScanResult::Kind::failure) qr_.message = text(scanned.failure);
                if (scanned.kind == ScanResult::Kind::code) return apply(scanned.code);
                return ok();
            }
            case size_button:
                // Tested here too, so a press with nothing to switch to does not swap in an empty
                // list.
                if (same_lists(qr_)) return ok();
                std::swap(qr_.shown_parts, qr_.other_parts);
                qr_.small_parts = !qr_.small_parts;
                // The two lists can differ in length, so the old index might lie past the new
                // one's end.
                qr_.part_index = 0;
                make_symbol(qr_);
                return ok();
            // The back button lands here, as would a number outside the list.
            default: ended = true; return ok();
        }
    }

    Status apply(const std::string& code) {
        ApplyContext apply{context_.owners, {context_.ports, context_.screen, context_.language, context_.touch},
                           context_.write};
        return apply_save_code(apply, qr_, code);
    }

    std::string text(strings::TextId id) const { return page_text(context_.language, id); }

    void draw(const PageLayout& layout, const CodeLines& lines, std::int32_t width, std::int32_t height) {
        gfx::GfxOwner& screen = *context_.screen;
        page_fill(screen, 0, 0, width, height, page_background);
        draw_line_text(screen, text(text_id::title), 16, 31);
        // Right-aligned, ending 16 pixels from the screen's edge; a code in a single part has no
        // label.
        if (const std::string label = part_label(qr_, context_.language); !label.empty())
            draw_line_text(screen, label, width - 16 - page_text_width(screen, label), 31);
        page_fill(screen, 16, 54, layout.box_width, layout.box_height, code_box_colour);
        for (std::size_t k = 0; k < lines.visible; ++k) {
            const std::size_t line = qr_.first_line + k;
            // Stops at the end of the code when it fills fewer lines than the box has.
            if (line * lines.letters >= qr_.code_text.size()) break;
            draw_line_text(screen, text_line(qr_.code_text, lines.letters, line), 24, 69 + 30 * static_cast<std::int32_t>(k));
        }
        if (qr_.has_symbol) draw_qr_symbol(screen, qr_.symbol, layout.scale, layout.symbol_x, 54, width, height);
        // A message takes the place of the information until the next key clears it. The box ends
        // at text_bottom - 104, so the text area starts 8 pixels below it and its height of 150
        // holds 5 lines.
        draw_wrapped_text(screen, qr_.message.empty() ? information_text(qr_, context_.language) : qr_.message, 16,
                          layout.text_bottom - 96, layout.box_width, 150);
        draw_buttons(layout);
        const std::vector<std::string> keys = gfx::wrap_text(
            text(text_id::keys), width - 32, [&](std::string_view line) { return page_text_width(screen, line); });
        // The hint has room for two lines; further ones are not drawn.
        if (!keys.empty()) draw_centred_text(screen, keys[0], 0, width, height - 61);
        if (keys.size() > 1) draw_centred_text(screen, keys[1], 0, width, height - 31);
    }

    void draw_buttons(const PageLayout& layout) {
        gfx::GfxOwner& screen = *context_.screen;
        for (std::uint32_t k = 0; k < button_texts.size(); ++k) {
            const std::int32_t x = 16 + static_cast<std::int32_t>(k) * (layout.button_width + layout.button_gap);
            // The first pair of colours is for usable buttons, the second for unusable ones, and
            // the selected one adds 1: unusable and selected is 3.
            const std::size_t colour = (button_usable(qr_, k) ? 0 : 2) + (k == qr_.selected_button ? 1 : 0);
            page_fill(screen, x, layout.buttons_y, layout.button_width, layout.button_height, button_colours[colour]);
            // The size button names the size it switches to, so it offers large parts while small
            // ones are shown.
            const strings::TextId id = k == size_button && qr_.small_parts ? text_id::large_button : button_texts[k];
            const std::string label = fit_text(screen, text(id), layout.button_width - 8);
            draw_line_text(screen, label, x + (layout.button_width - page_text_width(screen, label)) / 2,
                           layout.buttons_y + layout.button_height / 2);
        }
    }

    PageContext& context_;
    SaveCodeQr qr_;
    StickRepeat repeat_;
};

}  // namespace

// Works without a screen: it changes only the SaveCodeQr and leaves ending and pressing to the
// caller, which has the context for them.
PageKey page_key(SaveCodeQr& qr, std::uint8_t key, const CodeLines& lines) {
    if (key == 0) return PageKey::none;
    // Any key but 0 takes the last message away, even one without a use here. A press may then set
    // a new one.
    qr.message.clear();
    const bool parts = qr.shown_parts.size() > 1;
    switch (key) {
        case page_keys::escape: return PageKey::end;
        case page_keys::enter:
        case page_keys::keypad_enter: return PageKey::press;
        case page_keys::up: move_selection(qr, -1); break;
        case page_keys::down: move_selection(qr, +1); break;
        case page_keys::left:
        case page_keys::right:
            // With a single part there is nothing to leaf through, so left and right move along
            // the buttons like up and down.
            if (!parts) {
                move_selection(qr, key == page_keys::left ? -1 : +1);
                break;
            }
            // Going left adds size - 1 instead of taking 1 off, which would wrap the unsigned
            // index. With 3 parts, left from 0 gives (0 + 2) % 3 = 2.
            qr.part_index = (qr.part_index + (key == page_keys::left ? qr.shown_parts.size() - 1 : 1)) % qr.shown_parts.size();
            make_symbol(qr);
            break;
        // Taking off at most first_line itself stops at 0 without wrapping the unsigned value.
        case page_keys::page_up: qr.first_line -= std::min(qr.first_line, lines.page); break;
        case page_keys::page_down: qr.first_line = std::min(qr.first_line + lines.page, lines.greatest_first); break;
        default: break;
    }
    return PageKey::none;
}

// The inner call fills in the part's number, counted from 1, and the outer one the number of
// parts.
std::string part_label(const SaveCodeQr& qr, strings::LanguageOwner* language) {
    if (qr.shown_parts.size() < 2) return {};
    return fill_first_placeholder(fill_first_placeholder(page_text(language, text_id::part_of),
                                                         std::to_string(qr.part_index + 1)),
                                  std::to_string(qr.shown_parts.size()));
}

// Works from the bottom up: the buttons take a fixed reserve, the text lies above them, and the
// code box gets what remains. At 640 x 480 without touch, buttons_y is 358, text_bottom 296 and
// box_height 138.
PageLayout page_layout(const SaveCodeQr& qr, std::int32_t width, std::int32_t height, bool touch) {
    PageLayout layout;
    layout.reserve = touch ? 140 : 122;
    if (qr.has_symbol) {
        layout.scale = saves::code::module_scale(saves::code::symbol_room(width, height, touch), qr.symbol_width);
        layout.symbol_size = static_cast<std::int32_t>((qr.symbol_width + 2 * saves::code::quiet_modules) * layout.scale);
    }
    // The 48 is three margins of 16: left of the box, between box and symbol, and right of the
    // symbol. A symbol of 132 on a width of 640 leaves 460 and starts at 492.
    layout.box_width = qr.has_symbol ? width - layout.symbol_size - 48 : width - 32;
    // The floor of 188 keeps the box at least 30 high, room for one line, however low the screen
    // is.
    layout.text_bottom = std::max(height - layout.reserve - 62, 188);
    layout.box_height = layout.text_bottom - 158;
    layout.symbol_x = width - 16 - layout.symbol_size;
    layout.buttons_y = height - layout.reserve;
    layout.button_height = touch ? 56 : 38;
    // Five buttons and four gaps between margins of 16: at width 640 they are 115 wide with gaps
    // of 8, or 112 with gaps of 12 for touch.
    layout.button_width = touch ? (width - 80) / 5 : (width - 64) / 5;
    layout.button_gap = touch ? 12 : 8;
    return layout;
}

// For a box 460 x 138, a widest glyph of 12 and 1000 bytes of code: 444 / 12 = 37 letters, 4
// visible lines, 28 lines in total, greatest_first 24 and a page of 3.
CodeLines code_lines(const PageLayout& layout, std::size_t text_length, std::int32_t widest_glyph) {
    CodeLines lines;
    const std::int32_t letters = (layout.box_width - 16) / std::max(widest_glyph, 1);
    // At least one letter per line, as the lines below divide by it; a widest glyph of 0 is
    // likewise raised to 1 above.
    lines.letters = letters < 2 ? 1 : static_cast<std::size_t>(letters);
    lines.visible = static_cast<std::size_t>(std::max(layout.box_height / 30, 1));
    const std::size_t total = (text_length + lines.letters - 1) / lines.letters;
    lines.greatest_first = total > lines.visible ? total - lines.visible : 0;
    // One line less than is visible, so the last line read stays in view after paging; at least 1,
    // so the keys still move a one-line box.
    lines.page = std::max<std::size_t>(lines.visible - 1, 1);
    return lines;
}

bool button_usable(const SaveCodeQr& qr, std::uint32_t button) {
    if (button == camera_button) return qr.camera_present;
    if (button == size_button) return !same_lists(qr);
    return true;
}

void move_selection(SaveCodeQr& qr, int step) {
    // Backwards is a step of count - 1 under the modulo: from 0 it gives 4. Unusable buttons are
    // skipped, so without camera and second list, down from 1 lands on 4. The loop ends because
    // copy, paste and back are usable in every state.
    const std::uint32_t count = static_cast<std::uint32_t>(button_texts.size());
    const std::uint32_t forward = step > 0 ? 1 : count - 1;
    do qr.selected_button = (qr.selected_button + forward) % count;
    while (!button_usable(qr, qr.selected_button));
}

std::string information_text(const SaveCodeQr& qr, strings::LanguageOwner* language) {
    const auto text = [&](strings::TextId id) { return page_text(language, id); };
    std::string note;
    // No parts at all means that the code was too long to show as QR symbols; its text and length
    // are still given.
    if (qr.shown_parts.empty()) {
        note = text(text_id::too_long);
    } else if (qr.shown_parts.size() == 1) {
        note = text(text_id::qr_whole);
    } else {
        note = fill_first_placeholder(text(text_id::parts_note), std::to_string(qr.shown_parts.size()));
        // The note on the part size appears only when the size button can change it.
        if (!same_lists(qr)) note += " " + text(qr.small_parts ? text_id::small_note : text_id::large_note);
    }
    return fill_first_placeholder(text(text_id::length), std::to_string(qr.code_text.size())) + ". " + note;
}

// A push steps at once, again after 400 ms and then every 70 ms while held: pushed at 0, it steps
// at 0, 400 and 470. Values strictly between -16000 and 16000 count as rest.
int StickRepeat::step(std::int32_t stick, std::chrono::steady_clock::time_point now) {
    using std::chrono::milliseconds;
    const int wanted = stick >= stick_threshold ? 1 : stick <= -stick_threshold ? -1 : 0;
    if (wanted == 0) {
        // Forgetting the direction lets the next push step at once instead of waiting for the old
        // time.
        direction = 0;
        return 0;
    }
    if (wanted != direction) {
        direction = wanted;
        next = now + milliseconds(400);
        return wanted;
    }
    if (now < next) return 0;
    // Counted from now, not from the missed time, so a slow frame is not followed by a burst of
    // steps.
    next = now + milliseconds(70);
    return wanted;
}

Status run_save_code_page(PageContext& context) {
    SaveCodeQr qr = ZELK_TRY(build_code_qr(*context.owners));
    // Keys still waiting from the screen before must not act on this page.
    context.ports.clear_keys();
    // Whatever screen opened the page, a pad's buttons are its keys from the first frame: the
    // on-screen keyboard a text field left may still be shown for a moment.
    shell::pads_to_menu_keys();
    return run_code_page_loop(context, std::move(qr));
}

// Shows the SaveCodeQr as it is given: the symbol is not made here, so it must be in place already
// to appear on the first frame.
Status run_code_page_loop(PageContext& context, SaveCodeQr qr) {
    Page page(context, std::move(qr));
    return page.run();
}

Status run_save_code_page(Owners& owners) {
    shell::LoopHandles handles = owners::loop_handles(owners);
    // A run without the owners' input store keeps one of its own, which the window's events fill.
    std::unique_ptr<input::InputStore> own_store;
    if (!handles.store) {
        own_store = std::make_unique<input::InputStore>();
        handles.store = own_store.get();
    }
    const bool touch = pointer_is_touch();
    PageContext context;
    context.owners = &owners;
    // Must come after the store is settled above, so that the ports are made from handles that
    // have one.
    context.ports = scan_ports(handles);
    context.screen = handles.gfx;
    context.language = handles.language;
    context.touch = touch;
    // These functions hold handles by reference, which works because the context is a local too
    // and the page has ended before either goes.
    context.scan = [&handles, touch] { return scan_save_code(handles, touch); };
    context.set_clipboard = [](const std::string& text) { return sdl::set_clipboard_text(text); };
    context.clipboard = [] { return sdl::clipboard_text(); };
    context.right_stick = [&handles] { return handles.store->right_stick_y.load(); };
    // Reading and clearing in one step makes each shoulder press count once.
    context.take_shoulder = [&handles] { return handles.store->shoulder.exchange(0); };
    context.now = [] { return std::chrono::steady_clock::now(); };
    return run_save_code_page(context);
}

}  // namespace zelk::save_code
