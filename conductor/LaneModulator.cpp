/*
 * Turns lane settings and the transport position into per-sample envelopes and hit offsets, one
 * piece of at most 512 samples at a time. renderBlock checks the transport, detects jumps and
 * refreshes each lane's decay coefficient. Off lanes fade out or stay silent. Each rhythm lane is
 * first scheduled by scheduleRhythmLane, which walks its step grid and records the samples where
 * euclidean hits restart the envelope; fillRhythmLanes then writes all rhythm envelopes together.
 * laneSum mixes the finished envelopes by depth, so it reads whatever piece renderBlock last
 * produced.
 */
#include "conductor/LaneModulator.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define VEMLA_LANES_SSE2 1
#endif

namespace vemla
{
namespace
{
const char* const targetNames[laneTargetCount] = {
    "Av", "Filter", "Ton", "Eko-kast", "Kross", "Hacka", "Stutter",
    "M1", "M2", "M3", "M4", "Rotera n\xc3\xa4sta"
};

const char* const rateNames[laneRateCount] = {
    "1/32", "1/16", "1/8", "1/4", "1/16T", "1/8T", "3/16", "5/16", "5-del"
};

// One lane step in sixteenth notes.
const double rateSixteenths[laneRateCount] = {
    0.5, 1.0, 2.0, 4.0, 2.0 / 3.0, 4.0 / 3.0, 3.0, 5.0, 0.8
};

constexpr double stepTolerance = 1.0e-9;     // quarter notes / samples of rounding slack
constexpr double jumpQuarterNotes = 0.05;    // a bigger gap between pieces is a jump
constexpr float offLaneFall = 0.999f;        // an idle lane's level fades out
constexpr float silentLevel = 0.0001f;

// Rates outside 0..8 move to the nearest end, so every rate lookup below stays inside its table.
int clampRate (int rate) { return std::clamp (rate, 0, laneRateCount - 1); }

// Modulo into 0..n-1 for any sign of value.
std::int64_t wrap (std::int64_t value, std::int64_t n)
{
    // C++ % keeps the sign of value, so a negative remainder is lifted by n: wrap (-1, 8) gives 7.
    const auto r = value % n;
    return r < 0 ? r + n : r;
}

// Spreads hits evenly: cycle step i hits when i * h mod n is below h. With 8 steps and 3 hits the
// remainders for i = 0..7 are 0, 3, 6, 1, 4, 7, 2, 5, so steps 0, 3 and 6 hit. Rotation and the
// bump shift the pattern later along the lane steps.
bool isEuclideanHit (std::int64_t step, const LaneSettings& s, int rotationBump)
{
    if (s.steps < 1 || s.hits < 1)
        return false;

    const std::int64_t n = s.steps;
    // More hits than steps are cut to the step count, so then every step hits.
    const std::int64_t h = std::min<std::int64_t> (s.hits, n);
    const auto i = wrap (step - s.rotation - rotationBump, n);
    return (i * h) % n < h;
}
} // namespace

const char* laneTargetName (int target)
{
    return target >= 0 && target < laneTargetCount ? targetNames[target] : "?";
}

const char* laneRateName (int rate)
{
    return rateNames[clampRate (rate)];
}

double laneRateQuarterNotes (int rate)
{
    // A table entry counts sixteenths and a quarter note holds four, so rate 1 gives 0.25 quarter
    // notes and rate 8 gives 0.2.
    return rateSixteenths[clampRate (rate)] * 0.25;
}

LaneModulator::LaneModulator() = default;

void LaneModulator::prepare (double newSampleRate)
{
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;

    for (auto& l : lanes)
        l.level = 0.0f;

    // Every coefficient is recomputed on the next piece, because it depends on the sample rate as
    // well as the decay.
    for (auto& known : coefficientKnown)
        known = false;

    forgetSteps();
}

void LaneModulator::forgetSteps() noexcept
{
    for (auto& l : lanes)
    {
        l.rotationBump = 0;
        l.lastStep = noStep;
    }
}

void LaneModulator::stop()
{
    for (auto& l : lanes)
    {
        l.level = 0.0f;
        l.displayLevel = 0.0f;
    }

    forgetSteps();
}

void LaneModulator::renderBlock (bool playing, double position, double bpm, int numSamples)
{
    // Cut to 0..512 so every per-piece array, sized maxPieceSamples, is indexed in range.
    const int n = std::clamp (numSamples, 0, maxPieceSamples);
    lastPieceSamples = n;

    const bool usable = std::isfinite (position) && std::abs (position) <= maxPosition
                        && std::isfinite (bpm) && bpm > 0.0;

    if (! (playing && usable))
    {
        // A stopped transport silences every lane at once.
        if (wasPlaying)
            stop();

        wasPlaying = false;

        for (int index = 0; index < laneCount; ++index)
        {
            // Cleared so that no hits from an earlier piece are reported while stopped.
            lanes[index].hitCount = 0;
            fillSilentOrLevel (index, n);
        }
        return;
    }

    // Quarter notes per sample: at 120 BPM and 48000 Hz that is 2 / 48000, one quarter note every
    // 24000 samples.
    const double beatsPerSample = bpm / 60.0 / sampleRate;

    // A piece that starts more than 0.05 quarter notes from where the last one ended counts as a
    // jump. Last steps and rotation bumps are forgotten, so steps near the new position are
    // evaluated afresh.
    if (wasPlaying && std::abs (position - expectedPosition) > jumpQuarterNotes)
        forgetSteps();

    wasPlaying = true;
    expectedPosition = position + n * beatsPerSample;

    int rhythmLanes[laneCount];
    int rhythmCount = 0;

    for (int index = 0; index < laneCount; ++index)
    {
        auto& l = lanes[index];
        const auto& s = settings[index];

        l.hitCount = 0;

        // The same decay gives the same coefficient: no exp per piece while nothing changes.
        if (! coefficientKnown[index] || ! (s.decay == coefficientDecay[index]))
        {
            // The negated equality is also true for a NaN decay, which is then recomputed every
            // piece and treated as 0. Decay 0 gives tau 0.015 and decay 1 gives 1.215.
            const double decay = std::isfinite (s.decay) ? std::clamp (s.decay, 0.0f, 1.0f) : 0.0f;
            const double tau = 1.2 * decay * decay + 0.015;
            // At 44100 Hz and decay 0, tau * sampleRate is 661.5 and the coefficient is exp (-6.9
            // / 661.5). The max with 1 keeps the divisor at least 1.
            l.coefficient = (float) std::exp (-6.9 / std::max (tau * sampleRate, 1.0));
            coefficientDecay[index] = s.decay;
            coefficientKnown[index] = true;
        }

        if (s.target == laneTargetOff)
            renderOffLane (index, n);
        else
        {
            // Scheduling only records restart samples; the envelopes are written after this loop
            // so all rhythm lanes can be filled side by side.
            scheduleRhythmLane (index, position, beatsPerSample, n);
            rhythmLanes[rhythmCount++] = index;
            // A rhythm lane rewrites its envelope with non-zero values, so no leading zeros may be
            // assumed afterwards.
            zeroEnvelopeSamples[index] = 0;
        }
    }

    fillRhythmLanes (rhythmLanes, rhythmCount, n);
}

void LaneModulator::renderOffLane (int index, int n)
{
    auto& l = lanes[index];

    // An off lane that has already faded to 0 needs only the silent fill.
    if (l.level == 0.0f)
    {
        fillSilentOrLevel (index, n);
        l.displayLevel = 0.0f;
        return;
    }

    float x = l.level;

    for (int i = 0; i < n; ++i)
    {
        l.envelope[i] = x;
        // Each sample is 0.999 of the one before, so over 512 samples a level drops to about 0.6
        // of its start.
        x *= offLaneFall;
    }

    // Below 0.0001 the level snaps to 0, which ends the fade and sends the lane down the cheap
    // silent path from the next piece on.
    if (x < silentLevel)
        x = 0.0f;

    l.level = x;
    l.displayLevel = x;
    zeroEnvelopeSamples[index] = 0;
}

void LaneModulator::fillSilentOrLevel (int index, int n)
{
    auto& l = lanes[index];

    // A held non-zero level is written flat across the whole piece.
    if (l.level != 0.0f)
    {
        std::fill (l.envelope, l.envelope + n, l.level);
        zeroEnvelopeSamples[index] = 0;
        return;
    }

    // A silent lane writes its zeros once; later pieces find them there.
    if (zeroEnvelopeSamples[index] < n)
    {
        // The whole 512-sample buffer is zeroed, so any later piece length up to the maximum
        // already finds zeros in place.
        std::fill (l.envelope, l.envelope + maxPieceSamples, 0.0f);
        zeroEnvelopeSamples[index] = maxPieceSamples;
    }
}

void LaneModulator::scheduleRhythmLane (int index, double position, double beatsPerSample, int n)
{
    auto& l = lanes[index];
    const auto& s = settings[index];
    const double stepLength = laneRateQuarterNotes (s.rate);

    // The sample (from the piece start, rounded up) at which lane step k falls.
    auto sampleOf = [&] (std::int64_t k)
    {
        // The small tolerance pulls a step that rounding puts a hair after a sample boundary back
        // onto that sample.
        return std::ceil (((double) k * stepLength - position) / beatsPerSample - stepTolerance);
    };

    // k is the lane step at or before the piece start. With 1/16 steps (0.25) and position 1.1, k
    // is 4; its sample is negative, so the scan starts at step 5.
    auto k = (std::int64_t) std::floor (position / stepLength);
    l.gridIndex = (int) k;

    // The first lane step after the last sample of the previous piece: a step that fell
    // between that sample and this piece's start sounds at sample 0 here, so no step is
    // lost wherever the block boundaries lie.
    if (sampleOf (k) < 0.0)
        ++k;

    int& restarts = restartCount[index];
    restarts = 0;

    for (;;)
    {
        const double at = sampleOf (k);
        if (at >= (double) n)
            break;

        const int stepSample = std::max (0, (int) at);

        // lastStep lets each lane step be evaluated only once across pieces, so its hit and
        // rotation bump are not repeated if a later scan meets the same step again.
        if (k != l.lastStep)
        {
            l.lastStep = k;

            if (isEuclideanHit (k, s, l.rotationBump))
            {
                // Hits that land on the same sample restart the envelope only once, which keeps
                // restartAt ascending and free of duplicates.
                if (restarts == 0 || restartAt[index][restarts - 1] != stepSample)
                    restartAt[index][restarts++] = stepSample;

                // Hits past the sixteenth are not reported as offsets, but the envelope still
                // restarts for them.
                if (l.hitCount < maxHitsPerPiece)
                    l.hitOffsets[l.hitCount++] = stepSample;

                if (s.target == laneTargetRotateNext)
                {
                    auto& next = lanes[(index + 1) % laneCount];
                    // The bump wraps at 64 and stays within 0..63. Lane 7 bumps lane 0, which has
                    // already been scheduled, so lane 0 sees the bump from the next piece on.
                    next.rotationBump = (next.rotationBump + 1) % rotationBumpCycle;
                }
            }
        }

        l.gridIndex = (int) k;
        ++k;
    }
}

void LaneModulator::fillRhythmLanes (const int* indices, int count, int n) noexcept
{
    // Each envelope is its level multiplied by the lane's coefficient sample by sample and
    // set to 1 where the lane restarts. Every product waits for the one before, so the lanes
    // take their products side by side, four to a vector; unused places write a spare envelope.
    float* envelope[laneCount];
    const int* restarts[laneCount];
    int restartsLeft[laneCount];
    alignas (16) float level[laneCount];
    alignas (16) float coefficient[laneCount];

    // Places at or beyond count write into spareEnvelope with zero level and no restarts, so the
    // vector code needs no per-lane branch.
    for (int j = 0; j < laneCount; ++j)
    {
        const bool used = j < count;
        auto& l = lanes[used ? indices[j] : 0];
        envelope[j] = used ? l.envelope : spareEnvelope;
        restarts[j] = used ? restartAt[indices[j]] : nullptr;
        restartsLeft[j] = used ? restartCount[indices[j]] : 0;
        level[j] = used ? l.level : 0.0f;
        coefficient[j] = used ? l.coefficient : 0.0f;
    }

    // Up to four rhythm lanes fit one SSE vector; five or more need the second one.
    const int vectors = count > 4 ? 2 : 1;

   #if VEMLA_LANES_SSE2
    __m128 x[2] = { _mm_load_ps (level), _mm_load_ps (level + 4) };
    const __m128 c[2] = { _mm_load_ps (coefficient), _mm_load_ps (coefficient + 4) };
   #endif

    for (int i = 0; i < n;)
    {
        // Up to the next restart of any lane.
        int end = n;
        for (int j = 0; j < laneCount; ++j)
            if (restartsLeft[j] > 0)
                end = std::min (end, *restarts[j]);

       #if VEMLA_LANES_SSE2
        // Each vector step multiplies four lanes' levels at once. The 4 by 4 transpose then turns
        // four samples of four lanes into four consecutive samples of each lane for the stores.
        for (; i + 4 <= end; i += 4)
        {
            for (int v = 0; v < vectors; ++v)
            {
                __m128 out[4];
                for (int step = 0; step < 4; ++step)
                {
                    out[step] = x[v];
                    x[v] = _mm_mul_ps (x[v], c[v]);
                }
                _MM_TRANSPOSE4_PS (out[0], out[1], out[2], out[3]);
                for (int j = 0; j < 4; ++j)
                    _mm_storeu_ps (envelope[4 * v + j] + i, out[j]);
            }
        }

        // The vector levels go back to the scalar array, so the tail loop and the restarts
        // continue from them.
        for (int v = 0; v < vectors; ++v)
            _mm_store_ps (level + 4 * v, x[v]);
       #endif

        // The value is written before it is multiplied, so a restart sample holds exactly 1. On
        // SSE builds only fewer than four samples remain here.
        for (; i < end; ++i)
            for (int j = 0; j < 4 * vectors; ++j)
            {
                envelope[j][i] = level[j];
                level[j] *= coefficient[j];
            }

        // The lanes that restart here start over from 1.
        if (i < n)
        {
            // Several lanes may restart on the same sample; each one advances through its own
            // restart list.
            for (int j = 0; j < laneCount; ++j)
            {
                if (restartsLeft[j] > 0 && *restarts[j] == i)
                {
                    level[j] = 1.0f;
                    ++restarts[j];
                    --restartsLeft[j];
                }
            }
        }

       #if VEMLA_LANES_SSE2
        // Reloaded because the scalar tail and the restarts may have changed the levels.
        x[0] = _mm_load_ps (level);
        x[1] = _mm_load_ps (level + 4);
       #endif
    }

    for (int j = 0; j < count; ++j)
    {
        auto& l = lanes[indices[j]];
        l.level = level[j];
        l.displayLevel = level[j];
    }
}

bool LaneModulator::laneSum (int target, int track, float* destination, int numSamples) const noexcept
{
    const int n = std::clamp (numSamples, 0, maxPieceSamples);
    bool any = false;

    for (int index = 0; index < laneCount; ++index)
    {
        const auto& s = settings[index];

        if (! addresses (s, target, track))
            continue;

        const auto& env = lanes[index].envelope;
        const float depth = s.depth;

        // The first matching lane overwrites destination and later ones add to it, so the caller
        // need not clear it first.
        if (any)
            for (int i = 0; i < n; ++i)
                destination[i] += env[i] * depth;
        else
            for (int i = 0; i < n; ++i)
                destination[i] = env[i] * depth;

        any = true;
    }

    return any;
}

} // namespace vemla
