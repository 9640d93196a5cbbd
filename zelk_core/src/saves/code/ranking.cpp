/*
 * Merges best-time records from a code into the fixed-length lists of six byte tables.
 * rank_best_tables sorts the incoming rows by table and list, and read_best_section ranks them
 * against the computers' times already held, while the players' held records fill whatever places
 * are left. The winners are written back through take_travelling, which copies chosen byte ranges,
 * so a place keeps its other bytes whichever record lands in it.
 */
#include "zelk/core/saves/code/ranking.hpp"

#include "saves/code/payload_bytes.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::saves::code {
namespace {

constexpr std::size_t name_bytes_travelling = 31;

// The view ends before the first zero, or covers the whole field when there is none, and it points
// into the field.
std::string_view name_text(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

// The byte ranges of a head code.
struct Range {
    std::size_t at;
    std::size_t size;
};
// Codes 0 to 7 are the words from byte 0 on, so 7 is bytes 28 to 31; 8 is at 64, 9 to 12 run from
// 76 to 91, and 13 is the 64 bytes at 92. A code above 13 would index past the array.
Range head_range(std::uint8_t code) {
    if (code <= 7) return {4u * code, 4};
    if (code == 13) return {92, 64};
    constexpr std::array<std::size_t, 5> high{64, 76, 80, 84, 88};
    return {high[code - 8], 4};
}

// The ranges do not overlap, so the order of the codes does not change what is copied. Code 0 is
// in none of the lists.
const Heads best1_heads{3, 5, 1, 2, 7, 4, 6, 8, 9, 10, 11, 12};
const Heads best2_heads{3, 5, 1, 2, 7, 4, 6, 8};
const Heads event_heads{3, 5, 1, 2, 7, 4, 6, 8, 10, 11, 12, 13};

const std::array<ListRule, 6> best_rules{{
    {{}, 56, true, true, true},
    {best1_heads, 20, false, true, true},
    {best2_heads, 20, true, true, true},
    {event_heads, 20, false, true, true},
    {event_heads, 20, false, false, false},
    {event_heads, 20, false, false, false},
}};
const ListRule rally_rule{event_heads, 24, false, true, true};

// Owns a copy of the record, because the places are overwritten while later candidates are still
// to be written.
struct Candidate {
    std::vector<std::uint8_t> bytes;
    std::int64_t key = 0;
    bool from_code = false;
};

// Smaller keys rank first, so larger_first negates: words 500 and 300 become -500 and -300, and
// 500 leads. 64 bits hold any unsigned word and its negation.
std::int64_t key_of(std::span<const std::uint8_t> record, const ListRule& rule) {
    const std::uint32_t word = u32_at(record, rule.key_at);
    const std::int64_t key = rule.key_signed ? std::int64_t{static_cast<std::int32_t>(word)} : std::int64_t{word};
    return rule.larger_first ? -key : key;
}

// Every byte of `from` that travels, into `place`.
void take_travelling(std::span<std::uint8_t> place, std::span<const std::uint8_t> from, std::size_t record_size,
                     const ListRule& rule) {
    if (record_size == 60) {
        // All but the first word and the holder name's last byte.
        std::copy(from.begin() + 4, from.begin() + 55, place.begin() + 4);
        std::copy(from.begin() + 56, from.end(), place.begin() + 56);
        return;
    }
    for (const std::uint8_t code : rule.heads) {
        const Range range = head_range(code);
        std::copy_n(from.begin() + range.at, range.size, place.begin() + range.at);
    }
    // The last of the name's 32 bytes stays the place's own.
    const std::size_t name = time_fields(TimeLayout::B).name;
    std::copy_n(from.begin() + name, name_bytes_travelling, place.begin() + name);
}

}  // namespace

// The player word must be 0, and the holder's name either empty or one of the driver names.
bool is_computers_time(std::span<const std::uint8_t> record, TimeLayout layout,
                       const std::vector<std::string>& driver_names) {
    const TimeFields fields = time_fields(layout);
    if (u32_at(record, fields.player) != 0) return false;
    const std::string_view holder = name_text(record.subspan(fields.name, 32));
    return holder.empty() || std::find(driver_names.begin(), driver_names.end(), holder) != driver_names.end();
}

const ListRule& best_table_rule(std::size_t table) {
    return best_rules.at(table);
}

const ListRule& rally_list_rule() {
    return rally_rule;
}

void read_best_section(std::span<std::uint8_t> table, std::size_t record_size, std::size_t list,
                       std::span<const std::span<const std::uint8_t>> incoming, const ListRule& rule,
                       const std::vector<std::string>& driver_names) {
    const TimeLayout layout = record_size == 60 ? TimeLayout::A : TimeLayout::B;
    const std::span<std::uint8_t> run = table.subspan(list * records_a_list * record_size, records_a_list * record_size);
    auto place = [&](std::size_t i) { return run.subspan(i * record_size, record_size); };
    std::array<bool, records_a_list> computers{};
    for (std::size_t i = 0; i < records_a_list; ++i) computers[i] = is_computers_time(place(i), layout, driver_names);
    // With nothing incoming, a list held wholly by computers stays as it is. If a player holds a
    // place, the list is still reordered, computers' times first.
    if (incoming.empty() && std::all_of(computers.begin(), computers.end(), [](bool c) { return c; })) return;

    std::vector<Candidate> ranked, players;
    for (const auto record : incoming) ranked.push_back({{record.begin(), record.end()}, key_of(record, rule), true});
    for (std::size_t i = 0; i < records_a_list; ++i) {
        Candidate held{{place(i).begin(), place(i).end()}, key_of(place(i), rule), false};
        (computers[i] ? ranked : players).push_back(std::move(held));
    }
    // On equal keys code_wins_ties decides whether incoming or held records lead. Within one of
    // those groups the stable sort keeps the earlier order.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.from_code == rule.code_wins_ties && b.from_code != rule.code_wins_ties;
    });
    ranked.resize(std::min(ranked.size(), records_a_list));
    // Computers and players together fill the list, so the players cannot run out here. In a list
    // of ten with 7 computers' times and 1 incoming, the first 2 of 3 players' records stay, in
    // list order, without being compared by key.
    for (std::size_t k = 0; ranked.size() < records_a_list; ++k) ranked.push_back(std::move(players[k]));
    for (std::size_t i = 0; i < records_a_list; ++i) take_travelling(place(i), ranked[i].bytes, record_size, rule);
}

// Returns nothing on success and the refusal text when a row names a list its table lacks. Tables
// are done in turn, so those before the refused row's table have already been changed by then.
std::optional<std::string> rank_best_tables(std::array<std::vector<std::uint8_t>, 6>& tables,
                                            std::span<const BestTimeRow> best_times,
                                            const std::vector<std::string>& driver_names) {
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::size_t size = best_time_record_sizes[t];
        const std::size_t lists = tables[t].size() / (records_a_list * size);
        std::vector<std::vector<std::span<const std::uint8_t>>> incoming(lists);
        for (const BestTimeRow& row : best_times) {
            if (row.table != t) continue;
            if (row.list >= lists) return std::string(no_such_best_list);
            incoming[row.list].push_back(row.record);
        }
        for (std::size_t n = 0; n < lists; ++n)
            read_best_section(tables[t], size, n, incoming[n], best_table_rule(t), driver_names);
    }
    return std::nullopt;
}

}  // namespace zelk::saves::code
