/*
 * Covers the path a refusal takes from a bounds check to the host: the check reports a line
 * through the installed hooks and hands the caller a short error text. A HookCell takes its hooks
 * once and drops lines until then, while report_refused ends in a panic whether or not a hook is
 * there. The range, report buffer and chain tests read the reported lines back through a
 * ReportCatcher, which must be alive before the call under test.
 */
#include "zelk/base/memory/host_hooks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/base/memory/chain.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/base/memory/report_buffer.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

// The hooks here are plain functions with nowhere to keep state, so what they receive goes into
// these globals; a test has to clear them before it uses them.
std::vector<std::string> first_lines, second_lines;
void keep_first(std::string_view line) { first_lines.emplace_back(line); }
void keep_second(std::string_view line) { second_lines.emplace_back(line); }
void refuse_by_returning(std::string_view, std::string_view) {}

TEST(HookCell, DropsLinesBeforeInstallAndKeepsTheFirstHooks) {
    host_hooks::HookCell cell;
    first_lines.clear();
    second_lines.clear();
    cell.report("dropped");
    EXPECT_FALSE(cell.installed());

    cell.install({keep_first, refuse_by_returning});
    // The second install is ignored without an error, so keep_second gets nothing.
    cell.install({keep_second, refuse_by_returning});
    cell.report("session: kept");
    EXPECT_EQ(first_lines, std::vector<std::string>{"session: kept"});
    EXPECT_TRUE(second_lines.empty());
}

TEST(HookCell, RefusalWithoutHooksPanicsWithTheQuotedReason) {
    host_hooks::HookCell cell;
    try {
        cell.report_refused("the course faces", "a \"bad\" read\\");
        FAIL() << "report_refused returned";
    } catch (const Panic& p) {
        // The reason appears in its debug form, so its quotes and its trailing backslash are
        // escaped in the message.
        EXPECT_EQ(p.message(), "the course faces: refused: BadInput(\"a \\\"bad\\\" read\\\\\")");
        EXPECT_NE(std::string(p.where().file_name()).find("host_hooks"), std::string::npos);
    }
}

TEST(HookCell, RefusalWhoseHookReturnsStillPanics) {
    host_hooks::HookCell cell;
    cell.install({keep_first, refuse_by_returning});
    // A hook that returns must not let the caller carry on past a refusal, so the cell panics
    // itself.
    EXPECT_THROW(cell.report_refused("what", "why"), Panic);
}

TEST(ProcessHooks, RefusalReachesTheInstalledHook) {
    test::ReportCatcher reports;
    try {
        host_hooks::report_refused("the stage map", "past the end of a buffer");
        FAIL();
    } catch (const Panic& p) {
        // This wording differs from the cell's own fallback text, which shows that the hook ran.
        EXPECT_EQ(p.message(), "the stage map refused: past the end of a buffer");
    }
}

struct RangeCase {
    std::size_t offset, length;
    bool passes;
    const char* line;
};

TEST(RangeCheck, Check256PassesUpToTheEndAndReportsPastIt) {
    // The last case guards against wrapping: the largest size_t less 1, plus 4, wraps to 2, which
    // a plain offset + length <= 256 test would let through.
    const RangeCase cases[] = {
        {252, 4, true, ""},
        {256, 0, true, ""},
        {253, 4, false, "session: the name: 4 bytes at 0xfd of a 0x100-byte buffer"},
        {~std::size_t{0} - 1, 4, false, "session: the name: 4 bytes at 0xfffffffffffffffe of a 0x100-byte buffer"},
    };
    test::ReportCatcher reports;
    for (const auto& c : cases) {
        // Clearing for each case is what lets a passing case demand that no line was reported at
        // all.
        reports.clear();
        auto result = plain_buffer::check_256(c.offset, c.length, "the name");
        EXPECT_EQ(result.ok(), c.passes) << c.offset;
        if (!c.passes) {
            EXPECT_EQ(result.error().text, "past the end of a buffer");
            EXPECT_EQ(reports.last(), c.line);
        } else {
            EXPECT_TRUE(reports.lines().empty());
        }
    }
}

TEST(RangeCheck, SisterSizes) {
    test::ReportCatcher reports;
    EXPECT_TRUE(plain_buffer::check_160(150, 10, "x").ok());
    EXPECT_FALSE(plain_buffer::check_160(151, 10, "x").ok());
    EXPECT_TRUE(plain_buffer::check_32768(32767, 1, "x").ok());
    EXPECT_FALSE(plain_buffer::check_32768(32768, 1, "x").ok());
    EXPECT_EQ(reports.last(), "session: x: 1 bytes at 0x8000 of a 0x8000-byte buffer");
}

TEST(ReportBuffer, WritesUpToItsEndAndNothingPastIt) {
    test::ReportCatcher reports;
    // The explicit length 3 keeps the zero byte in the view, and the text read back ends there.
    ASSERT_TRUE(standalone::write_report_bytes(0, std::string_view("ab\0", 3), "the report").ok());
    EXPECT_EQ(standalone::report_text(), "ab");

    ASSERT_TRUE(standalone::write_report_bytes(1020, "wxyz", "the report").ok());
    EXPECT_EQ(standalone::report_buffer()[1023], 'z');

    auto refused = standalone::write_report_bytes(1020, "VWXYZ", "the report");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last(), "session: the report: 5 bytes at 0x3fc of a 0x400-byte buffer");
    // 1020 + 5 is 1025, one past the 1024 bytes, and the refusal comes before the first byte is
    // copied, so the 'w' written earlier is still there.
    EXPECT_EQ(standalone::report_buffer()[1020], 'w');
}

TEST(LocateInChain, FindsTheSourceOrNamesTheTotal) {
    test::ReportCatcher reports;
    const std::size_t lengths[] = {4, 8};
    EXPECT_EQ(shared_memory::locate_in_chain(lengths, 3, "fields").value(), (shared_memory::ChainSpot{0, 3}));
    // Dword 4 is the first one past the 4 of source 0, so it is dword 0 of source 1; 12 equals the
    // total 4 + 8 and is refused.
    EXPECT_EQ(shared_memory::locate_in_chain(lengths, 4, "fields").value(), (shared_memory::ChainSpot{1, 0}));
    auto past = shared_memory::locate_in_chain(lengths, 12, "fields");
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a dword past the fields of its record");
    EXPECT_EQ(reports.last(), "pointers: fields: dword 12, past the 12 dwords listed");
}

}  // namespace
}  // namespace zelk
