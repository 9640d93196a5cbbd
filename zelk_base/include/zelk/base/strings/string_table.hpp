// Text ids to texts. An id names one of four sources, tested in this order: 0x2000-0x21FF the
// added texts, any id with bit 0x1000 a made text, 1445-1624 a driver's name when it is set,
// and every other id the published lexicon. Texts are Windows-1252 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "zelk/base/error.hpp"
#include "zelk/base/memory/place.hpp"
#include "zelk/base/strings/owner.hpp"

namespace zelk::strings {
using TextId = std::uint32_t;  // 16-bit ids, passed as 32-bit values
}

namespace zelk::string_table {

using strings::TextId;

inline constexpr std::string_view text_at_no_place = "a string id's text at no place";
inline constexpr std::string_view made_text_in_no_owner = "a made text in no owner's variables";
inline constexpr std::string_view made_text_no_menu_place = "a made text with no place in the menus' variables";
inline constexpr std::string_view string_without_end = "a string without its end in its block";
inline constexpr std::string_view no_string_table = "no string table yet";
inline constexpr std::string_view nested_too_deep = "string table entries nested too deep";
inline constexpr std::string_view past_index = "a string id past the string table's index";
inline constexpr std::string_view past_table = "a string id past the table";
inline constexpr std::string_view entry_data_past = "a string table entry whose data is past the table";
inline constexpr std::string_view longer_than_buffer = "text longer than the text buffer: the original writes past it";
inline constexpr std::size_t text_buffer_size = 1024;

// The menus' variables as the made texts see them: for (kind, index) the ordered places a made
// text is read from, or none.
class MenuTextPlaces {
  public:
    virtual ~MenuTextPlaces() = default;
    virtual std::optional<std::vector<Place>> places(std::uint32_t kind, std::uint32_t index) = 0;
};

// An owner's variables (the installer's) as the made texts see them: a text, or none.
class OwnerMadeTexts {
  public:
    virtual ~OwnerMadeTexts() = default;
    virtual std::optional<std::string> made_text(std::uint32_t kind, std::uint32_t index) = 0;
};

// What a lookup is handed. Either variables source may be absent (it then answers none).
struct TextContext {
    strings::StringsOwner& strings;
    MenuTextPlaces* menus = nullptr;
    OwnerMadeTexts* owner = nullptr;
};

// The made-text kind (0-5) and index of an id 0x1000-0x103F, or none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> made_text_kind(TextId id);

// Appends the id's text. Made-text and driver-name failures are returned; lexicon failures
// append nothing and are logged once per process.
Status push_id_text(const TextContext& context, std::string& text, TextId id);
// The id's text as push_id_text gives it, but a lexicon that refuses the id, or none published,
// is the result too.
Result<std::string> id_text_strict(const TextContext& context, TextId id);
// The text and a NUL, at most 1,024 bytes in all.
Result<std::string> id_text_to_buffer(const TextContext& context, TextId id);
// The texts of first .. first + count - 1 joined, then a NUL; the first made-text or
// driver-name failure is returned after the run.
Result<std::string> id_run_to_buffer(const TextContext& context, TextId first, std::uint32_t count);

Result<std::string> made_text(MenuTextPlaces* menus, OwnerMadeTexts* owner, TextId id);
Result<std::string> driver_name_text(strings::StringsOwner& strings, std::size_t offset);
// Appends the lexicon text of an id (depth 0 for the entry asked for).
Status lexicon_text(std::span<const std::uint8_t> lexicon, TextId id, std::string& text, std::uint32_t depth);

// The published lexicon (none before the first publication).
strings::LexiconRef current_lexicon(strings::StringsOwner& strings);
// Copies compiled bytes into the room at offset 0 ("the lexicon's room" when they do not fit).
Status write_lexicon_room(strings::StringsOwner& strings, std::span<const std::uint8_t> bytes);
// Publishes a fresh copy of the whole room.
void publish_lexicon(strings::StringsOwner& strings);

// Tests: lets the next lexicon failure be logged again.
void reset_failure_log_for_tests();

}  // namespace zelk::string_table

namespace zelk::language {
// The current language's added text for the id, else the English one, else empty.
std::string added_text(strings::StringsOwner& strings, strings::TextId id);
}  // namespace zelk::language
