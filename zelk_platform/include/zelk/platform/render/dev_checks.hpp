// The hardware renderers' developer checks, switched on by environment variables and read once per
// process: the first reader reads them, every later read sees the same values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::render::dev {

struct DevChecks {
    std::optional<std::string> seethru_dump;      // ZELK_SEETHRU_DUMP: the see-through dump folder
    std::optional<std::string> gpu_cut;           // ZELK_GPU_CUT, when valid UTF-8
    std::optional<std::string> background_check;  // ZELK_BACKGROUND_CHECK: the frame comparison's folder
    std::optional<std::uint32_t> dump;            // ZELK_DUMP: which large frame to dump
    std::optional<std::uint32_t> gpu_time;        // ZELK_GPU_TIME: the GL thread's timing (non-zero: on)
    bool canvas_check = false;                    // ZELK_CANVAS_CHECK set (any value, also empty)
    bool fan_hash = false;                        // ZELK_FAN_HASH set
    bool seethru_area = false;                    // ZELK_SEETHRU_AREA set, UTF-8, not empty and not "0"
    bool check_same = false;                      // ZELK_CHECK_SAME set
};

struct QuadCheck {
    bool on = false;     // ZELK_QUAD_CHECK set
    bool two_d = false;  // ZELK_QUAD_CHECK exactly "2d"
};

// An unsigned 32-bit decimal with an optional leading "+"; anything else is none.
std::optional<std::uint32_t> dump_frame_number(const char* value);

// The checks from a lookup of variables (the value's bytes, or null when it is not set).
DevChecks dev_checks_from(const char* (*lookup)(const char* name));
QuadCheck quad_check_from(const char* value);

// The process's checks, read from the environment on the first call.
const DevChecks& read_dev_checks();
const QuadCheck& read_quad_check();

}  // namespace zelk::render::dev
