// A screen port for the network screens' tests: it records every drawing call (text id or text,
// slot, x, y), takes its keys from a script (the quit flag is set once the script runs out), and
// keeps an input tick and a game clock that only the test and the sleeps move.
#pragma once

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gfx/typefaces/typefaces_edit.hpp"
#include "net/lobby/screen_port.hpp"
#include "net/store.hpp"

namespace zelk::test {

struct DrawnCall {
    enum Kind { text_id, text, glyph, message, rule } kind = text_id;
    std::uint32_t id = 0;  // the text id or the glyph
    std::string bytes;
    std::uint32_t slot = 0;
    std::int32_t x = 0, y = 0;
};

// The keys of the fake edit step: 0xFF types the next scripted text into the edited field.
inline constexpr std::uint8_t type_next_text = 0xFF;

class LobbyPort final : public net::ScreenPort {
  public:
    explicit LobbyPort(net::NetStore& store) : store_(store) {}

    std::deque<std::uint8_t> keys;       // one taken a turn; none left: the quit flag is set
    std::deque<std::string> typing;      // what type_next_text types
    std::vector<DrawnCall> drawn;        // since the last clear
    std::vector<std::uint8_t> common_keys;
    std::map<strings::TextId, std::int32_t> widths;
    std::uint32_t tick = 0, clock = 0;
    std::uint32_t tick_per_key = 0;      // ticks added at each key taken
    std::uint32_t clock_per_sleep_ms = 1;  // the game clock's ms for each ms slept
    bool locks = true, quit_flag = false, has_buffer = true;
    bool quit_when_out = true;
    std::optional<std::int32_t> text_entry_y;
    int masked_stamps = 0, frames = 0, follows = 0;
    std::vector<std::uint32_t> sleeps;
    PlainBuffer<1024> buffer;

    std::vector<DrawnCall> texts_at(std::uint32_t slot) const {
        std::vector<DrawnCall> found;
        for (const DrawnCall& call : drawn)
            if ((call.kind == DrawnCall::text || call.kind == DrawnCall::text_id) && call.slot == slot) found.push_back(call);
        return found;
    }
    std::vector<DrawnCall> glyphs() const {
        std::vector<DrawnCall> found;
        for (const DrawnCall& call : drawn)
            if (call.kind == DrawnCall::glyph) found.push_back(call);
        return found;
    }

    void follow_window() override { ++follows; }
    bool quit() override { return quit_flag; }
    bool lock_screen() override { return locks; }
    void clear_screen_lock() override {}
    Status wash() override { return ok(); }
    void show_frame() override { ++frames; }
    Status load_picture(std::string_view path) override {
        loaded = std::string(path);
        loaded_paths.push_back(loaded);
        return ok();
    }
    bool has_picture_buffer() override { return has_buffer; }
    Status picture_as_surface() override { return ok(); }
    Status show_text_message(std::string_view text) override {
        drawn.push_back({DrawnCall::message, 0, std::string(text), 37, 400, 300});
        return ok();
    }
    Status draw_hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) override {
        drawn.push_back({DrawnCall::rule, colour, {}, static_cast<std::uint32_t>(length), x, y});
        return ok();
    }
    Status print_game_text(strings::TextId id, std::uint32_t slot, std::int32_t x, std::int32_t y) override {
        drawn.push_back({DrawnCall::text_id, id, {}, slot, x, y});
        return ok();
    }
    Status print_text(std::string_view text, std::uint32_t slot, std::int32_t x, std::int32_t y) override {
        drawn.push_back({DrawnCall::text, 0, std::string(text), slot, x, y});
        return ok();
    }
    Result<std::int32_t> text_id_width(strings::TextId id, std::uint32_t) override {
        const auto found = widths.find(id);
        return found == widths.end() ? 40 : found->second;
    }
    std::int32_t line_height(std::uint32_t slot) override { return static_cast<std::int32_t>(slot); }
    Status draw_glyph(std::uint32_t glyph, std::int32_t x, std::int32_t y) override {
        drawn.push_back({DrawnCall::glyph, glyph, {}, 0, x, y});
        return ok();
    }
    Status push_id_text(std::string& text, strings::TextId id) override {
        text += id == 4 ? "_" : id == 366 ? "(none)" : "#" + std::to_string(id);
        return ok();
    }
    std::string added_text(strings::TextId id) override {
        if (id == 0x20D2) return "[locked] ";
        if (id == 0x20D5) return port_text;
        return "#" + std::to_string(id);
    }
    PlainBuffer<1024>& text_buffer() override { return buffer; }
    std::optional<strings::TextId> course_name_text(std::uint32_t course) override {
        const auto found = course_names.find(course);
        if (found == course_names.end()) return std::nullopt;
        return found->second;
    }

    std::uint8_t take_key() override {
        if (keys.empty()) {
            if (quit_when_out) quit_flag = true;
            return 0;
        }
        const std::uint8_t key = keys.front();
        keys.pop_front();
        tick += tick_per_key;
        return key;
    }
    std::uint32_t input_tick() override { return tick; }
    std::uint32_t game_clock() override { return clock; }
    void sleep_ms(std::uint32_t ms) override {
        sleeps.push_back(ms);
        clock += ms * clock_per_sleep_ms;
    }
    void stamp_text_entry(std::int32_t y) override { text_entry_y = y; }
    void stamp_masked_entry() override { ++masked_stamps; }

    // The edit step: Return ends the edit, Escape puts the saved text back, Delete empties the
    // field, type_next_text types the next scripted text; any other key changes nothing.
    Result<std::uint8_t> edit_step(InlineSection<gfx::TextEdit>& edit, std::uint32_t key) override {
        auto state = edit.write();
        if (state->active == 0) return gfx::edit_not_editing;
        gfx::EditedText* field = gfx::edited_field(store_.edited, state->field);
        if (key == gfx::key_end_edit) {
            state->active = 0;
            return gfx::edit_not_editing;
        }
        if (key == gfx::key_cancel_edit) {
            if (field) std::memcpy(field->write()->data(), state->saved.read()->data(), 64);
            state->active = 0;
            return gfx::edit_cancelled;
        }
        if (field && (key == gfx::key_clear_text || key == type_next_text)) {
            std::string text;
            if (key == type_next_text && !typing.empty()) {
                text = typing.front();
                typing.pop_front();
            }
            std::memset(field->write()->data(), 0, 64);
            std::memcpy(field->write()->data(), text.data(), text.size());
        }
        return gfx::edit_going_on;
    }
    Status common_key(std::uint8_t key) override {
        common_keys.push_back(key);
        return ok();
    }

    std::string loaded;
    std::vector<std::string> loaded_paths;
    std::map<std::uint32_t, strings::TextId> course_names;  // course number → its name's text id
    std::string port_text = "The port {} is in use by another program.";

  private:
    net::NetStore& store_;
};

// A TCP port of the loopback that nothing listens on at the moment it is asked.
inline std::uint16_t unused_loopback_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    (void)::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A field's text before its NUL.
inline std::string field_text(PlainBuffer<64>& cell) {
    return std::string(reinterpret_cast<const char*>(cell.read()->data()));
}

}  // namespace zelk::test
