#pragma once

#include "voices/Dsp.h"
#include "voices/IEngine.h"

namespace vemla
{

/** The synthesised bass: a band-limited saw over a sine sub an octave down, through a
    swept four-pole resonant low-pass and a saturator, with a gated envelope. Monophonic:
    a new note changes the pitch at once and lets the level glide to its new target.

    p0 cutoff, p1 resonance, p2 drive, p3 filter-envelope decay. The flag is an accent.
*/
class BassEngine final : public IEngine
{
public:
    const char* name() const override { return "BAS"; }
    void prepare (double sampleRate) override;
    void reset() override;
    void noteOn (int note, float velocity, bool accent, int lengthSamples) override;
    void setParam (int index, float value) override { storeEngineParam (params, index, value); }
    void render (float* left, float* right, int numSamples) override;
    void restartClocks() override;

private:
    float sampleRate = 44100.0f;
    float params[kNumEngineParams] = { 0.4f, 0.4f, 0.4f, 0.4f };

    float frequency = 98.0f;
    float amplitude = 0.0f;
    float targetLevel = 0.0f;
    float sawPhase = 0.0f;
    float subPhase = 0.0f;
    float filterEnvelope = 0.0f;
    float filterEnvelopeFactor = 0.0f;
    float releaseFactor = 0.0f;
    float attackFactor = 0.0f;
    int gate = 0;
    StateVariableFilter stage1, stage2;
};

} // namespace vemla
