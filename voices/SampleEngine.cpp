#include "voices/SampleEngine.h"

namespace vemla
{

namespace
{
    constexpr float kChokeSeconds = 0.003f;
    constexpr float kBassReleaseSeconds = 0.04f;
    constexpr float kReleaseSeconds = 0.12f;
    constexpr float kFlagBoost = 1.1f;
    constexpr float kSilentEnvelope = 0.0001f;
    constexpr float kLowestCutoffHz = 700.0f;
    constexpr float kCutoffRange = 28.571428f;     // up to 20 kHz
    constexpr float kOutputLevel = 0.85f;

    // The lowest octave the BAS kind and the STAB kind play their root in.
    constexpr int kBassRootNote = 36;
    constexpr int kStabRootNote = 48;
}

SampleEngine::SampleEngine (int trackKind)
    : kind (trackKind)
{
}

void SampleEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    if (kind == stab)
        echo.allocate (sampleRate);
    reset();
}

void SampleEngine::reset()
{
    for (auto& v : voices)
        v.active = false;
    lowPassLeft.clear();
    lowPassRight.clear();
    echo.clear();
}

void SampleEngine::setTempo (double bpm)
{
    beatSeconds = static_cast<float> (60.0 / std::clamp (bpm, 40.0, 300.0));
}

const SampleData* SampleEngine::chooseSample (int note, bool flag) const noexcept
{
    const bool wantsAlternate = (kind == hat && note == kOpenHatNote) || (kind == perc && flag);
    if (wantsAlternate)
        if (auto* alternate = altSample.load (std::memory_order_acquire))
            return alternate;
    return mainSample.load (std::memory_order_acquire);
}

float SampleEngine::pitchOffset (int note, int root) const noexcept
{
    const float knob = 4.0f * params[2] - 2.0f;

    switch (kind)
    {
        case kick:  return knob / 2.0f;
        case hat:
        case click: return knob;
        case perc:
        {
            const int c = std::clamp (note - 75, -7, 7);
            return root >= 0 ? static_cast<float> (c) : knob / 2.0f + static_cast<float> (c) / 3.0f;
        }
        case bass:
            return root >= 0 ? static_cast<float> (std::clamp (note - root - kBassRootNote, -12, 19)) : 0.0f;
        case stab:
        {
            if (root < 0)
                return 0.0f;
            const int d = ((note - root - kStabRootNote) % 12 + 12) % 12;   // nearest transposition of the chord
            return static_cast<float> (d <= 5 ? d : d - 12);
        }
        default:    return 0.0f;
    }
}

SampleEngine::Voice& SampleEngine::takeVoice() noexcept
{
    int chosen = -1;
    for (int i = 0; i < kNumVoices && chosen < 0; ++i)
        if (! voices[i].active)
            chosen = i;

    if (chosen < 0)
    {
        chosen = 0;
        for (int i = 1; i < kNumVoices; ++i)
            if (voices[i].age > voices[chosen].age)
                chosen = i;
    }

    for (auto& v : voices)
        ++v.age;

    return voices[chosen];
}

void SampleEngine::noteOn (int note, float velocity, bool flag, int lengthSamples)
{
    const SampleData* sample = chooseSample (note, flag);
    if (sample == nullptr || sample->channel0.size() < 2)
        return;

    // Kicks, hats and basses cut their previous note.
    if (kind == kick || kind == hat || kind == bass)
        for (auto& v : voices)
            if (v.active)
                v.choked = true;

    const double semitones = static_cast<double> (tune) + static_cast<double> (pitchOffset (note, sample->rootNote));
    const double rate = std::exp2 (semitones / 12.0) * sample->sourceSampleRate / std::max (static_cast<double> (sampleRate), 1.0);
    if (! (rate > 0.0 && rate < 1.0e6))
        return;     // a broken rate or tune must not run a voice off its sample

    Voice& v = takeVoice();
    v.sample = sample;
    v.age = 0;
    v.position = 0.0;
    v.envelope = 1.0f;
    v.active = true;
    v.choked = false;

    v.rate = rate;
    v.gain = (0.35f + 0.65f * velocity) * ((flag && kind != hat) ? kFlagBoost : 1.0f);
    v.gate = (kind == bass || kind == stab) ? std::max (lengthSamples, 1) : -1;

    const float p0 = params[0];
    const float decaySeconds = kind == kick ? 0.18f + 1.42f * p0
                             : kind == bass ? 0.12f + 1.08f * p0
                                            : 0.07f + 2.43f * p0 * p0;
    v.decayFactor = decayFactor (decaySeconds, sampleRate);
    v.releaseFactor = decayFactor (kind == bass ? kBassReleaseSeconds : kReleaseSeconds, sampleRate);
    v.chokeFactor = decayFactor (kChokeSeconds, sampleRate);
}

