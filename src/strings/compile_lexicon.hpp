// Compiling the current language's source file ("files\%locale\*.txt") into the lexicon, storing
// it into the language owner's room and publishing it. Causes go to the game log as
// "LC:ERROR:{cause}"; the caller gets the game's error code and message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "files/open/scratch.hpp"
#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::lexicon {

inline constexpr std::uint32_t code_not_loaded = 0x80E18010;
inline constexpr std::uint32_t code_bad_source = 0x80E18051;
inline constexpr std::uint32_t code_message_count = 0x80E18052;
inline constexpr std::string_view message_not_loaded = "Error loading lexicon file";
inline constexpr std::string_view message_bad_source =
    "Error(s) in lexicon.txt - lexicon not created\\nSee logfile.txt for more information";
inline constexpr std::string_view message_count_wrong = "Too many or too few tokens defined in lexicon.txt";
inline constexpr std::string_view source_pattern = "files\\%locale\\*.txt";

struct LanguageFileRead {
    bool read = false;  // found, opened and read
    std::size_t count = 0;
};

// Resolves the pattern, finds its first file, keeps the joined path in the scratch buffer and
// reads at most buffer.size() bytes of it. Refusals (resolution, the scratch buffer) are errors.
Result<LanguageFileRead> read_language_file(files::scratch::ScratchArea& scratch, std::string_view pattern,
                                            std::span<std::uint8_t> buffer);

// One game log line "LC:ERROR:{text}", the "language file: " lead dropped.
void log_error(std::string_view text);

// Errors: Fatal with one of the three codes and its message, or BadInput with a refusal text.
Status compile_lexicon(strings::LanguageOwner& owner, files::scratch::ScratchArea& scratch);

}  // namespace zelk::lexicon
