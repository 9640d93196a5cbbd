#include "zelk/test/reports.hpp"

#include <mutex>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::test {
namespace {
std::mutex lock;
std::vector<std::string> kept;

void keep(std::string_view line) {
    std::lock_guard guard(lock);
    kept.emplace_back(line);
}

void refuse(std::string_view what, std::string_view why) {
    panic(std::string(what) + " refused: " + std::string(why));
}
}  // namespace

ReportCatcher::ReportCatcher() {
    host_hooks::install({keep, refuse});
    clear();
}

ReportCatcher::~ReportCatcher() { clear(); }

std::vector<std::string> ReportCatcher::lines() const {
    std::lock_guard guard(lock);
    return kept;
}

std::string ReportCatcher::last() const {
    std::lock_guard guard(lock);
    return kept.empty() ? std::string() : kept.back();
}

void ReportCatcher::clear() {
    std::lock_guard guard(lock);
    kept.clear();
}

}  // namespace zelk::test