namespace
{
    bool playsInStereo (const SampleData& sample) noexcept
    {
        return sample.channel1.size() == sample.channel0.size();
    }

    /** Zeroes the first n samples of a piece's buffer (one of kRenderChunk samples). */
    void clearPiece (float* sum, int n) noexcept
    {
       #if VEMLA_HAS_SSE2
        for (int j = 0; j < n; j += 4)   // whole groups of four stay inside the buffer
            _mm_storeu_ps (sum + j, _mm_setzero_ps());
       #else
        for (int j = 0; j < n; ++j)
            sum[j] = 0.0f;
       #endif
    }

    /** The read of one voice at one sample: the earlier of the two frames to interpolate
        between and the fraction toward the later one, as the voice has always worked them
        out from its position. */
    inline void splitPosition (double position, std::size_t& index, float& fraction) noexcept
    {
        index = static_cast<std::size_t> (position);
        fraction = static_cast<float> (position - static_cast<double> (index));
    }

   #if VEMLA_AVX2_AT_RUNTIME || VEMLA_AVX2_ALWAYS
    /** addInterpolated's loop eight samples at a time: the same operations lane by lane. */
    template <bool intoBoth>
    VEMLA_AVX2_FUNCTION int addInterpolatedEights (const float* frames, const double* positions, const float* envelopes,
                                                   float gain, int count, float* sum, float* alsoSum) noexcept
    {
        const __m256 gains = _mm256_set1_ps (gain);
        alignas (32) std::uint32_t index[8];
        int j = 0;

        for (; j + 8 <= count; j += 8)
        {
            const __m256d p0 = _mm256_loadu_pd (positions + j), p1 = _mm256_loadu_pd (positions + j + 4);
            const __m128i i0 = _mm256_cvttpd_epi32 (p0), i1 = _mm256_cvttpd_epi32 (p1);
            const __m256 frac = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_sub_pd (p1, _mm256_cvtepi32_pd (i1))),
                                                 _mm256_cvtpd_ps (_mm256_sub_pd (p0, _mm256_cvtepi32_pd (i0))));
            _mm256_store_si256 (reinterpret_cast<__m256i*> (index), _mm256_set_m128i (i1, i0));

