// The damage notices of a car: its 47 damage gauges compared each step with a fixed table of
// rules that raise a numbered message, with a priority, when a gauge climbs past a stage (and
// re-arm the temperature gauges once they cool), the messages queued per car, and the first
// queued message handed to the car's message slot when the slot is free.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "physics/work.hpp"
#include "zelk/base/memory/notice_queue_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

namespace notice_fields {
inline constexpr std::size_t gauges = 540;   // 47 f32: btmpf, btmpr, ctmp, engine, ... tyres
inline constexpr std::size_t gauge_count = 47;
inline constexpr std::size_t stages = 728;   // 35 i32, right after the gauges
inline constexpr std::size_t stage_count = 35;
inline constexpr std::size_t message = 1608;  // msgtopre: 0 none
inline constexpr std::size_t message_time = 1620;
inline constexpr std::size_t message_pause = 1624;
inline constexpr std::size_t message_busy = 3388;  // byte
static_assert(gauges + 4 * gauge_count == stages);
}  // namespace notice_fields

inline constexpr std::string_view queue_overfull = "a notice queue of more than 0x20 entries";

// A car's notice queue and the flags word that turns it on (bit 4): the race cells' record.
using NoticeQueue = race::NoticeQueue;

// One rule: raise (kind 0) when gauge >= threshold, re-arm (kind 1) when gauge < threshold; it
// applies only while its stage word holds `stage`, and then sets `next`.
struct NoticeRule {
    enum Kind : std::int32_t { raise = 0, rearm = 1, end = 2 };
    Kind kind = end;
    std::int32_t stage = 0;
    std::int32_t threshold = 0;
    std::int32_t next = 0;
    std::uint32_t message = 0, priority = 0;
    std::uint32_t stage_word = 0, gauge = 0;
};
std::span<const NoticeRule> notice_rules();

// Queues a notice (message m, priority q, key k): nothing when the queue is off or full; a raise
// with the same key and a priority already queued lifts that entry instead of adding one.
Status queue_notice(NoticeQueue& queue, std::uint32_t m, std::uint32_t q, std::uint32_t k);

// Runs the rules over the car's gauges and stages; `watch` takes each applied rule's threshold
// (the car feel record's notice watch word). No queue: the stages move and nothing is queued. A
// damaged queue is refused and the stages are left as they were.
Status damage_notices(CarImage car, NoticeQueue* queue, float& watch);

// Hands the queue's first message to the car's message slot when the slot is empty and not busy.
void next_damage_notice(CarImage car, NoticeQueue& queue);

}  // namespace zelk::physics
