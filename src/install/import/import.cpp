/*
 * Finds the game's data from what the player picked, a folder or a zip. `import_game_data` sends a
 * regular file through `unpack_zip` into a folder from `make_unpack_folder`, then searches that
 * folder just as it would a picked one. The search goes level by level and takes the first folder
 * holding `data_marker`; if none does, notes describe what was there. System failures become
 * errors carrying the system's text, and an unpacking that fails part way leaves the files already
 * finished in place.
 */
#include "install/import/import.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "files/open/open_files.hpp"
#include "files/paths/host_path.hpp"
#include "install/import/zip_reader.hpp"
#include "install/installed/installed_folder.hpp"
#include "standalone/note_line.hpp"

namespace zelk::files {

namespace {
constexpr std::string_view unpack_label = "Unpacking the zip";
constexpr std::size_t chunk_size = 1 << 20;
// A directory larger than this is not a directory a game's zip has.
constexpr std::uint64_t largest_directory = 64u << 20;
// The most names, inner names and candidates the notes of a failed search list, each counted
// separately.
constexpr std::size_t described = 20;

// The default argument reads `errno` at the call, so this must come before any other call that
// could change it.
std::string system_text(int errnum = errno) {
    return detail::io_error(errnum).text;
}

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same number twice, and by the second time that number could belong to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Reads at a given offset without moving the descriptor's position. Short reads are continued and
// interrupted ones retried; reaching the end of the file before the span is full is an error. An
// empty span succeeds at once.
Status read_exact(int fd, std::uint64_t offset, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got =
            ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return Error::bad_input(system_text());
        }
        if (got == 0) return Error::bad_input("failed to fill whole buffer");
        done += static_cast<std::size_t>(got);
    }
    return ok();
}

// One write may take only part of the bytes, so the span is advanced by what was taken until
// nothing is left.
Status write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return Error::bad_input(system_text());
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return ok();
}

// Makes each level below the base; an existing level must be a real folder, not a link.
Result<std::string> make_levels(const std::string& base, std::span<const std::string> parts) {
    std::string path = base;
    for (const std::string& part : parts) {
        path = join_host(path, part);
        // Creating first and looking only on EEXIST lets existing folders be reused. `lstat` does
        // not follow links, so a link to a folder fails with ENOTDIR instead of leading the
        // unpacking outside the base.
        if (::mkdir(path.c_str(), 0777) == 0) continue;
        if (errno != EEXIST) return Error::bad_input(system_text());
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) return Error::bad_input(system_text());
        if (!S_ISDIR(status.st_mode)) return Error::bad_input(system_text(ENOTDIR));
    }
    return path;
}

// The ending must close the name or be followed by a dot: "libx.so" and "libx.so.6" match,
// "a.song" does not.
bool is_shared_object(const std::string& name) {
    const std::size_t at = name.find(".so");
    return at != std::string::npos && (at + 3 == name.size() || name[at + 3] == '.');
}

// Writes one entry's data to the path, read and decoded in bounded chunks.
Status unpack_entry(int zip, std::uint64_t file_size, const ZipEntry& entry, const std::string& out_path) {
    // The local header is 30 bytes, followed by a name and an extra field whose lengths stand at
    // 26 and 28. They are read here because they may differ from the directory's: an entry at 100
    // with lengths 8 and 4 has its data at 142.
    std::uint8_t header[30];
    ZELK_TRY(read_exact(zip, entry.local_header_offset, header));
    if (le32(header, 0) != 0x04034b50) return Error::bad_input("the zip's entry is damaged");
    const std::uint64_t data_at = entry.local_header_offset + 30 + le16(header, 26) + le16(header, 28);
    // The start is checked first so that the subtraction cannot wrap below zero.
    if (data_at > file_size || entry.compressed_size > file_size - data_at) {
        return Error::bad_input("the zip's entry runs past the end of the file");
    }
    // Method 0 is stored data and 8 is deflate.
    if (entry.method != 0 && entry.method != 8) {
        return Error::bad_input(fmt::format("{}: compression {} is not read", entry.name, entry.method));
    }
    // A stored entry writes as many bytes as its compressed size, which the caller's check of the
    // uncompressed size does not cover.
    if (entry.method == 0 && entry.compressed_size > largest_entry) {
        return Error::bad_input("a file of the zip is over 1 GB");
    }

    // An existing file is emptied and rewritten, but a link in its place makes the open fail
    // rather than being written through.
    Descriptor out(::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.fd < 0) return Error::bad_input(system_text());
    RawInflater inflater(entry.uncompressed_size);
    std::vector<std::uint8_t> chunk, decoded;
    Status written = ok();
    // The `done == 0` case lets an empty entry through once, so the inflater still gets its final
    // call. An entry of 2.5 MiB takes three turns: 1, 1 and 0.5 MiB.
    for (std::uint64_t done = 0; written.ok() && (done < entry.compressed_size || done == 0);) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk_size, entry.compressed_size - done));
        chunk.resize(size);
        written = read_exact(zip, data_at + done, chunk);
        if (!written.ok()) break;
        done += size;
        const bool last = done == entry.compressed_size;
        if (entry.method == 0) {
            written = write_all(out.fd, chunk);
        } else {
            decoded.clear();
            written = inflater.feed(chunk, last, decoded);
            if (!written.ok()) {
                written = Error::bad_input(fmt::format("{}: {}", entry.name, written.error().text));
                break;
            }
            written = write_all(out.fd, decoded);
        }
        if (last) break;
    }
    // A file that failed part way is removed, so a later search cannot take it for a whole one.
    if (!written.ok()) ::unlink(out_path.c_str());
    return written;
}

