/*
 * Implements the monophonic acid voice. noteOn sets the pitch target, envelopes and accent state,
 * and render turns them into samples. Each patch field is drawn in a fixed order from a stream
 * seeded only by a preset row and a seed. That draw runs inside noteOn whenever patchPending is
 * set, so the patch is only written on the thread that renders. render treats the four params as
 * offsets around the patch values and runs oscillators, an optional fold and a four-pole ladder on
 * every sample, then passes each kRenderChunk block with per-sample levels to addSaturatedToBoth.
 */
#include "voices/AcidEngine.h"

#include "conductor/SeedHash.h"

namespace vemla
{

namespace
{
    // Seed, salt and row are summed into one 64-bit value, so the row as well as the seed shapes
    // the stream.
    constexpr std::uint32_t kSeedMultiplier = 7919u;
    constexpr std::uint64_t kPatchSalt = 0x9E3779B97F4A8CA7ull;
    constexpr std::uint64_t kRowMultiplier = 1009u;

    constexpr float kSlideSeconds = 0.06f;
    constexpr float kSlideAboveLevel = 0.05f;     // a note slides only while the last one still sounds
    constexpr float kAttackSeconds = 0.002f;
    constexpr float kReleaseSeconds = 0.035f;
    constexpr float kAccentDecayScale = 0.6f;     // accents snap shut faster
    // Floors the filter decay, which accent shortening would otherwise push below this.
    constexpr float kShortestDecayMs = 20.0f;
    // Caps the charge that back-to-back accents build up.
    constexpr float kAccentChargeCap = 1.6f;

    constexpr float kEnvelopeOctaves = 6.0f;
    constexpr float kLowestCutoffHz = 20.0f;
    constexpr float kHighestCutoffHz = 20000.0f;
    constexpr float kHighestCutoffOfRate = 0.42f;
    constexpr float kMaxResonance = 4.15f;
    constexpr float kLadderDrive = 1.3f;

    // Maps r in 0..1 linearly onto low..high: r 0.25 over 0.2..0.6 gives 0.3.
    float between (float low, float high, float r) noexcept { return low + r * (high - low); }
}

void AcidEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    reset();
}

void AcidEngine::reset()
{
    s1 = s2 = s3 = s4 = 0.0f;
    amplitude = 0.0f;
    filterEnvelope = 0.0f;
    accentCharge = 0.0f;
    oscillator1Phase = 0.0f;
    subPhase = 0.0f;
    gate = 0;
}

void AcidEngine::randomisePatch (int row, int seed) noexcept
{
    // Out-of-range rows fall back to the first or last preset.
    const auto& range = acidPatchTable[std::clamp (row, 0, kNumAcidPatches - 1)];

    // The seed product wraps modulo 2^32 before widening; a negative row is sign-extended before
    // its multiply.
    std::uint64_t z = static_cast<std::uint64_t> (static_cast<std::uint32_t> (seed) * kSeedMultiplier)
                      + kPatchSalt
                      + static_cast<std::uint64_t> (static_cast<std::int64_t> (row)) * kRowMultiplier;
    // Setting the low bit keeps the stream state from being zero.
    StreamState stream = finalise (z) | 1u;

    // Each field takes one draw, in this order, so reordering or inserting a draw changes every
    // later field for the same seed. Cutoff is drawn on a log scale: for 220..550 Hz with r 0.5,
    // 220·√2.5 ≈ 348 Hz.
    patch.cutoff = range.cutoffLow * std::pow (range.cutoffHigh / range.cutoffLow, drawUnit (stream));
    patch.resonance = between (range.resonanceLow, range.resonanceHigh, drawUnit (stream));
    patch.envelopeAmount = between (range.envelopeAmountLow, range.envelopeAmountHigh, drawUnit (stream));
    patch.decayMs = between (range.decayLow, range.decayHigh, drawUnit (stream));
    patch.filterMode = range.filterMode;
    patch.subLevel = between (range.subLow, range.subHigh, drawUnit (stream));
    patch.oscillator2Level = between (range.oscillator2Low, range.oscillator2High, drawUnit (stream));

    // Scaling by 6.99 rather than 7 keeps the index at 6 even for a draw of 1; r 0.5 gives index
    // 3, which is -12.
    const int interval = acidOscillator2Intervals[static_cast<int> (drawUnit (stream) * 6.99f)];
    // 3 to 18 cents, divided by 100 to get semitones that are added to the interval.
    const float detune = (3.0f + 15.0f * drawUnit (stream)) / 100.0f;
    patch.oscillator2Ratio = std::exp2 ((static_cast<float> (interval) + detune) / 12.0f);

    patch.drive = between (range.driveLow, range.driveHigh, drawUnit (stream));
    patch.foldAmount = drawUnit (stream) * range.foldMaximum;
    patch.pulseWidthAmount = drawUnit (stream) * range.pulseWidthMaximum;

    const float ra = drawUnit (stream);
    const float rb = drawUnit (stream);
    // Draws below 0.6 put morph in 0..0.25 and the rest in 0.75..1.
    patch.morph = (ra < 0.6f ? 0.0f : 0.75f) + 0.25f * rb;   // mostly saws, sometimes square-ish
    patch.accentDepth = 0.4f + 0.5f * drawUnit (stream);
}

