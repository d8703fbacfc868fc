#include "processor/TrackLaneEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vemla::TrackLaneEffects;

TEST (TrackLaneEffects, TheTabledSweepSoundsLikeTheFullOneWithinRounding)
{
    // A prepared filter takes its cutoffs from a table; the unprepared one computes each in
    // full. A sweep over the whole range in both directions must sound the same within 1e-5
    // of full scale (the worst seen is 4e-6: the rounding of float and double tangents).
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        const int n = 8192;
        std::vector<float> left (n), right (n), modulation (n);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = std::sin (0.05f * (float) i) + 0.3f * std::sin (0.9f * (float) i);
            right[(size_t) i] = std::cos (0.021f * (float) i);
            modulation[(size_t) i] = std::sin (6.2831853f * (float) i / (float) n) * 1.1f;
        }

        auto fullLeft = left, fullRight = right;
        TrackLaneEffects tabled, full;
        tabled.prepare (rate);

        for (int start = 0; start < n; start += 512)
        {
            tabled.filter (left.data() + start, right.data() + start, modulation.data() + start, 512, rate);
            full.filter (fullLeft.data() + start, fullRight.data() + start, modulation.data() + start, 512, rate);
        }

        double worst = 0.0;
        for (int i = 0; i < n; ++i)
        {
            worst = std::max (worst, (double) std::abs (left[(size_t) i] - fullLeft[(size_t) i]));
            worst = std::max (worst, (double) std::abs (right[(size_t) i] - fullRight[(size_t) i]));
        }
        EXPECT_LT (worst, 1.0e-5) << rate;
    }
}

TEST (TrackLaneEffects, ANaNModulationNeverReadsOutsideTheTable)
{
    TrackLaneEffects effects;
    effects.prepare (48000.0f);
    std::vector<float> left (64, 0.5f), right (64, 0.5f), modulation (64, std::nanf (""));
    effects.filter (left.data(), right.data(), modulation.data(), 64, 48000.0f);
    effects.clearStatesThatWentNonFinite();
    SUCCEED();
}

TEST (TrackLaneEffects, TheCrushRoundsExactlyAsTheLibraryDoes)
{
    // Halves, their neighbours, large and tiny values of both signs.
    std::vector<float> values = { 0.5f, -0.5f, 1.5f, -2.5f, 0.49999997f, -0.49999997f, 2.5000002f,
                                  8388607.5f, -8388607.5f, 8388608.0f, 1.0e9f, -1.0e-30f, 0.0f };
    for (int i = -100000; i <= 100000; ++i)
        values.push_back ((float) i * 0.0137f);

    for (float v : values)
    {
        const float expected = std::round (v);
        const float got = vemla::CrushHold::roundHalfAway (v);
        EXPECT_TRUE (got == expected) << v;   // == counts -0 and 0 as equal, as every use does
    }

    EXPECT_TRUE (std::isnan (vemla::CrushHold::roundHalfAway (std::nanf (""))));
}
