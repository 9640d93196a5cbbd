// The headers that nearly every test file reads: GoogleTest, fmt and the standard library. They
// are compiled once into one precompiled header that every test program takes in, so that no
// batch of test files parses them again. Only headers from outside the project belong here: the
// game's own headers change often, and each change would rebuild every test program.
#pragma once

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>
