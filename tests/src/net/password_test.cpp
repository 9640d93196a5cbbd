/*
 * Checks a salted password scheme by rebuilding each step from the one below it. SHA-256 is held
 * to known digests first, since the later tests use the same function to work out what they
 * expect. The password and a salt are then stretched into a key, and the key is digested after a
 * challenge to give the proof, which same_proof compares with another. The fixed hex strings pin
 * the keys, so an error shared by both sides of a comparison would still show.
 */
#include "net/password.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include <fmt/format.h>

#include <vector>

namespace zelk::net::password {
namespace {

// The span borrows the characters, so the text must outlive it.
std::span<const std::uint8_t> password_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string hex_of_digest(const Digest& digest) {
    std::string out;
    for (const std::uint8_t byte : digest) out += fmt::format("{:02x}", byte);
    return out;
}

Salt counting_salt() {
    Salt salt;
    std::iota(salt.begin(), salt.end(), std::uint8_t{0});
    return salt;
}

TEST(SessionPassword, TheDigestPassesTheStandardsVectors) {
    const std::string million(1'000'000, 'a');
    const struct {
        std::string_view message;
        std::string_view digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex_of_digest(sha256(password_bytes(c.message))), c.digest) << c.message.size() << " bytes";
    }
}

TEST(SessionPassword, TheKeyIsFourThousandAndNinetySixDigestsOfTheSaltAndPassword) {
    const Salt salt = counting_salt();
    // The same chain built here from the digest alone.
    const auto chained = [&](std::string_view text) {
        std::vector<std::uint8_t> first(salt.begin(), salt.end());
        first.insert(first.end(), text.begin(), text.end());
        Digest h = sha256(first);
        // The digest of salt and password is the first, so starting at 1 adds 4095 more for 4096
        // in all. Each takes the previous digest first and the salt after it.
        for (int round = 1; round < 4096; ++round) {
            std::vector<std::uint8_t> next(h.begin(), h.end());
            next.insert(next.end(), salt.begin(), salt.end());
            h = sha256(next);
        }
        return h;
    };
    const Key key = stretch_key(salt, password_bytes("rally"));
    EXPECT_EQ(key, chained("rally"));
    EXPECT_EQ(hex_of_digest(key), "86b22819347eae6d1bff2269f40b5518462abc5017c093fbb98b065e0a2ad5d6");
    // An empty password still gives a key: its first digest covers the salt alone.
    const Key empty = stretch_key(salt, {});
    EXPECT_EQ(empty, chained(""));
    EXPECT_EQ(hex_of_digest(empty), "2fd34ce28e50a6c49e61529b0dd9c5a44323428f8f0dae114df4e5d81ee274ad");
    Salt other = salt;
    // Counting up from 0, byte 15 holds 15 and becomes 14: one flipped bit in the salt must change
    // the key.
    other[15] ^= 1;
    EXPECT_NE(stretch_key(other, password_bytes("rally")), key);
}

TEST(SessionPassword, TheProofDigestsTheChallengeWithTheKeyAndChangesWithIt) {
    const Key key = stretch_key(counting_salt(), password_bytes("rally"));
    Challenge first{};
    Challenge second{};
    second[0] = 1;
    std::vector<std::uint8_t> joined(first.begin(), first.end());
    joined.insert(joined.end(), key.begin(), key.end());
    EXPECT_EQ(proof(first, key), sha256(joined));
    EXPECT_NE(proof(first, key), proof(second, key));
    EXPECT_TRUE(same_proof(proof(first, key), proof(first, key)));
    EXPECT_FALSE(same_proof(proof(second, key), proof(first, key)));
    const Digest right = proof(first, key);
    // The 31 bytes agree with the right digest as far as they go, so the length has to count too.
    EXPECT_FALSE(same_proof(std::span(right).first(31), right));
}

}  // namespace
}  // namespace zelk::net::password
