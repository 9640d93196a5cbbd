#include "zelk/test/toml_file.hpp"

#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <ostream>
#include <sstream>
#include <utility>

#include <toml.hpp>

namespace zelk::test {

// A parsed document is never changed once made: copies of a TomlFile share it, and a change
// (without) makes a document of its own.
struct TomlFile::Document {
    std::shared_ptr<const toml::value> value;
};

namespace {

// The documents parsed last, by the bytes they were parsed from. A walk checks a folder's options
// a key at a time, each check a TomlFile of the same unchanged file: parsing it whole for each key
// made up most of such a walk's own CPU. A file with other bytes is parsed afresh.
std::shared_ptr<const toml::value> parsed_toml(const std::filesystem::path& file) {
    static std::mutex guard;
    static std::list<std::pair<std::string, std::shared_ptr<const toml::value>>> kept;
    constexpr std::size_t kept_documents = 8;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::make_shared<const toml::value>(toml::parse(file));  // throws as the reader does
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    {
        const std::lock_guard lock(guard);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->first == bytes) {
                kept.splice(kept.begin(), kept, it);
                return it->second;
            }
    }
    std::istringstream text(bytes);
    auto value = std::make_shared<const toml::value>(toml::parse(text, file.string()));
    const std::lock_guard lock(guard);
    kept.emplace_front(std::move(bytes), value);
    if (kept.size() > kept_documents) kept.pop_back();
    return value;
}

const toml::value& under(const toml::value& document, std::initializer_list<std::string_view> keys) {
    const toml::value* value = &document;
    for (std::string_view key : keys) value = &toml::find(*value, std::string(key));
    return *value;
}

}  // namespace

TomlFile::TomlFile(const std::filesystem::path& file) : document_(std::make_unique<Document>(Document{parsed_toml(file)})) {}

TomlFile::TomlFile(std::unique_ptr<Document> document) : document_(std::move(document)) {}

TomlFile::~TomlFile() = default;

TomlFile::TomlFile(const TomlFile& other) : document_(std::make_unique<Document>(*other.document_)) {}

TomlFile& TomlFile::operator=(const TomlFile& other) {
    if (this != &other) *document_ = *other.document_;
    return *this;
}

bool TomlFile::contains(std::string_view key) const { return document_->value->contains(std::string(key)); }

std::int64_t TomlFile::integer(std::initializer_list<std::string_view> keys) const {
    return under(*document_->value, keys).as_integer();
}

std::vector<std::int64_t> TomlFile::integers(std::initializer_list<std::string_view> keys) const {
    std::vector<std::int64_t> values;
    for (const toml::value& n : under(*document_->value, keys).as_array()) values.push_back(n.as_integer());
    return values;
}

std::string TomlFile::text(std::initializer_list<std::string_view> keys) const {
    return under(*document_->value, keys).as_string().str;
}

TomlFile TomlFile::without(std::string_view key) const {
    auto changed = std::make_shared<toml::value>(*document_->value);
    changed->as_table().erase(std::string(key));
    return TomlFile(std::make_unique<Document>(Document{std::move(changed)}));
}

bool operator==(const TomlFile& a, const TomlFile& b) { return *a.document_->value == *b.document_->value; }

void PrintTo(const TomlFile& file, std::ostream* out) { *out << *file.document_->value; }

}  // namespace zelk::test
