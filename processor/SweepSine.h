#pragma once

#include "voices/Dsp.h"

/** sin(2π × phase) for a phase in [0, 1), within 4e-6 of the exact value.

    The slow delay sweeps of the skew and the echo's wow call it every sample; a short
    polynomial on the folded quarter wave is several times cheaper than sinf and far
    more precise than a sweep of a few milliseconds can show.
*/
inline float sweepSine (float phase) noexcept
{
    float x = phase < 0.5f ? phase : phase - 1.0f;   // -0.5 .. 0.5 of a cycle
    if (x > 0.25f)
        x = 0.5f - x;                                // sin(π - y) = sin(y)
    else if (x < -0.25f)
        x = -0.5f - x;

    const float y = vemla::kTwoPi * x;               // -π/2 .. π/2
    const float y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6.0f + y2 * (1.0f / 120.0f + y2 * (-1.0f / 5040.0f + y2 * (1.0f / 362880.0f)))));
}
