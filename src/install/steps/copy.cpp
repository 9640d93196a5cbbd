/*
 * Copies a described set of files from a source folder to a destination and measures the free
 * space there. Walk first turns the set into flat lists of folders, files and problems;
 * copy_game_files then makes the folders, copies the files one by one, and between files redraws
 * the bar and looks for a key. What was made and copied is recorded as it happens, so the outcome
 * also holds after an error or a stop. Folder strings are joined to game paths without a
 * separator, so source and destination must bring their own closing "/".
 */
#include "install/steps/copy.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "files/open/open_files.hpp"
#include "files/paths/resolve_path.hpp"
#include "install/steps/make_folder.hpp"
#include "zelk/core/files/wildcard.hpp"

namespace zelk::install {

namespace {

std::string errno_text(int number) {
    return files::detail::io_error(number).text;
}

// Game paths use "\"; host paths below a host folder use "/".
std::string host_below(std::string_view folder, std::string_view game_path) {
    std::string out(folder);
    for (char c : game_path) out += c == '\\' ? '/' : c;
    return out;
}

// Compares without regard to ASCII case by folding letters to upper case. Letters therefore sort
// before "_" ("abc" before "a_b"), and bytes from 0x80 up, compared as unsigned, come after ASCII.
bool names_less(const std::string& a, const std::string& b) {
    auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : static_cast<unsigned char>(c);
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return upper(x) < upper(y); });
}

bool is_folder_entry(const std::string& host, const files::FolderEntry& entry) {
    if (entry.kind != files::EntryKind::Unknown) return entry.kind == files::EntryKind::Folder;
    struct stat status;
    // Used when the listing could not tell the kind. lstat does not follow links, so here a link
    // to a folder counts as a file, as does an entry that cannot be examined.
    return ::lstat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Holds the state of one pass over a file set. The source and the lister are only referred to, so
// both must outlive the walk.
struct Walk {
    std::string_view source;
    const Lister& lister;
    FileLists lists;

    // Lists a whole tree breadth first with a queue, so a folder enters the list before what lies
    // below it and can be made in list order. Folders that cannot be read go into problems and the
    // walk goes on; the caller must look there, as the status stays ok.
    Status gather_whole(const std::string& path) {
        // Recorded before it is listed, so a folder of the set that the source lacks is still made
        // at the destination.
        lists.folders.push_back(path);
        std::deque<std::string> queue{path};
        bool top = true;
        while (!queue.empty()) {
            const std::string folder = queue.front();
            queue.pop_front();
            const std::string host = host_below(source, folder);
            Listing listing = lister(host);
            if (!listing.entries) {
                // No entries and no error text means the folder is not there. That is accepted for
                // the top folder only; a subfolder was just seen in its parent's listing, so its
                // absence is a problem.
                if (!listing.error.empty() || !top) {
                    lists.problems.push_back(
                        InstallError::folder(host, listing.error.empty() ? "not found" : listing.error));
                }
                top = false;
                continue;
            }
            top = false;
            auto entries = std::move(*listing.entries);
            std::sort(entries.begin(), entries.end(),
                      [](const auto& a, const auto& b) { return names_less(a.name, b.name); });
            for (const auto& entry : entries) {
                const std::string child = folder + "\\" + entry.name;
                if (is_folder_entry(host + "/" + entry.name, entry)) {
                    lists.folders.push_back(child);
                    queue.push_back(child);
                } else {
                    lists.files.push_back(child);
                }
            }
        }
        return ok();
    }

    // Matches files in one folder, without going deeper: "files\gfx\*.bun" is cut into
    // "files\gfx\" and "*.bun". The folder itself is not recorded, so another node must name it
    // unless it already exists at the destination.
    void gather_pattern(const std::string& path) {
        const std::size_t cut = path.find_last_of("\\/:");
        const std::string folder_part = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
        const std::string pattern = cut == std::string::npos ? path : path.substr(cut + 1);
        const std::string host = host_below(source, folder_part);
        Listing listing = lister(host.empty() ? "." : host);
        if (!listing.entries) return;
        auto entries = std::move(*listing.entries);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return names_less(a.name, b.name); });
        for (const auto& entry : entries) {
            if (!files::match_pattern(pattern, entry.name)) continue;
            if (is_folder_entry(host + entry.name, entry)) continue;
            lists.files.push_back(folder_part + entry.name);
        }
    }

    // Kind 2 is a folder whose children are named one by one, kind 1 a whole tree, and other kinds
    // a file pattern. Children get the prefix as written, not the resolved path, so each full path
    // is resolved from its raw form.
    Status visit(const std::vector<model::FileSetNode>& nodes, const std::string& prefix) {
        for (const auto& node : nodes) {
            const std::string path = ZELK_TRY(files::resolve_path(prefix + node.name));
            if (node.kind == 2) {
                lists.folders.push_back(path);
                ZELK_TRY(visit(node.children, prefix + node.name + "\\"));
            } else if (node.kind == 1) {
                ZELK_TRY(gather_whole(path));
            } else {
                gather_pattern(path);
            }
        }
        return ok();
    }
};

