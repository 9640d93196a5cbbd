// A TOML file a played game wrote (a folder's var/zelk.toml), read for a test's checks: the values
// under a path of keys. The TOML reader stays in tests/support/toml_file.cpp, compiled once: the
// test batches that only look a few values up need not parse and instantiate it themselves.
// Reading fails as the reader does: a file that does not parse, a key that is not there or a value
// of another type throws (a std::exception).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {

class TomlFile {
public:
    explicit TomlFile(const std::filesystem::path& file);
    ~TomlFile();
    TomlFile(const TomlFile& other);
    TomlFile& operator=(const TomlFile& other);

    // Whether the document's top-level table holds `key`.
    bool contains(std::string_view key) const;
    // The integer, the integers of the array, or the string under the keys, from the top level down.
    std::int64_t integer(std::initializer_list<std::string_view> keys) const;
    std::vector<std::int64_t> integers(std::initializer_list<std::string_view> keys) const;
    std::string text(std::initializer_list<std::string_view> keys) const;
    // The document with its top-level `key` left out.
    TomlFile without(std::string_view key) const;

    // Equal documents hold equal values; a failed check prints the documents.
    friend bool operator==(const TomlFile& a, const TomlFile& b);
    friend void PrintTo(const TomlFile& file, std::ostream* out);

private:
    struct Document;
    explicit TomlFile(std::unique_ptr<Document> document);
    std::unique_ptr<Document> document_;
};

}  // namespace zelk::test
