// The options document as a whole: its eight tables read into a `Document` and written back in
// their fixed order, its `version`, and the operations on document tables that loading and
// storing need (the leaves, a value set at a key path).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/core/options/cars.hpp"
#include "zelk/core/options/display_document.hpp"
#include "zelk/core/options/kept_document.hpp"
#include "zelk/core/options/network.hpp"
#include "zelk/core/options/pages.hpp"
#include "zelk/core/options/players_document.hpp"
#include "zelk/core/options/records_document.hpp"
#include "zelk/core/options/sound.hpp"

namespace zelk::options::document {

inline constexpr std::int64_t current_version = 2;

struct Document {
    Display display;
    Sound sound;
    NetworkView network;
    PagesView pages;
    CarsView cars;
    PlayersView players;
    RecordsView records;
    Kept kept;
    friend bool operator==(const Document&, const Document&) = default;
};

// The eight tables of a document table; any other top-level key, `version` among them, is
// passed over. The table is not changed.
Read<Document> read_document(const Value& table);
// A new table with the eight tables in their order (without `version`).
Table write_document(const Document& document);

// The top-level `version`: none when absent, the integer, or "version is not a number".
Result<std::optional<std::int64_t>, std::string> read_version(const Value& table);

struct Leaf {
    std::vector<std::string> path;
    Value value;
};
// Every value that is not a table, depth first in key order, with its key path.
std::vector<Leaf> leaves(const Table& table);

// A copy of the table with the value at the path (at least one key): missing tables on the way
// are appended, values that are not tables replaced in place, an existing last key keeps its
// place.
Table set_at_path(const Table& table, const std::vector<std::string>& path, Value value);

}  // namespace zelk::options::document