// Copies from the current offsets to the end of the input. On false, errno still belongs to the
// failed call, and copy_file reads it at once.
bool copy_bytes(int in, int out) {
    for (;;) {
        // With null offsets the kernel moves both file positions itself, so the loop only repeats
        // until 0 marks the end of the input.
        const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (moved == 0) return true;
        if (moved > 0) continue;
        if (errno == EINTR) continue;
        break;  // not offered here: fall back to reads and writes
    }
    // Part of the file may have been moved before the failure, so both files are rewound and the
    // output emptied before the copy starts over.
    if (::lseek(in, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0 || ::ftruncate(out, 0) != 0)
        return false;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t put = 0; put < got;) {
            // A write may be short, so the buffer is sent on from where the last one ended.
            const ssize_t n = ::write(out, buffer + put, static_cast<std::size_t>(got - put));
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            put += n;
        }
    }
}

}  // namespace

Listing list_host_folder(const std::string& host) {
    files::FolderListing listing = files::list_folder(host);
    if (listing.entries) return {std::move(listing.entries), {}};
    if (!listing.failed) return {};
    // The listing says only that it failed, so the folder is opened once more to learn the reason.
    // If that now works there is no errno to report, and a general text is used.
    DIR* dir = ::opendir(host.c_str());
    const int number = dir == nullptr ? errno : 0;
    if (dir != nullptr) ::closedir(dir);
    return {std::nullopt, number != 0 ? errno_text(number) : std::string("the folder could not be read")};
}

Result<FileLists> list_game_files(std::string_view source, const std::vector<model::FileSetNode>& set,
                                  const Lister& lister) {
    Walk walk{source, lister, {}};
    ZELK_TRY(walk.visit(set, ""));
    // The move is needed because lists is a member of walk, and returning it plainly would copy
    // the vectors.
    return std::move(walk.lists);
}

// The number in the error names the step: 1 opening the source, 2 opening the destination, 4
// copying, 5 closing, 6 reading the source's times, 7 setting them.
std::optional<FileCopyError> copy_file(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return FileCopyError{errno_text(errno), 1};
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const int number = errno;
        ::close(in);
        return FileCopyError{errno_text(number), 2};
    }
    std::optional<FileCopyError> failure;
    struct stat status;
    if (!copy_bytes(in, out)) {
        failure = FileCopyError{errno_text(errno), 4};
    } else if (::fstat(in, &status) != 0) {
        failure = FileCopyError{errno_text(errno), 6};
    } else {
        // The modification time is set after the last write, since writing would change it again;
        // the access time is left alone.
        const struct timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        if (::futimens(out, times) != 0) failure = FileCopyError{errno_text(errno), 7};
    }
    ::close(in);
    // A failed close is reported only when nothing failed earlier, so the first cause is kept.
    if (::close(out) != 0 && !failure) failure = FileCopyError{errno_text(errno), 5};
    return failure;
}

std::optional<std::uint64_t> statvfs_available(const std::string& host) {
    struct statvfs stats;
    if (::statvfs(host.c_str(), &stats) != 0) return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The product is
    // taken in 128 bits so that it cannot wrap before it is capped.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(stats.f_bavail) * stats.f_frsize;
    return bytes > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(bytes);
}

