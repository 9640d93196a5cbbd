/*
 * Keeps the reports and sound samples that the host hooks deliver, in two lists with a mutex each,
 * for ReportCatcher and SoundListener to read. The lists belong to the process, so objects of one
 * class share them, and making another empties what was kept. Constructors install the hooks
 * before clearing.
 */
#include "zelk/test/reports.hpp"

#include <mutex>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::test {
namespace {
std::mutex reports_lock;
std::vector<std::string> reported_lines;

void keep_report(std::string_view line) {
    std::lock_guard guard(reports_lock);
    reported_lines.emplace_back(line);
}

void refuse(std::string_view what, std::string_view why) {
    panic(std::string(what) + " refused: " + std::string(why));
}

std::mutex sound_lock;
std::vector<std::int16_t> heard;

void keep_sound(const std::int16_t* samples, std::size_t count) {
    std::lock_guard guard(sound_lock);
    heard.insert(heard.end(), samples, samples + count);
}

void install_hooks() {
    // All three hooks go in together, so both classes can be used at once without one removing the
    // other's.
    host_hooks::install({keep_report, refuse, keep_sound});
}
}  // namespace

ReportCatcher::ReportCatcher() {
    install_hooks();
    clear();
}

// Only the lines go; the hooks stay installed.
ReportCatcher::~ReportCatcher() { clear(); }

std::vector<std::string> ReportCatcher::lines() const {
    std::lock_guard guard(reports_lock);
    return reported_lines;
}

std::string ReportCatcher::last() const {
    std::lock_guard guard(reports_lock);
    return reported_lines.empty() ? std::string() : reported_lines.back();
}

void ReportCatcher::clear() {
    std::lock_guard guard(reports_lock);
    reported_lines.clear();
}

}  // namespace zelk::test

namespace zelk::test {

SoundListener::SoundListener() {
    install_hooks();
    clear();
}

std::vector<std::int16_t> SoundListener::samples() const {
    std::lock_guard guard(sound_lock);
    return heard;
}

void SoundListener::clear() {
    std::lock_guard guard(sound_lock);
    heard.clear();
}

}  // namespace zelk::test
