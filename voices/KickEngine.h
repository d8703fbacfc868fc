#pragma once

#include "voices/Dsp.h"
#include "voices/IEngine.h"

namespace vemla
{

/** The synthesised kick: a sine whose pitch drops from a high sweep to its base
    frequency, with a short noise click, driven into a soft saturator.

    p0 decay, p1 pitch-sweep time, p2 base pitch, p3 drive; read at note-on.
*/
class KickEngine final : public IEngine
{
public:
    const char* name() const override { return "KICK"; }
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
    float pitchEnvelope = 0.0f;
    float noiseEnvelope = 0.0f;
    float phase = 0.0f;
    float amplitudeFactor = 0.0f;
    float pitchFactor = 0.0f;
    float noiseFactor = 0.0f;
    float baseFrequency = 48.0f;
    float drive = 2.0f;
    NoiseSource noise;
};

} // namespace vemla
