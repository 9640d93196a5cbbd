/*
 * Turns lines of the menu notation into item definitions, with a fresh reader for each line. The
 * head of a line gives the loops, item count, first label and moves; the body gives the items and
 * relies on what the head left in the reader. Moves are laid over the items before the items' own
 * entries are read, since an entry may give an action only to a link that a move has made an
 * action link. A line that does not fit the notation ends the reading with an error that names the
 * menu. The program's own lines are read on first use and kept.
 */
#include "menu_state/menu_catalogue.hpp"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "menu_state/menu_action.hpp"

namespace zelk::menu {
namespace {

constexpr std::string_view catalogue_lines[] = {
#include "menu_state/menu_catalogue.inc"
};
// The array takes its length from the included rows, so a row added or lost stops the build. Two
// literals without a comma between them would join into one and are caught here too.
static_assert(std::size(catalogue_lines) == menu_count);

using Pieces = std::vector<std::string_view>;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Cuts at each `by` and trims the pieces, which stay views into `text`. There is at least one
// piece, even for an empty text, so callers may use piece 0 unchecked. `by` must not be empty, or
// the loop would not end.
Pieces split(std::string_view text, std::string_view by) {
    Pieces pieces;
    for (;;) {
        const std::size_t at = text.find(by);
        pieces.push_back(trimmed(text.substr(0, at)));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + by.size());
    }
}

// The whole text must be the number: "12" reads as 12, while "12x", "-1", an empty text and a
// value past 32 bits give none.
std::optional<std::uint32_t> number_of(std::string_view text) {
    text = trimmed(text);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Moves `text` past the prefix only when it matches, so a failed try leaves it as it was for the
// next one.
bool take_prefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The link sides in a definition's order, as the notation names them.
constexpr std::array<std::string_view, 4> side_names{"Up", "Down", "Left", "Right"};

// The index found is used directly for an item's `links` and `link_actions`, so the order of
// `side_names` must stay that of the definitions.
std::optional<std::size_t> side_named(std::string_view name) {
    for (std::size_t s = 0; s < side_names.size(); ++s)
        if (side_names[s] == name) return s;
    return std::nullopt;
}

class LineReader {
  public:
    LineReader(std::string_view line, const std::vector<CatalogueMenu>& earlier) : line_(line), earlier_(earlier) {}

    // Good for one call: the finished menu is moved out of the reader at the end.
    Result<CatalogueMenu> read() {
        std::string_view text = line_;
        if (!take_prefix(text, "Menu ")) return refused("the line does not begin with \"Menu \"");
        const std::size_t open = text.find(" (");
        // Without " (" the whole text is tried as the number; the missing bracket is refused on
        // the next line, before `open` is used to cut the text.
        const std::optional<std::uint32_t> number = number_of(text.substr(0, open));
        if (open == std::string_view::npos || !number || *number >= menu_count) return refused("no menu number");
        menu_.number = static_cast<std::uint8_t>(*number);
        text.remove_prefix(open + 2);
        const std::size_t close = text.find("): ");
        if (close == std::string_view::npos) return refused("no \"): \" after the head");
        ZELK_TRY(read_head(text.substr(0, close)));
        ZELK_TRY(read_body(text.substr(close + 3)));
        return std::move(menu_);
    }

  private:
    // Until the number has been read, the message says menu 0.
    Error refused(std::string_view what) const {
        return Error::bad_input(fmt::format("menu catalogue, menu {}: {}", menu_.number, what));
    }

    // The first part is the loops' text, taken as it stands. The others are known by their
    // wording, and one that fits no wording is refused.
    Status read_head(std::string_view head) {
        const Pieces parts = split(head, "; ");
        menu_.loops = std::string(parts[0]);
        bool in_moves = false;
        for (std::size_t k = 1; k < parts.size(); ++k) {
            std::string_view part = parts[k];
            // Moves are themselves parted by "; ", so after "moves: " the rest of the head is
            // taken as moves. An item count or first label must therefore stand before it.
            if (in_moves || take_prefix(part, "moves: ")) {
                in_moves = true;
                moves_.push_back(part);
            } else if (take_prefix(part, "first label ")) {
                const std::optional<std::uint32_t> label = number_of(part);
                if (!label || *label > 255) return refused("a first label that is no byte");
                menu_.first_label = static_cast<std::uint8_t>(*label);
            } else if (part.ends_with(" items") || part.ends_with(" item")) {
                const std::optional<std::uint32_t> count = number_of(part.substr(0, part.find(' ')));
                // Zero is refused here, which lets a `count_` of 0 mean later that the head gave
                // no count.
                if (!count || *count == 0) return refused("an item count that is no number");
                count_ = *count;
            } else {
                return refused(fmt::format("\"{}\" in the head", part));
            }
        }
        return ok();
    }

    Status read_body(std::string_view body) {
        std::string_view same = body;
        // Such a body copies the finished items, links included, of a menu with a lower number.
        // The line's own head may then give neither a count nor moves.
        if (take_prefix(same, "items and moves as menu ")) {
            const std::optional<std::uint32_t> other = number_of(same);
            if (!other || *other >= menu_.number) return refused("items as a menu not read before it");
            if (count_ != 0 || !moves_.empty()) return refused("items of another menu beside its own");
            menu_.same_as = static_cast<std::uint8_t>(*other);
            menu_.items = earlier_[*other].items;
            return ok();
        }
        if (count_ == 0) return refused("no item count");
        menu_.items.resize(count_);
        // Marks the items an entry has covered, so that both a gap and an item given twice are
        // refused.
        std::vector<bool> given(count_, false);
        for (std::size_t k = 0; k < count_; ++k) {
            ItemDef& item = menu_.items[k];
            item.value = static_cast<std::uint32_t>(k + 1);
            // An action link whose entry names no action for that side thus runs Nothing.
            item.link_actions.fill({static_cast<std::uint8_t>(ActionId::Nothing), 0, 0});
        }
        // Must come before the entries: `read_items` looks at the link kinds set here to decide
        // whether a side may have an action.
        ZELK_TRY(read_moves());
        for (const std::string_view entry : split(body, " | ")) ZELK_TRY(read_items(entry, given));
        for (std::size_t k = 0; k < count_; ++k)
            if (!given[k]) return refused(fmt::format("item {} is not given", k + 1));
        return ok();
    }

    // Applies each move, a side and a rule such as "Down next", to the whole menu. The first and
    // last items wrap: with 4 items, "previous" takes item 1 to 4 and "next" takes item 4 to 1.
    Status read_moves() {
        for (const std::string_view move : moves_) {
            const std::size_t blank = move.find(' ');
            const std::optional<std::size_t> side = side_named(move.substr(0, blank));
            if (!side || blank == std::string_view::npos) return refused(fmt::format("the move \"{}\"", move));
            std::string_view how = move.substr(blank + 1);
            for (std::size_t k = 0; k < count_; ++k) {
                const auto n = static_cast<std::uint32_t>(k + 1), last = static_cast<std::uint32_t>(count_);
                ItemLink& link = menu_.items[k].links[*side];
                const auto to = [&](std::uint32_t target) { link = {static_cast<std::uint32_t>(LinkKind::Item), target}; };
                if (how == "previous") to(n == 1 ? last : n - 1);
                else if (how == "next") to(n == last ? 1 : n + 1);
                else if (how == "itself") to(n);
                else if (how == "the other item") to(3 - n);
                else if (how == "actions") link = {static_cast<std::uint32_t>(LinkKind::Action), 0};
                else if (!how.starts_with("targets ")) return refused(fmt::format("the move \"{}\"", move));
            }
            // Checked once the links are written; a refusal drops the whole menu, so no half-made
            // links get out.
            if (how == "itself" && count_ != 1) return refused("\"itself\" in a menu of more than one item");
            if (how == "the other item" && count_ != 2) return refused("\"the other item\" in a menu of other than two items");
            if (take_prefix(how, "targets ")) ZELK_TRY(read_targets(*side, how));
        }
        return ok();
    }

    // One target an item, in item order: "2,3,a,-" sends item 1 to 2 and item 2 to 3, makes item
    // 3's link an action link and leaves item 4's leading nowhere.
    Status read_targets(std::size_t side, std::string_view list) {
        const Pieces targets = split(list, ",");
        if (targets.size() != count_) return refused(fmt::format("{} targets for {} items", targets.size(), count_));
        for (std::size_t k = 0; k < count_; ++k) {
            ItemLink& link = menu_.items[k].links[side];
            if (targets[k] == "a") {
                link = {static_cast<std::uint32_t>(LinkKind::Action), 0};
            } else if (targets[k] == "-") {
                link = {static_cast<std::uint32_t>(LinkKind::Nothing), 0};
            } else {
                const std::optional<std::uint32_t> target = number_of(targets[k]);
                if (!target || *target == 0) return refused(fmt::format("the target \"{}\"", targets[k]));
                link = {static_cast<std::uint32_t>(LinkKind::Item), *target};
            }
        }
        return ok();
    }

    // "2-9: LearnRow (0..7); keeps the screen", "2: Nothing; Left/Right Toggle (ProgressBar)".
    Status read_items(std::string_view entry, std::vector<bool>& given) {
        const Pieces parts = split(entry, "; ");
        const std::size_t colon = parts[0].find(": ");
        if (colon == std::string_view::npos) return refused(fmt::format("the item \"{}\"", entry));
        const Pieces range = split(parts[0].substr(0, colon), "-");
        const std::optional<std::uint32_t> from = number_of(range[0]);
        // A single number is a run of one, so "2: ..." covers item 2 alone.
        const std::optional<std::uint32_t> to = range.size() == 2 ? number_of(range[1]) : from;
        if (!from || !to || range.size() > 2 || *from == 0 || *to < *from || *to > count_)
            return refused(fmt::format("the item numbers \"{}\"", parts[0].substr(0, colon)));
        const std::string_view pick = parts[0].substr(colon + 2);
        for (std::uint32_t n = *from; n <= *to; ++n) {
            if (given[n - 1]) return refused(fmt::format("item {} given twice", n));
            given[n - 1] = true;
            ItemDef& item = menu_.items[n - 1];
            // The place in the run picks the value out of a range: for "2-9: LearnRow (0..7)" the
            // span is 7, item 2 gets value 0 and item 9 gets 7.
            item.action = ZELK_TRY(action_bytes(pick, n - *from, *to - *from));
            for (std::size_t k = 1; k < parts.size(); ++k) {
                const std::string_view part = parts[k];
                if (part == "keeps the screen") {
                    item.pick_kind = 2;
                    continue;
                }
                if (part == "starts passed over") {
                    item.passed_over = 1;
                    continue;
                }
                // What is left is a link part: sides before the first blank, the action after it.
                // "Left/Right Toggle (ProgressBar)" gives both sides the same action.
                const std::size_t blank = part.find(' ');
                if (blank == std::string_view::npos) return refused(fmt::format("\"{}\" of item {}", part, n));
                const ActionBytes bytes = ZELK_TRY(action_bytes(part.substr(blank + 1), n - *from, *to - *from));
                for (const std::string_view side_name : split(part.substr(0, blank), "/")) {
                    const std::optional<std::size_t> side = side_named(side_name);
                    if (!side) return refused(fmt::format("\"{}\" of item {}", part, n));
                    // An action on a link that leads to an item or nowhere would not fit the
                    // menu's moves, so the line is refused.
                    if (item.links[*side].kind != static_cast<std::uint32_t>(LinkKind::Action))
                        return refused(fmt::format("item {}'s {} link runs no action", n, side_name));
                    item.link_actions[*side] = bytes;
                }
            }
        }
        return ok();
    }

    // An action as the notation writes it: "GoBack", "StartEvent (TimeTrial, One .. Four)",
    // "SavegamePage (down, Loading)"; a range of field values goes with the run of items (`at`
    // of `span` + 1).
    Result<ActionBytes> action_bytes(std::string_view text, std::uint32_t at, std::uint32_t span) const {
        const std::size_t open = text.find(" (");
        const std::string_view name = text.substr(0, open);
        const std::optional<ActionId> id = action_named(name);
        if (!id) return refused(fmt::format("no action named \"{}\"", name));
        // Byte 0 is the action's number and bytes 1 and 2 its fields, the layout of the action
        // word from its low byte up.
        ActionBytes bytes{static_cast<std::uint8_t>(*id), 0, 0};
        const ActionShape& shape = action_shape(*id);
        Pieces args;
        if (open != std::string_view::npos) {
            std::string_view inside = text.substr(open + 2);
            if (!inside.ends_with(")")) return refused(fmt::format("the action \"{}\"", text));
            inside.remove_suffix(1);
            args = split(inside, ", ");
        }
        // An action written without brackets has no arguments, so it passes only if its shape has
        // no fields.
        if (args.size() != shape.count) return refused(fmt::format("the action \"{}\" needs {} fields", text, shape.count));
        for (std::size_t k = 0; k < args.size(); ++k) {
            const ActionField& field = shape.fields[k];
            const Pieces ends = split(args[k], "..");
            const std::uint32_t first = ZELK_TRY(field_value(field, ends[0]));
            std::uint32_t value = first;
            // The range must have as many values as the run has items. "One .. Four" goes from
            // value 0 to 4 of the player modes, so it needs five items; a lone value is given to
            // the whole run.
            if (ends.size() == 2) {
                const std::uint32_t last = ZELK_TRY(field_value(field, ends[1]));
                if (last < first || last - first != span)
                    return refused(fmt::format("the values \"{}\" do not go with the items", args[k]));
                value = first + at;
            } else if (ends.size() > 2) {
                return refused(fmt::format("the field \"{}\"", args[k]));
            }
            // The shape says which byte the field lives in, so the written order of the fields
            // need not be their order in the word.
            bytes[field.byte] = static_cast<std::uint8_t>(value);
        }
        return bytes;
    }

    // An enumeration value is its name's position in the list, so "Saving" of the slot uses gives
    // 1. Text that matches nothing falls through to the refusal at the end.
    Result<std::uint32_t> field_value(const ActionField& field, std::string_view text) const {
        if (field.type == FieldType::Bool) {
            if (text == "up") return 1u;
            if (text == "down") return 0u;
        } else if (field.type == FieldType::Byte) {
            if (const std::optional<std::uint32_t> n = number_of(text); n && *n <= 255) return *n;
        } else {
            const std::span<const std::string_view> values = field_value_names(field.type);
            for (std::size_t v = 0; v < values.size(); ++v)
                if (values[v] == text) return static_cast<std::uint32_t>(v);
        }
        return refused(fmt::format("the field value \"{}\"", text));
    }

    std::string_view line_;
    // Refers to the caller's growing list, so a menu may be added there only after this reader has
    // finished.
    const std::vector<CatalogueMenu>& earlier_;
    CatalogueMenu menu_;
    std::size_t count_ = 0;
    Pieces moves_;
};

}  // namespace

Result<std::vector<CatalogueMenu>> read_menu_catalogue(std::span<const std::string_view> lines) {
    std::vector<CatalogueMenu> menus;
    for (const std::string_view line : lines) {
        CatalogueMenu menu = ZELK_TRY(LineReader(line, menus).read());
        // Keeps a menu's index equal to its number, which the lookup for "items and moves as menu"
        // depends on.
        if (menu.number != menus.size())
            return Error::bad_input(fmt::format("menu catalogue: menu {} stands at line {}", menu.number, menus.size()));
        menus.push_back(std::move(menu));
    }
    return menus;
}

const std::vector<CatalogueMenu>& menu_catalogue() {
    // A local static is set up once, on the first call, even if several threads arrive together.
    static const std::vector<CatalogueMenu> menus = [] {
        Result<std::vector<CatalogueMenu>> read = read_menu_catalogue(catalogue_lines);
        if (!read) panic(read.error().text);
        return std::move(read).value();
    }();
    return menus;
}

}  // namespace zelk::menu
