/*
 * Moves a car's stage words through a rule table built at compile time and turns climbs into
 * queued notices. damage_notices works on copies of the stages and gauges, applies the rules in
 * table order, and passes raised messages to queue_notice, which adds an entry or lifts a matching
 * one. The stages are stored only after the whole table has run. next_damage_notice then takes one
 * entry from the front of the queue whenever the car's message slot is free.
 */
#include "physics/course/damage_notices.hpp"

#include <algorithm>
#include <bit>
#include <vector>

namespace zelk::physics {

namespace {

using R = NoticeRule;

// `size` is the next free index while the table is being filled. A rule beyond the array's 82
// would index out of bounds, which constant evaluation rejects at compile time.
struct RuleTable {
    std::array<NoticeRule, 82> rules{};
    std::size_t size = 0;

    constexpr void raise(std::uint32_t gauge, std::uint32_t word, std::int32_t stage, std::int32_t threshold,
                         std::uint32_t message, std::uint32_t priority) {
        rules[size++] = {R::raise, stage, threshold, stage + 1, message, priority, word, gauge};
    }
    constexpr void rearm(std::uint32_t gauge, std::uint32_t word, std::int32_t stage, std::int32_t threshold) {
        rules[size++] = {R::rearm, stage, threshold, stage - 1, 0, 0, word, gauge};
    }
    // Stages 0 -> 1 -> ... at the thresholds, with their messages and priorities 1, 2, ...
    template <std::size_t N>
    constexpr void stages(std::uint32_t gauge, std::uint32_t word, const std::array<std::int32_t, N>& thresholds,
                          const std::array<std::uint32_t, N>& messages) {
        // For thresholds 50, 75, 90 and messages 246, 246, 247, stage 1 at 75 raises message 246
        // with priority 2 and moves to stage 2.
        for (std::size_t i = 0; i < N; ++i)
            raise(gauge, word, static_cast<std::int32_t>(i), thresholds[i], messages[i], static_cast<std::uint32_t>(i + 1));
    }
    // One stage each for a run of gauges, stage words and messages.
    constexpr void singles(std::span<const std::uint32_t> gauges, std::uint32_t first_word, std::int32_t threshold,
                           std::uint32_t first_message) {
        // The gauge list is explicit because gauges may skip numbers while words and messages run
        // on: in the gears list, index 2 is gauge 12 with stage word 16 and message 262.
        for (std::size_t i = 0; i < gauges.size(); ++i)
            raise(gauges[i], first_word + static_cast<std::uint32_t>(i), 0, threshold,
                  first_message + static_cast<std::uint32_t>(i), 1);
    }
};

constexpr std::array<std::int32_t, 4> four_stages{50, 75, 90, 100};
constexpr std::array<std::int32_t, 3> three_stages{50, 75, 90};

// Order matters, since damage_notices makes a single pass. Raises stand in rising stage order, so
// a gauge can climb several stages in one call.
constexpr RuleTable build_rules() {
    RuleTable t;
    // The coolant: raise and re-arm interleaved, so a cooled gauge can notify again.
    constexpr std::uint32_t ctmp = 2;
    // At stage 3 with a cold gauge only the last re-arm matches, so the stage falls by one per
    // call, whereas a jump to 80 climbs from 0 to 3 in one call.
    t.raise(ctmp, 22, 0, 1, 207, 1);
    t.rearm(ctmp, 22, 1, 1);
    t.raise(ctmp, 22, 1, 50, 207, 2);
    t.rearm(ctmp, 22, 2, 50);
    t.raise(ctmp, 22, 2, 75, 208, 3);
    t.rearm(ctmp, 22, 3, 75);
    // The brake temperatures, front and rear.
    for (std::uint32_t g = 0; g < 2; ++g) {
        t.raise(g, 23 + g, 0, 75, 209, 1);
        t.rearm(g, 23 + g, 1, 75);
    }
    // Four-stage damage: (gauge, stage word, first message); messages m, m, m + 1, m + 2.
    constexpr std::array<std::array<std::uint32_t, 3>, 12> damage{{
        {3, 0, 210}, {4, 1, 213}, {5, 2, 216}, {6, 3, 219}, {7, 4, 222}, {8, 5, 225},
        {18, 6, 228}, {24, 7, 231}, {25, 8, 234}, {33, 9, 237}, {41, 10, 240}, {38, 13, 243},
    }};
    for (const auto& [gauge, word, m] : damage) t.stages(gauge, word, four_stages, {m, m, m + 1, m + 2});
    t.stages(32, 11, three_stages, {246, 246, 247});
    constexpr std::array<std::uint32_t, 6> lamps{26, 27, 28, 29, 30, 31};
    t.singles(lamps, 25, 100, 248);
    constexpr std::array<std::uint32_t, 4> wheels{19, 20, 21, 22};
    t.singles(wheels, 31, 101, 254);
    t.stages(46, 12, three_stages, {258, 258, 259});
    constexpr std::array<std::uint32_t, 8> gears{9, 11, 12, 13, 14, 15, 16, 17};
    t.singles(gears, 14, 100, 260);
    return t;
}

constexpr RuleTable rule_table = build_rules();
// The tally is 6 + 4 + 12 * 4 + 3 + 6 + 4 + 3 + 8. An entry left unfilled would keep kind `end`
// and stop the rule loop there.
static_assert(rule_table.size == 82);

}  // namespace

std::span<const NoticeRule> notice_rules() {
    return {rule_table.rules.data(), rule_table.size};
}

Status queue_notice(NoticeQueue& queue, std::uint32_t m, std::uint32_t q, std::uint32_t k) {
    // The full test comes before the search for a matching key, so a full queue does not lift
    // existing entries either.
    if ((queue.flags & NoticeQueue::queue_on) == 0 || queue.count == NoticeQueue::room) return ok();
    if (queue.count > NoticeQueue::room) return Error::bad_input(std::string(queue_overfull));
    if (q != 0 && queue.count != 0) {
        for (std::uint32_t i = 0; i < queue.count; ++i) {
            // Priority 0 opts out on both sides: such a notice is always appended, and such an
            // entry is never lifted.
            if (queue.key[i] != k || queue.priority[i] == 0) continue;
            // A lifted entry keeps its place in the queue. At an equal or higher queued priority
            // the new notice is dropped.
            if (queue.priority[i] < q) {
                queue.message[i] = m;
                queue.priority[i] = q;
            }
            return ok();
        }
    }
    queue.message[queue.count] = m;
    queue.key[queue.count] = k;
    queue.priority[queue.count] = q;
    ++queue.count;
    return ok();
}

Status damage_notices(CarImage car, NoticeQueue* queue, float& watch) {
    using namespace notice_fields;
    std::array<std::int32_t, stage_count> stage{};
    std::array<float, gauge_count> gauge{};
    for (std::size_t i = 0; i < stage_count; ++i) stage[i] = car.i32(stages + 4 * i);
    for (std::size_t i = 0; i < gauge_count; ++i) gauge[i] = car.f32(gauges + 4 * i);
    // The queue is changed in place as the rules run; a refusal leaves the stages unwritten.
    for (const NoticeRule& rule : notice_rules()) {
        if (rule.kind == R::end) break;
        std::int32_t& s = stage[rule.stage_word];
        if (s != rule.stage) continue;
        const float threshold = static_cast<float>(rule.threshold);
        // Set before the gauge is compared, so it also records thresholds that were not reached;
        // the last rule with a matching stage wins.
        watch = threshold;
        const float g = gauge[rule.gauge];
        if (rule.kind == R::rearm) {
            // Negated so that a NaN gauge re-arms; in the raise test below NaN does nothing.
            if (!(g >= threshold)) s = rule.next;
            continue;
        }
        if (!(g >= threshold)) continue;
        s = rule.next;
        // The gauge's bits are the key, so one reading climbing several stages shares a key: a
        // reading of 95 on a three-stage gauge can leave one entry lifted to priority 3. The stage
        // has already moved, so a notice that a full queue ignores is not raised again on the next
        // call.
        if (queue) ZELK_TRY(queue_notice(*queue, rule.message, rule.priority, std::bit_cast<std::uint32_t>(g)));
    }
    for (std::size_t i = 0; i < stage_count; ++i) car.set_i32(stages + 4 * i, stage[i]);
    return ok();
}

void next_damage_notice(CarImage car, NoticeQueue& queue) {
    using namespace notice_fields;
    if (car.u32(message) != 0 || car.u8(message_busy) != 0 || queue.count == 0) return;
    const std::uint32_t m = queue.message[0];
    // The columns shift down together to keep message, key and priority aligned; the stale last
    // element lies outside the count.
    --queue.count;
    for (auto* column : {&queue.message, &queue.key, &queue.priority})
        std::copy(column->begin() + 1, column->end(), column->begin());
    // A queued message 0 is consumed and still starts the timers, but leaves the slot empty.
    if (m != 0) car.set_u32(message, m);
    car.set_i32(message_pause, 50);
    car.set_i32(message_time, 300);
}

}  // namespace zelk::physics
