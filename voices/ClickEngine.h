#pragma once

#include "voices/Dsp.h"
#include "voices/IEngine.h"

namespace vemla
{

/** The synthesised click: a very short sine blip mixed with resonant band-passed noise,
    between a rim shot and a metronome tick.

    p0 length, p1 tone, p2 resonance, p3 noise mix; read at note-on.
*/
class ClickEngine final : public IEngine
{
public:
    const char* name() const override { return "CLICK"; }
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
    float phase = 0.0f;
    float toneFrequency = 2500.0f;
    float decay = 0.0f;
    float noiseMix = 0.3f;
    StateVariableFilter resonator;
    NoiseSource noise;
};

} // namespace vemla
