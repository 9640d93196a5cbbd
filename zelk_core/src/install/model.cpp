/*
 * Holds the installer's pages as plain data, with the rules for moving through them, and draws
 * nothing itself. page builds a page, apply_page_state hides or greys items to suit the machine's
 * state, and place_focus picks the item to highlight. take_key turns a key press into an answer,
 * which next_page maps to the following page number. The last two functions list the files an
 * installation holds and those an uninstall starts from.
 */
#include "zelk/core/install/model.hpp"

#include <algorithm>
#include <array>

namespace zelk::install::model {

namespace {

// answer is what take_key reports when Return is pressed on the item, and what next_page then
// decides by.
InstallItem choice(std::uint16_t id, std::uint8_t answer, std::uint8_t value = 0, std::uint8_t skip = 0) {
    InstallItem item;
    item.kind = ItemKind::Choice;
    item.text_id = id;
    item.answer = answer;
    item.value = value;
    item.skip_flag = skip;
    return item;
}

InstallItem label(std::uint16_t id, std::uint8_t style, std::uint8_t blank_line = 0) {
    InstallItem item;
    item.kind = ItemKind::Label;
    item.text_id = id;
    item.style = style;
    item.blank_line = blank_line;
    return item;
}

InstallItem edit_field() {
    InstallItem item;
    item.kind = ItemKind::Edit;
    item.width = edit_width;
    item.max_length = edit_max_length;
    item.cursor = 1;
    return item;
}

InstallPage make_page(std::uint16_t title_id, std::uint8_t kind, std::uint8_t slot,
                      std::vector<InstallItem> items) {
    InstallPage page;
    page.title = label(title_id, 2);
    page.title.in_box = 1;
    page.title.box = 0;
    page.title_id = title_id;
    page.kind = kind;
    page.slot = slot;
    // Must be worked out before items is moved into the page on the next line.
    page.has_edit = std::any_of(items.begin(), items.end(),
                                [](const InstallItem& i) { return i.kind == ItemKind::Edit; });
    page.items = std::move(items);
    return page;
}

// hidden and greyed are read as a pair, so hide and grey each set one and clear the other. Both
// set together is the highlight that place_focus gives.
void hide(InstallItem& item) {
    item.hidden = 1;
    item.greyed = 0;
}

void grey(InstallItem& item) {
    item.hidden = 0;
    item.greyed = 1;
}

// Gives the first match, as a pointer into page.items that lasts until that vector changes size.
// Edit fields are passed over because edit_field gives them no text id.
InstallItem* by_id(InstallPage& page, std::uint16_t id) {
    for (auto& item : page.items)
        if (item.text_id == id && item.kind != ItemKind::Edit) return &item;
    return nullptr;
}

}  // namespace

// Item n - 1 carries language n as its value, an order apply_page_state relies on. The tenth item,
// with answer 0, leaves the page.
std::vector<InstallItem> language_items() {
    std::vector<InstallItem> items;
    for (std::uint8_t n = 1; n <= 9; ++n)
        items.push_back(choice(static_cast<std::uint16_t>(0x102A + n), 1, n));
    items.push_back(choice(153, 0));
    return items;
}

// Pages 0, 1 and 8 share the uninstall layout. Numbers 6, 9 and 10, which next_page can return,
// have no item page here and give an empty optional.
std::optional<InstallPage> page(int number) {
    switch (number) {
        case 2:
            return make_page(155, kind_language, 0, language_items());
        case 3:
            return make_page(149, kind_main, 1,
                             {choice(150, 2), choice(151, 3), choice(152, 4), choice(153, 0)});
        case 5:
            return make_page(
                154, kind_destination, 3,
                {label(158, 3), edit_field(), label(170, 4), label(172, 4), label(173, 4), label(171, 4)});
        case 7:
            return make_page(154, kind_space, 4, {label(173, 4, 1), choice(174, 5, 0, 1), choice(191, 0)});
        case 0:
        case 1:
        case 8:
            return make_page(182, kind_uninstall, 5,
                             {label(183, 4, 1), choice(184, 6), choice(185, 7), choice(191, 0)});
        default:
            return std::nullopt;
    }
}

Status apply_page_state(InstallPage& page, const PageState& state) {
    // Starting from cleared flags lets the state be applied again after it changes. It also wipes
    // a highlight, so place_focus has to come afterwards.
    for (auto& item : page.items) item.hidden = item.greyed = 0;
    switch (page.kind) {
        case kind_language: {
            if (state.languages > 9) return Error::bad_input("more languages than the language page's items");
            // With 3 languages this hides items 3 to 8; the limit of 9 leaves the closing choice
            // at index 9 in view.
            for (std::size_t n = state.languages; n < 9 && n < page.items.size(); ++n) hide(page.items[n]);
            break;
        }
        case kind_main:
            if (state.same_version == 0)
                if (auto* item = by_id(page, 151)) grey(*item);
            if (state.status_set == 0)
                if (auto* item = by_id(page, 152)) grey(*item);
            break;
        case kind_destination: {
            const std::array<std::uint16_t, 4> notes{170, 172, 173, 171};
            for (std::uint16_t id : notes) {
                const bool folder_note = id == 170 || id == 172;
                // Note 1 shows 170 and 172, note 2 shows 173 and 171, and other values hide all
                // four.
                const bool shown = (state.note == 1 && folder_note) || (state.note == 2 && !folder_note);
                if (auto* item = by_id(page, id); item && !shown) hide(*item);
            }
            break;
        }
        default:
            break;
    }
    return ok();
}

// Tries the given item first, then steps round the list, wrapping at both ends, until one can take
// the focus. A negative direction goes backwards, and zero counts as forwards. The highlight is
// added without clearing one on another item.
Result<std::size_t> place_focus(std::vector<InstallItem>& items, std::size_t index, int direction,
                                bool highlight) {
    if (index >= items.size()) return Error::bad_input("an item past the items of a list");
    const std::size_t count = items.size();
    std::size_t at = index;
    for (std::size_t tried = 0; tried < count; ++tried) {
        if (items[at].can_focus()) {
            if (highlight) items[at].hidden = items[at].greyed = 1;
            return at;
        }
        // Adding count before subtracting keeps the unsigned index from passing below zero: from 0
        // of 4 it goes to 3.
        at = direction < 0 ? (at + count - 1) % count : (at + 1) % count;
    }
    return Error::bad_input("a page whose every item cannot be chosen");
}

void begin_edit(std::vector<InstallItem>& items, std::size_t index) {
    if (index >= items.size() || items[index].kind != ItemKind::Edit) return;
    auto& item = items[index];
    if (item.text.size() > item.max_length) item.text.resize(item.max_length);
    // This copy is what Escape puts back in take_key.
    item.copy = item.text;
    item.editing = 1;
}

// typed tells a character from a key code. While a field is being edited, keys it has no use for
// stop there and do not reach the page's own Escape and Return handling.
KeyMeaning take_key(std::vector<InstallItem>& items, std::size_t index, std::uint8_t code, bool typed,
                    const KeyContext& context) {
    KeyMeaning meaning;
    if (index >= items.size()) return meaning;
    auto& item = items[index];
    const bool editing = item.kind == ItemKind::Edit && item.editing != 0;
    if (typed) {
        if (!editing || code < 32) return meaning;
        if (item.text.size() >= item.max_length) return meaning;
        item.text.push_back(static_cast<char>(code));
        // The width is known only once the character is in place, so it is added, measured and
        // taken out again if too wide. The key still counts as used.
        if (context.text_width && context.text_width(item.text) > item.width) item.text.pop_back();
        meaning.used = meaning.rebuild = true;
        return meaning;
    }
    if (editing) {
        switch (code) {
            case key_escape:
                item.text = item.copy;
                item.editing = 0;
                meaning.used = meaning.rebuild = true;
                if (context.destination_page) meaning.answer = 0;
                return meaning;
            case key_return: {
                item.editing = 0;
                // Comparing as unsigned keeps bytes above 127 from looking negative and passing
                // for blanks.
                const bool blank = std::all_of(item.text.begin(), item.text.end(),
                                               [](char c) { return static_cast<std::uint8_t>(c) <= 32; });
                if (blank) item.text = context.default_folder.substr(0, 255);
                meaning.used = meaning.rebuild = true;
                if (context.destination_page) meaning.answer = 5;
                return meaning;
            }
            case key_backspace:
                if (!item.text.empty()) item.text.pop_back();
                meaning.used = meaning.rebuild = true;
                return meaning;
            case key_delete:
                item.text.clear();
                meaning.used = meaning.rebuild = true;
                return meaning;
            default:
                return meaning;
        }
    }
    if (code == key_escape) {
        meaning.used = true;
        meaning.answer = 0;
    } else if (code == key_return) {
        meaning.used = true;
        if (item.kind == ItemKind::Choice) {
            meaning.answer = item.answer;
            meaning.value = item.value;
            meaning.skip_flag = item.skip_flag;
        } else if (item.kind == ItemKind::Edit) {
            begin_edit(items, index);
            meaning.rebuild = true;
        }
    }
    return meaning;
}

// An empty optional inside a success means no page follows, while an Error means the page has no
// way on for that answer.
Result<std::optional<int>> next_page(int page, std::uint8_t answer, int entered_as) {
    using Next = std::optional<int>;
    switch (page) {
        case 2:
            if (answer == 0) return Next();
            if (answer == 1) return Next(3);
            break;
        case 3:
            if (answer == 0) return Next();
            if (answer == 2) return Next(5);
            if (answer == 3) return Next(10);
            if (answer == 4) return Next(1);
            break;
        case 5:
        case 7:
            if (answer == 0) return Next(page == 5 ? 3 : 5);
            if (answer == 5) return Next(6);
            break;
        case 0:
        case 1:
        case 8:
            // Going back depends on the way in: page 3 leads here as page 1 with answer 4, so
            // entered_as 1 returns to page 3.
            if (answer == 0) return entered_as == 1 ? Next(3) : Next();
            if (answer == 6 || answer == 7) return Next(9);
            break;
        default:
            break;
    }
    return Error::bad_input(std::string(no_way_text));
}

// Gives the item to focus when a page is shown again. Answers 3 and 4 keep the place, as does a
// language other than the first; the rest listed here go back to the top.
std::uint64_t remembered_focus(std::size_t focus, std::uint8_t answer, std::uint8_t value) {
    if (answer == 0 || answer == 2 || answer == 5 || answer == 6 || answer == 7) return 0;
    if (answer == 1 && value == 1) return 0;
    return focus;
}

// Built on the first call and kept for the life of the program, so the reference stays valid.
const std::vector<FileSetNode>& installed_file_set() {
    static const std::vector<FileSetNode> set = [] {
        auto whole = [](std::string name) { return FileSetNode{1, std::move(name), {}}; };
        auto empty = [](std::string name) { return FileSetNode{2, std::move(name), {}}; };
        FileSetNode files{2, "files", {}};
        for (const char* name : {"a", "b", "d", "fmv"}) files.children.push_back(whole(name));
        // Listed child by child under kind 2, unlike its neighbours made by whole, which are
        // single kind 1 nodes.
        files.children.push_back({2, "g", {whole("frnt"), whole("graphics"), whole("slides")}});
        for (const char* name : {"levels", "%locale", "m", "maps", "music", "replay", "s"})
            files.children.push_back(whole(name));
        files.children.push_back({2, "%speech", {whole("m"), whole("f"), whole("cars"), whole("rally")}});
        return std::vector<FileSetNode>{
            {0, "tov.exe", {}},
            {0, "zelk", {}},
            {0, "*.txt", {}},
            {0, "*.pdf", {}},
            files,
            {2, "savedata", {empty("carsetup"), empty("replay"), empty("savegame"), empty("snapshot")}},
            {2, "var", {{0, "tov.cfg", {}}}},
        };
    }();
    return set;
}

// Folders appear twice, first as kind 2 and then as kind 1. Keeping saved data leaves out var as
// well as savedata.
std::vector<FileSetNode> uninstall_roots(bool keep_saved_data) {
    std::vector<FileSetNode> roots{{0, "*.*", {}}, {2, "files", {}}, {1, "files", {}}};
    if (!keep_saved_data) {
        roots.push_back({2, "savedata", {}});
        roots.push_back({1, "savedata", {}});
        roots.push_back({2, "var", {}});
        roots.push_back({1, "var", {}});
    }
    return roots;
}

}  // namespace zelk::install::model
