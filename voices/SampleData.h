#pragma once

#include <vector>

namespace vemla
{

/** One decoded sample of the embedded bank, as the sample voice plays it.

    Each non-empty channel holds the sample's frames plus one trailing 0.0, so that
    interpolating at the last frame fades toward silence instead of reading past the end.
    The bank owns every SampleData and never frees one while the process runs, so the
    audio thread may keep plain pointers to them.
*/
struct SampleData
{
    std::vector<float> channel0;      ///< frames + 1 values
    std::vector<float> channel1;      ///< empty for a one-channel sample, else frames + 1 values
    double sourceSampleRate = 44100.0;
    int rootNote = -1;                ///< pitch class 0..11 given by the name, -1 when it gives none

    /** The number of real frames (without the trailing zero). */
    int numFrames() const noexcept   { return channel0.empty() ? 0 : (int) channel0.size() - 1; }
    bool isStereo() const noexcept   { return ! channel1.empty(); }
};

} // namespace vemla
