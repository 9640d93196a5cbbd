// The save-code applier's named texts: the language's text by id, converted to UTF-8, with the
// two byte texts or their fallback.
#include "saves/save_code_texts.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace zelk::save_code {
namespace {

// An id is looked up in the language's added texts first; if it is missing there, or there is no
// language, the built-in text is used, and an unknown id gives an empty text instead of an error.
// Placeholders stay unfilled.
TEST(NamedTexts, TheLanguagesTextAndTheTwoTextsOrTheirFallback) {
    auto language = std::make_unique<strings::LanguageOwner>();
    *language->strings.added_texts.lock() =
        std::make_shared<const strings::AddedTexts>(strings::AddedTexts{{8476, "Caf\xE9 {}"}});
    struct Case {
        const char* name;
        strings::LanguageOwner* language;
        strings::TextId id;
        std::optional<std::string_view> first, second;
        NamedTexts out;
    };
    // Only the language's text is converted: its single byte E9 becomes C3 A9, while the same byte
    // passed as the first text comes out unchanged.
    const std::vector<Case> cases = {
        {"both given", language.get(), 8476, "Ridge", "Coast", {"Caf\xC3\xA9 {}", "Ridge", "Coast"}},
        {"the second absent", language.get(), 8476, "Ridge", std::nullopt, {"Caf\xC3\xA9 {}", "Ridge", "-"}},
        {"both absent", language.get(), 8476, std::nullopt, std::nullopt, {"Caf\xC3\xA9 {}", "-", "-"}},
        {"an id the language lacks", language.get(), 8423, "\xE9", std::nullopt,
         {"The replay in slot {} is damaged or cannot be read.", "\xE9", "-"}},
        {"no language yet", nullptr, 8423, std::nullopt, "x",
         {"The replay in slot {} is damaged or cannot be read.", "-", "x"}},
        {"an id no one has", nullptr, 0x21FF, std::nullopt, std::nullopt, {"", "-", "-"}},
    };
    // The "-" passed here is the fallback, and it replaces each absent text separately.
    for (const Case& c : cases) EXPECT_EQ(named_texts(c.language, c.id, "-", c.first, c.second), c.out) << c.name;
}

}  // namespace
}  // namespace zelk::save_code
