/*
 * Packs bytes into runs and literals, each led by a control byte, then adds an end byte of 0 and
 * pads with zeros to a multiple of 4 bytes. pack_runs walks the input once and hands stretches
 * without a repeat to put_literal. A run of 2 to 128 gets a control of 1 to 127 and a literal of 1
 * to 128 gets 255 down to 128, which leaves 0 for the end.
 */
#include "zelk/core/race/replay_v2/pack_runs.hpp"

#include <algorithm>

namespace zelk::race::replay_v2 {
namespace {

constexpr std::size_t longest_run = 128;

void put_literal(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.push_back(static_cast<std::uint8_t>(-static_cast<int>(bytes.size())));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::uint8_t> pack_runs(std::span<const std::uint8_t> d) {
    const std::size_t n = d.size();
    std::vector<std::uint8_t> out;
    out.reserve(n + n / 128 + 2 + 4);
    if (n < 3) {
        // For no bytes at all the literal's control byte is 0.
        put_literal(out, d);
    } else {
        std::size_t i = 0, r = n;
        bool took_all = false;
        while (r > 1 && !took_all) {
            std::size_t run = 0;
            if (d[i] == d[i + 1]) {
                const std::size_t most = std::min(longest_run, r);
                run = 1;
                while (run < most && d[i + run] == d[i]) ++run;
                out.push_back(static_cast<std::uint8_t>(run - 1));
                out.push_back(d[i]);
            } else {
                const std::size_t most = std::min(longest_run, r);
                // The literal stops just before the next equal pair, so a b c c gives the literal
                // a b and then a run of two c.
                run = 1;
                while (run < most && !(i + run + 1 < n && d[i + run] == d[i + run + 1])) ++run;
                put_literal(out, d.subspan(i, run));
            }
            took_all = run == r;
            i += run;
            r -= run;
        }
        if (!took_all) {
            if (r == 1) put_literal(out, d.subspan(i, 1));
            else out.push_back(0);
        }
    }
    out.push_back(0);  // the end byte
    const std::size_t through_end = out.size();
    out.resize((through_end + 3) / 4 * 4, 0);
    return out;
}

}  // namespace zelk::race::replay_v2