            // Both frames to interpolate between in one load; the bank's zero frame keeps it inside.
            const auto pair = [frames, &index] (int k) noexcept
            {
                return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (frames + index[k]));
            };
            const __m256 low = _mm256_castsi256_ps (_mm256_set_m128i (_mm_unpacklo_epi64 (pair (4), pair (5)),
                                                                      _mm_unpacklo_epi64 (pair (0), pair (1))));
            const __m256 high = _mm256_castsi256_ps (_mm256_set_m128i (_mm_unpacklo_epi64 (pair (6), pair (7)),
                                                                       _mm_unpacklo_epi64 (pair (2), pair (3))));
            const __m256 earlier = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
            const __m256 later = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
            const __m256 value = _mm256_add_ps (earlier, _mm256_mul_ps (_mm256_sub_ps (later, earlier), frac));

            const __m256 added = _mm256_mul_ps (_mm256_mul_ps (_mm256_loadu_ps (envelopes + j), gains), value);
            _mm256_storeu_ps (sum + j, _mm256_add_ps (_mm256_loadu_ps (sum + j), added));
            if constexpr (intoBoth)
                _mm256_storeu_ps (alsoSum + j, _mm256_add_ps (_mm256_loadu_ps (alsoSum + j), added));
        }
        return j;
    }
   #endif

    /** Adds envelope x gain x the sample read between frames at each position into sum, and
        the same into alsoSum when given: the loop of one voice, with no state carried from
        sample to sample, so it runs four or eight samples at once where the processor allows. */
    template <bool intoBoth>
    void addInterpolated (const float* frames, const double* positions, const float* envelopes, float gain,
                          int count, float* sum, float* alsoSum) noexcept
    {
        int j = 0;

       #if VEMLA_AVX2_AT_RUNTIME || VEMLA_AVX2_ALWAYS
        if (detail::hasAvx2)
            j = addInterpolatedEights<intoBoth> (frames, positions, envelopes, gain, count, sum, alsoSum);
       #endif

       #if VEMLA_HAS_SSE2
        const __m128 gains = _mm_set1_ps (gain);
        alignas (16) std::uint32_t index[4];
        const auto pair = [frames, &index] (int k) noexcept
        {
            return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (frames + index[k]));
        };

        for (; j + 4 <= count; j += 4)
        {
            const __m128d p01 = _mm_loadu_pd (positions + j), p23 = _mm_loadu_pd (positions + j + 2);
            const __m128i i01 = _mm_cvttpd_epi32 (p01), i23 = _mm_cvttpd_epi32 (p23);
            const __m128 frac = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (p01, _mm_cvtepi32_pd (i01))),
                                               _mm_cvtpd_ps (_mm_sub_pd (p23, _mm_cvtepi32_pd (i23))));
            _mm_store_si128 (reinterpret_cast<__m128i*> (index), _mm_unpacklo_epi64 (i01, i23));

            const __m128 q01 = _mm_castsi128_ps (_mm_unpacklo_epi64 (pair (0), pair (1)));
            const __m128 q23 = _mm_castsi128_ps (_mm_unpacklo_epi64 (pair (2), pair (3)));
            const __m128 earlier = _mm_shuffle_ps (q01, q23, _MM_SHUFFLE (2, 0, 2, 0));
            const __m128 later = _mm_shuffle_ps (q01, q23, _MM_SHUFFLE (3, 1, 3, 1));
            const __m128 value = _mm_add_ps (earlier, _mm_mul_ps (_mm_sub_ps (later, earlier), frac));

            const __m128 added = _mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (envelopes + j), gains), value);
            _mm_storeu_ps (sum + j, _mm_add_ps (_mm_loadu_ps (sum + j), added));
            if constexpr (intoBoth)
                _mm_storeu_ps (alsoSum + j, _mm_add_ps (_mm_loadu_ps (alsoSum + j), added));
        }
       #endif

        for (; j < count; ++j)
        {
            std::size_t index;
            float frac;
            splitPosition (positions[j], index, frac);
            const float value = frames[index] + (frames[index + 1] - frames[index]) * frac;
            const float added = envelopes[j] * gain * value;
            sum[j] += added;
            if constexpr (intoBoth)
                alsoSum[j] += added;
        }
    }
}

namespace
{
    /** How a voice's envelope falls through a piece: by `factor` before sample `change`, by
        `later` from there on. It changes at most once: where a held note's gate runs out. */
    struct PieceEnvelope
    {
        float factor, later;
        int change;
    };

    PieceEnvelope pieceEnvelope (const SampleEngine::Voice& v, int pieceLength) noexcept
    {
        if (v.choked)
            return { v.chokeFactor, v.chokeFactor, pieceLength };
        if (v.gate != 0)
            return { v.decayFactor, v.releaseFactor, v.gate > 0 ? std::min (v.gate, pieceLength) : pieceLength };
        return { v.releaseFactor, v.releaseFactor, 0 };
    }
}

