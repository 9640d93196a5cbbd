/*
 * Writes a batch of files to temporaries and later renames them over their targets, so a target
 * keeps its old content until its own rename. Stage calls append entries, and commit walks them in
 * that order, moving the shared index renamed_ forward. The destructor uses the same index to tell
 * which temporaries are still its own to remove.
 */
#include "files/open/staged_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/open/replace_file.hpp"
#include "zelk/core/options/toml_file.hpp"

namespace zelk::files {

StagedFiles::StagedFiles(StagedWrite write) : write_(std::move(write)) {
    if (!write_) write_ = [](std::string_view, FileId id, std::span<const std::uint8_t> bytes) { return write_file(id, bytes); };
}

StagedFiles::~StagedFiles() {
    // Entries below renamed_ are already in place; the rest still have temporaries. With three
    // staged and the second rename failed, renamed_ is 1 and entries 1 and 2 are dropped.
    for (std::size_t k = renamed_; k < entries_.size(); ++k) drop(entries_[k]);
}

void StagedFiles::drop(const Entry& entry) {
    if (entry.host)
        std::remove(entry.temporary.c_str());
    else
        drop_temporary(entry.temporary);
}

Result<Staged> StagedFiles::stage(std::string_view game_path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = temporary_of(game_path);
    OpenOutcome opened = open_file(temporary, open_write);
    if (!opened.opened()) return std::move(opened.error);
    // Recorded before the first write, so a temporary left half written is still removed by the
    // destructor.
    entries_.push_back({temporary, std::string(game_path), false});
    bool whole = true;
    for (std::size_t done = 0; whole && done < bytes.size();) {
        const Result<std::size_t> wrote = write_(game_path, opened.id, bytes.subspan(done));
        // A count of 0 ends the loop, which would otherwise offer the same bytes forever.
        whole = wrote.ok() && *wrote != 0;
        if (whole) done += *wrote;
    }
    if (!close_file(opened.id).ok()) whole = false;
    // The entry stays in the set even when not whole, and commit does not check for that, so the
    // caller must not commit after NotWhole.
    return whole ? Staged::Written : Staged::NotWhole;
}

Status StagedFiles::stage_private(const std::string& host_path, const std::string& text) {
    auto written = options::toml_file::write_private_temporary(host_path, text);
    if (!written) return Error::bad_input(written.error().text);
    entries_.push_back({std::move(written).value().path, host_path, true});
    return ok();
}

Status StagedFiles::commit() {
    // The index moves only after a rename succeeds, so a second call starts again at the entry
    // that failed.
    for (; renamed_ < entries_.size(); ++renamed_) {
        const Entry& entry = entries_[renamed_];
        if (entry.host) {
            if (std::rename(entry.temporary.c_str(), entry.target.c_str()) != 0)
                return Error::bad_input(std::strerror(errno));
        } else {
            ZELK_TRY(put_in_place(entry.temporary, entry.target));
        }
    }
    return ok();
}

}  // namespace zelk::files
