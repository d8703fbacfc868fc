#pragma once

#include "voices/Dsp.h"
#include "voices/IEngine.h"

namespace vemla
{

/** The synthesised percussion: a two-operator phase-modulation voice for toms, bells
    and blips; successive notes alternate between left and right.

    p0 decay, p1 pitch, p2 modulator ratio, p3 modulation index; read at note-on.
    The note transposes around note 75.
*/
class PercEngine final : public IEngine
{
public:
    const char* name() const override { return "PERC"; }
    void prepare (double sampleRate) override;
    void reset() override;
    void noteOn (int note, float velocity, bool flag, int lengthSamples) override;
    void setParam (int index, float value) override { storeEngineParam (params, index, value); }
    void render (float* left, float* right, int numSamples) override;
    void restartClocks() override;

private:
    float sampleRate = 44100.0f;
    float params[kNumEngineParams] = { 0.5f, 0.5f, 0.5f, 0.5f };

    float amplitude = 0.0f;
    float indexEnvelope = 0.0f;
    float carrierPhase = 0.0f;
    float modulatorPhase = 0.0f;
    float baseFrequency = 500.0f;
    float ratio = 1.41f;
    float amplitudeFactor = 0.0f;
    float indexFactor = 0.0f;
    float modulationIndex = 3.0f;
    float panSign = 1.0f;     // flipped at every note, so the first note goes left
};

} // namespace vemla
