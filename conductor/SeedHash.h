#pragma once

#include <cstdint>

namespace vemla
{

/*  Every random decision is derived from the user's seed through one three-input hash.
    There is no shared generator: a decision opens a short stream from (seed, purpose,
    position), draws a fixed number of times from it and throws it away, so the same
    inputs give the same music whatever order bars are asked for in.

    All arithmetic is unsigned 64-bit and wraps. Integer inputs other than the seed
    enter sign-widened, which is what the implicit int -> uint64 conversion does; the
    seed enters as its 32-bit pattern widened without sign (use seedWord).
*/

/** The state of one seeded stream: a single word, odd after opening. */
using StreamState = std::uint64_t;

namespace seedconstants
{
    constexpr std::uint64_t golden     = 0x9E3779B97F4A7C15ull; // splitmix64 increment
    constexpr std::uint64_t mixFirst   = 0xBF58476D1CE4E5B9ull;
    constexpr std::uint64_t mixSecond  = 0x94D049BB133111EBull;
    constexpr std::uint64_t outputMult = 0x2545F4914F6CDD1Dull; // xorshift64*
}

/** The seed as a hash input: its 32-bit pattern widened without sign. */
constexpr std::uint64_t seedWord (std::int32_t seed) noexcept
{
    return static_cast<std::uint32_t> (seed);
}

/** The splitmix64 output function. */
constexpr std::uint64_t finalise (std::uint64_t z) noexcept
{
    z = (z ^ (z >> 30)) * seedconstants::mixFirst;
    z = (z ^ (z >> 27)) * seedconstants::mixSecond;
    return z ^ (z >> 31);
}

/** Mixes three inputs into one word; the basis of every seeded decision. */
constexpr std::uint64_t seedHash (std::uint64_t a, std::uint64_t b, std::uint64_t c) noexcept
{
    std::uint64_t h = finalise (a + seedconstants::golden);
    h = finalise ((h ^ b) + seedconstants::golden);
    h = finalise ((h ^ c) + seedconstants::golden);
    return h;
}

/** Opens a fresh stream for the decision named by (a, b, c). Never zero. */
constexpr StreamState seedStream (std::uint64_t a, std::uint64_t b, std::uint64_t c) noexcept
{
    return finalise (seedHash (a, b, c) + seedconstants::golden) | 1u;
}

/** Advances a stream in place (xorshift64); an odd state never reaches zero. */
constexpr void nextState (StreamState& s) noexcept
{
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
}

/** Advances the stream and returns 32 well-mixed bits. */
constexpr std::uint32_t draw32 (StreamState& s) noexcept
{
    nextState (s);
    return static_cast<std::uint32_t> ((s * seedconstants::outputMult) >> 32);
}

/** A float in [0, 1) with 24 bits of resolution; its largest value is 1 - 2^-24. */
inline float drawUnit (StreamState& s) noexcept
{
    return static_cast<float> (draw32 (s) >> 8) * 0x1.0p-24f;
}

/** An integer 0..n-1 (a count below 1 is taken as 1, so the result is 0). */
inline int drawBelow (StreamState& s, int n) noexcept
{
    const auto bits = draw32 (s);
    return n > 1 ? static_cast<int> (bits % static_cast<std::uint32_t> (n)) : 0;
}

/** The next output bits masked, e.g. mask 3 for an equal pick among four. */
inline int drawBits (StreamState& s, std::uint32_t mask) noexcept
{
    return static_cast<int> (draw32 (s) & mask);
}

/** Picks an index 0..5 with chances proportional to the weights (negative weights count
    as zero). Returns -1 without drawing when no weight is positive.
*/
inline int weightedPick (StreamState& s, const float (&weights)[6]) noexcept
{
    float sum = 0.0f;
    int lastPositive = -1;

    for (int i = 0; i < 6; ++i)
    {
        if (weights[i] > 0.0f)
        {
            sum += weights[i];
            lastPositive = i;
        }
    }

    if (! (sum > 0.0f))
        return -1;

    float r = drawUnit (s) * sum;

    for (int i = 0; i < 6; ++i)
    {
        const float w = weights[i] > 0.0f ? weights[i] : 0.0f;

        if (w > r)
            return i;

        r -= w;
    }

    // Rounding can leave a sliver of r after the walk: it belongs to the last real choice.
    return lastPositive;
}

} // namespace vemla
