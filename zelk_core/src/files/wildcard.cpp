/*
 * Matches file names against patterns of "*" and "?" without regard to case. match_pattern adds a
 * rule for names without a dot and hands the rest to a recursive matcher that remembers its
 * answers.
 */
#include "zelk/core/files/wildcard.hpp"

#include <cstdint>
#include <vector>

namespace zelk::files {

namespace {
// Folds the accented letters of Windows-1252 as well as ASCII. 0xF7 is a division sign, not a
// letter, so it stays.
std::uint8_t upper_byte(std::uint8_t b) {
    if (b >= 0x61 && b <= 0x7A) return b - 0x20;
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return b - 0x20;
    if (b == 0x9A || b == 0x9C || b == 0x9E) return b - 0x10;
    if (b == 0xFF) return 0x9F;
    return b;
}

bool same_byte(char a, char b) {
    return upper_byte(static_cast<std::uint8_t>(a)) == upper_byte(static_cast<std::uint8_t>(b));
}

// The matcher walks (pattern position, name position) pairs; a pair's answer never changes, so
// it is remembered and a pattern of many "*" stays quick.
class Matcher {
  public:
    Matcher(std::string_view pattern, std::string_view name)
        : p_(pattern), n_(name), seen_((pattern.size() + 1) * (name.size() + 1), unknown) {}

    bool match(std::size_t p, std::size_t n) {
        // The reference survives the recursion because the table never grows, and each nested call
        // has a larger p, so no slot waits on itself.
        std::int8_t& slot = seen_[p * (n_.size() + 1) + n];
        if (slot == unknown) slot = compute(p, n) ? 1 : 0;
        return slot == 1;
    }

  private:
    static constexpr std::int8_t unknown = -1;

    bool compute(std::size_t p, std::size_t n) {
        if (n == n_.size()) {
            while (p < p_.size() && p_[p] == '?') ++p;
            if (p == p_.size()) return true;
            return p_[p] == '*' && match(p + 1, n);
        }
        if (p == p_.size()) return false;
        if (p_[p] == '*') {
            for (std::size_t from = n; from <= n_.size(); ++from) {
                if (match(p + 1, from)) return true;
            }
            return false;
        }
        if (p_[p] == '?') {
            if (n_[n] == '.' && match(p + 1, n)) return true;
            return match(p + 1, n + 1);
        }
        return same_byte(p_[p], n_[n]) && match(p + 1, n + 1);
    }

    std::string_view p_, n_;
    std::vector<std::int8_t> seen_;
};
}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    return Matcher(pattern, name).match(0, 0);
}

bool match_pattern(std::string_view pattern, std::string_view name) {
    // Lets "readme.*" accept "readme" by trying the pattern without its last two characters. If
    // that fails, the full pattern is still tried.
    if (pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string_view::npos) {
        if (match_pattern(pattern.substr(0, pattern.size() - 2), name)) return true;
    }
    return wildcard_match(pattern, name);
}

}  // namespace zelk::files
