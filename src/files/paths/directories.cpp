/*
 * Keeps one mutex-guarded block of installation settings, created on first use. Readers get a copy
 * of the whole block, so a later change does not reach a copy they hold. The mutex is not
 * recursive, so set_folder leaves the locking to write_folder_bytes.
 */
#include "files/paths/directories.hpp"

#include <algorithm>
#include <mutex>

namespace zelk::install {

namespace {
struct Held {
    std::mutex lock;
    InstallDirectories block;
};

Held& held() {
    static Held h;
    return h;
}
}  // namespace

InstallDirectories directories() {
    std::lock_guard guard(held().lock);
    return held().block;
}

void set_install_mode(std::uint32_t mode) {
    std::lock_guard guard(held().lock);
    held().block.mode = mode;
}

Status write_folder_bytes(std::size_t offset, std::string_view bytes) {
    ZELK_TRY(plain_buffer::check_512(offset, bytes.size(), "an installer path"));
    std::lock_guard guard(held().lock);
    std::copy(bytes.begin(), bytes.end(), held().block.folders.begin() + static_cast<std::ptrdiff_t>(offset));
    return ok();
}

Status set_folder(std::size_t index, std::string_view text) {
    // The 1 is for the NUL: 255 characters fit, 256 are refused.
    if (text.size() + 1 > folder_room) return Error::bad_input("a directory text past its room");
    std::string with_end(text);
    with_end += '\0';
    // Any index other than 0 means the language folder. Bytes of a longer earlier text stay behind
    // the new NUL, where readers that stop at it do not look.
    return write_folder_bytes(index == 0 ? data_folder_at : language_folder_at, with_end);
}

void clear_data_folder() {
    std::lock_guard guard(held().lock);
    held().block.folders[data_folder_at] = 0;
}

void reset_directories() {
    std::lock_guard guard(held().lock);
    held().block = InstallDirectories{};
}

}  // namespace zelk::install
