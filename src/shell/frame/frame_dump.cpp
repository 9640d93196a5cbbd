/*
 * Writes the screen picture's raw bytes to a file and asks the loop to quit, once the shown count
 * equals the requested one. The picture is brought back from the renderer first, then viewed in
 * place, written and logged.
 */
#include "shell/frame/frame_dump.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "shell/window/window_follow.hpp"
#include "zelk/platform/program_log.hpp"
#include "render/gles/hand_back.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::shell {

std::span<const std::uint8_t> screen_picture_bytes(const ScreenRecord& record) {
    // A record with no pixels gives an empty view, so the dump is then an empty file.
    if (!record.pixels) return {};
    const pool::PoolBytes& block = *record.pixels;
    // The view borrows the block's words, and the smaller of the two lengths keeps it inside the
    // memory really held.
    return {reinterpret_cast<const std::uint8_t*>(block.words.data()),
            std::min(block.length, block.memory_length())};
}

bool dump_frame_if_due(LoopHandles& handles, const ScreenRecord& record, std::uint64_t shown) {
    const std::uint32_t wanted = run_entry::frame_count();
    // Zero asks for no dump.
    if (wanted == 0 || shown != wanted) return false;
    // A frame the OpenGL backend draws is back from it before its bytes are read.
    render::gles::hand_back_frame();
    const std::span<const std::uint8_t> bytes = screen_picture_bytes(record);
    {
        // The inner scope closes the file before the log line names it and the quit is set.
        std::ofstream file(std::string(frame_dump_name), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    logfile::write_program_line(
        fmt::format("platform: {} frames shown; the last is in zelk_frame.raw ({} x {}, {} bits); quitting",
                    shown, record.frame_width, record.frame_height, record.bits));
    set_quit(handles);
    return true;
}

}  // namespace zelk::shell
