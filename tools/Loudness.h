#pragma once

// Loudness after ITU-R BS.1770: K-weighting (a high shelf for the head and a high-pass for
// the ear's weak low end), mean square over 400 ms blocks, and the integrated loudness with
// its absolute (-70 LUFS) and relative (-10 LU) gates. Plain C++, used by the sample
// generator to level the bank and by the tools that measure it.

#include <algorithm>
#include <cmath>
#include <vector>

namespace loudness
{

constexpr double kSilence = -120.0;

/** One biquad in direct form I, in double precision. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x;
        y2 = y1; y1 = y;
        return y;
    }
};

/** The two K-weighting stages for any sample rate, from their analogue prototypes. */
class KWeighting
{
public:
    explicit KWeighting (double sampleRate)
    {
        constexpr double pi = 3.14159265358979323846;
        {
            const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan (pi * f0 / sampleRate);
            const double vh = std::pow (10.0, gainDb / 20.0);
            const double vb = std::pow (vh, 0.4996667741545416);
            const double a0 = 1.0 + k / q + k * k;
            shelf.b0 = (vh + vb * k / q + k * k) / a0;
            shelf.b1 = 2.0 * (k * k - vh) / a0;
            shelf.b2 = (vh - vb * k / q + k * k) / a0;
            shelf.a1 = 2.0 * (k * k - 1.0) / a0;
            shelf.a2 = (1.0 - k / q + k * k) / a0;
        }
        {
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan (pi * f0 / sampleRate);
            const double a0 = 1.0 + k / q + k * k;
            highPass.b0 = 1.0;
            highPass.b1 = -2.0;
            highPass.b2 = 1.0;
            highPass.a1 = 2.0 * (k * k - 1.0) / a0;
            highPass.a2 = (1.0 - k / q + k * k) / a0;
        }
    }

    double process (double x)   { return highPass.process (shelf.process (x)); }

private:
    Biquad shelf, highPass;
};

inline double toLufs (double meanSquare)
{
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10 (meanSquare) : kSilence;
}

/** The K-weighted power of a stereo signal per sample (left² + right²). A mono signal plays
    on both sides, so it counts twice: a mono and a stereo file of equal sound measure alike. */
inline std::vector<double> weightedPower (const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    KWeighting kl (sampleRate), kr (sampleRate);
    std::vector<double> power (left.size(), 0.0);
    const bool stereo = right.size() == left.size();
    for (size_t i = 0; i < left.size(); ++i)
    {
        const double l = kl.process (left[i]);
        const double r = stereo ? kr.process (right[i]) : l;
        power[i] = l * l + r * r;
    }
    return power;
}

/** Mean power of the 400 ms blocks, starting every `hopSeconds`; the signal is taken as
    silent past its end, so a short sound still fills a block. */
inline std::vector<double> blockPowers (const std::vector<double>& power, double sampleRate, double hopSeconds)
{
    const int block = (int) std::lround (0.4 * sampleRate);
    const int hop = std::max (1, (int) std::lround (hopSeconds * sampleRate));
    std::vector<double> prefix (power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i)
        prefix[i + 1] = prefix[i] + power[i];

    std::vector<double> blocks;
    const int n = (int) power.size();
    for (int start = 0; start == 0 || start + block <= n; start += hop)
    {
        const int end = std::min (n, start + block);
        blocks.push_back ((prefix[(size_t) end] - prefix[(size_t) start]) / block);
    }
    return blocks;
}

/** Integrated loudness (LUFS) with the absolute and relative gates, blocks overlapping by 75 %. */
inline double integrated (const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    const auto blocks = blockPowers (weightedPower (left, right, sampleRate), sampleRate, 0.1);
    auto gatedMean = [&] (double thresholdLufs)
    {
        double sum = 0.0;
        int count = 0;
        for (double b : blocks)
            if (toLufs (b) > thresholdLufs)
            {
                sum += b;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };
    const double absoluteGated = gatedMean (-70.0);
    if (absoluteGated <= 0.0)
        return kSilence;
    return toLufs (gatedMean (toLufs (absoluteGated) - 10.0));
}

/** The loudest 400 ms of a sound (maximum momentary loudness, LUFS): how loud a one-shot
    sounds when it is struck, whatever the length of its file. */
inline double loudestMomentary (const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    const auto blocks = blockPowers (weightedPower (left, right, sampleRate), sampleRate, 0.01);
    return toLufs (*std::max_element (blocks.begin(), blocks.end()));
}

} // namespace loudness
