// The password of a hosted session never travels: the host keeps a key stretched from the
// password and a salt, and a joining machine proves that it holds the same key by digesting a
// fresh challenge with it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zelk::net::password {

using Digest = std::array<std::uint8_t, 32>;
using Salt = std::array<std::uint8_t, 16>;
using Challenge = std::array<std::uint8_t, 16>;
using Key = Digest;

inline constexpr int stretch_digests = 4096;

// SHA-256 of a byte string.
Digest sha256(std::span<const std::uint8_t> bytes);

// h = SHA-256(salt, password), then 4,095 times h = SHA-256(h, salt). An empty password still
// gives a key: the first digest covers the salt alone.
Key stretch_key(const Salt& salt, std::span<const std::uint8_t> password);

// A stretched key with the salt it was stretched with: what a host keeps of its password.
struct KeyRecord {
    Key key{};
    Salt salt{};
    friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};

// A fresh salt and the password's key stretched with it.
KeyRecord fresh_record(std::span<const std::uint8_t> password);

// SHA-256(challenge, key).
Digest proof(const Challenge& challenge, const Key& key);

// Fills the bytes from the system's source of unpredictable bytes (a salt, a challenge).
void fill_unpredictable(std::span<std::uint8_t> out);

// Whether a received proof equals the expected one, compared over all 32 bytes whatever the
// first difference.
bool same_proof(std::span<const std::uint8_t> received, const Digest& expected);

}  // namespace zelk::net::password
