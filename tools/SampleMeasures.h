#pragma once

// The measures by which the bank's sounds are judged against real drum kits and voices:
// whole-file spectra (no window), low-end share and attack crest of kicks, the -60 dB
// length of hats, the centroid of claps and snares, and the formants of vowels.
// Plain C++, shared by the analysis tool and the tests.

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace measures
{

constexpr double kPi = 3.14159265358979323846;

/** One sound as the measures see it: channels of floats and their rate. */
struct Signal
{
    std::vector<float> left, right;
    double rate = 44100.0;

    int frames() const   { return (int) left.size(); }
    bool stereo() const  { return right.size() == left.size(); }
    double mono (int i) const
    {
        return stereo() ? 0.5 * ((double) left[(size_t) i] + right[(size_t) i]) : (double) left[(size_t) i];
    }
};

/** Power spectrum of the whole sound (mono sum), zero-padded to a power of two, no window. */
struct Spectrum
{
    std::vector<double> power;   // bins 0 .. size/2
    double binHz = 1.0;

    double hzOf (size_t bin) const   { return (double) bin * binHz; }

    double share (double lowHz, double highHz) const
    {
        double inside = 0.0, total = 0.0;
        for (size_t b = 1; b < power.size(); ++b)
        {
            total += power[b];
            if (hzOf (b) >= lowHz && hzOf (b) < highHz)
                inside += power[b];
        }
        return total > 0.0 ? inside / total : 0.0;
    }

    double centroidHz() const
    {
        double weighted = 0.0, total = 0.0;
        for (size_t b = 1; b < power.size(); ++b)
        {
            weighted += hzOf (b) * power[b];
            total += power[b];
        }
        return total > 0.0 ? weighted / total : 0.0;
    }

    /** Sum of the power in [lowHz, highHz). */
    double band (double lowHz, double highHz) const
    {
        double sum = 0.0;
        const size_t first = (size_t) std::max (1.0, std::ceil (lowHz / binHz));
        for (size_t b = first; b < power.size() && hzOf (b) < highHz; ++b)
            sum += power[b];
        return sum;
    }

    /** The strongest bin within ±halfWidthHz of a frequency, in dB. */
    double peakDbNear (double hz, double halfWidthHz) const
    {
        const size_t first = (size_t) std::max (1.0, std::floor ((hz - halfWidthHz) / binHz));
        const size_t last = std::min (power.size() - 1, (size_t) std::ceil ((hz + halfWidthHz) / binHz));
        double best = 1.0e-30;
        for (size_t b = first; b <= last; ++b)
            best = std::max (best, power[b]);
        return 10.0 * std::log10 (best);
    }
};

inline void fft (std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * kPi / (double) length;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w (1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = data[start + k];
                const auto b = data[start + k + length / 2] * w;
                data[start + k] = a + b;
                data[start + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

inline Spectrum wholeFileSpectrum (const Signal& s)
{
    size_t size = 1;
    while (size < (size_t) s.frames())
        size <<= 1;
    std::vector<std::complex<double>> data (size);
    for (int i = 0; i < s.frames(); ++i)
        data[(size_t) i] = s.mono (i);
    fft (data);

    Spectrum spectrum;
    spectrum.binHz = s.rate / (double) size;
    spectrum.power.resize (size / 2 + 1);
    for (size_t b = 0; b <= size / 2; ++b)
        spectrum.power[b] = std::norm (data[b]);
    return spectrum;
}

inline double peak (const Signal& s)
{
    double p = 0.0;
    for (float v : s.left)  p = std::max (p, (double) std::abs (v));
    for (float v : s.right) p = std::max (p, (double) std::abs (v));
    return p;
}

inline double toDb (double gain)   { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }

/** How far the RMS of the first 100 ms lies under the peak, in dB: a kick's punch. */
inline double attackCrestDb (const Signal& s)
{
    const int n = std::min (s.frames(), (int) std::lround (0.1 * s.rate));
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        sum += (double) s.left[(size_t) i] * s.left[(size_t) i];
        if (s.stereo())
            sum += (double) s.right[(size_t) i] * s.right[(size_t) i];
    }
    const double rms = std::sqrt (sum / std::max (1, n * (s.stereo() ? 2 : 1)));
    return toDb (peak (s)) - toDb (rms);
}

/** The time after which the sound stays 60 dB under its peak. */
inline double sixtyDbSeconds (const Signal& s)
{
    const double floor = 0.001 * peak (s);
    int last = 0;
    for (int i = 0; i < s.frames(); ++i)
        if (std::abs (s.mono (i)) >= floor)
            last = i;
    return (double) last / s.rate;
}

/** The level (dB) of the harmonics of a note up to a frequency: its spectral envelope. */
inline std::vector<double> harmonicEnvelopeDb (const Spectrum& spectrum, double noteHz, double highestHz)
{
    std::vector<double> levels;
    for (double hz = noteHz; hz <= highestHz; hz += noteHz)
        levels.push_back (spectrum.peakDbNear (hz, 0.25 * noteHz));
    return levels;
}

/** Formant peaks of a sung vowel: maxima of the harmonic envelope between 150 Hz and 5 kHz
    (a low first formant may sit on the fundamental itself)
    that stand at least `clearDb` above the envelope between them and every neighbouring
    peak. Taken from the highest down, so each accepted peak is separated from the louder ones. */
inline int clearFormantCount (const Spectrum& spectrum, double noteHz, double clearDb = 10.0)
{
    const auto env = harmonicEnvelopeDb (spectrum, noteHz, 5000.0);
    std::vector<size_t> maxima;
    for (size_t h = 0; h + 1 < env.size(); ++h)
        if ((double) (h + 1) * noteHz >= 150.0 && (h == 0 || env[h] > env[h - 1]) && env[h] >= env[h + 1])
            maxima.push_back (h);
    std::sort (maxima.begin(), maxima.end(), [&] (size_t a, size_t b) { return env[a] > env[b]; });

    std::vector<size_t> accepted;
    for (size_t candidate : maxima)
    {
        bool clear = true;
        size_t left = env.size(), right = env.size();
        for (size_t a : accepted)
        {
            if (a < candidate && (left == env.size() || a > left))  left = a;
            if (a > candidate && (right == env.size() || a < right)) right = a;
        }
        for (size_t neighbour : { left, right })
        {
            if (neighbour == env.size())
                continue;
            const size_t from = std::min (neighbour, candidate), to = std::max (neighbour, candidate);
            const double valley = *std::min_element (env.begin() + (long) from, env.begin() + (long) to + 1);
            clear = clear && valley <= env[candidate] - clearDb;
        }
        if (clear)
            accepted.push_back (candidate);
    }
    return (int) accepted.size();
}

/** Third-octave band levels (dB) from 125 Hz to 8 kHz, relative to their total. */
inline std::vector<double> thirdOctaveShape (const Spectrum& spectrum)
{
    std::vector<double> bands;
    double total = 0.0;
    for (int k = -9; k <= 9; ++k)
    {
        const double centre = 1000.0 * std::pow (2.0, k / 3.0);
        bands.push_back (spectrum.band (centre * std::pow (2.0, -1.0 / 6.0), centre * std::pow (2.0, 1.0 / 6.0)));
        total += bands.back();
    }
    for (double& b : bands)
        b = 10.0 * std::log10 (std::max (b / total, 1.0e-12));
    return bands;
}

/** Mean absolute difference (dB) of two sounds' third-octave shapes: how distinct two vowels are. */
inline double shapeDistanceDb (const Spectrum& a, const Spectrum& b)
{
    const auto x = thirdOctaveShape (a), y = thirdOctaveShape (b);
    double sum = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
        sum += std::abs (x[i] - y[i]);
    return sum / (double) x.size();
}

inline double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

} // namespace measures