void AcidEngine::noteOn (int note, float velocity, bool accent, int lengthSamples)
{
    // exchange reads and clears the flag in one step, so each pending patch is drawn once. The
    // writer must store row and seed before it sets the flag.
    if (patchPending.exchange (false))
        randomisePatch (patchRow.load(), patchSeed.load());

    // Note 45 with no tune gives 110 Hz.
    const float frequency = 440.0f * std::exp2 ((static_cast<float> (note) + tune - 69.0f) / 12.0f);

    // Legato: while the previous gate is open and still audible, only the target moves, so pitch
    // glides and the filter envelope is not restarted.
    if (gate > 0 && amplitude > kSlideAboveLevel)
    {
        targetFrequency = frequency;
    }
    else
    {
        currentFrequency = targetFrequency = frequency;
        filterEnvelope = 1.0f;
        amplitude = std::max (amplitude, 0.0f);
    }

    glideFactor = onePoleFactor (kSlideSeconds, sampleRate);
    // Velocity 0 plays at 0.35 and velocity 1 at full level.
    velocityLevel = 0.35f + 0.65f * velocity;

    if (accent)
    {
        filterEnvelope = 1.0f;
        // Successive accents build up: 0 becomes 1, then 1.6, and stays at 1.6 because 1.96 is
        // capped; each unaccented note halves the charge.
        accentCharge = std::min (accentCharge * 0.6f + 1.0f, kAccentChargeCap);
        accentAmount = accentCharge;
    }
    else
    {
        accentCharge *= 0.5f;
        accentAmount = 0.0f;
    }

    // Gate counts samples, and is at least one so even a zero-length note opens it.
    gate = std::max (lengthSamples, 1);
    attackFactor = 1.0f - onePoleFactor (kAttackSeconds, sampleRate);
    releaseFactor = onePoleFactor (kReleaseSeconds, sampleRate);
    // Accent shortens decay: 30 ms × 0.6 = 18 ms, which the floor raises to 20 ms.
    const float decayMs = std::max (patch.decayMs * (accent ? kAccentDecayScale : 1.0f), kShortestDecayMs);
    filterEnvelopeFactor = onePoleFactor (decayMs * 0.001f, sampleRate);
}

