// The installer's error: a folder that could not be read or made, a file that could not be
// copied, a record that could not be written, or a refusal that goes up as the installer's result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::install {

struct FileCopyError {
    std::string text;
    std::uint8_t step = 0;  // 0 opening .. 7 setting the file's time
    std::string display() const;
};

struct InstallError {
    enum class Kind : std::uint8_t { Folder, Copy, Record, Refused };
    Kind kind = Kind::Refused;
    std::string path;  // Folder, Record; Copy: from
    std::string to;    // Copy
    std::string reason;
    FileCopyError copy;
    Error refusal;  // Refused

    static InstallError folder(std::string path, std::string reason);
    static InstallError refused(Error error);
    static InstallError record(std::string path, std::string reason);
    std::string display() const;
};

// A Refused error comes back unchanged; any other is logged as "install: " and its display.
Status log_problem(const InstallError& error);

}  // namespace zelk::install
