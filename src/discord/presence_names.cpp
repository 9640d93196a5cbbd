/*
 * Finds names by binary search in a constant table and reshapes car names for the presence. A
 * car's id goes through presence_name and then trim_car_name; picture_key trims for itself, so it
 * takes a full name or a trimmed one and gives the same key for both. The views from presence_name
 * point at string literals and stay valid for the whole run, while the other functions return
 * strings of their own.
 */
#include "discord/presence_names.hpp"

#include <algorithm>
#include <array>

namespace zelk::discord {

namespace {

// The array of these rows has its size written out, so a new row needs a larger size. A size
// larger than the list would add rows with id 0 at the end and break the ascending order the
// search relies on.
struct NameRow {
    std::int32_t id;
    std::string_view name;
};

// In ascending id order.
constexpr std::array<NameRow, 76> names{{
    {543, "Manual"},
    {544, "Semi-automatic"},
    {545, "Automatic"},
    {546, "Cirelle Sazzo (A6)"},
    {547, "Fawley Escala RS2000 (A7)"},
    {548, "Hoshi Civara (A6)"},
    {549, "Haruto Coupe Evo II (A7)"},
    {550, "Mizuhara Lanza Evo V (A8)"},
    {551, "Nakura Alvena (A7)"},
    {552, "Nakura Mirra Maxi (A5)"},
    {553, "Perrault 106 Maxi (A6)"},
    {554, "Perrault 206 WRC (A8)"},
    {555, "Pradon Compact (A6)"},
    {556, "Pradon Wirra/Presta (A8)"},
    {557, "Ravenne Melisse (A7)"},
    {558, "Sela Iberra Cupro Sport (A7)"},
    {559, "Sela Coralia WRC (A8)"},
    {560, "Skarva Fidelia (A6)"},
    {561, "Skarva Oktana (A7)"},
    {562, "Sorano Impeto WRC (A8)"},
    {563, "Vantwell Astrel (A7)"},
    {564, "Kaltwagen Gale GTI Mk IV (A7)"},
    {565, "Fawley Escala Maxi (A7)"},
    {566, "Fawley Panta (A5)"},
    {567, "Mizuhara Lanza Evo IV (A8)"},
    {568, "Fell Rambler (A8)"},
    {569, "Tractor (A5)"},
    {570, "QX Turbo (A8)"},
    {571, "QX Hothatch (A7)"},
    {572, "Corvel's Dicemobile (A7)"},
    {573, "Max Power Car (A8)"},
    {574, "Skip (A5)"},
    {575, "Turbotater (A8)"},
    {576, "Moo 1.8bse Turbo (A8)"},
    {577, "Lambaaghini (A6)"},
    {578, "Radio Control Car (A7)"},
    {579, "Welsh Sheep Wagon (A7)"},
    {580, "Local Shop (A6)"},
    {832, "Simulation"},
    {833, "Arcade"},
    {1000, "Clocaenog Mid"},
    {1001, "Penmachno South"},
    {1002, "Myherin"},
    {1003, "Hafren"},
    {1004, "Dyfi"},
    {1005, "Gartheiniog"},
    {1006, "Chirdonhead"},
    {1007, "Falstone"},
    {1008, "Kershope"},
    {1009, "Pundershaw"},
    {1010, "Riccarton"},
    {1011, "Newcastleton"},
    {1012, "Twiglees"},
    {1013, "Yair"},
    {1014, "Cardrona"},
    {1015, "Black Loch"},
    {1016, "Glentrool"},
    {1017, "Ae"},
    {1018, "Moon and Star"},
    {1019, "Bothwell"},
    {1020, "Whitchester"},
    {1021, "Eccles"},
    {1022, "Langton"},
    {1023, "Fogo"},
    {1024, "Hamilton's Folly"},
    {1025, "Tyrone's Ditches"},
    {1026, "Feeney"},
    {1027, "Parkanaur"},
    {1028, "Lisnamuck"},
    {1029, "Tardree"},
    {1030, "Port Soderick"},
    {1031, "Ballagyr"},
    {1032, "Curraghs"},
    {1033, "Tholt-y-Will"},
    {1034, "Injerbreck"},
    {1035, "Cringle"},
}};

// This id has no row in the table: car_name_for_number answers it by itself, and presence_name
// gives none for it.
constexpr std::int32_t clea_id = 4152;

}  // namespace

std::optional<std::string_view> presence_name(std::int32_t text_id) {
    const auto* found = std::lower_bound(names.begin(), names.end(), text_id,
                                         [](const NameRow& row, std::int32_t id) { return row.id < id; });
    // The search stops at the first id not below the one asked for, so a gap needs the second
    // test: 581 lands on 832 and gives none. An id above 1035 lands on the end, which must be
    // tested before the row is read.
    if (found == names.end() || found->id != text_id) return std::nullopt;
    return found->name;
}

// The id is not checked to be a car's: 545 gives "Automatic".
std::optional<std::string> car_name_for_number(std::int32_t text_id) {
    if (text_id == clea_id) return std::string("Ravenne Clea");
    const auto name = presence_name(text_id);
    if (!name) return std::nullopt;
    return trim_car_name(*name);
}

std::string trim_car_name(std::string_view name) {
    // The space is part of the match, so it goes with the bracket: "Skip (A5)" is cut at 4 and
    // leaves "Skip". A name that is only "(A5)" has no space before the bracket and stays whole.
    const std::size_t cut = name.rfind(" (");
    if (cut == std::string_view::npos || name.empty() || name.back() != ')') return std::string(name);
    return std::string(name.substr(0, cut));
}

std::string picture_key(std::string_view car_name) {
    std::string key;
    // Set while other bytes are skipped and turned into an underscore only when the next kept
    // character comes, so a run gives one and a trailing run none. "Corvel's Dicemobile (A7)"
    // becomes "corvel_s_dicemobile".
    bool gap = false;
    for (const char c : trim_car_name(car_name)) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (lower || upper || digit) {
            if (gap && !key.empty()) key += '_';
            gap = false;
            key += upper ? static_cast<char>(c - 'A' + 'a') : c;
        } else {
            gap = true;
        }
    }
    return key;
}

}  // namespace zelk::discord
