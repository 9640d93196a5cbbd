/*
 * Turns a game path into a host path by walking it part by part from the left, each part looked up
 * in the folder found so far. A lookup tries the cached listing first, then the exact name on
 * disk, and reads the folder only when both miss. The cache is shared by the whole process under
 * one lock, which is not held while the disk is read.
 */
#include "files/paths/host_path.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <unordered_map>

#include "files/paths/instance_path.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::files {

namespace {
using Listing = std::unordered_map<std::string, std::string>;  // lower-case form -> name held

struct ListingCache {
    std::mutex lock;
    std::unordered_map<std::string, Listing> folders;
};

ListingCache& cache() {
    static ListingCache c;
    return c;
}

std::string lower_key(std::string_view name) {
    // A name that cannot be lowered serves as its own key.
    return strings::unicode_lower(name).value_or(std::string(name));
}

std::optional<std::string> cached_name(const std::string& folder, const std::string& key) {
    std::lock_guard guard(cache().lock);
    auto f = cache().folders.find(folder);
    if (f == cache().folders.end()) return std::nullopt;
    auto n = f->second.find(key);
    if (n == f->second.end()) return std::nullopt;
    // Returned as a copy, since another thread may replace the listing once the lock is released.
    return n->second;
}

std::optional<Listing> list_folder(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return std::nullopt;
    Listing listing;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        auto key = strings::unicode_lower(name);
        if (!key) continue;
        // emplace keeps the first of two names that differ only by case, so the folder's own order
        // decides which one is found.
        listing.emplace(std::move(*key), std::string(name));
    }
    closedir(dir);
    return listing;
}
}  // namespace

std::string join_host(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string find_child(std::string_view folder_view, std::string_view part) {
    const std::string folder(folder_view);
    if (part == "." || part == "..") return join_host(folder, part);
    const std::string key = lower_key(part);
    if (auto name = cached_name(folder, key)) return join_host(folder, *name);

    std::string candidate = join_host(folder, part);
    struct stat status;
    // lstat does not follow links, so a link whose target is gone still counts as present.
    if (lstat(candidate.c_str(), &status) == 0) return candidate;

    auto listing = list_folder(folder);
    if (!listing) return candidate;
    std::optional<std::string> found;
    // Copied out before the listing is moved into the cache.
    if (auto n = listing->find(key); n != listing->end()) found = n->second;
    {
        std::lock_guard guard(cache().lock);
        // Replaces an older listing of the folder, so files added since then are found by their
        // lower-case key.
        cache().folders.insert_or_assign(folder, std::move(*listing));
    }
    return found ? join_host(folder, *found) : candidate;
}

std::string host_path(std::string_view game_path) {
    std::string text = strings::from_windows_1252(game_path);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (text.size() > 1 && is_letter(text[0]) && text[1] == ':') {
        std::size_t from = 2;
        while (from < text.size() && text[from] == '/') ++from;
        // Drive paths become absolute whether or not a separator follows the colon:
        // "C:\Data\a.txt" and "C:Data\a.txt" both give "/Data/a.txt" before the parts are matched.
        text = "/" + text.substr(from);
    }

    std::string result = text.starts_with('/') ? "/" : "";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('/', at);
        if (end == std::string::npos) end = text.size();
        // Empty parts are skipped, so doubled separators collapse into one.
        if (end > at) result = find_child(result, std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    // The walk drops a trailing separator, so it is put back here.
    if (text.ends_with('/') && !result.empty() && !result.ends_with('/')) result += '/';
    return result;
}

std::string instance_host_path(std::string_view game_path) {
    return host_path(shell::instance_path(game_path).value_or(std::string(game_path)));
}

}  // namespace zelk::files
