/*
 * Hashes, stretches and compares through one helper that digests two byte pieces laid end to end.
 * fresh_record fills a salt, then stretches the password with it. The same salt and password give
 * the same key again through stretch_key, so two holders of a key compute equal proofs for one
 * challenge, which same_proof then compares.
 */
#include "net/password.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include <nettle/sha2.h>
#include <sys/random.h>

#include "zelk/base/error.hpp"

namespace zelk::net::password {

Digest sha256(std::span<const std::uint8_t> bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    Digest out;
    sha256_digest(&context, out.size(), out.data());
    return out;
}

namespace {

// The digest of two pieces joined (at most a digest and a password's bytes).
Digest digest_of(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
    std::vector<std::uint8_t> joined(first.begin(), first.end());
    joined.insert(joined.end(), second.begin(), second.end());
    return sha256(joined);
}

}  // namespace

Key stretch_key(const Salt& salt, std::span<const std::uint8_t> password) {
    Digest h = digest_of(salt, password);
    // The digest above is the first, so the loop starts at 1 to make 4,096 in all.
    for (int round = 1; round < stretch_digests; ++round) h = digest_of(h, salt);
    return h;
}

KeyRecord fresh_record(std::span<const std::uint8_t> password) {
    KeyRecord record;
    // The salt must be filled before the next line, since the key is derived from it.
    fill_unpredictable(record.salt);
    record.key = stretch_key(record.salt, password);
    return record;
}

Digest proof(const Challenge& challenge, const Key& key) { return digest_of(challenge, key); }

void fill_unpredictable(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from what is already filled.
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            panic(std::string("no unpredictable bytes: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
}

bool same_proof(std::span<const std::uint8_t> received, const Digest& expected) {
    if (received.size() != expected.size()) return false;
    std::uint8_t difference = 0;
    // Differing bits gather in one byte with no early exit.
    for (std::size_t i = 0; i < expected.size(); ++i) difference |= received[i] ^ expected[i];
    return difference == 0;
}

}  // namespace zelk::net::password
