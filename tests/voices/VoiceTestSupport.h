#pragma once

#include "voices/IEngine.h"
#include "voices/SampleData.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vemla::test
{

/** A pair of channel buffers filled with one value. */
struct StereoBuffer
{
    explicit StereoBuffer (int numSamples, float fill = 0.0f)
        : left ((std::size_t) numSamples, fill), right ((std::size_t) numSamples, fill) {}

    void renderFrom (IEngine& voice) { voice.render (left.data(), right.data(), (int) left.size()); }

    std::vector<float> left, right;
};

/** Renders numSamples of a voice into fresh silent buffers. */
inline StereoBuffer renderInto (IEngine& voice, int numSamples)
{
    StereoBuffer buffer (numSamples);
    buffer.renderFrom (voice);
    return buffer;
}

/** The RMS of samples [start, end) of one channel. */
inline double rms (const std::vector<float>& x, int start, int end)
{
    double sum = 0.0;
    for (int i = start; i < end; ++i)
        sum += (double) x[(std::size_t) i] * x[(std::size_t) i];
    return std::sqrt (sum / std::max (end - start, 1));
}

inline double decibels (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1.0e-12)); }

/** A mono sine sample of the given length, with the bank's trailing zero frame. */
inline std::shared_ptr<SampleData> makeSineSample (int frames, double rate = 44100.0, int rootNote = -1,
                                                   bool stereo = false)
{
    auto data = std::make_shared<SampleData>();
    data->sourceSampleRate = rate;
    data->rootNote = rootNote;
    for (int i = 0; i < frames; ++i)
        data->channel0.push_back (0.5f * (float) std::sin (2.0 * 3.141592653589793 * 220.0 * i / rate));
    data->channel0.push_back (0.0f);
    if (stereo)
        data->channel1 = data->channel0;
    return data;
}

} // namespace vemla::test