template <int count>
struct SampleEngine::VoiceStepper
{
    VoiceStepper (Voice* const* group, VoiceSteps* stepsOut, int pieceLength) noexcept
        : steps (stepsOut), length (pieceLength)
    {
        for (int k = 0; k < count; ++k)
        {
            const Voice& v = *group[k];
            const auto fall = pieceEnvelope (v, pieceLength);
            factor[k] = fall.factor;
            later[k] = fall.later;
            change[k] = fall.change;
            position[k] = v.position;
            envelope[k] = v.envelope;
            rate[k] = v.rate;
            steps[k].positions[0] = position[k];
            steps[k].envelopes[0] = envelope[k];
        }
    }

    void stepUntil (int until) noexcept
    {
        while (next < until)
        {
            // Up to the next sample where some voice's gate runs out, every factor holds.
            int end = until;
            float now[count];
            for (int k = 0; k < count; ++k)
            {
                if (change[k] > next)
                    end = std::min (end, change[k]);
                now[k] = next < change[k] ? factor[k] : later[k];
            }

            for (; next < end; ++next)
            {
                for (int k = 0; k < count; ++k)
                {
                    position[k] += rate[k];
                    envelope[k] *= now[k];
                    steps[k].positions[next + 1] = position[k];
                    steps[k].envelopes[next + 1] = envelope[k];
                }
            }
        }
    }

    void operator()() noexcept   { stepUntil (std::min (next + 4, length)); }

    VoiceSteps* steps;
    int length, next = 0;
    double position[count], rate[count];
    float envelope[count], factor[count], later[count];
    int change[count];
};

void SampleEngine::stepVoices (Voice* const* group, int count, int n, VoiceSteps* steps) noexcept
{
    // At most four voices in one loop: more would run out of registers.
    for (int first = 0; first < count;)
    {
        const int left = count - first;
        const int together = left == 5 || left == 6 ? 3 : std::min (left, 4);
        switch (together)
        {
            case 1:  VoiceStepper<1> (group + first, steps + first, n).stepUntil (n); break;
            case 2:  VoiceStepper<2> (group + first, steps + first, n).stepUntil (n); break;
            case 3:  VoiceStepper<3> (group + first, steps + first, n).stepUntil (n); break;
            default: VoiceStepper<4> (group + first, steps + first, n).stepUntil (n); break;
        }
        first += together;
    }
}

void SampleEngine::finishPiece (bool mono, const float* sumL, const float* sumR, float* left, float* right, int n, float drive,
                                float norm, float feedback, float wet, Voice* const* next, int nextCount, int nextLength,
                                VoiceSteps* nextSteps) noexcept
{
    const auto finish = [&] (auto&& alongside)
    {
        if (mono)
            finishMonoPiece (sumL, left, right, n, drive, norm, feedback, wet, alongside);
        else
            finishStereoPiece (sumL, sumR, left, right, n, drive, norm, feedback, wet, alongside);
    };

    if (nextLength > 0 && (nextCount == 1 || nextCount == 2))
    {
        if (nextCount == 1)
        {
            VoiceStepper<1> steps (next, nextSteps, nextLength);
            finish (steps);
            steps.stepUntil (nextLength);
        }
        else
        {
            VoiceStepper<2> steps (next, nextSteps, nextLength);
            finish (steps);
            steps.stepUntil (nextLength);
        }
        return;
    }

    if (nextLength > 0)
        stepVoices (next, nextCount, nextLength, nextSteps);
    finish ([] {});
}

int SampleEngine::settleVoice (Voice& v, int n, const VoiceSteps& steps) noexcept
{
    // The voice ends before a position whose next frame lies past the sample, or after the
    // sample whose envelope step falls below silence; positions only rise and envelopes only fall.
    int count = n;
    bool ends = false;
    const auto lastStart = static_cast<double> (v.sample->channel0.size() - 1);
    if (steps.positions[n - 1] >= lastStart)
    {
        count = 0;
        while (steps.positions[count] < lastStart)
            ++count;
        ends = true;
    }
    if (count > 0 && steps.envelopes[count] < kSilentEnvelope)
    {
        count = 1;
        while (! (steps.envelopes[count] < kSilentEnvelope))
            ++count;
        ends = true;
    }

    v.position = steps.positions[count];
    v.envelope = steps.envelopes[count];
    if (! v.choked && v.gate > 0)
        v.gate -= std::min (v.gate, count);
    if (ends)
        v.active = false;
    return count;
}