// The destination may not exist yet, so the path is shortened until an existing folder is found:
// for "/a/b/c" with only "/a" present, "/a/b/c", "/a/b" and "/a" are tried in turn. A relative
// path that runs out of slashes gives none.
std::optional<std::uint32_t> free_kilobytes(const std::string& host, const SpaceQuery& query) {
    std::string at = host;
    for (;;) {
        struct stat status;
        if (!at.empty() && ::stat(at.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) break;
        while (at.size() > 1 && at.back() == '/') at.pop_back();
        const std::size_t cut = at.find_last_of('/');
        if (at.empty() || at == "/" || cut == std::string::npos) return std::nullopt;
        at = cut == 0 ? "/" : at.substr(0, cut);
    }
    const auto bytes = query(at);
    if (!bytes) return std::nullopt;
    // Rounds down to whole kilobytes and caps at 32 bits: 5 TiB would be 5,368,709,120 and becomes
    // 4,294,967,295.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(*bytes / 1024, 0xFFFFFFFFu));
}

Result<std::uint32_t> bar_width(std::uint64_t copied, std::uint32_t total) {
    if (total == 0) return Error::bad_input("no files to copy: the original divides by 0");
    // Multiplied before dividing, as copied / total alone would be 0 until the last file.
    const std::uint64_t width = copied * bar_full / total;
    if (width > 0xFFFFFFFFu) return Error::bad_input("a bar width past 32 bits: the original's div faults");
    return static_cast<std::uint32_t>(width);
}

CopyResult copy_game_files(const std::string& source, const std::string& destination,
                           const std::vector<model::FileSetNode>& set, CopyHost& host, const Lister& lister) {
    CopyResult result;
    auto listed = list_game_files(source, set, lister);
    if (!listed) {
        result.error = InstallError::refused(listed.error());
        return result;
    }
    FileLists& lists = listed.value();
    // Checked before the first folder is made, so a source that could not be read in full leaves
    // the destination untouched. Only the first problem is reported.
    if (!lists.problems.empty()) {
        result.error = lists.problems.front();
        return result;
    }
    for (const std::string& folder : lists.folders) {
        // A folder of the list may lie below one the list does not name ("files\%locale"):
        // its parents are made with it, and recorded as made, parents first, so that an
        // uninstall takes them too.
        std::vector<std::string> missing;
        // Cuts the path at each "\": "a\b\c" tests "a" and then "a\b". This must come before
        // make_folder, after which the parents would exist and could no longer be told from older
        // ones.
        for (std::size_t cut = folder.find('\\'); cut != std::string::npos; cut = folder.find('\\', cut + 1)) {
            const std::string parent = folder.substr(0, cut);
            struct stat status;
            if (::stat(host_below(destination, parent).c_str(), &status) != 0) missing.push_back(parent);
        }
        const MadeFolder made = make_folder(host_below(destination, folder));
        if (made.error) {
            result.error = made.error;
            return result;
        }
        for (std::string& parent : missing)
            if (std::find(result.outcome.made.begin(), result.outcome.made.end(), parent) == result.outcome.made.end())
                result.outcome.made.push_back(std::move(parent));
        // A folder that was already there is left out, so the record names only what this run
        // made.
        if (!made.existed) result.outcome.made.push_back(folder);
    }
    const std::uint32_t total = static_cast<std::uint32_t>(lists.files.size());
    std::uint64_t copied = 0;
    std::optional<std::uint64_t> last_redraw;
    for (std::size_t n = 0; n < lists.files.size(); ++n) {
        const std::string& path = lists.files[n];
        // Only "tov.exe" at the top, in upper or lower case, is passed over; one in a subfolder is
        // copied. The length test must come first, as std::equal reads as many characters from the
        // literal as the path has.
        const bool top_program = path.find_first_of("\\/") == std::string::npos && path.size() == 7 &&
                                 std::equal(path.begin(), path.end(), "tov.exe", [](char a, char b) {
                                     return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b;
                                 });
        if (!top_program) {
            const std::string from = host_below(source, path);
            const std::string to = host_below(destination, path);
            if (auto failure = copy_file(from, to)) {
                InstallError error;
                error.kind = InstallError::Kind::Copy;
                error.path = from;
                error.to = to;
                error.copy = *failure;
                result.error = error;
                return result;
            }
            // Added only after the copy succeeded, so a file that failed is not in the outcome.
            result.outcome.copied.push_back(path);
            ++copied;
        }
        const std::uint64_t now = host.monotonic_ms();
        // The bar is due on the first file, after each redraw period and on the last file. The
        // test for now >= last_redraw keeps the unsigned difference from wrapping to a huge value
        // if the clock steps back.
        const bool due = !last_redraw || (now >= *last_redraw && now - *last_redraw >= redraw_period_ms) ||
                         n + 1 == lists.files.size();
        host.take_events();
        if (due) {
            // A quit ends the drawing but not the copying; the files go on until a key stops them
            // or the list ends.
            if (!host.quit()) {
                auto width = bar_width(copied, total);
                if (!width) {
                    result.error = InstallError::refused(width.error());
                    return result;
                }
                if (auto drawn = host.draw_progress(width.value()); !drawn) {
                    result.error = InstallError::refused(drawn.error());
                    return result;
                }
            }
            last_redraw = now;
        }
        // Keys are looked at between files, so a stop never cuts a file short. It is no error: the
        // result carries the stopped flag and the lists up to this point.
        if (host.take_any_key()) {
            result.outcome.stopped = true;
            return result;
        }
    }
    return result;
}

}  // namespace zelk::install
