#pragma once

#include "voices/AcidPatchTable.h"
#include "voices/Dsp.h"
#include "voices/IEngine.h"

#include <atomic>

namespace vemla
{

/** The sound of one acid patch, drawn from a preset row and a seed. */
struct AcidPatch
{
    float cutoff = 400.0f;             // Hz
    float resonance = 0.6f;
    float envelopeAmount = 0.5f;
    float decayMs = 300.0f;
    float morph = 0.0f;                // 0 saw .. 1 pulse
    float pulseWidthAmount = 0.0f;
    float oscillator2Level = 0.2f;
    float oscillator2Ratio = 1.004f;
    float subLevel = 0.3f;
    float drive = 0.3f;
    float foldAmount = 0.0f;
    float accentDepth = 0.6f;
    int filterMode = 0;
};

/** The acid-line synthesiser: two saw-to-pulse oscillators and a square sub, an optional
    sine wavefolder, a saturating four-pole ladder low-pass, a filter envelope with
    accent, legato slide and a gated amplitude envelope. Monophonic.

    Its patch is drawn deterministically from a preset row and a seed. The message thread
    selects a patch by storing patchRow and patchSeed and then setting patchPending; the
    audio thread draws it at the next note-on. p0..p3 offset cutoff, resonance, envelope
    amount and drive with fold. The flag is an accent.
*/
class AcidEngine final : public IEngine
{
public:
    const char* name() const override { return "VEMLA"; }
    void prepare (double sampleRate) override;
    void reset() override;
    void noteOn (int note, float velocity, bool accent, int lengthSamples) override;
    void setParam (int index, float value) override { storeEngineParam (params, index, value); }
    void setTune (float semitones) override { tune = semitones; }
    void render (float* left, float* right, int numSamples) override;
    void restartClocks() override;

    /** Draws every patch field from preset row `row` (held to 0..9) and `seed`. */
    void randomisePatch (int row, int seed) noexcept;

    /** The patch in force (for display and tests). */
    const AcidPatch& currentPatch() const noexcept { return patch; }

    /** The oscillator frequency in force, gliding toward the last note's (for tests). */
    float frequencyHz() const noexcept { return currentFrequency; }

    /** The accent charge that successive accents build up (for tests). */
    float accentChargeLevel() const noexcept { return accentCharge; }

    std::atomic<int> patchRow { 4 };
    std::atomic<int> patchSeed { 1 };
    std::atomic<bool> patchPending { true };

private:
    float sampleRate = 44100.0f;
    float params[kNumEngineParams] = { 0.5f, 0.5f, 0.5f, 0.5f };

    AcidPatch patch;

    float currentFrequency = 110.0f;
    float targetFrequency = 110.0f;
    float glideFactor = 0.99f;
    float amplitude = 0.0f;
    float velocityLevel = 0.0f;
    float attackFactor = 0.1f;
    float releaseFactor = 0.99f;
    float filterEnvelope = 0.0f;
    float filterEnvelopeFactor = 0.99f;
    float accentCharge = 0.0f;
    float accentAmount = 0.0f;
    float tune = 0.0f;
    float oscillator1Phase = 0.0f;
    float oscillator2Phase = 0.0f;
    float subPhase = 0.0f;
    int gate = 0;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;   // ladder stages
};

} // namespace vemla
