/*
 * Builds the installer's error values and turns them into one line of text. The kind decides which
 * fields hold data: the makers fill those, and display reads those. log_problem then parts the
 * refusals, which go up to the caller, from the other kinds, which end in the program log.
 */
#include "install/steps/install_error.hpp"

#include <fmt/format.h>

#include <array>

#include "zelk/platform/program_log.hpp"

namespace zelk::install {

std::string FileCopyError::display() const {
    static constexpr std::array<std::string_view, 8> steps{
        "opening the file", "opening the file to read", "opening the file to write", "reading", "writing",
        "closing",          "reading the file's time",  "setting the file's time"};
    // The mask keeps the index inside the eight texts whatever step holds: 7 gives the last one, 8
    // wraps round to the first.
    return fmt::format("{}: {}", steps[step & 7u], text);
}

InstallError InstallError::folder(std::string path, std::string reason) {
    InstallError error;
    error.kind = Kind::Folder;
    error.path = std::move(path);
    error.reason = std::move(reason);
    return error;
}

InstallError InstallError::record(std::string path, std::string reason) {
    InstallError error;
    error.kind = Kind::Record;
    error.path = std::move(path);
    error.reason = std::move(reason);
    return error;
}

InstallError InstallError::refused(Error error) {
    InstallError out;
    out.kind = Kind::Refused;
    out.refusal = std::move(error);
    return out;
}

std::string InstallError::display() const {
    switch (kind) {
        case Kind::Folder:
            return fmt::format("the folder \"{}\": {}", path, reason);
        case Kind::Copy:
            return fmt::format("copying \"{}\" to \"{}\": {}", path, to, copy.display());
        case Kind::Record:
            return fmt::format("the record \"{}\": {}", path, reason);
        case Kind::Refused:
            return "refused: " + debug_form(refusal);
    }
    return {};
}

Status log_problem(const InstallError& error) {
    // For the other kinds ok() means only that the error was logged, so the caller must still
    // handle the failure itself.
    if (error.kind == InstallError::Kind::Refused) return error.refusal;
    logfile::write_program_line("install: " + error.display());
    return ok();
}

}  // namespace zelk::install
