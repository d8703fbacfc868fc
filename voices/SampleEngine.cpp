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
}

template <bool stereo>
void SampleEngine::playVoice (Voice& v, float* sumLeft, float* sumRight, int numSamples) noexcept
{
    const float* ch0 = v.sample->channel0.data();
    const auto frames = v.sample->channel0.size();
    const float* ch1 = stereo && playsInStereo (*v.sample) ? v.sample->channel1.data() : ch0;   // mono plays on both sides

    double position = v.position;
    float envelope = v.envelope;
    int gate = v.gate;

    for (int j = 0; j < numSamples; ++j)
    {
        const auto index = static_cast<std::size_t> (position);
        if (index + 1 >= frames)
        {
            v.active = false;
            break;
        }

        // The bank appends a zero frame, so index + 1 is always readable.
        const float frac = static_cast<float> (position - static_cast<double> (index));
        const float l = ch0[index] + (ch0[index + 1] - ch0[index]) * frac;

        position += v.rate;
        sumLeft[j] += envelope * v.gain * l;

        if constexpr (stereo)
        {
            const float r = ch1[index] + (ch1[index + 1] - ch1[index]) * frac;
            sumRight[j] += envelope * v.gain * r;
        }

        if (v.choked)
            envelope *= v.chokeFactor;
        else if (gate > 0)
        {
            --gate;
            envelope *= v.decayFactor;
        }
        else if (gate < 0)
            envelope *= v.decayFactor;
        else
            envelope *= v.releaseFactor;

        if (envelope < kSilentEnvelope)
        {
            v.active = false;
            break;
        }
    }

    v.position = position;
    v.envelope = envelope;
    v.gate = gate;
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

    for (int start = 0; start < numSamples; start += kRenderChunk)
    {
        const int n = std::min (numSamples - start, kRenderChunk);

        // Mono samples sound the same on both sides: while no stereo sample plays and both
        // low-passes stand in the same state, one side is computed and used for both.
        bool anyStereo = false;
        for (const auto& v : voices)
            anyStereo = anyStereo || (v.active && playsInStereo (*v.sample));

        const bool inStep = lowPassLeft.ic1 == lowPassRight.ic1 && lowPassLeft.ic2 == lowPassRight.ic2;

        // Voice by voice over the piece, each adding into the sums in the same order as
        // sample by sample, so a voice's state stays in registers for the whole piece.
        float sumL[kRenderChunk] = {}, sumR[kRenderChunk] = {};

        if (! anyStereo && inStep)
        {
            for (int k = 0; k < playing; ++k)
                if (voices[order[k]].active)
                    playVoice<false> (voices[order[k]], sumL, nullptr, n);

            finishMonoPiece (sumL, left + start, right + start, n, drive, saturatorNorm, feedback, wet);
        }
        else
        {
            for (int k = 0; k < playing; ++k)
                if (voices[order[k]].active)
                    playVoice<true> (voices[order[k]], sumL, sumR, n);

            finishStereoPiece (sumL, sumR, left + start, right + start, n, drive, saturatorNorm, feedback, wet);
        }
    }
}

void SampleEngine::finishMonoPiece (float* sum, float* left, float* right, int n, float drive, float norm, float feedback, float wet) noexcept
{
    float out[kRenderChunk];
    lowPassLeft.lowBlock (sum, out, n);

    for (int j = 0; j < n; ++j)
        out[j] *= drive;

    // The right side would have run through the same numbers.
    lowPassRight.ic1 = lowPassLeft.ic1;
    lowPassRight.ic2 = lowPassLeft.ic2;

    fastTanhInPlace (out, n);
    for (int j = 0; j < n; ++j)
        out[j] = out[j] * norm * kOutputLevel;

    addEcho (out, out, left, right, n, feedback, wet);
}

void SampleEngine::finishStereoPiece (float* sumL, float* sumR, float* left, float* right, int n, float drive, float norm, float feedback, float wet) noexcept
{
    float outL[kRenderChunk], outR[kRenderChunk];
    lowPassLeft.lowBlock (sumL, outL, n);
    lowPassRight.lowBlock (sumR, outR, n);

    for (int j = 0; j < n; ++j)
    {
        outL[j] *= drive;
        outR[j] *= drive;
    }

    fastTanhInPlace (outL, n);
    fastTanhInPlace (outR, n);
    for (int j = 0; j < n; ++j)
    {
        outL[j] = outL[j] * norm * kOutputLevel;
        outR[j] = outR[j] * norm * kOutputLevel;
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
