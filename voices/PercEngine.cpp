/*
 * Renders a two-operator phase-modulation note whose strike brightness fades within 30 ms, panned
 * alternately left and right from note to note. noteOn fixes pitch, decay, ratio and index from
 * the macros and the note. render advances both phases and both envelopes directly on the members,
 * every sample.
 */
#include "voices/PercEngine.h"

namespace vemla
{

namespace
{
    constexpr int kCentreNote = 75;
    constexpr float kLowestHz = 260.0f;
    constexpr float kPitchRange = 3.6538463f;     // up to 950 Hz
    constexpr float kIndexSeconds = 0.03f;        // the brightness of the strike fades fast
    constexpr float kOutputLevel = 0.45f;
    constexpr float kPanWidth = 0.3f;
}

void PercEngine::prepare (double newSampleRate)
{
    sampleRate = static_cast<float> (newSampleRate);
    reset();
}

void PercEngine::reset()
{
    amplitude = 0.0f;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
}

void PercEngine::noteOn (int note, float velocity, bool, int)
{
    amplitude = velocity;
    indexEnvelope = 1.0f;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
    // p1 spans 260 to 950 Hz exponentially before transposition: at p1 0.5 and note 75 the carrier
    // is about 497 Hz, and note 87 doubles that.
    baseFrequency = kLowestHz * std::pow (kPitchRange, std::clamp (params[1], 0.0f, 1.0f))
                    * std::exp2 (static_cast<float> (note - kCentreNote) / 12.0f);
    amplitudeFactor = decayFactor (0.05f + 0.17f * params[0], sampleRate);
    ratio = 1.0f + 2.73f * params[2];
    indexFactor = decayFactor (kIndexSeconds, sampleRate);
    modulationIndex = 1.5f + 4.5f * params[3];
    panSign = -panSign;
}

void PercEngine::render (float* left, float* right, int numSamples)
{
    if (numSamples <= 0 || amplitude < kSilenceLevel)
        return;

    const ScopedFlushDenormals flushDenormals;

    const float pan = kPanWidth * panSign;
    // The two gains always sum to 2: the first note after a restart, with panSign at -1, gets 1.6
    // on the left and 0.4 on the right.
    const float leftGain = 2.0f * (0.5f - pan);
    const float rightGain = 2.0f * (0.5f + pan);
    const float carrierIncrement = baseFrequency / sampleRate;
    const float modulatorIncrement = baseFrequency * ratio / sampleRate;

    for (int i = 0; i < numSamples; ++i)
    {
        modulatorPhase = advancePhase (modulatorPhase, modulatorIncrement);
        carrierPhase = advancePhase (carrierPhase, carrierIncrement);
        // The phase-modulated carrier takes any angle, which the C library's sine handles
        // faster than wrapping it into a cycle first.
        const float modulator = sineOfPhase (modulatorPhase);
        const float y = std::sin (modulator * modulationIndex * indexEnvelope + kTwoPi * carrierPhase)
                        * amplitude * kOutputLevel;
        left[i] += leftGain * y;
        right[i] += rightGain * y;

        amplitude *= amplitudeFactor;
        // As the index envelope falls, the modulation fades and the tone settles toward a plain
        // sine at the carrier pitch.
        indexEnvelope *= indexFactor;
    }
}

void PercEngine::restartClocks()
{
    panSign = 1.0f;
}

} // namespace vemla
