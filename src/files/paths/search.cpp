/*
 * Lists the entries of a folder that match a pattern and hands them out one by one through a
 * shared record. find_first builds the list before it takes the lock, then installs it and resets
 * the cursor, replacing any search under way. find_next moves the cursor on from there, and
 * found_name and find_record read what the last step left in the record. Names are held in
 * Windows-1252 and go back through the host path mapping for their attributes.
 */
#include "files/paths/search.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "files/paths/list_folder.hpp"
#include "zelk/core/files/wildcard.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::search {
namespace {

struct SearchState {
    std::mutex lock;
    std::optional<std::vector<FoundEntry>> list;
    std::size_t cursor = 0;
    FindRecord record;
};

SearchState& state() {
    static SearchState shared;
    return shared;
}

std::uint8_t upper(std::uint8_t b) {
    if (b >= 'a' && b <= 'z') return b - 0x20;
    // The accented small letters of Windows-1252 lie 0x20 above their capitals: 0xE9 becomes 0xC9.
    // 0xF7 is the division sign, and 0xFF has its capital elsewhere, so both stay.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return b - 0x20;
    return b;
}

bool sorts_before(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return upper(static_cast<std::uint8_t>(x)) < upper(static_cast<std::uint8_t>(y));
    });
}

std::string host_of(std::string_view game_path) {
    const std::optional<std::string> moved = shell::instance_path(game_path);
    return files::host_path(moved ? *moved : game_path);
}

std::uint32_t attributes_of(const std::string& host) {
    struct stat status {};
    // stat follows links, so a link to a folder gets the folder attribute here, although
    // list_folder gives it the kind Other.
    if (::stat(host.c_str(), &status) != 0) return attribute_file;
    std::uint32_t attributes = S_ISDIR(status.st_mode) ? attribute_folder : attribute_file;
    // Read-only means that no one, neither owner, group nor others, has a write bit.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= attribute_read_only;
    return attributes;
}

void fill_record(FindRecord& record, const FoundEntry& entry) {
    record = FindRecord{};
    record.attributes = entry.attributes;
    // The record was just zeroed and at most 259 bytes are copied, so the name ends with a NUL.
    std::memcpy(record.name.data(), entry.name.data(), std::min(entry.name.size(), find_name_size - 1));
}

// The caller must hold the lock.
bool next_locked(SearchState& s) {
    if (!s.list) return false;
    while (s.cursor < s.list->size()) {
        const FoundEntry& entry = (*s.list)[s.cursor++];
        // Filled before the folder test, so a folder passed over also lands in the record and
        // stays there if it was the last entry.
        fill_record(s.record, entry);
        if ((entry.attributes & attribute_folder) == 0) return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<FoundEntry>> list_matches(std::string_view pattern) {
    const std::size_t cut = pattern.find_last_of("\\/");
    const std::string_view folder = cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
    const std::string_view name_pattern = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    const files::FolderListing listing = files::list_folder(folder.empty() ? std::string(".") : host_of(folder));
    if (!listing.entries) return std::nullopt;
    std::vector<std::string> names;
    for (const files::FolderEntry& entry : *listing.entries) {
        std::string name = strings::to_windows_1252(entry.name);
        if (files::match_pattern(name_pattern, name)) names.push_back(std::move(name));
    }
    if (names.empty()) return std::nullopt;
    // Names that differ only by case compare equal, and the stable sort keeps them in the folder's
    // order.
    std::stable_sort(names.begin(), names.end(), sorts_before);
    std::vector<FoundEntry> found;
    for (std::string& name : names) {
        const std::string game_path = std::string(folder) + name;
        // A pattern without a folder lists ".", so its names skip the instance mapping; otherwise
        // an entry called "var" would be looked up in the instance's folder.
        const std::string host = folder.empty() ? files::host_path(game_path) : host_of(game_path);
        found.push_back({std::move(name), attributes_of(host)});
    }
    return found;
}

bool find_first(std::string_view pattern) {
    auto list = list_matches(pattern);
    SearchState& s = state();
    std::lock_guard guard(s.lock);
    // A search without matches stores no list, so find_next also gives false; the record keeps its
    // earlier content.
    s.list = std::move(list);
    s.cursor = 0;
    return next_locked(s);
}

bool find_next() {
    SearchState& s = state();
    std::lock_guard guard(s.lock);
    return next_locked(s);
}

std::string found_name() {
    SearchState& s = state();
    std::lock_guard guard(s.lock);
    const auto* begin = s.record.name.data();
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(begin, 0, find_name_size));
    return std::string(reinterpret_cast<const char*>(begin), nul ? static_cast<std::size_t>(nul - begin) : find_name_size);
}

void find_close() {
    SearchState& s = state();
    std::lock_guard guard(s.lock);
    // Only the list goes; the last name found can still be read from the record.
    s.list.reset();
}

FindRecord find_record() {
    SearchState& s = state();
    std::lock_guard guard(s.lock);
    return s.record;
}

}  // namespace zelk::search
