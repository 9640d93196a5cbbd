#include "zelk/test/toml_file.hpp"

#include <ostream>

#include <toml.hpp>

namespace zelk::test {

struct TomlFile::Document {
    toml::value value;
};

namespace {

const toml::value& under(const toml::value& document, std::initializer_list<std::string_view> keys) {
    const toml::value* value = &document;
    for (std::string_view key : keys) value = &toml::find(*value, std::string(key));
    return *value;
}

}  // namespace

TomlFile::TomlFile(const std::filesystem::path& file)
    : document_(std::make_unique<Document>(Document{toml::parse(file)})) {}

TomlFile::TomlFile(std::unique_ptr<Document> document) : document_(std::move(document)) {}

TomlFile::~TomlFile() = default;

TomlFile::TomlFile(const TomlFile& other) : document_(std::make_unique<Document>(*other.document_)) {}

TomlFile& TomlFile::operator=(const TomlFile& other) {
    if (this != &other) *document_ = *other.document_;
    return *this;
}

bool TomlFile::contains(std::string_view key) const { return document_->value.contains(std::string(key)); }

std::int64_t TomlFile::integer(std::initializer_list<std::string_view> keys) const {
    return under(document_->value, keys).as_integer();
}

std::vector<std::int64_t> TomlFile::integers(std::initializer_list<std::string_view> keys) const {
    std::vector<std::int64_t> values;
    for (const toml::value& n : under(document_->value, keys).as_array()) values.push_back(n.as_integer());
    return values;
}

std::string TomlFile::text(std::initializer_list<std::string_view> keys) const {
    return under(document_->value, keys).as_string().str;
}

TomlFile TomlFile::without(std::string_view key) const {
    auto copy = std::make_unique<Document>(*document_);
    copy->value.as_table().erase(std::string(key));
    return TomlFile(std::move(copy));
}

bool operator==(const TomlFile& a, const TomlFile& b) { return a.document_->value == b.document_->value; }

void PrintTo(const TomlFile& file, std::ostream* out) { *out << file.document_->value; }

}  // namespace zelk::test