void SampleEngine::addVoice (const Voice& v, const VoiceSteps& steps, int count, float* sumLeft, float* sumRight) noexcept
{
    const SampleData& sample = *v.sample;
    const float* ch0 = sample.channel0.data();
    if (sumRight == nullptr)
        addInterpolated<false> (ch0, steps.positions, steps.envelopes, v.gain, count, sumLeft, nullptr);
    else if (playsInStereo (sample))
    {
        addInterpolated<false> (ch0, steps.positions, steps.envelopes, v.gain, count, sumLeft, nullptr);
        addInterpolated<false> (sample.channel1.data(), steps.positions, steps.envelopes, v.gain, count, sumRight, nullptr);
    }
    else
        addInterpolated<true> (ch0, steps.positions, steps.envelopes, v.gain, count, sumLeft, sumRight);   // mono plays on both sides
}

void SampleEngine::render (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;

    const ScopedFlushDenormals flushDenormals;

    const bool echoOn = kind == stab && echo.isAllocated();
    bool anyActive = false;
    for (const auto& v : voices)
        anyActive = anyActive || v.active;
    if (echoOn)
        echo.beginBlock (beatSeconds, sampleRate);
    // Without a playing note and with an echo that holds only zeros there is nothing to add.
    if (! anyActive && (! echoOn || echo.isQuiet()))
        return;

    // The same brightness and drive give the same coefficients: no pow, tan or tanh per call.
    if (! (params[1] == coefficientBrightness && sampleRate == coefficientRate))
    {
        const float cutoff = kLowestCutoffHz * std::pow (kCutoffRange, std::clamp (0.3f + 0.7f * params[1], 0.0f, 1.0f));
        lowPassLeft.setCoefficients (cutoff, 0.707f, sampleRate);
        lowPassRight.setCoefficients (cutoff, 0.707f, sampleRate);
        coefficientBrightness = params[1];
        coefficientRate = sampleRate;
    }

    const float drive = 1.0f + 2.5f * params[3];
    if (! (drive == normDrive))
    {
        saturatorNorm = 1.0f / std::tanh (drive);
        normDrive = drive;
    }

    float feedback = 0.0f, wet = 0.0f;
    if (echoOn)
    {
        feedback = 0.25f + 0.45f * params[2];
        wet = 0.12f + 0.38f * params[2];
    }

    // The voices add up oldest note first, not in the order of the slots they happen to
    // hold: which slot a note takes depends on what played before, and a different order
    // of adding would round differently.
    int order[kNumVoices];
    int playing = 0;
    for (int i = 0; i < kNumVoices; ++i)
    {
        if (! voices[i].active)
            continue;
        int at = playing++;
        for (; at > 0 && voices[order[at - 1]].age < voices[i].age; --at)
            order[at] = order[at - 1];
        order[at] = i;
    }

    // The voices step their positions and envelopes side by side, then add up voice by
    // voice over the piece, each into the sums in the same order as sample by sample.
    const auto gather = [this, &order, playing] (Voice** group) noexcept
    {
        int count = 0;
        for (int k = 0; k < playing; ++k)
            if (voices[order[k]].active)
                group[count++] = &voices[order[k]];
        return count;
    };

    Voice* groups[2][kNumVoices];
    VoiceSteps steps[2][kNumVoices];
    int current = 0;
    int grouped = gather (groups[0]);
    stepVoices (groups[0], grouped, std::min (numSamples, kRenderChunk), steps[0]);

    for (int start = 0; start < numSamples; start += kRenderChunk)
    {
        const int n = std::min (numSamples - start, kRenderChunk);

        // Mono samples sound the same on both sides: while no stereo sample plays and both
        // low-passes stand in the same state, one side is computed and used for both.
        bool anyStereo = false;
        for (const auto& v : voices)
            anyStereo = anyStereo || (v.active && playsInStereo (*v.sample));

        const bool inStep = lowPassLeft.ic1 == lowPassRight.ic1 && lowPassLeft.ic2 == lowPassRight.ic2;
        const bool mono = ! anyStereo && inStep;

        float sumL[kRenderChunk], sumR[kRenderChunk];
        clearPiece (sumL, n);
        if (! mono)
            clearPiece (sumR, n);

        for (int k = 0; k < grouped; ++k)
        {
            const int count = settleVoice (*groups[current][k], n, steps[current][k]);
            addVoice (*groups[current][k], steps[current][k], count, sumL, mono ? nullptr : sumR);
        }

        // The next piece's voices step while this piece's filter works.
        const int nextLength = std::min (numSamples - start - n, kRenderChunk);
        current = 1 - current;
        grouped = gather (groups[current]);
        finishPiece (mono, sumL, sumR, left + start, right + start, n, drive, saturatorNorm, feedback, wet,
                     groups[current], grouped, nextLength, steps[current]);
    }
}

