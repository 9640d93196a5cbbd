// The built-in car model table: six rows of 34 numbers indexed by a car's model (clamped to
// 0..33): the first of the car's eight plates, the object numbers of its three object slots, and
// its mark kind (twice).
#pragma once

#include <array>
#include <cstdint>

namespace zelk::race::car_models {

inline constexpr std::size_t model_count = 34;
using Row = std::array<std::int32_t, model_count>;

inline constexpr std::array<Row, 6> table{{
    {1000, 1008, 1016, 1024, 1032, 1040, 1232, 1056, 1064, 1072, 1080, 1088, 1096, 1104, 1112, 1120, 1128,
     1136, 1144, 1152, 1160, 1168, 1176, 1184, 1048, 1192, 1227, 1226, 1225, 1225, 1219, 1219, 1228, 1264},
    {401, 403, 405, 407, 409, 411, 451, 415, 417, 419, 421, 423, 425, 427, 429, 431, 433,
     435, 437, 439, 441, 443, 445, 447, 413, 449, 453, 455, 457, 459, 463, 463, 465, 570},
    {402, 404, 406, 408, 410, 412, 452, 416, 418, 420, 422, 424, 426, 428, 430, 432, 434,
     436, 438, 440, 442, 444, 446, 448, 414, 450, 454, 456, 458, 460, 464, 464, 465, 570},
    {501, 503, 505, 507, 509, 511, 551, 515, 517, 519, 521, 523, 525, 527, 529, 531, 533,
     535, 537, 539, 541, 543, 545, 547, 513, 549, 553, 555, 557, 559, 563, 563, 565, 571},
    {0, 1, 2, 3, 4, 5, 11, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 30, 31, 33},
    {0, 1, 2, 3, 4, 5, 11, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 30, 31, 33},
}};

inline constexpr std::size_t first_plate = 0;

// The row's value for a model, clamped to 0..33.
constexpr std::int32_t value(std::size_t row, std::int32_t model) {
    const std::int32_t clamped = model < 0 ? 0 : model > 33 ? 33 : model;
    return table[row][static_cast<std::size_t>(clamped)];
}

}  // namespace zelk::race::car_models
