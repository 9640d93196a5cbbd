/*
 * Turns TOML documents into tables of added texts indexed by id, each text converted to
 * Windows-1252. parse_added_texts builds full keys and hands them to take, which finds the id
 * through key_ids. The built-in documents are parsed once, on the first lookup, and
 * find_builtin_texts and english_texts share the results from then on.
 */
#include "zelk/core/strings/added_texts.hpp"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "strings/added/builtin_documents.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/core/toml/document.hpp"

namespace zelk::language {
namespace {

const std::unordered_map<std::string_view, std::uint16_t>& key_ids() {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::uint16_t> map;
        for (const AddedTextKey& row : added_text_keys) map.emplace(row.key, row.id);
        return map;
    }();
    return table;
}

// Values that are not strings and keys without an id are dropped silently, so one odd row does not
// cost the document its others.
void take(strings::AddedTexts& texts, const std::string& key, const toml_doc::Value& value) {
    if (!value.is_string()) return;
    const auto found = key_ids().find(key);
    if (found == key_ids().end()) return;
    texts[found->second] = strings::to_windows_1252(value.as_string().str);
}

struct Builtin {
    std::string_view name;
    strings::AddedTextsRef texts;
};

const std::vector<Builtin>& builtin_languages() {
    static const std::vector<Builtin> list = [] {
        std::vector<Builtin> rows;
        for (const auto& [name, document] : {std::pair{std::string_view("english"), english_document},
                                             std::pair{std::string_view("portuges"), portuguese_document}}) {
            // A document that fails to parse is left out of the list, and a search for its name
            // then finds nothing.
            auto parsed = parse_added_texts(document);
            if (parsed) rows.push_back({name, std::make_shared<const strings::AddedTexts>(std::move(*parsed))});
        }
        return rows;
    }();
    return list;
}

// Folds A to Z only, and other bytes must match exactly: PORTUGES equals portuges.
bool same_ascii_letters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lower(a[k]) != lower(b[k])) return false;
    return true;
}

}  // namespace

std::optional<std::uint16_t> added_text_id(std::string_view key) {
    const auto found = key_ids().find(key);
    if (found == key_ids().end()) return std::nullopt;
    return found->second;
}

// Reads top-level rows and one level of tables: password under [network] becomes network.password.
// Anything nested deeper reaches take as a value that is not a string and is dropped.
Result<strings::AddedTexts> parse_added_texts(std::string_view document) {
    toml_doc::Value root = ZELK_TRY(toml_doc::parse(document, "added texts"));
    strings::AddedTexts texts;
    if (!root.is_table()) return texts;
    for (const auto& [key, value] : root.as_table()) {
        if (value.is_table()) {
            for (const auto& [inner, inner_value] : value.as_table()) take(texts, key + "." + inner, inner_value);
        } else {
            take(texts, key, value);
        }
    }
    return texts;
}

strings::AddedTextsRef find_builtin_texts(std::string_view name) {
    for (const Builtin& row : builtin_languages())
        if (same_ascii_letters(row.name, name)) return row.texts;
    return nullptr;
}

strings::AddedTextsRef english_texts() {
    static const strings::AddedTextsRef fallback = [] {
        strings::AddedTextsRef english = find_builtin_texts("english");
        // An empty table stands in when the English document gave no texts, so callers never get
        // null.
        return english ? english : std::make_shared<const strings::AddedTexts>();
    }();
    return fallback;
}

}  // namespace zelk::language
