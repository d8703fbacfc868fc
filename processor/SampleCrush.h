#pragma once

#include <cmath>

namespace vemla
{

/** The state of a sample-and-bit crusher: the held stereo sample and the count of
    samples since it was taken. The track "Kross" lanes and the bus crush share it. */
struct CrushHold
{
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
    float counter = 0.0f;

    /** Counts one sample; after holdLength samples the current ones become the held ones.
        Returns true when they did. */
    bool advance (float left, float right, float holdLength) noexcept
    {
        counter += 1.0f;
        if (! (counter >= holdLength))   // a NaN length never takes
            return false;

        counter = 0.0f;
        heldLeft = left;
        heldRight = right;
        return true;
    }

    void clear() noexcept { heldLeft = heldRight = counter = 0.0f; }

    /** Starts the hold count over, so the next hold begins at a known sample. */
    void restartCount() noexcept { counter = 0.0f; }

    /** A held sample that went NaN or infinite would stick: start over instead. */
    void clearIfNotFinite() noexcept
    {
        if (! (std::isfinite (heldLeft) && std::isfinite (heldRight)))
            clear();
    }

    /** Moves x toward the held sample quantised to steps of 1/q (halves away from zero)
        by the wet amount w. */
    static float crushToward (float x, float held, float q, float w) noexcept
    {
        const float quantised = roundHalfAway (q * held) / q;
        return x + (quantised - x) * w;
    }

    /** std::round's result (halves away from zero) without a library call per sample; a
        whole number, NaN or infinity passes through, and only the sign of a zero may differ. */
    static float roundHalfAway (float v) noexcept
    {
        if (! (std::abs (v) < 8388608.0f))   // 2^23: every float from here on is whole
            return v;

        const float whole = static_cast<float> (static_cast<int> (v));
        const float rest = v - whole;        // exact

        // Selected, not branched on: which way the rest falls is as random as the signal.
        const float up = rest >= 0.5f ? 1.0f : 0.0f;
        const float down = rest <= -0.5f ? 1.0f : 0.0f;
        return whole + up - down;            // exact below 2^23
    }
};

} // namespace vemla
