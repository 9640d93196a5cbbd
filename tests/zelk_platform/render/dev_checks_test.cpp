// The developer checks as a process reads them: each case runs in a fresh program of its own (a
// copy of this one could hold checks another test read) with its own environment, reads the
// checks once, and then changes the variables to show a second read keeps the first values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "zelk/platform/render/dev_checks.hpp"
#include "zelk/test/fresh_program.hpp"

namespace zelk::render::dev {
namespace {

// Both loops of holds_when_read run over this list. A variable left out would leak in from the
// environment the tests were started with, and the second read would not be tried against a change
// to it.
constexpr const char* all_variables[] = {"ZELK_SEETHRU_DUMP", "ZELK_GPU_CUT",      "ZELK_BACKGROUND_CHECK",
                                         "ZELK_DUMP",         "ZELK_GPU_TIME",     "ZELK_CANVAS_CHECK",
                                         "ZELK_FAN_HASH",     "ZELK_SEETHRU_AREA", "ZELK_CHECK_SAME",
                                         "ZELK_QUAD_CHECK"};

using Env = std::vector<std::pair<const char*, const char*>>;

// Whether `holds` is true of the checks a fresh program reads with exactly `env` set.
void holds_when_read(const Env& env, const std::function<bool(const DevChecks&, const QuadCheck&)>& holds) {
    // Clearing comes before setting, so a case sees its own variables and none of the listed ones
    // inherited from the shell.
    for (const char* name : all_variables) ::unsetenv(name);
    for (const auto& [name, value] : env) ::setenv(name, value, 1);
    // This must be the first read in the process, because the values found here are the ones kept
    // from now on.
    const DevChecks& checks = read_dev_checks();
    const QuadCheck& quad = read_quad_check();
    EXPECT_TRUE(holds(checks, quad));
    // Every variable now holds a value, so a second read that looked at the environment again
    // would break cases such as "nothing set", or "dump +12", where 12 would turn into 1.
    for (const char* name : all_variables) ::setenv(name, "1", 1);
    EXPECT_TRUE(holds(read_dev_checks(), read_quad_check())) << "read again";
}

TEST(DevChecks, EachVariableAsTheProcessReadsIt) {
    using Holds = std::function<bool(const DevChecks&, const QuadCheck&)>;
    // The name labels a failure, env is the whole set of listed variables the case starts from,
    // and holds must be true on both the first and the repeated read.
    struct Case {
        const char* what;
        Env env;
        Holds holds;
    };
    // The area switch is judged as text: unset, empty and exactly "0" are off, but "00" is on. The
    // two numbers must fit 32 unsigned bits and may carry a plus sign, so 4294967295 is taken and
    // 4294967296 gives no value. "2d" is matched with its case, though any of the quad values
    // shown turns the check itself on. The bytes ff and c0 cannot occur in UTF-8, and a value
    // holding one counts as not set.
    const std::vector<Case> cases = {
        {"nothing set", {}, [](const DevChecks& c, const QuadCheck& q) {
             return !c.seethru_dump && !c.gpu_cut && !c.background_check && !c.dump && !c.gpu_time && !c.canvas_check &&
                    !c.fan_hash && !c.seethru_area && !c.check_same && !q.on && !q.two_d;
         }},
        {"see-through area 0", {{"ZELK_SEETHRU_AREA", "0"}}, [](auto& c, auto&) { return !c.seethru_area; }},
        {"see-through area empty", {{"ZELK_SEETHRU_AREA", ""}}, [](auto& c, auto&) { return !c.seethru_area; }},
        {"see-through area 00", {{"ZELK_SEETHRU_AREA", "00"}}, [](auto& c, auto&) { return c.seethru_area; }},
        {"see-through area not UTF-8", {{"ZELK_SEETHRU_AREA", "\xff"}}, [](auto& c, auto&) { return !c.seethru_area; }},
        {"dump +12", {{"ZELK_DUMP", "+12"}}, [](auto& c, auto&) { return c.dump == 12u; }},
        {"dump -3", {{"ZELK_DUMP", "-3"}}, [](auto& c, auto&) { return !c.dump; }},
        {"dump past 32 bits", {{"ZELK_DUMP", "4294967296"}}, [](auto& c, auto&) { return !c.dump; }},
        {"GPU time", {{"ZELK_GPU_TIME", "4294967295"}}, [](auto& c, auto&) { return c.gpu_time == 4294967295u; }},
        {"GPU time not a number", {{"ZELK_GPU_TIME", "on"}}, [](auto& c, auto&) { return !c.gpu_time; }},
        {"quad check 2D", {{"ZELK_QUAD_CHECK", "2D"}}, [](auto&, const QuadCheck& q) { return q.on && !q.two_d; }},
        {"quad check 2d", {{"ZELK_QUAD_CHECK", "2d"}}, [](auto&, const QuadCheck& q) { return q.on && q.two_d; }},
        {"quad check empty", {{"ZELK_QUAD_CHECK", ""}}, [](auto&, const QuadCheck& q) { return q.on && !q.two_d; }},
        {"set-at-all switches, empty values",
         {{"ZELK_CANVAS_CHECK", ""}, {"ZELK_FAN_HASH", ""}, {"ZELK_CHECK_SAME", ""}},
         [](auto& c, auto&) { return c.canvas_check && c.fan_hash && c.check_same; }},
        {"folders as given",
         {{"ZELK_BACKGROUND_CHECK", "a"}, {"ZELK_SEETHRU_DUMP", "/tmp/see through"}},
         [](auto& c, auto&) { return c.background_check == "a" && c.seethru_dump == "/tmp/see through"; }},
        {"GPU cut", {{"ZELK_GPU_CUT", "fog,depth"}}, [](auto& c, auto&) { return c.gpu_cut == "fog,depth"; }},
        {"GPU cut not UTF-8", {{"ZELK_GPU_CUT", "fog\xc0"}}, [](auto& c, auto&) { return !c.gpu_cut; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One process for each case, because the checks are kept for the life of a process: a
        // second case run in the same one would be given the first case's values.
        zelk::test::in_fresh_program([&] { holds_when_read(c.env, c.holds); });
    }
}

}  // namespace
}  // namespace zelk::render::dev