namespace
{
    /** True when a low-pass at rest is fed only zeros: its output is then exactly zero. */
    bool restsOnSilence (const StateVariableFilter& filter, const float* in, int n) noexcept
    {
        if (! (filter.ic1 == 0.0f && filter.ic2 == 0.0f))
            return false;
        for (int j = 0; j < n; ++j)
            if (in[j] != 0.0f)
                return false;
        return true;
    }
}

template <typename Alongside>
void SampleEngine::finishMonoPiece (const float* sum, float* left, float* right, int n, float drive, float norm, float feedback, float wet,
                                    Alongside&& alongside) noexcept
{
    // Silence through a filter at rest and the saturator stays exactly zero: only the echo has work.
    float out[kRenderChunk];
    if (restsOnSilence (lowPassLeft, sum, n))
        clearPiece (out, n);
    else
    {
        lowPassBlock (lowPassLeft, sum, out, n, alongside);
        saturateInPlace (out, n, drive, norm, kOutputLevel);
    }

    // The right side would have run through the same numbers.
    lowPassRight.ic1 = lowPassLeft.ic1;
    lowPassRight.ic2 = lowPassLeft.ic2;

    addEcho (out, out, left, right, n, feedback, wet);
}

template <typename Alongside>
void SampleEngine::finishStereoPiece (const float* sumL, const float* sumR, float* left, float* right, int n, float drive, float norm,
                                      float feedback, float wet, Alongside&& alongside) noexcept
{
    float outL[kRenderChunk], outR[kRenderChunk];
    if (restsOnSilence (lowPassLeft, sumL, n) && restsOnSilence (lowPassRight, sumR, n))
    {
        clearPiece (outL, n);
        clearPiece (outR, n);
    }
    else
    {
        lowPassBlockStereo (lowPassLeft, lowPassRight, sumL, sumR, outL, outR, n, alongside);
        saturateInPlace (outL, n, drive, norm, kOutputLevel);
        saturateInPlace (outR, n, drive, norm, kOutputLevel);
    }

    addEcho (outL, outR, left, right, n, feedback, wet);
}

void SampleEngine::addEcho (const float* outL, const float* outR, float* left, float* right, int n, float feedback, float wet) noexcept
{
    if (kind == stab && echo.isAllocated())
    {
        float mid[kRenderChunk], tap1[kRenderChunk], tap2[kRenderChunk];
        for (int j = 0; j < n; ++j)
            mid[j] = (outL[j] + outR[j]) * 0.5f;

        echo.process (mid, tap1, tap2, n, feedback);

        for (int j = 0; j < n; ++j)
        {
            left[j] += outL[j] + tap1[j] * wet;
            right[j] += outR[j] + tap2[j] * wet;
        }
        return;
    }

    for (int j = 0; j < n; ++j)
    {
        left[j] += outL[j];
        right[j] += outR[j];
    }
}

void SampleEngine::restartClocks()
{
    // Which voice a note steals depends on the ages; the same notes then take the same voices.
    for (auto& v : voices)
        v.age = 0;
}

} // namespace vemla
