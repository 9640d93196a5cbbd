/*
 * Reads and writes the whole options document by handing each section to its own reader or writer.
 * It also has tools that work on the raw table without the structs: read_version looks at the
 * version alone, leaves flattens a table into paths with values, and set_at_path puts one such
 * value into a copy.
 */
#include "zelk/core/options/document.hpp"

#include "zelk/core/options/record.hpp"

namespace zelk::options::document {

namespace {

const std::array<FieldRule<Document>, 8> document_rules{
    required<&Document::display, read_display>("display"),
    required<&Document::sound, read_sound>("sound"),
    required<&Document::network, read_network>("network"),
    required<&Document::pages, read_pages>("pages"),
    required<&Document::cars, read_cars>("cars"),
    required<&Document::players, read_players>("players"),
    required<&Document::records, read_records>("records"),
    required<&Document::kept, read_kept>("kept"),
};

// Walks depth first with one shared path, pushed before and popped after each key. Arrays count as
// single values and empty tables leave no trace: {a = {b = 1}, c = [2, 3]} gives a, b with 1 and c
// with [2, 3].
void add_leaves(const Table& table, std::vector<std::string>& path, std::vector<Leaf>& out) {
    for (const auto& [key, value] : table) {
        path.push_back(key);
        if (value.is_table()) {
            add_leaves(value.as_table(), path, out);
        } else {
            out.push_back({path, value});
        }
        path.pop_back();
    }
}

}  // namespace

Read<Document> read_document(const Value& table) {
    // Checked here so that the error names the whole document as the thing expected.
    if (!table.is_table()) return invalid_type(found_text(table), "struct Document");
    return read_record(table, "Document", document_rules);
}

Table write_document(const Document& document) {
    Table table;
    write_display(table, document.display);
    write_sound(table, document.sound);
    write_network(table, document.network);
    write_pages(table, document.pages);
    write_cars(table, document.cars);
    write_players(table, document.players);
    write_records(table, document.records);
    write_kept(table, document.kept);
    return table;
}

Result<std::optional<std::int64_t>, std::string> read_version(const Value& table) {
    // A value that is not a table, or has no version key, gives an empty optional and not an
    // error; only a version of another type fails.
    if (!table.is_table()) return std::optional<std::int64_t>{};
    const auto found = table.as_table().find("version");
    if (found == table.as_table().end()) return std::optional<std::int64_t>{};
    if (!found->second.is_integer()) return std::string("version is not a number");
    return std::optional<std::int64_t>{found->second.as_integer()};
}

std::vector<Leaf> leaves(const Table& table) {
    std::vector<Leaf> out;
    std::vector<std::string> path;
    add_leaves(table, path, out);
    return out;
}

// The path must hold at least one key, since its last one names the value. The given table stays
// unchanged.
Table set_at_path(const Table& table, const std::vector<std::string>& path, Value value) {
    Table copy = table;
    Table* current = &copy;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        auto found = current->find(path[i]);
        if (found == current->end()) {
            current->insert({path[i], Value(Table{})});
        } else if (!found->second.is_table()) {
            // A plain value in the way gives place to a table: setting a, b to 2 where a = 1 gives
            // a = {b = 2}, and the 1 is lost.
            found.value() = Value(Table{});
        }
        // Looked up afresh because found still points at the end when the key was just inserted.
        current = &current->find(path[i]).value().as_table();
    }
    put(*current, path.back(), std::move(value));
    return copy;
}

}  // namespace zelk::options::document
