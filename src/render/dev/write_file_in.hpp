// The developer checks' dump files: written whole or not at all, and a failure is dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelk::render::dev {

// Joins the folder and the name and writes the bytes through a temporary file renamed over the
// target; false (and nothing left behind) when any step fails.
bool write_file_in(const std::string& folder, const std::string& name, std::span<const std::uint8_t> bytes);

}  // namespace zelk::render::dev
