// The installer's pages over the game's own window: the window pump, the screen lock, the frame,
// the game clock, the pump's last key and typed text, and the typefaces' drawing and measuring.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/typefaces/typefaces_game_text.hpp"
#include "install/pages/installer.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::install {

// Fixed places of the copy page (game screen coordinates).
inline constexpr std::uint16_t copy_title_id = 175, copy_subtitle_id = 176;
inline constexpr std::uint16_t uninstall_text_id = 186;
inline constexpr std::int32_t bar_x = 225, bar_y = 300, bar_half = 200;

class WindowHost : public InstallerHost, public string_table::OwnerMadeTexts {
  public:
    // The owners must outlive the host.
    explicit WindowHost(Owners& owners);

    // The window and the frame.
    void follow_window() override;
    void take_events() override { follow_window(); }
    bool quit() override;
    bool lock_screen() override;
    Status wash() override;
    void show_frame() override;
    std::uint32_t tick() override;
    std::uint64_t monotonic_ms() override;
    void sleep_ms(unsigned ms) override;

    // Input.
    std::uint8_t take_key() override;
    std::string take_typed_text() override;
    bool take_any_key() override;

    Status compile_language() override;
    void take_screenshot() override;

    // The working pages.
    Status draw_copy_page() override;
    Status draw_progress(std::uint32_t bar_width) override;
    Status draw_uninstall_page() override;
    Status show_messages(const std::vector<MessageLine>& lines) override;
    Status show_closing_page(const std::vector<std::string>& lines) override;
    void wait_a_while(std::uint32_t ms) override;
    void quit_after_copy() override;

    // Texts and typefaces.
    std::string id_text(std::uint16_t id) override;
    TextSize text_id_size(std::uint16_t id) override;
    Result<TextSize> measure_text(std::uint32_t slot, std::string_view bytes) override;
    std::uint32_t text_width(std::uint32_t slot, std::string_view bytes) override;
    bool has_typeface(std::uint32_t slot) override;
    Status print_game_text(std::uint32_t slot, std::uint16_t id, std::int32_t x, std::int32_t y) override;
    Status print_text(std::uint32_t slot, std::string_view bytes, std::int32_t x, std::int32_t y) override;

    // The installer's made texts (drive rows, language names, fixed texts).
    std::optional<std::string> made_text(std::uint32_t kind, std::uint32_t index) override;

    // From now on the wash copies the picture buffer (the rescaled backdrop) onto the screen
    // instead of clearing it.
    void use_backdrop() { backdrop_ = true; }

    // The strings the texts are looked up in: the owners' language record's.
    strings::StringsOwner& strings() { return owners_.language->strings; }
    // The installer's own input store the pump keeps its keys in.
    input::InputStore& keys() { return *keys_; }

  private:
    string_table::TextContext texts();
    Status fill(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::uint32_t colour);
    Status outline(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::uint32_t colour);
    // Waits up to ms of the game clock following the window; a key (when asked) or the quit ends it.
    void wait_for_a_key();
    void wait_following(std::uint32_t ms, bool key_ends);

    Owners& owners_;
    // The menus' made texts (0x1000 to 0x1010), which the backdrop's lines show.
    menu::MenuTexts menu_texts_;
    std::unique_ptr<input::InputStore> keys_;
    std::unique_ptr<gfx::GameTextBuffer> buffer_;
    shell::LoopHandles handles_;
    bool backdrop_ = false;
};

}  // namespace zelk::install
