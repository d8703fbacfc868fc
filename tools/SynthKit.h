/*
 * Supplies the shared building blocks of the sample generator: unit conversions at a fixed 44.1
 * kHz rate, a seeded noise source, a state-variable and a one-pole filter, band-limited
 * oscillators, an integer delay line with a small room built on it, and two waveshapers. Each
 * block keeps its own state and advances by one sample per call, so a renderer needs one instance
 * per voice or channel, and set must come before process where a block has one. Nothing reads a
 * clock or any shared random source, so equal seeds give equal samples.
 */
#pragma once

// Small deterministic DSP kit for the sample generator. Everything here is plain
// C++ with its own noise source, so the generator writes the same bytes on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gen
{

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Note 69 gives 440 Hz and each 12 notes double it, so note 81 gives 880 Hz.
inline double midiHz (double note)         { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
// Rounds to the nearest frame but never below one, so a zero or negative length still yields a
// one-frame buffer; 0.5 s gives 22050 frames.
inline int framesFor (double seconds)      { return std::max (1, (int) std::lround (seconds * kRate)); }
inline double timeOf (int frame)           { return frame / kRate; }

/** Exponential decay reaching -60 dB after the given time. */
inline double decay (double t, double seconds)   { return std::exp (-6.9 * t / std::max (seconds, 1.0e-4)); }

/** A rendered sound: one channel, or two when right is not empty. */
struct Sound
{
    std::vector<float> left, right;

    // A stereo sound of zero frames has an empty right channel and so reports itself as mono.
    explicit Sound (int frames = 0, bool stereo = false)
        : left ((size_t) frames, 0.0f), right (stereo ? (size_t) frames : 0, 0.0f) {}

    int size() const      { return (int) left.size(); }
    bool stereo() const   { return ! right.empty(); }
};

/** Splitmix64 white noise in -1..1, seeded per sound. */
class Noise
{
public:
    // The multiplier is odd, so this map is one-to-one modulo 2^64 and distinct seeds start from
    // distinct states.
    explicit Noise (uint64_t seed) : state (seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    uint64_t nextBits()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Keeps the top 53 bits and scales them so the result lies in 0 ≤ u < 1, never reaching 1;
    // next stretches that to -1..1.
    double unit()    { return (double) (nextBits() >> 11) * (1.0 / 9007199254740992.0); }
    double next()    { return unit() * 2.0 - 1.0; }

private:
    uint64_t state;
};

/** Topology-preserving state-variable filter giving low, band and high outputs at once. */
class Svf
{
public:
    struct Out { double low, band, high; };

    void set (double hz, double q)
    {
        // The clamp keeps tan finite below Nyquist (at most 19845 Hz here), and the q floor caps k
        // at 20.
        hz = std::clamp (hz, 10.0, 0.45 * kRate);
        g = std::tan (kPi * hz / kRate);
        k = 1.0 / std::max (q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
    }

    Out process (double x)
    {
        // Trapezoidal integrators ic1 and ic2 hold the state; the high output is whatever remains
        // of x after subtracting the k-scaled band and the low output.
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + g * a1 * v3;
        const double v2 = ic2 + g * v1;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return { v2, v1, x - k * v1 - v2 };
    }

    double low (double x)    { return process (x).low; }
    double band (double x)   { return process (x).band * k; }   // unity gain at the centre
    double high (double x)   { return process (x).high; }

private:
    double g = 0.1, k = 1.4, a1 = 1.0, ic1 = 0.0, ic2 = 0.0;
};

/** One-pole low-pass, used for smoothing and gentle tone shaping. */
class OnePole
{
public:
    // The coefficient is exp(-2π·f/rate), about 0.867 at 1 kHz; high calls low and so advances the
    // same state, which means calling both for one sample steps the filter twice.
    void set (double hz)      { coeff = std::exp (-kTwoPi * std::clamp (hz, 1.0, 0.49 * kRate) / kRate); }
    double low (double x)     { state = x + coeff * (state - x); return state; }
    double high (double x)    { return x - low (x); }

private:
    double coeff = 0.0, state = 0.0;
};

/** Phase-accumulating oscillator with band-limited (polyBLEP) saw and pulse. */
class Osc
{
public:
    explicit Osc (double startPhase = 0.0) : phase (startPhase) {}

    // Returns the value at the phase before advancing, so a fresh Osc at phase 0 starts at exactly
    // 0.
    double sine (double hz)      { const double p = phase; advance (hz); return std::sin (kTwoPi * p); }

    double saw (double hz)
    {
        const double dt = hz / kRate, p = phase;
        advance (hz);
        // A naive ramp from -1 to 1, with the polyBLEP residual subtracted around the wrap at
        // phase 0.
        return 2.0 * p - 1.0 - blep (p, dt);
    }

    double pulse (double hz, double width = 0.5)
    {
        const double dt = hz / kRate, p = phase;
        advance (hz);
        double out = p < width ? 1.0 : -1.0;
        out += blep (p, dt);
        // Shifting the phase by width makes the falling edge look like a wrap, so the same
        // residual smooths both the rising edge at 0 and the falling edge at width.
        out -= blep (std::fmod (p - width + 1.0, 1.0), dt);
        return out;
    }

    double triangle (double hz)  { const double p = phase; advance (hz); return 1.0 - 4.0 * std::abs (p - 0.5); }

    double phase = 0.0;

private:
    // floor brings any overshoot, negative frequencies included, back into 0..1.
    void advance (double hz)     { phase += hz / kRate; phase -= std::floor (phase); }

    static double blep (double t, double dt)
    {
        if (dt <= 0.0) return 0.0;
        // A second-order polynomial spread over one sample on each side of the discontinuity; at
        // dt ≤ 0 no correction is applied.
        if (t < dt)         { t /= dt; return t + t - t * t - 1.0; }
        if (t > 1.0 - dt)   { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
        return 0.0;
    }
};

/** Delay line of doubles with a fixed length, read by integer delay. */
class Delay
{
public:
    explicit Delay (int length = 1) : buffer ((size_t) std::max (length, 1), 0.0) {}

    double read (int delay) const
    {
        const int size = (int) buffer.size();
        // The delay is held to 1..size: a delay of 1 returns the last pushed sample, so reading
        // before pushing in the same tick gives a delay of exactly `delay` samples; with size 5
        // and write 2, delay 1 reads index 1.
        return buffer[(size_t) ((write - std::clamp (delay, 1, size) + size) % size)];
    }

    void push (double x)   { buffer[(size_t) write] = x; write = (write + 1) % (int) buffer.size(); }

private:
    std::vector<double> buffer;
    int write = 0;
};

/** Compact Schroeder room: parallel combs into series all-passes. */
class Room
{
public:
    Room (double size, double damping, int spread)
    {
        static constexpr int combs[] = { 1116, 1188, 1277, 1356 };
        static constexpr int passes[] = { 556, 441 };
        for (int i = 0; i < 4; ++i)
        {
            // Lengths scale with size and are offset by spread, so rooms with different spreads
            // decorrelate; each line is one longer than its read delay so that delay stays inside
            // the clamp.
            combLength[(size_t) i] = (int) (combs[i] * size) + spread;
            combLine[(size_t) i] = Delay (combLength[(size_t) i] + 1);
        }
        for (int i = 0; i < 2; ++i)
        {
            passLength[(size_t) i] = (int) (passes[i] * size) + spread / 2;
            passLine[(size_t) i] = Delay (passLength[(size_t) i] + 1);
        }
        damp = damping;
    }

    double process (double x, double feedback = 0.84)
    {
        double sum = 0.0;
        for (size_t i = 0; i < 4; ++i)
        {
            const double out = combLine[i].read (combLength[i]);
            // Damping low-passes only the recirculating signal, so each trip around the comb loses
            // more treble.
            combState[i] = out * (1.0 - damp) + combState[i] * damp;
            combLine[i].push (x + combState[i] * feedback);
            sum += out;
        }
        for (size_t i = 0; i < 2; ++i)
        {
            const double delayed = passLine[i].read (passLength[i]);
            // All-pass stage with a gain of 0.5.
            const double out = -sum + delayed;
            passLine[i].push (sum + delayed * 0.5);
            sum = out;
        }
        // Scales down the sum of four combs.
        return sum * 0.25;
    }

private:
    std::array<Delay, 4> combLine;
    std::array<int, 4> combLength {};
    std::array<double, 4> combState {};
    std::array<Delay, 2> passLine;
    std::array<int, 2> passLength {};
    double damp = 0.3;
};

inline double softClip (double x, double drive)
{
    // Drive at or below 1 passes the signal through; above it the curve is normalised so an input
    // of 1 still maps to 1. At drive 2, 0.5 becomes tanh(1)/tanh(2) ≈ 0.79.
    return drive <= 1.0 ? x : std::tanh (x * drive) / std::tanh (drive);
}

inline double crush (double x, int bits)
{
    if (bits <= 0) return x;
    // 2^(bits-1) levels per unit: at 4 bits, 0.3 becomes round(2.4)/8 = 0.25.
    const double steps = std::ldexp (1.0, bits - 1);
    return std::round (x * steps) / steps;
}

} // namespace gen
