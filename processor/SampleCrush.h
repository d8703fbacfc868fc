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

    /** Counts one sample; after holdLength samples the current ones become the held ones. */
    void advance (float left, float right, float holdLength) noexcept
    {
        counter += 1.0f;
        if (counter >= holdLength)
        {
            counter = 0.0f;
            heldLeft = left;
            heldRight = right;
        }
    }

    void clear() noexcept { heldLeft = heldRight = counter = 0.0f; }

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
        const float quantised = std::round (q * held) / q;
        return x + (quantised - x) * w;
    }
};

} // namespace vemla
