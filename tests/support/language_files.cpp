/*
 * Writes a lexicon source and a locale file into a test's temporary folder.
 */
#include "zelk/test/language_files.hpp"

#include <string>

namespace zelk::test {

void write_language(const TempDir& dir, std::string_view folder, MessageOf message) {
    // A bare prefix: "data/" gives "data/lexicon.txt".
    const std::string at(folder);
    dir.write(at + "lexicon.txt", lexicon_source(language_messages, message));
    dir.write(at + "english.loc", locale_file());
}

}  // namespace zelk::test
