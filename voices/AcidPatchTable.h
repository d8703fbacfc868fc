#pragma once

namespace vemla
{

/** One preset row of the acid voice: the ranges a seeded patch is drawn from.
    Names are UTF-8 ("MÖRKER"): pass them to the UI through juce::String::fromUTF8.
*/
struct AcidPatchRecord
{
    const char* name;
    float cutoffLow, cutoffHigh;            // Hz, drawn on a logarithmic scale
    float resonanceLow, resonanceHigh;
    float envelopeAmountLow, envelopeAmountHigh;
    float decayLow, decayHigh;              // ms
    int filterMode;                         // 0 four-pole, 1 three/four-pole blend, 2 two-pole
    float subLow, subHigh;
    float oscillator2Low, oscillator2High;
    float driveLow, driveHigh;
    float foldMaximum;
    float pulseWidthMaximum;
};

constexpr int kNumAcidPatches = 10;

inline constexpr AcidPatchRecord acidPatchTable[kNumAcidPatches] = {
    //  name                 cutoff          reso          env amount    decay ms      mode  sub          osc 2        drive         fold   pw
    { "HYPNOS",              260.0f,  700.0f, 0.35f, 0.65f, 0.25f, 0.5f,  250.0f, 700.0f, 0, 0.3f,  0.6f,  0.0f,  0.4f,  0.05f, 0.25f, 0.1f,  0.1f  },
    { "ISKYLA",              700.0f, 2200.0f, 0.2f,  0.45f, 0.2f,  0.45f,  60.0f, 180.0f, 2, 0.1f,  0.35f, 0.0f,  0.3f,  0.0f,  0.2f,  0.15f, 0.2f  },
    { "SVENSK LOOP",         350.0f, 1100.0f, 0.3f,  0.6f,  0.35f, 0.65f, 120.0f, 350.0f, 0, 0.3f,  0.55f, 0.25f, 0.6f,  0.2f,  0.45f, 0.15f, 0.15f },
    { "M\xC3\x96RKER",       110.0f,  380.0f, 0.2f,  0.5f,  0.2f,  0.5f,  150.0f, 500.0f, 0, 0.6f,  0.9f,  0.0f,  0.5f,  0.3f,  0.6f,  0.25f, 0.2f  },
    { "ACID",                220.0f,  550.0f, 0.7f,  0.92f, 0.55f, 0.9f,  180.0f, 450.0f, 1, 0.15f, 0.4f,  0.0f,  0.25f, 0.2f,  0.55f, 0.1f,  0.1f  },
    { "SKEV",                300.0f, 1200.0f, 0.3f,  0.7f,  0.3f,  0.7f,  100.0f, 400.0f, 1, 0.2f,  0.5f,  0.0f,  0.5f,  0.15f, 0.45f, 0.3f,  0.35f },
    { "KROSS & GRUS",        250.0f,  900.0f, 0.3f,  0.6f,  0.3f,  0.6f,  100.0f, 350.0f, 0, 0.3f,  0.6f,  0.0f,  0.5f,  0.5f,  0.85f, 0.45f, 0.2f  },
    { "DUB & EKO",           280.0f,  850.0f, 0.3f,  0.55f, 0.2f,  0.5f,  200.0f, 700.0f, 2, 0.2f,  0.5f,  0.2f,  0.6f,  0.05f, 0.3f,  0.1f,  0.1f  },
    { "HARDGROOVE",          450.0f, 1600.0f, 0.25f, 0.55f, 0.35f, 0.7f,   70.0f, 200.0f, 0, 0.25f, 0.5f,  0.0f,  0.4f,  0.35f, 0.65f, 0.2f,  0.15f },
    { "KNAS",                350.0f, 2000.0f, 0.4f,  0.85f, 0.3f,  0.8f,   80.0f, 400.0f, 1, 0.1f,  0.4f,  0.2f,  0.7f,  0.2f,  0.6f,  0.6f,  0.7f  },
};

/** The intervals in semitones the second oscillator is tuned to, one drawn per patch. */
inline constexpr int acidOscillator2Intervals[7] = { 0, 7, 12, -12, 5, -5, 3 };

} // namespace vemla
