#include "platform/crypto/Pbkdf2.h"

#include <nettle/sha1.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace lumeko {

namespace {

// Every secure read and write derives a key, so the derivation is the game's hottest loop (a catalogue build
// does 460 of them). HMAC over a 20-byte message is exactly one SHA-1 block for the inner hash and one for the
// outer hash once the padded key blocks are absorbed, so each iteration costs two bare compressions on
// pre-padded blocks instead of the general HMAC path's context copies, buffering and finalisation.

constexpr std::size_t kBlock = 64;
constexpr std::size_t kDigest = 20;
using State = std::array<std::uint32_t, 5>;

constexpr State kSha1Iv = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

std::atomic<std::uint64_t> derivations{0};

void StoreBigEndian(const State& state, std::uint8_t* out) {
    for (std::size_t i = 0; i < state.size(); ++i) {
        out[4 * i] = static_cast<std::uint8_t>(state[i] >> 24);
        out[4 * i + 1] = static_cast<std::uint8_t>(state[i] >> 16);
        out[4 * i + 2] = static_cast<std::uint8_t>(state[i] >> 8);
        out[4 * i + 3] = static_cast<std::uint8_t>(state[i]);
    }
}

void StoreBitLength(std::uint64_t bytes, std::uint8_t* end) {
    const std::uint64_t bits = bytes * 8;
    for (int i = 0; i < 8; ++i) end[-1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

/// Continues a hash whose first 64 bytes (the padded key block) are already absorbed into `state`.
State HashAfterKeyBlock(State state, const std::uint8_t* message, std::size_t length) {
    const std::size_t padded = (length + 1 + 8 + kBlock - 1) / kBlock * kBlock;
    std::vector<std::uint8_t> buffer(padded, 0);
    std::memcpy(buffer.data(), message, length);
    buffer[length] = 0x80;
    StoreBitLength(kBlock + length, buffer.data() + padded);
    for (std::size_t at = 0; at < padded; at += kBlock) nettle_sha1_compress(state.data(), buffer.data() + at);
    return state;
}

struct HmacKey {
    State inner;
    State outer;
};

HmacKey PrepareKey(std::string_view password) {
    std::array<std::uint8_t, kBlock> key{};
    if (password.size() > kBlock) {
        sha1_ctx ctx{};
        sha1_init(&ctx);
        sha1_update(&ctx, password.size(), reinterpret_cast<const std::uint8_t*>(password.data()));
        sha1_digest(&ctx, kDigest, key.data());
    } else {
        std::memcpy(key.data(), password.data(), password.size());
    }
    HmacKey prepared{kSha1Iv, kSha1Iv};
    std::array<std::uint8_t, kBlock> pad{};
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
    nettle_sha1_compress(prepared.inner.data(), pad.data());
    for (std::size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
    nettle_sha1_compress(prepared.outer.data(), pad.data());
    return prepared;
}

}  // namespace

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, unsigned iterations, std::size_t length) {
    if (iterations == 0) throw std::invalid_argument("Pbkdf2HmacSha1: iterations must be at least 1");
    if (length == 0) throw std::invalid_argument("Pbkdf2HmacSha1: length must be at least 1");
    derivations.fetch_add(1, std::memory_order_relaxed);
    const HmacKey key = PrepareKey(password);

    // One block holds a 20-byte message after the key block: message, 0x80, zeros, the length in bits.
    std::array<std::uint8_t, kBlock> innerBlock{};
    std::array<std::uint8_t, kBlock> outerBlock{};
    innerBlock[kDigest] = 0x80;
    outerBlock[kDigest] = 0x80;
    StoreBitLength(kBlock + kDigest, innerBlock.data() + kBlock);
    StoreBitLength(kBlock + kDigest, outerBlock.data() + kBlock);

    std::string out(length, '\0');
    std::vector<std::uint8_t> first(salt.begin(), salt.end());
    first.resize(salt.size() + 4);
    for (std::uint32_t blockIndex = 1, done = 0; done < length; ++blockIndex, done += kDigest) {
        first[salt.size()] = static_cast<std::uint8_t>(blockIndex >> 24);
        first[salt.size() + 1] = static_cast<std::uint8_t>(blockIndex >> 16);
        first[salt.size() + 2] = static_cast<std::uint8_t>(blockIndex >> 8);
        first[salt.size() + 3] = static_cast<std::uint8_t>(blockIndex);

        State inner = HashAfterKeyBlock(key.inner, first.data(), first.size());
        StoreBigEndian(inner, outerBlock.data());
        State u = key.outer;
        nettle_sha1_compress(u.data(), outerBlock.data());
        State t = u;
        for (unsigned i = 1; i < iterations; ++i) {
            StoreBigEndian(u, innerBlock.data());
            inner = key.inner;
            nettle_sha1_compress(inner.data(), innerBlock.data());
            StoreBigEndian(inner, outerBlock.data());
            u = key.outer;
            nettle_sha1_compress(u.data(), outerBlock.data());
            for (std::size_t w = 0; w < t.size(); ++w) t[w] ^= u[w];
        }
        std::array<std::uint8_t, kDigest> bytes{};
        StoreBigEndian(t, bytes.data());
        const std::size_t take = std::min(kDigest, length - done);
        std::memcpy(out.data() + done, bytes.data(), take);
    }
    return out;
}

std::uint64_t Pbkdf2Derivations() { return derivations.load(std::memory_order_relaxed); }

}  // namespace lumeko
