// A synthetic language (the demo folder's builder, demo/) written into a test's game folder.
#pragma once

#include <string_view>

#include "zelk/demo/files/language_files.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

// Writes "lexicon.txt" (a source of 1,879 messages) and "english.loc" into a folder below `dir`
// ("files/locale/" is where a game folder without a language folder text keeps them).
void write_language(const TempDir& dir, std::string_view folder = "files/locale/",
                    MessageOf message = numbered_message);

}  // namespace zelk::test
