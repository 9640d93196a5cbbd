/*
 * Carries out the network screens' calls on the owners' stores, so that the screens see only the
 * port. A caller enters through with_owned_screen, which checks the stores it needs, makes the
 * port, ties it to the network store, the list state and the language code in one context, and
 * runs the given screen until it returns. The port keeps references into the owners and copies
 * none of their state, so the owners must outlive it. The key hook is shared by the whole program,
 * not kept by each port, and is to be set before a screen runs.
 */
#include "menu/net_screens/owned_port.hpp"

#include <chrono>
#include <string>

#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/draw2d/rect.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/scaling/rescale_picture.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/wash.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "input/store.hpp"
#include "menu/net_screens/settings_screen.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu_state/menu_texts.hpp"
#include "net/store.hpp"
#include "owners/access.hpp"
#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "shell/frame/frame.hpp"
#include "shell/frame/text_message.hpp"
#include "shell/input/typed_text_edit.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "strings/language_text.hpp"

namespace zelk::menu::net_screens {
namespace {

// While this is null, common_key reports success and the key is dropped.
CommonKeyHook common_key_hook = nullptr;

class OwnedScreenPort final : public net::ScreenPort {
  public:
    // Follows owners.screens and owners.language at once, so neither may be null here;
    // with_owned_screen tests both before it makes a port.
    explicit OwnedScreenPort(Owners& owners)
        : owners_(owners), handles_(owners::loop_handles(owners)), places_(*owners.screens),
          texts_{owners.language->strings, &places_} {}

    void follow_window() override { shell::follow_window(handles_); }
    bool quit() override { return owners_.system->window.quit.load() != 0; }
    bool lock_screen() override { return gfx::lock_screen(gfx(), owners_.system->window_record); }
    void clear_screen_lock() override { gfx().surface.locked = 0; }
    Status wash() override { return render::wash::wash_picture(gfx(), owners_.system->window_record); }
    void show_frame() override { (void)shell::show_frame(handles_); }

    Status load_picture(std::string_view path) override {
        gfx::BufferPathSource source(path, 256);
        (void)ZELK_TRY(gfx::rescale_picture(source, gfx(), owners_.system->window_record));
        return ok();
    }
    bool has_picture_buffer() override { return gfx().picture_buffer != 0; }
    Status picture_as_surface() override {
        PictureOwner& picture = *owners_.picture;
        picture.picture_present = 1;
        // Just the low twelve bits of the screen mode are kept: 0x4101 gives 0x101. Both fields
        // are set before the surface is made from the picture.
        picture.picture_mode = picture.screen_mode & 0xFFFu;
        return gfx::picture_as_surface(gfx());
    }

    Status show_text_message(std::string_view text) override {
        return shell::show_text_message(handles_, owners_.language->text_buffer, text);
    }
    Status print_game_text(strings::TextId id, std::uint32_t slot, std::int32_t x, std::int32_t y) override {
        return gfx::print_game_text_status(texts_, id, slot, x, y, gfx(), owners_.language->text_buffer);
    }
    Status print_text(std::string_view text, std::uint32_t slot, std::int32_t x, std::int32_t y) override {
        // A view need not end in a NUL, so the text is copied and given one before its bytes go to
        // the printer.
        std::string line(text);
        line.push_back('\0');
        (void)ZELK_TRY(gfx::print_text(slot, gfx::text_bytes(line), x, y, gfx()));
        return ok();
    }
    Result<std::int32_t> text_id_width(strings::TextId id, std::uint32_t slot) override {
        gfx::OwnerSink sink(gfx());
        // The typeface is copied so that setting it to measure leaves the stored one, which the
        // printing calls use, as it was. The slot is used as an index without a range check.
        gfx::Typeface face = gfx().glyph_store.typefaces[slot];
        face.alignment = gfx::align_measure;
        face.palette = 0;
        face.box_width = 0;
        const gfx::TextMeasure measured =
            ZELK_TRY(gfx::text_id_width(texts_, id, face, 0, owners_.language->text_buffer, sink));
        return static_cast<std::int32_t>(measured.widest);
    }
    std::int32_t line_height(std::uint32_t slot) override { return gfx().glyph_store.typefaces[slot].line_step; }
    Status draw_hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) override {
        // The lobby's rules use the light grey of the screen's palette, in the surface's pixel form.
        static constexpr std::uint32_t rule_grey_16[] = {0, 0, 0, 0, 0, 0, 0, 0xC618};
        static constexpr std::uint32_t rule_grey_32[] = {0, 0, 0, 0, 0, 0, 0, 0xC0C0C0};
        // Both tables hold the same grey: 0xC618 has 24, 48 and 24 in its 5, 6 and 5 bits, which
        // scale to 192, or 0xC0, each. Surfaces of 16 bits or fewer take the first form.
        const bool deep = gfx().surface.lock.bits > 16;
        gfx::PaletteRef palette;
        palette.words = std::span<const std::uint32_t>(deep ? rule_grey_32 : rule_grey_16);
        // The tables have eight entries, so a colour above 7 is drawn as 7, the grey; 0 to 6 give
        // black.
        gfx::draw_hline(x, y, length, std::min<std::uint32_t>(colour, 7), palette, gfx());
        return ok();
    }
    Status draw_glyph(std::uint32_t glyph, std::int32_t x, std::int32_t y) override {
        const std::uint32_t table = owners_.screens->loop_store.read()->overlay_glyph_table;
        // A game folder without the menu sprites (the front end's preparation then holds no
        // table) draws no boxes; the labels still are.
        if (table == 0) return ok();
        return gfx::draw2d::draw_glyph(glyph, table, x, y, 0, 0, gfx());
    }
    Status push_id_text(std::string& text, strings::TextId id) override {
        return string_table::push_id_text(texts_, text, id);
    }
    std::string added_text(strings::TextId id) override { return language::added_text_of(owners_.language.get(), id); }
    PlainBuffer<1024>& text_buffer() override { return owners_.language->text_buffer; }
    // The courses are the stage tables' track entries, each with its course and its name's text.
    std::optional<strings::TextId> course_name_text(std::uint32_t course) override {
        // The first entry whose course matches wins, and no match gives an empty result. Word
        // numbers are turned into byte offsets by the factor 4. Both returns spell out the
        // optional type because the lambda's return type is deduced from them and must agree.
        return system::owner::read(owners_.system->stage_tables, [&](const records::StagesStore& tables) {
            for (std::size_t e = 0; e < records::track_entry_count; ++e) {
                const std::size_t at = e * records::track_entry_size;
                if (tables.track_entries.u32(at + 4 * records::track_word::course) == course)
                    return std::optional<strings::TextId>(static_cast<strings::TextId>(
                        tables.track_entries.u32(at + 4 * records::track_word::name_text)));
            }
            return std::optional<strings::TextId>();
        });
    }

