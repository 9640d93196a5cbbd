/*
 * Picks a reader for a picture path and settles how the load ended. load_picture sends ".pcx"
 * straight to the PCX reader; other paths pass through picture_path_fallback, which may rewrite
 * the ending in the source, and then nopngdecode decides whether read_png runs. PCX outcomes end
 * in finish_pcx_load, where a refusal becomes a report and NotLoaded. A failure to read, check or
 * rewrite the path is returned to the caller as an error.
 */
#include "gfx/pictures/load_picture.hpp"

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "files/open/open_files.hpp"
#include "gfx/pictures/read_pcx_8bit.hpp"
#include "gfx/pictures/read_png.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {


namespace {
constexpr std::uint32_t bad_picture_text = 8442;

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

Status check_path_length(std::string_view path) {
    if (path.size() < 4) return Error::bad_input("a picture path of fewer than four characters");
    return ok();
}

}  // namespace

Result<LoadResult> settle_pcx_result(std::string_view path, Result<PcxOutcome> outcome) {
    if (!outcome.ok()) return std::move(outcome).error();
    switch (*outcome) {
        case PcxOutcome::Done: return LoadResult::Loaded;
        case PcxOutcome::NotOpened: return LoadResult::NotLoaded;
        default:
            logfile::write_program_line(fmt::format("gfx: the picture {} was not read: {}", sdl::lossy_utf8(path),
                                             pcx_reason(*outcome)));
            return LoadResult::NotLoaded;
    }
}

LoadResult finish_pcx_load(std::string_view path, Result<PcxOutcome> outcome) {
    auto settled = settle_pcx_result(path, std::move(outcome));
    if (settled.ok()) return *settled;
    report_bad_picture(path, settled.error().text);
    return LoadResult::NotLoaded;
}

void report_bad_picture(std::string_view path, std::string_view text) {
    // The name after the last separator, "x.pcx" for "files\d\x.pcx", is also the key of the
    // notice, so pictures of one name in two folders share it; the log line is written each time.
    const std::size_t cut = path.find_last_of("\\/");
    const std::string name = strings::from_windows_1252(cut == std::string_view::npos ? path : path.substr(cut + 1));
    logfile::write_program_line(fmt::format("gfx: the picture {} cannot be used: {}", name, text));
    const std::string notice = language::added_text_with(bad_picture_text, name);
    if (error_dialog::first_time_of(name)) error_dialog::show_notice(notice);
}

Result<std::string> picture_path_fallback(PathSource& source) {
    std::string path = ZELK_TRY(source.read("a path"));
    if (path.size() <= 4) return path;
    const bool png = ends_with(path, ".png");
    if (!png && !ends_with(path, ".avi")) return path;
    const files::OpenOutcome opened = files::open_for_game(path, files::open_read);
    if (opened.refused) return opened.error;
    if (opened.opened() && files::close_for_game(opened.id).ok()) return path;
    const std::string_view ending = png ? ".pcx" : ".mpg";
    // Both endings have four characters, so "a.png" changes from offset 1 and keeps its length and
    // its closing zero. The source is written first: if it refuses, as the program's own texts do,
    // that error is returned.
    ZELK_TRY(source.write(path.size() - 4, ending, "a path's ending"));
    path.replace(path.size() - 4, 4, ending);
    return path;
}

Result<LoadResult> load_picture(PathSource& source, GfxOwner& owner) {
    std::string path = ZELK_TRY(source.read("a picture's path"));
    ZELK_TRY(check_path_length(path));
    if (ends_with(path, ".pcx"))
        return finish_pcx_load(path, load_pcx_colours(path, owner));
    path = ZELK_TRY(picture_path_fallback(source));
    // The fallback read the source afresh, so the earlier length check does not cover this text.
    ZELK_TRY(check_path_length(path));

    session::borrow_for_reading(owner.picture_cell);
    const session::ReadHold cell(owner.picture_cell);
    if (owner.nopngdecode != 0) {
        if (!ends_with(path, ".png"))
            return finish_pcx_load(path, load_pcx_colours(path, owner));
        // At 2 a PNG counts as loaded though no reader ran, so the buffer and the description stay
        // as they were; other nonzero values load chatzone_picture in its place.
        if (owner.nopngdecode == 2) return LoadResult::Loaded;
        return finish_pcx_load(chatzone_picture, load_pcx_colours(chatzone_picture, owner));
    }
    auto read = read_png(path, owner);
    // An error is reported and ends the load; a plain NotLoaded goes on to try the same path as a
    // PCX.
    if (!read.ok()) {
        report_bad_picture(path, read.error().text);
        return LoadResult::NotLoaded;
    }
    if (*read == LoadResult::NotLoaded)
        return finish_pcx_load(path, load_pcx_colours(path, owner));
    return LoadResult::Loaded;
}

}  // namespace zelk::gfx
