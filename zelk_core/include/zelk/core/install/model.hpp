// The installer's page model: the pages with their entries, what the page state hides or greys,
// the focus, what a key does to an entry, the way from page to page, and the file sets that an
// install copies and an uninstall removes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::install::model {

enum class ItemKind : std::uint8_t { Choice, Label, Edit };

// One entry of a page. Hidden and greyed both set mark the entry that has the focus.
struct InstallItem {
    ItemKind kind = ItemKind::Label;
    std::string text;  // an edit field's text, Windows-1252 bytes
    std::uint8_t skip_flag = 0;
    std::uint8_t answer = 0;
    std::uint8_t value = 0;
    std::uint8_t blank_line = 0;
    std::uint8_t style = 0;
    std::string copy;  // an edit field's text as it was when editing began
    std::uint16_t width = 0;
    std::uint8_t editing = 0;
    std::uint8_t cursor = 0;
    std::uint8_t max_length = 0;
    std::uint8_t hidden = 0;
    std::uint8_t greyed = 0;
    std::uint8_t in_box = 0;
    std::uint8_t box = 0;
    std::uint16_t text_id = 0;

    bool can_focus() const { return kind != ItemKind::Label && hidden == 0 && greyed == 0; }
    bool focused() const { return hidden == 1 && greyed == 1; }
    bool shown() const { return !(hidden == 1 && greyed == 0); }
};

inline constexpr std::uint8_t kind_language = 0;
inline constexpr std::uint8_t kind_main = 1;
inline constexpr std::uint8_t kind_destination = 5;
inline constexpr std::uint8_t kind_space = 6;
inline constexpr std::uint8_t kind_uninstall = 7;

struct InstallPage {
    std::vector<InstallItem> items;
    InstallItem title;
    std::uint16_t title_id = 0;
    std::uint8_t kind = 0;
    std::uint8_t slot = 0;
    bool has_edit = false;
};

struct PageState {
    std::uint32_t languages = 0;
    std::uint8_t note = 0;  // 0 none, 1 folder note, 2 space note
    std::uint8_t same_version = 0;
    std::uint8_t status_set = 0;
};

inline constexpr std::uint16_t edit_width = 760;
inline constexpr std::uint8_t edit_max_length = 200;
inline constexpr std::uint16_t cursor_text_id = 4;

// The language page's ten entries.
std::vector<InstallItem> language_items();
// The page with its entries (pages 0, 1, 2, 3, 5, 7, 8); pages 4, 6, 9 and 10 have none.
std::optional<InstallPage> page(int number);

// Marks hidden and greyed entries from the page state (all marks cleared first).
Status apply_page_state(InstallPage& page, const PageState& state);

// Puts the focus on `index`, or the next entry that can take it in the direction (+1 or -1),
// wrapping; marks it when the highlight is on. Gives the index.
Result<std::size_t> place_focus(std::vector<InstallItem>& items, std::size_t index, int direction,
                                bool highlight);

// When the entry is an edit field: cut its text to its maximum length, keep a copy, set editing.
void begin_edit(std::vector<InstallItem>& items, std::size_t index);

// The focus blinks with a period of 16 ticks; an edit field that is editing stays lit.
inline bool highlight_on(std::uint32_t tick, std::uint32_t focus_tick) {
    return ((tick - focus_tick) & 8u) == 0;
}

// Key codes of the game's key numbering.
inline constexpr std::uint8_t key_escape = 1;
inline constexpr std::uint8_t key_backspace = 14;
inline constexpr std::uint8_t key_return = 28;
inline constexpr std::uint8_t key_keypad_0 = 82;
inline constexpr std::uint8_t key_up = 102;
inline constexpr std::uint8_t key_left = 104;
inline constexpr std::uint8_t key_right = 105;
inline constexpr std::uint8_t key_down = 107;
inline constexpr std::uint8_t key_delete = 110;

struct KeyMeaning {
    std::optional<std::uint8_t> answer;
    std::uint8_t value = 0;
    std::uint8_t skip_flag = 0;
    bool rebuild = false;  // the pieces must be measured again
    bool used = false;     // the key did something to the entry or gave an answer
};

// What the key step needs from outside: the width of a text as the edit field draws it, and the
// default installation folder (Windows-1252).
struct KeyContext {
    std::function<std::uint32_t(std::string_view)> text_width;
    std::string default_folder;
    bool destination_page = false;
};

// A key (typed = false) or a typed byte (typed = true) on the entry that has the focus.
KeyMeaning take_key(std::vector<InstallItem>& items, std::size_t index, std::uint8_t code, bool typed,
                    const KeyContext& context);

// The next page after an answer: a page number, or none to end the installer. `entered_as` is
// the page number the uninstall question was entered as.
inline constexpr std::string_view no_way_text = "an answer the installer's page has no way for";
Result<std::optional<int>> next_page(int page, std::uint8_t answer, int entered_as);

// What a page remembers of its focus for an answer.
std::uint64_t remembered_focus(std::size_t focus, std::uint8_t answer, std::uint8_t value);

// A node of the file sets: 0 the files of a folder that match a name or pattern, 1 a folder with
// everything in it, 2 the folder itself and then its listed children.
struct FileSetNode {
    std::uint8_t kind = 0;
    std::string name;
    std::vector<FileSetNode> children;
};

// What an install copies. It holds the program "zelk", which the menu entries start.
const std::vector<FileSetNode>& installed_file_set();
// What an uninstall removes inside the installed folder: three or seven nodes.
std::vector<FileSetNode> uninstall_roots(bool keep_saved_data);

}  // namespace zelk::install::model