void set_progress(ImportProgress& progress, std::uint64_t done, std::uint64_t in_all) {
    progress.set_phase(std::string(unpack_label));
    progress.set_bytes(done, in_all);
}

// The folder's entries as full paths in byte order of their names; folders_only keeps those whose
// status (following links) says folder. None when the folder cannot be listed.
Result<std::vector<std::string>> listed(const std::string& folder, bool folders_only) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return Error::bad_input(system_text());
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        const std::string path = join_host(folder, name);
        if (folders_only) {
            struct stat status;
            // A name whose status cannot be read, such as a broken link, is left out of a
            // folders-only list.
            if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
        }
        names.emplace_back(name);
    }
    ::closedir(dir);
    // The system lists names in no set order; sorting makes the search's first match repeatable.
    std::stable_sort(names.begin(), names.end());
    for (std::string& name : names) name = join_host(folder, name);
    return names;
}

std::string last_part(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return lossy_text(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Lists the start, then its folders one level at a time down to `search_depth`, so shallower
// folders are tried first. A folder that cannot be listed adds nothing, and the depth limit also
// ends loops made by links.
std::vector<std::string> candidates_below(const std::string& start) {
    std::vector<std::string> candidates = {start}, level = {start};
    for (int depth = 0; depth < search_depth; ++depth) {
        std::vector<std::string> next;
        for (const std::string& folder : level) {
            auto below = listed(folder, true);
            if (below) next.insert(next.end(), below->begin(), below->end());
        }
        candidates.insert(candidates.end(), next.begin(), next.end());
        level = std::move(next);
    }
    return candidates;
}

// Writes notes only and changes no result; a start that cannot be listed is noted and then treated
// as holding no names.
void describe_failed_search(const std::string& start, const std::vector<std::string>& candidates) {
    auto entries = listed(start, false);
    if (!entries)
        standalone::note_line(
            fmt::format("{} cannot be listed: {}", lossy_text(start), entries.error().text));
    const std::vector<std::string> names = entries ? *entries : std::vector<std::string>{};
    standalone::note_line(fmt::format("{} holds {} names", lossy_text(start), names.size()));
    for (std::size_t i = 0; i < names.size() && i < described; ++i) {
        struct stat status;
        if (::stat(names[i].c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            auto inner = listed(names[i], false);
            const std::vector<std::string> inside = inner ? *inner : std::vector<std::string>{};
            std::string joined;
            for (std::size_t k = 0; k < inside.size() && k < described; ++k) {
                if (k > 0) joined += ", ";
                joined += last_part(inside[k]);
            }
            standalone::note_line(
                fmt::format("  {}/: {} ({} names)", last_part(names[i]), joined, inside.size()));
        } else {
            standalone::note_line(fmt::format("  {}", last_part(names[i])));
        }
    }
    // The steps go from shallow to deep and stop at the first one missing, so `has` ends as the
    // deepest found: with "files/d" present but not "files/d/gfx", the note says "has files/d".
    static constexpr std::string_view steps[] = {"files", "files/d", "files/d/gfx", data_marker};
    for (std::size_t i = 0; i < candidates.size() && i < described; ++i) {
        std::string_view has;
        for (std::string_view step : steps) {
            if (!find_data_file(candidates[i], step)) break;
            has = step;
        }
        standalone::note_line(has.empty() ? fmt::format("{}: has no files folder", lossy_text(candidates[i]))
                                          : fmt::format("{}: has {}, not the rest of {}",
                                                        lossy_text(candidates[i]), has, data_marker));
    }
}

Result<ImportResult> search_folder(const std::string& start, std::string_view picked) {
    const std::vector<std::string> candidates = candidates_below(start);
    for (const std::string& candidate : candidates) {
        if (!find_data_file(candidate, data_marker)) continue;
        // True only when both files are absent; either one marks the folder as installed.
        const bool not_installed =
            !find_data_file(candidate, "var/tov.zog") && !find_data_file(candidate, "var/install.cfg");
        return ImportResult{candidate, not_installed};
    }
    describe_failed_search(start, candidates);
    return Error::bad_input(
        fmt::format("{}: no game data here ({} is not in it, nor in a folder up to {} down)",
                    lossy_text(picked), data_marker, search_depth));
}
}  // namespace

// Resolves the relative path one name at a time through `find_child`, skipping empty parts, and
// looks at the disk for the result at the end. An empty relative path therefore asks whether the
// folder itself exists.
bool find_data_file(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    for (std::size_t at = 0; at <= relative.size();) {
        std::size_t end = relative.find('/', at);
        if (end == std::string_view::npos) end = relative.size();
        if (end > at) path = find_child(path, relative.substr(at, end - at));
        at = end + 1;
    }
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

Result<std::string> make_unpack_folder() {
    // With a user data folder the same place is used on every import, so earlier files may already
    // be there; otherwise a new temporary folder is made each time.
    if (auto data = install::user_data_folder()) {
        const std::string folder = join_host(*data, "oskevar-source");
        std::string path;
        // Makes each leading part in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 steps
        // over the leading slash, which would give an empty path. EEXIST is accepted here, so the
        // check below confirms that the last part is a real folder.
        for (std::size_t at = 1; at <= folder.size(); ++at) {
            if (at != folder.size() && folder[at] != '/') continue;
            path = folder.substr(0, at);
            if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return Error::bad_input(system_text());
        }
        struct stat status;
        if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            return Error::bad_input(system_text(ENOTDIR));
        }
        return folder;
    }
    const char* tmp = std::getenv("TMPDIR");
    // `mkdtemp` replaces the X's in place, so the pattern must be a writable string; an empty
    // TMPDIR counts as unset.
    std::string pattern = join_host(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp", "oskevar-source-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) return Error::bad_input(system_text());
    return pattern;
}

// Works from the back of the file: the tail gives the end record, that gives the directory's
// offset, and the directory gives the entries. The first error stops the unpacking.
Status unpack_zip(std::string_view zip_path, const std::string& folder, ImportProgress& progress) {
    Descriptor zip(::open(std::string(zip_path).c_str(), O_RDONLY | O_CLOEXEC));
    if (zip.fd < 0) return Error::bad_input(system_text());
    struct stat status;
    if (::fstat(zip.fd, &status) != 0) return Error::bad_input(system_text());
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);

    // A file no longer than `zip_tail_size` is read whole, since the subtraction would otherwise
    // wrap.
    const std::uint64_t tail_at = size > zip_tail_size ? size - zip_tail_size : 0;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(size - tail_at));
    ZELK_TRY(read_exact(zip.fd, tail_at, tail));
    const ZipEnd end = ZELK_TRY(find_zip_end(tail));

    // Reads from the directory's offset to the end of the file. An offset at or past the end gives
    // an empty directory, and the cap is tested before the buffer is allocated.
    const std::uint64_t directory_size = end.directory_offset < size ? size - end.directory_offset : 0;
    if (directory_size > largest_directory) return Error::bad_input("the zip's directory is damaged");
    std::vector<std::uint8_t> directory(static_cast<std::size_t>(directory_size));
    ZELK_TRY(read_exact(zip.fd, end.directory_offset, directory));
    const std::vector<ZipEntry> entries = ZELK_TRY(read_zip_directory(directory, end.records));

    std::uint64_t in_all = 0;
    for (const ZipEntry& entry : entries) in_all += entry.uncompressed_size;
    std::uint64_t done = 0;
    for (const ZipEntry& entry : entries) {
        set_progress(progress, done, in_all);
        // Counted before the skips below, so entries left out still move the progress and the sum
        // ends at `in_all`.
        done += entry.uncompressed_size;
        auto parts = zip_entry_parts(entry.name);
        if (!parts || entry.symbolic_link) continue;
        if (entry.name.ends_with('/')) {
            ZELK_TRY(make_levels(folder, *parts));
            continue;
        }
        if (is_shared_object(parts->back())) continue;
        if (entry.uncompressed_size > largest_entry)
            return Error::bad_input("a file of the zip is over 1 GB");
        // The parent folders come from the file's own name, so a zip without folder entries still
        // unpacks.
        const std::string parent = ZELK_TRY(make_levels(folder, std::span(*parts).first(parts->size() - 1)));
        ZELK_TRY(unpack_entry(zip.fd, size, entry, join_host(parent, parts->back())));
    }
    set_progress(progress, in_all, in_all);
    return ok();
}

Result<ImportResult> import_game_data(std::string_view picked, ImportProgress& progress) {
    const std::string path(picked);
    struct stat status;
    // Anything but a regular file goes to the search, including a path that does not exist, which
    // then ends as "no game data here". A regular file is taken as a zip whatever its name.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return search_folder(path, picked);

    // Run at once as a lambda so that an early return from either step lands in one place, where
    // the picked path is put before the error.
    auto unpacked = [&]() -> Result<std::string> {
        const std::string folder = ZELK_TRY(make_unpack_folder());
        ZELK_TRY(unpack_zip(path, folder, progress));
        return folder;
    }();
    if (!unpacked) return Error::bad_input(fmt::format("{}: {}", lossy_text(picked), unpacked.error().text));
    // The picked path goes along so that an error names what the player chose, not the unpack
    // folder.
    return search_folder(*unpacked, picked);
}

// Gives the folder alone, dropping the `not_installed` answer.
Result<std::string> import_game_folder(const std::string& picked, ImportProgress& progress) {
    auto imported = import_game_data(picked, progress);
    if (!imported) return std::move(imported).error();
    return std::move(imported->folder);
}

}  // namespace zelk::files
