/*
 * Hashes strings with a keyed SipHash whose 128-bit key is drawn once per process from
 * std::random_device. The same string hashes alike within a run but differently between runs. The
 * string_view overload does the work, and the juce::String overload hashes the string's UTF-8
 * bytes. generateHash reduces the hash into 0 to upperLimit - 1.
 */
#include "core/platform/KeyedStringHash.h"

#include <cstdint>
#include <cstring>
#include <random>

namespace
{
struct SipKey
{
    std::uint64_t k0, k1;
};

const SipKey& processKey()
{
    // A function-local static is initialised once, on first use and thread-safely, so every hash
    // in the process shares one key.
    static const SipKey key = [] {
        std::random_device device;
        // Two calls are combined into each 64-bit key word.
        const auto draw = [&device] { return ((std::uint64_t) device() << 32) ^ (std::uint64_t) device(); };
        return SipKey { draw(), draw() };
    }();
    return key;
}

// b must lie in 1..63, since a shift by 64 is undefined; the calls here pass 13 to 32.
constexpr std::uint64_t rotl (std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

// SipHash-1-3 (Aumasson and Bernstein; the round counts Rust's and Python's tables use).
std::uint64_t sipHash13 (const SipKey& key, const unsigned char* data, std::size_t length)
{
    std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull, v1 = key.k1 ^ 0x646f72616e646f6dull;
    std::uint64_t v2 = key.k0 ^ 0x6c7967656e657261ull, v3 = key.k1 ^ 0x7465646279746573ull;

    const auto round = [&] {
        v0 += v1; v1 = rotl (v1, 13); v1 ^= v0; v0 = rotl (v0, 32);
        v2 += v3; v3 = rotl (v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl (v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl (v1, 17); v1 ^= v2; v2 = rotl (v2, 32);
    };

    const auto absorb = [&] (std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    };

    // Rounds the length down to a multiple of 8: for 13 bytes, whole is 8 and the loop absorbs one
    // block.
    const auto whole = length & ~(std::size_t) 7;
    for (std::size_t i = 0; i < whole; i += 8)
    {
        std::uint64_t m = 0;
        // Bytes are assembled little-endian, so the hash does not depend on the host's byte order.
        for (int b = 0; b < 8; ++b)
            m |= (std::uint64_t) data[i + (std::size_t) b] << (8 * b);
        absorb (m);
    }

    // The last block carries the length's low byte in its top byte and the 0 to 7 leftover bytes
    // below it; for 13 bytes that is 13 << 56 plus five data bytes.
    std::uint64_t last = (std::uint64_t) length << 56;
    for (std::size_t b = 0; whole + b < length; ++b)
        last |= (std::uint64_t) data[whole + b] << (8 * b);
    absorb (last);

    v2 ^= 0xff;
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
}
}

std::size_t KeyedStringHash::operator() (std::string_view utf8) const noexcept
{
    return (std::size_t) sipHash13 (processKey(), reinterpret_cast<const unsigned char*> (utf8.data()), utf8.size());
}

std::size_t KeyedStringHash::operator() (const juce::String& text) const noexcept
{
    return (*this) (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

int KeyedStringHash::generateHash (const juce::String& text, int upperLimit) const noexcept
{
    // jmax keeps a zero or negative limit from dividing by zero; such a limit always gives 0.
    return (int) ((*this) (text) % (std::size_t) juce::jmax (1, upperLimit));
}
