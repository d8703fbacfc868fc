#pragma once

#include "voices/Dsp.h"
#include "voices/IEngine.h"

namespace vemla
{

/** The synthesised hi-hat: six square oscillators at inharmonic ratios mixed with
    noise, band-passed and high-passed like a metal cymbal. The note flag opens the hat.

    p0 decay, p1 metal pitch and band, p2 brightness, p3 noise mix; read at note-on.
*/
class HatEngine final : public IEngine
{
public:
    const char* name() const override { return "HAT"; }
    void prepare (double sampleRate) override;
    void reset() override;
    void noteOn (int note, float velocity, bool openHat, int lengthSamples) override;
    void setParam (int index, float value) override { storeEngineParam (params, index, value); }
    void render (float* left, float* right, int numSamples) override;
    void restartClocks() override;

    static constexpr int kNumOscillators = 6;

private:
    float sampleRate = 44100.0f;
    float params[kNumEngineParams] = { 0.5f, 0.5f, 0.5f, 0.5f };

    float amplitude = 0.0f;
    float decay = 0.0f;
    float noiseMix = 0.3f;
    float phases[kNumOscillators] = {};
    float increments[kNumOscillators] = {};
    StateVariableFilter bandPass, highPass;
    NoiseSource noise;
};

} // namespace vemla