void AcidEngine::render (float* left, float* right, int numSamples)
{
    // A silent voice with a closed gate leaves the buffers untouched and freezes every envelope
    // until the next note.
    if (numSamples <= 0 || (amplitude < kSilenceLevel && gate <= 0))
        return;

    const ScopedFlushDenormals flushDenormals;

    // params[0] scales cutoff by 0.4·6.5^p: 0.4× at 0, about 1.02× at 0.5, 2.6× at 1.
    const float baseCutoff = patch.cutoff * 0.4f * std::pow (6.5f, std::clamp (params[0], 0.0f, 1.0f));
    // The param shifts resonance by up to ±0.2 around the patch value; patch 0.8 at p 0.5 gives k
    // = 3.28, and k is capped at 4.15.
    const float k = std::clamp (4.1f * ((params[1] - 0.5f) * 0.4f + patch.resonance), 0.0f, kMaxResonance);
    const float envelopeOctaves = kEnvelopeOctaves * std::clamp ((params[2] - 0.5f) * 0.5f + patch.envelopeAmount, 0.0f, 1.0f);
    const float driveGain = 1.0f + 6.0f * std::clamp ((params[3] - 0.5f) * 0.5f + patch.drive, 0.0f, 1.0f);
    // Unclamped: for params[3] in 0..1 the fold runs from 0.5 to 1.5 times foldAmount.
    const float fold = (params[3] + 0.5f) * patch.foldAmount;
    const float foldGain = 1.0f + 4.0f * fold;
    const bool folding = fold > 0.01f;
    const float inputGain = 1.0f + 0.35f * k;
    const float accentGain = 1.0f + accentAmount * patch.accentDepth;
    const float accentBrightness = 1.0f + 0.3f * accentAmount;
    const float highestCutoff = std::min (kHighestCutoffHz, kHighestCutoffOfRate * sampleRate);
    // Output falls with the square root of drive, so driveGain 4 gives 0.4 × accentGain.
    const float outputScale = accentGain * 0.8f / std::sqrt (driveGain);

    for (int start = 0; start < numSamples; start += kRenderChunk)
    {
        const int n = std::min (numSamples - start, kRenderChunk);
        float shaped[kRenderChunk], level[kRenderChunk];

        for (int j = 0; j < n; ++j)
        {
            stepGatedLevel (amplitude, gate, velocityLevel, attackFactor, releaseFactor);

            // One-pole glide: the frequency closes a fixed fraction of its gap to the target on
            // every sample.
            currentFrequency = targetFrequency + (currentFrequency - targetFrequency) * glideFactor;
            const float increment = currentFrequency / sampleRate;

            const float o1 = morphOscillatorTick (&oscillator1Phase, increment, patch.morph, patch.pulseWidthAmount);
            const float o2 = morphOscillatorTick (&oscillator2Phase, increment * patch.oscillator2Ratio, patch.morph, 0.0f);
            // The sub runs at half the frequency, a square one octave down.
            subPhase = advancePhase (subPhase, currentFrequency / (2.0f * sampleRate));
            const float sub = subPhase < 0.5f ? 1.0f : -1.0f;

            float x = 0.6f * o1 + 0.5f * patch.oscillator2Level * o2 + 0.45f * patch.subLevel * sub;
            if (folding)
                x = std::sin (foldGain * x);

            // The envelope adds octaves, deepened by accent; the clamp keeps tan finite, with an
            // upper limit of 18522 Hz at 44.1 kHz.
            const float fc = std::clamp (baseCutoff * std::exp2 (accentGain * envelopeOctaves * filterEnvelope) * accentBrightness,
                                         kLowestCutoffHz, highestCutoff);

            // Four-pole ladder with resolved feedback and a saturating input.
            const float g = std::tan (kPi * fc / sampleRate);
            // S is the part of the fourth stage's output that comes from stored state. Solving u =
            // x·inputGain − k(G⁴u + S) for u resolves the feedback without a one-sample delay.
            const float G = g / (1.0f + g);
            const float S = (G * G * G * s1 + G * G * s2 + G * s3 + s4) / (1.0f + g);
            float u = (x * inputGain - k * S) / (1.0f + k * G * G * G * G);
            // Dividing by the drive keeps small signals at unity gain while large ones saturate.
            u = fastTanh (kLadderDrive * u) / kLadderDrive;

            // Trapezoidal one-pole; s = 2y − s carries the integrator state to the next sample.
            auto onePole = [G] (float in, float& s) noexcept
            {
                const float w = (in - s) * G;
                const float y = w + s;
                s = y + w;
                return y;
            };
            const float y1 = onePole (u, s1);
            const float y2 = onePole (y1, s2);
            const float y3 = onePole (y2, s3);
            const float y4 = onePole (y3, s4);

            // Mode 1 blends the three- and four-pole outputs, mode 2 takes two poles, and any
            // other value takes all four.
            const float filtered = patch.filterMode == 1 ? 0.65f * y3 + 0.35f * y4
                                 : patch.filterMode == 2 ? y2
                                                         : y4;
            shaped[j] = filtered * driveGain;
            level[j] = amplitude;
            // The filter envelope keeps decaying through slides, because a slide does not reset
            // it.
            filterEnvelope *= filterEnvelopeFactor;
        }

        addSaturatedToBoth (shaped, level, n, outputScale, left + start, right + start);
    }
}

// Zeroes only the oscillator phases; envelopes, ladder states and pitch carry on.
void AcidEngine::restartClocks()
{
    oscillator1Phase = 0.0f;
    oscillator2Phase = 0.0f;
    subPhase = 0.0f;
}

} // namespace vemla
