// Mending known words of the compiled lexicon in place (on a copy of the whole room), then
// storing and publishing the mended copy; a failure leaves the published lexicon as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::lexicon {

// A plain entry reached from a text: where its index word is, and where the sub-id that led to
// it is (none for the entry asked for itself).
struct Leaf {
    std::size_t index_at = 0;
    std::optional<std::size_t> sub_at;
};

// The plain entries of a text in order, lists followed at most 32 deep.
Result<std::vector<Leaf>> text_leaves(std::span<const std::uint8_t> table, std::uint32_t id);

// The name correction of text 1707: 9-byte entries beginning with `prefix` get `letters` as
// their fifth and sixth bytes. Empty (no change) unless the language file that needs it is known.
struct NameCorrection {
    std::string_view prefix;   // four bytes
    std::string_view letters;  // two bytes
};
inline constexpr std::optional<NameCorrection> name_correction = std::nullopt;

Status apply_corrections(strings::LanguageOwner& owner);

}  // namespace zelk::lexicon
