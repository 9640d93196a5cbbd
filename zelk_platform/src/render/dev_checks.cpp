/*
 * Turns ZELK_ environment variables into two sets of developer switches. The parsing functions
 * take a lookup function or a plain string, and the two read_ functions feed them from
 * std::getenv. Each result sits in a function-local static filled on the first call, so a variable
 * changed after that has no effect.
 */
#include "zelk/platform/render/dev_checks.hpp"

#include <cstdlib>
#include <string_view>

#include "zelk/base/text/trim.hpp"
#include "zelk/base/text/unsigned_number.hpp"

namespace zelk::render::dev {

namespace {

std::optional<std::string> raw(const char* value) {
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

const char* process_env(const char* name) { return std::getenv(name); }

}  // namespace

std::optional<std::uint32_t> dump_frame_number(const char* value) {
    if (value == nullptr) return std::nullopt;
    // The limit is the largest 32-bit number, so the cast below keeps the whole value.
    const auto n = text::unsigned_decimal(value, 0xFFFFFFFFu);
    if (!n) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

DevChecks dev_checks_from(const char* (*lookup)(const char* name)) {
    DevChecks read;
    read.seethru_dump = raw(lookup("ZELK_SEETHRU_DUMP"));
    if (const char* cut = lookup("ZELK_GPU_CUT"); cut && text::is_utf8(cut)) read.gpu_cut = cut;
    read.background_check = raw(lookup("ZELK_BACKGROUND_CHECK"));
    read.dump = dump_frame_number(lookup("ZELK_DUMP"));
    read.gpu_time = dump_frame_number(lookup("ZELK_GPU_TIME"));
    // Being set is enough here: "0" or an empty value also turns the check on, unlike the area
    // below.
    read.canvas_check = lookup("ZELK_CANVAS_CHECK") != nullptr;
    read.fan_hash = lookup("ZELK_FAN_HASH") != nullptr;
    const char* area = lookup("ZELK_SEETHRU_AREA");
    // Unset, not UTF-8, empty or exactly "0" means off; "00" means on.
    read.seethru_area = area && text::is_utf8(area) && *area != '\0' && std::string_view(area) != "0";
    read.check_same = lookup("ZELK_CHECK_SAME") != nullptr;
    return read;
}

QuadCheck quad_check_from(const char* value) {
    if (value == nullptr) return {};
    return {true, std::string_view(value) == "2d"};
}

const DevChecks& read_dev_checks() {
    static const DevChecks checks = dev_checks_from(process_env);
    return checks;
}

const QuadCheck& read_quad_check() {
    static const QuadCheck flags = quad_check_from(std::getenv("ZELK_QUAD_CHECK"));
    return flags;
}

}  // namespace zelk::render::dev