    std::uint8_t take_key() override { return input::take_last_key(owners_.input.get()); }
    std::uint32_t input_tick() override { return owners_.system->window.input_ticks.load(); }
    std::uint32_t game_clock() override { return system::milliseconds(owners_.system->clock); }
    void sleep_ms(std::uint32_t ms) override { screen_world().sleep_ms(ms); }

    void stamp_text_entry(std::int32_t y) override {
        shell::TextEntry& entry = shell::text_entry();
        // Time and row change under one lock, so a reader holding it never pairs a new time with
        // an old row.
        const std::lock_guard held(entry.lock);
        entry.text_entry_at = std::chrono::steady_clock::now();
        entry.text_entry_y = y;
    }
    void stamp_masked_entry() override {
        shell::TextEntry& entry = shell::text_entry();
        const std::lock_guard held(entry.lock);
        entry.masked_entry_at = std::chrono::steady_clock::now();
    }

    Result<std::uint8_t> edit_step(InlineSection<gfx::TextEdit>& edit, std::uint32_t key) override {
        return gfx::edit_text(owners_.network->edited, edit, key, gfx());
    }
    Status common_key(std::uint8_t key) override {
        // The settings screen also passes 0 here on turns without a key, so a hook is called with
        // 0 too.
        if (!common_key_hook) return ok();
        return common_key_hook(owners_, key);
    }

  private:
    gfx::GfxOwner& gfx() { return owners_.picture->gfx; }

    Owners& owners_;
    shell::LoopHandles handles_;
    // Must stay declared before texts_, which stores its address: members are built in the order
    // of declaration.
    MenuTexts places_;
    string_table::TextContext texts_;
};

}  // namespace

void set_common_key_hook(CommonKeyHook hook) { common_key_hook = hook; }

std::unique_ptr<net::ScreenPort> owned_screen_port(Owners& owners) {
    return std::make_unique<OwnedScreenPort>(owners);
}

Status with_owned_screen(Owners& owners, Status (*screen)(NetScreen&)) {
    // Tested before the port is made, since its constructor already follows two of these pointers.
    if (!owners.network || !owners.language || !owners.screens || !owners.picture)
        return Error::bad_input("the network screens without the network's store, the texts or the screen");
    const std::unique_ptr<net::ScreenPort> port = owned_screen_port(owners);
    // The context refers to the port, which is destroyed when this function returns, so a screen
    // must not keep the context. The language number is cut to eight bits.
    NetScreen context{*port, *owners.network, owners.screens->list_state,
                      static_cast<std::uint8_t>(owners.language->language_number)};
    return screen(context);
}

Status network_settings(LoopContext& context) { return with_owned_screen(context.owners, settings_screen); }

}  // namespace zelk::menu::net_screens
