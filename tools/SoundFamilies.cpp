/*
 * Renders every kind of sound in the bank (kicks, membranes, hats, noise hits, claps, snares,
 * struck metal, blips, tones, voices, textures and drum loops) one sample at a time from a design
 * struct and a seed. Each render function sizes a Sound with framesFor(length), draws all
 * randomness from one Noise built from the seed, and runs its oscillators, filters and envelopes
 * per frame. The anonymous-namespace helpers (Crusher, Tape, addRoom, addEcho, addRumble) then
 * colour the result, usually in that order, and widen it to two channels when asked. renderLoop
 * reuses the other renderers as one-shots and sums them into a bar. finish runs after rendering:
 * it removes DC, fades both ends and scales the sound towards a loudness target without letting
 * any sample pass -1 dBFS.
 */
#include "tools/SoundFamilies.h"

#include "tools/Loudness.h"

#include <algorithm>
#include <cmath>

namespace gen
{
namespace
{

// finish caps its gain with this, so the loudest sample after scaling can be at most this value.
constexpr double kPeak = 0.89125093813; // -1 dBFS, the highest any sample may reach
// Corner of the per-channel OnePole high-pass that finish runs before fading.
constexpr double kDcCornerHz = 5.0;
// finish caps this fade at a quarter of the sound and the fade-out at a tenth of it plus one
// frame, so very short sounds are never faded across their whole length.
constexpr double kFadeInSeconds = 0.0005;
constexpr double kFadeOutSeconds = 0.08;

// The six square partials of the classic analogue hat, in hertz, raised to cymbal range.
constexpr double kHatPartials[] = { 205.3, 304.4, 369.6, 522.7, 540.0, 800.0 };
// Multiplied with design.pitch: at pitch 1.0 the lowest partial sits at 205.3 × 1.7 ≈ 349 Hz.
constexpr double kHatPartialScale = 1.7;
// Lifts the same six ratios much higher: 205.3 × 9.3 ≈ 1909 Hz up to 800 × 9.3 = 7440 Hz.
constexpr double kJinglePartialScale = 9.3;     // tambourine and chain jingles

// Membranes: the stick's click, its tonal tick and the hand slap.
constexpr double kClickSeconds = 0.0025;
// Exponential time constant of the sine tick, shorter than the 2.5 ms noise click above it.
constexpr double kClickTickSeconds = 0.0012;
// With a 4000 Hz click band the tick sine sits at 1400 Hz.
constexpr double kClickTickRatio = 0.35;        // tick pitch relative to the click band
constexpr double kSlapSeconds = 0.06;
// With a 0.4 s body decay the overtone decays over 0.14 s.
constexpr double kOvertoneDecayRatio = 0.35;    // overtones die sooner than the body

// Snares: the head's pitch drop as the stick leaves it, and the crack of the stick.
constexpr double kSnareDropSeconds = 0.012;
// Time constant of the exponential that gates the band-passed noise crack.
constexpr double kSnareCrackSeconds = 0.002;

// Dub echo: only the mids feed back, as on a tape echo.
constexpr double kEchoHighPassHz = 280.0;
// Each echo pass goes through both filters again, so later repeats lose more lows and highs than
// earlier ones.
constexpr double kEchoLowPassHz = 2800.0;

// Voices: the buzz of the folds softened as a throat does, and the chest under the formants.
constexpr double kVoiceSoftenHz = 4500.0;
// Level of the low-passed buzz added under the formant bank in renderVoice.
constexpr double kVoiceChest = 0.15;
// Only the first three of the five formants are snapped to harmonics, and only when the voice has
// a single source.
constexpr size_t kTunedFormants = 3;

// Time constant of renderModal's bend: every mode starts (1 + pitchDrop) times its pitch and
// settles towards it.
constexpr double kStrikeBendSeconds = 0.015;    // struck metal starts slightly sharp
// renderTone's vibrato depth rises linearly from zero to full over this time.
constexpr double kVibratoFadeInSeconds = 0.3;

/** Sample-and-hold plus word-length reduction: the lo-fi sampler sound. */
class Crusher
{
public:
    // divide is clamped to at least 1, so the modulo in process never divides by zero and a divide
    // of 1 only reduces the word length.
    Crusher (int bitsIn, int divideIn) : bits (bitsIn), divide (std::max (1, divideIn)) {}

    // The first call always takes a new value because counter starts at 0; with divide 3 new
    // values are taken on calls 0, 3, 6 and the held one is repeated in between.
    double process (double x)
    {
        if (counter++ % divide == 0)
            held = crush (x, bits);
        return held;
    }

private:
    // State persists across calls, so each channel needs its own Crusher; renderTone keeps a
    // second one for the right channel.
    int bits, divide, counter = 0;
    double held = 0.0;
};

/** Tambourine and chain jingles: the hat's square partials raised high. */
class Jingles
{
public:
    // Each call advances all six oscillators by one frame, so it must be called once per sample;
    // dividing by six keeps the sum at the level of one pulse.
    double next()
    {
        double metal = 0.0;
        for (size_t j = 0; j < partials.size(); ++j)
            metal += partials[j].pulse (kHatPartials[j] * kJinglePartialScale);
        return metal / (double) partials.size();
    }

private:
    // One oscillator per entry of kHatPartials; next indexes both arrays with the same j.
    std::array<Osc, 6> partials;
};

/** Worn tape: a soft top end and gentle saturation. */
class Tape
{
public:
    // The cutoff falls as amount rises: 0 gives 9000 Hz, 0.5 gives 6500 Hz, 1 gives 4000 Hz.
    explicit Tape (double amountIn) : amount (amountIn) { tone.set (9000.0 - 5000.0 * amountIn); }
    // A zero or negative amount bypasses both the filter and the clipper; otherwise the drive
    // rises from 1 to 3 as amount goes from 0 to 1.
    double process (double x)   { return amount <= 0.0 ? x : softClip (tone.low (x), 1.0 + 2.0 * amount); }

private:
    double amount;
    OnePole tone;
};

/** Adds a room to a sound, widening it to two channels when asked. */
void addRoom (Sound& s, double amount, double size, bool stereo)
{
    // A zero amount leaves the sound untouched, including a mono sound that was asked to become
    // stereo.
    if (amount <= 0.0)
        return;

    // The dry signal is copied before any wet is added, so both channels start from the same
    // sound.
    if (stereo && ! s.stereo())
        s.right = s.left;

    // The two rooms differ only in their third argument, so the two channels receive different
    // reverb from the same input.
    Room left (size, 0.35, 0), right (size, 0.35, 23);
    for (int i = 0; i < s.size(); ++i)
    {
        // Both rooms hear the mid of the two channels, and the wet is added on top of the dry; in
        // mono only the left room runs.
        const double dry = s.stereo() ? 0.5 * (s.left[(size_t) i] + s.right[(size_t) i]) : s.left[(size_t) i];
        s.left[(size_t) i] += (float) (amount * left.process (dry));
        if (s.stereo())
            s.right[(size_t) i] += (float) (amount * right.process (dry));
    }
}

/** Dub echo: a filtered feedback delay, ping-ponging between the channels in stereo. */
void addEcho (Sound& s, double amount, double seconds, double feedback, bool stereo)
{
    if (amount <= 0.0)
        return;

    if (stereo && ! s.stereo())
        s.right = s.left;

    // The lines hold two frames more than the tap length that read(delay) uses.
    const int delay = framesFor (seconds);
    Delay lineA (delay + 2), lineB (delay + 2);
    Svf highA, lowA, highB, lowB;
    highA.set (kEchoHighPassHz, 0.7); lowA.set (kEchoLowPassHz, 0.7);
    highB.set (kEchoHighPassHz, 0.7); lowB.set (kEchoLowPassHz, 0.7);

    for (int i = 0; i < s.size(); ++i)
    {
        const double dry = s.stereo() ? 0.5 * (s.left[(size_t) i] + s.right[(size_t) i]) : s.left[(size_t) i];
        // Both taps are read before anything is pushed, so this frame's input is first heard one
        // full delay later.
        const double tapA = lineA.read (delay), tapB = lineB.read (delay);
        // The lines feed each other crosswise: dry enters A, comes out of A (left), is filtered
        // into B, comes out of B (right) one delay later, and so on. With feedback 0.55 the
        // repeats fall to 1, 0.55, 0.30 before filtering.
        const double backA = lowA.low (highA.high (tapB));
        const double backB = lowB.low (highB.high (tapA));
        // Linear feedback: a saturating loop would intermodulate chords into other keys.
        lineA.push (dry + feedback * backA);
        // B receives no dry signal, so the first repeat is always on the left.
        lineB.push (feedback * backB);

        if (s.stereo())
        {
            s.left[(size_t) i] += (float) (amount * tapA);
            s.right[(size_t) i] += (float) (amount * tapB);
        }
        else
        {
            // In mono the two taps are averaged, so the alternating repeats land in one channel at
            // half level.
            s.left[(size_t) i] += (float) (amount * 0.5 * (tapA + tapB));
        }
    }
}

// A linear ramp from 0 to 1 over the given seconds, e.g. t = 0.25 ms over 0.5 ms gives 0.5; a zero
// or negative length means no ramp.
double attackRamp (double t, double seconds)
{
    return seconds <= 0.0 ? 1.0 : std::min (1.0, t / seconds);
}

/** Sums a one-shot into a loop at a frame, wrapping its tail to the start of the bar. */
void addWrapped (Sound& bar, const Sound& hit, int start, double gain)
{
    // The bar must not be empty. A hit longer than the bar wraps more than once and overlaps
    // itself; only the hit's left channel is summed.
    const int n = bar.size();
    for (int i = 0; i < hit.size(); ++i)
    {
        const size_t at = (size_t) ((start + i) % n);
        bar.left[at] += (float) (gain * hit.left[(size_t) i]);
    }
}

// Codes: 0 saw, 1 square, 2 sine, 3 drawbar organ, 4 swept pulse, any other value triangle.
double waveValue (Osc& osc, int wave, double hz, double t)
{
    switch (wave)
    {
        case 0:  return osc.saw (hz);
        case 1:  return osc.pulse (hz, 0.5);
        case 2:  return osc.sine (hz);
        case 3:
        {
            // Drawbar organ: the fundamental with its octaves and fifths.
            const double p = osc.phase;
            osc.sine (hz);
            return 0.8 * std::sin (kTwoPi * p) + 0.55 * std::sin (kTwoPi * 2.0 * p)
                 + 0.45 * std::sin (kTwoPi * 3.0 * p) + 0.3 * std::sin (kTwoPi * 4.0 * p)
                 + 0.15 * std::sin (kTwoPi * 6.0 * p) + 0.12 * std::sin (kTwoPi * 8.0 * p);
        }
        case 4:
        {
            // Pulse-width sweep; the offset a narrow pulse carries is taken out.
            const double width = 0.5 + 0.38 * std::sin (kTwoPi * 0.9 * t);
            // For a width of 0.88 the subtracted offset is 0.76, which keeps the swept wave
            // centred.
            return osc.pulse (hz, width) - (2.0 * width - 1.0);
        }
        default: return osc.triangle (hz);
    }
}

/** Rumble: the kick through a dark room, overdriven and low-passed, the techno tail. */
void addRumble (Sound& s, double amount, double lowPassHz, double length)
{
    // A zero amount leaves the kick as it is.
    if (amount <= 0.0)
        return;
    Room room (1.3, 0.6, 0);
    Svf low;
    low.set (lowPassHz, 0.8);
    for (int i = 0; i < s.size(); ++i)
    {
        // The room hears the dry kick: the rumble is added at index i only after that frame has
        // been read. The room output is driven hard by tanh, low-passed and shaped by a decay over
        // the full length.
        const double wet = low.low (std::tanh (6.0 * room.process (s.left[(size_t) i], 0.88)));
        s.left[(size_t) i] += (float) (amount * wet * decay (timeOf (i), length));
    }
}

} // namespace

//==============================================================================
Sound renderKick (const KickDesign& design, uint64_t seed)
{
    // Mono: only the left channel is written.
    Sound s (framesFor (design.length));
    Noise noise (seed);
    Osc body, over;
    Svf clickBand, slapBand, clickTone;
    clickBand.set (design.clickHz, 0.9);
    slapBand.set (design.slapHz, 1.4);
    Crusher crusher (design.bits, design.rateDivide);
    Tape tape (design.tape);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        // Exponential pitch sweep: with startHz 160, endHz 50 and sweepSeconds 0.05, at t = 0.05 s
        // the pitch is 50 + 110 × 0.368 ≈ 90 Hz.
        const double hz = design.endHz + (design.startHz - design.endHz) * std::exp (-t / design.sweepSeconds);
        // The body stays at full level for holdSeconds, then decays over decaySeconds.
        const double sustain = t < design.holdSeconds ? 1.0 : decay (t - design.holdSeconds, design.decaySeconds);
        // Punch boosts the onset: at t = 0 the amplitude is sustain × (1 + punch), fading back
        // with punchSeconds.
        const double amp = sustain * (1.0 + design.punch * std::exp (-t / design.punchSeconds));
        // One noise value per frame feeds both the slap and the click bands.
        const double n = noise.next();

        double x = body.sine (hz) * amp;
        x += design.overtone * over.sine (hz * design.overtoneRatio) * decay (t, design.decaySeconds * kOvertoneDecayRatio);
        x += design.slap * slapBand.band (n) * decay (t, kSlapSeconds);
        // The click is band-passed noise plus a sine tick at 0.35 × clickHz, both gated by
        // clickSeconds.
        const double click = design.click * (2.0 * clickBand.band (n) + 0.6 * std::sin (kTwoPi * design.clickHz * kClickTickRatio * t))
                             * std::exp (-t / design.clickSeconds);
        // The whole sum saturates together; an optional hard clip follows, e.g. clip 0.5 scales by
        // 1.5 and then clamps to ±1.
        x = softClip (x + click, design.drive);
        if (design.clip > 0.0)
            x = std::clamp (x * (1.0 + design.clip), -1.0, 1.0);
        // Tape colours the signal before the crusher reduces it.
        s.left[(size_t) i] = (float) crusher.process (tape.process (x));
    }

    // The rumble's low-pass tracks the kick's settled pitch: an end pitch of 50 Hz gives a 125 Hz
    // corner.
    addRumble (s, design.rumble, design.endHz * 2.5, design.length);
    return s;
}

//==============================================================================
Sound renderMembrane (const MembraneDesign& design, uint64_t seed)
{
    // A lighter kick: no hold, punch, drive, tape or crusher, and the click uses fixed time
    // constants.
    Sound s (framesFor (design.length));
    Noise noise (seed);
    Osc body, over;
    Svf clickBand, slapBand;
    clickBand.set (design.clickHz, 0.8);
    slapBand.set (design.slapHz, 1.4);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        const double hz = design.endHz + (design.startHz - design.endHz) * std::exp (-t / design.sweepSeconds);
        const double n = noise.next();

        double x = body.sine (hz) * decay (t, design.decaySeconds);
        x += design.overtone * over.sine (hz * design.overtoneRatio) * decay (t, design.decaySeconds * kOvertoneDecayRatio);
        // Noise click with a 2.5 ms time constant, then a sine tick with a 1.2 ms one.
        x += design.click * 1.5 * clickBand.band (n) * std::exp (-t / kClickSeconds);
        x += design.click * 0.4 * std::sin (kTwoPi * design.clickHz * kClickTickRatio * t) * std::exp (-t / kClickTickSeconds);
        x += design.slap * slapBand.band (n) * decay (t, kSlapSeconds);
        s.left[(size_t) i] = (float) x;
    }
    return s;
}

//==============================================================================
Sound renderHat (const HatDesign& design, uint64_t seed)
{
    // Mono unless addRoom widens it at the end.
    Sound s (framesFor (design.length));
    Noise noise (seed);
    std::array<Osc, 6> partials;
    // Start phases come from the seeded noise, so different seeds give different partial
    // alignments; this also moves the noise stream forward by six values before the loop.
    for (size_t p = 0; p < partials.size(); ++p)
        partials[p].phase = noise.unit();
    // The bell keeps its own phase accumulators instead of Osc; its five ratios are inharmonic.
    std::array<double, 5> bellPhase {};
    constexpr double kBellRatios[] = { 1.0, 1.48, 2.03, 2.71, 3.39 };

    Svf high, band;
    high.set (design.highPassHz, 0.7);
    band.set (design.bandHz, design.bandQ);
    Crusher crusher (design.bits, design.rateDivide);
    Tape tape (design.tape);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        double metal = 0.0;
        for (size_t p = 0; p < partials.size(); ++p)
            metal += partials[p].pulse (kHatPartials[p] * design.pitch * kHatPartialScale);
        // The metal sum is averaged over its six partials before being mixed with noise.
        const double raw = design.metal * metal / 6.0 + design.noise * noise.next();
        const double bright = high.high (raw);
        // Two-stage envelope: with tail 0.04, 96% of the level follows decaySeconds and 4% follows
        // the longer tailSeconds.
        const double envelope = (1.0 - design.tail) * decay (t, design.decaySeconds) + design.tail * decay (t, design.tailSeconds);
        // 60% band-passed and 40% only high-passed, under the attack ramp.
        double x = (0.6 * band.band (bright) + 0.4 * bright) * attackRamp (t, design.attackSeconds) * envelope;

        if (design.bell > 0.0)
        {
            double ring = 0.0;
            for (size_t b = 0; b < bellPhase.size(); ++b)
            {
                // Bell partial b is weighted 1/(b+1).
                ring += std::sin (kTwoPi * bellPhase[b]) / (1.0 + (double) b);
                bellPhase[b] += design.bellHz * kBellRatios[b] / kRate;
            }
            x += design.bell * 0.25 * ring * decay (t, design.bellDecaySeconds);
        }
        // Order: softClip, then tape, then crusher.
        s.left[(size_t) i] = (float) crusher.process (tape.process (softClip (x, design.drive)));
    }

    addRoom (s, design.verb, 0.9, design.stereo);
    return s;
}

//==============================================================================
Sound renderNoiseHit (const NoiseHitDesign& design, uint64_t seed)
{
    Sound s (framesFor (design.length));
    Noise noise (seed);
    Svf band, high, low;
    band.set (design.bandHz, design.bandQ);
    high.set (design.highPassHz, 0.7);
    low.set (design.lowPassHz, 0.7);
    Jingles jingles;
    Osc tone1, tone2;
    Crusher crusher (design.bits, design.rateDivide);
    // The last burst is the tail. With bursts 3 and a 0.01 s gap, short bursts start at 0 and 0.01
    // s and the tail at 0.02 s; with 0 or 1 burst only the tail plays, from t = 0.
    const double tailStart = design.bursts > 0 ? (design.bursts - 1) * design.burstGapSeconds : 0.0;

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        double env = 0.0;
        // The loop stops one short of bursts, leaving the final slot to the tail.
        for (int b = 0; b + 1 < design.bursts; ++b)
        {
            const double bt = t - b * design.burstGapSeconds;
            if (bt >= 0.0)
                env += std::exp (-bt / design.burstDecaySeconds);
        }
        if (t >= tailStart)
            env += attackRamp (t - tailStart, design.attackSeconds) * decay (t - tailStart, design.decaySeconds);

        // High-passed noise, then mixed 75% band-passed with 25% unbanded.
        const double n = high.high (noise.next());
        double x = (0.75 * band.band (n) + 0.25 * n) * env;

        // The jingles follow the same burst envelope as the noise.
        if (design.jingle > 0.0)
            x += design.jingle * jingles.next() * env;
        if (design.tone > 0.0)
        {
            const double d = decay (t, design.toneDecaySeconds);
            // The first tone starts 30% sharp and settles with a 10 ms time constant; the second
            // stays at toneHz2 at 0.6 level, both under toneDecaySeconds.
            x += design.tone * (tone1.sine (design.toneHz * (1.0 + 0.3 * std::exp (-t / 0.01)))
                              + 0.6 * tone2.sine (design.toneHz2)) * d;
        }
        // Low-pass, then softClip, then crusher; no tape stage here.
        s.left[(size_t) i] = (float) crusher.process (softClip (low.low (x), design.drive));
    }

    addRoom (s, design.verb, 1.0, design.stereo);
    return s;
}

//==============================================================================
Sound renderClap (const ClapDesign& design, uint64_t seed)
{
    Sound s (framesFor (design.length));
    Noise noise (seed);
    Svf band, upper, low;
    band.set (design.bandHz, design.bandQ);
    upper.set (design.upperHz, design.bandQ);
    low.set (design.lowPassHz, 0.7);
    Jingles jingles;
    Osc tone;

    // Start times accumulate the gaps: gaps {0.01, 0.012} give starts 0, 0.01 and 0.022 s. With no
    // gaps there is one burst at 0.
    std::vector<double> burstStarts { 0.0 };
    for (double gap : design.burstGapsSeconds)
        burstStarts.push_back (burstStarts.back() + gap);
    // The tail starts with the last burst.
    const double tailStart = burstStarts.back();

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        double env = 0.0;
        // Every burst has a 0.4 ms attack and an exponential fall, and overlapping bursts add up.
        for (double start : burstStarts)
            if (t >= start)
                env += attackRamp (t - start, 0.0004) * std::exp (-(t - start) / design.burstDecaySeconds);
        if (t >= tailStart)
            env += design.tail * attackRamp (t - tailStart, 0.001) * decay (t - tailStart, design.tailSeconds);

        const double n = noise.next();
        // design.upper mixes in a second band from the same noise.
        double x = (band.band (n) + design.upper * upper.band (n)) * env;
        if (design.jingle > 0.0)
            x += design.jingle * jingles.next() * env;
        if (design.tone > 0.0)
            x += design.tone * tone.sine (design.toneHz) * decay (t, 0.08);
        s.left[(size_t) i] = (float) softClip (low.low (x), design.drive);
    }

    // The room the hands clap in: short, and mono unless the sound is wide.
    addRoom (s, design.room, design.roomSize, false);
    // The verb room runs after the hand room, so the hand room is reverberated too.
    addRoom (s, design.verb, 1.0, design.stereo);
    return s;
}

//==============================================================================
Sound renderSnare (const SnareDesign& design, uint64_t seed)
{
    Sound s (framesFor (design.length));
    Noise noise (seed);
    Osc low, high;
    Svf wiresHigh, wiresLow, crackBand;
    // wiresHigh is the high-pass at wiresLowHz and wiresLow the low-pass at wiresHighHz, so the
    // wires are noise kept between wiresLowHz and wiresHighHz.
    wiresHigh.set (design.wiresLowHz, 0.7);
    wiresLow.set (design.wiresHighHz, 0.7);
    crackBand.set (design.crackHz, 1.2);
    Crusher crusher (design.bits, design.rateDivide);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        // A drop of 0.5 starts the body 1.5 times higher and settles with a 12 ms time constant.
        const double bend = 1.0 + design.drop * std::exp (-t / kSnareDropSeconds);
        // The second head mode sits at bodyRatio × the body pitch, at 0.45 level and with 0.6 of
        // its decay.
        double x = low.sine (design.bodyHz * bend) * decay (t, design.bodySeconds)
                 + 0.45 * high.sine (design.bodyHz * design.bodyRatio * bend) * decay (t, design.bodySeconds * 0.6);

        const double n = noise.next();
        // The wires get a 2 ms attack, so they swell just after the stick.
        x += design.wires * wiresLow.low (wiresHigh.high (n)) * attackRamp (t, 0.002) * decay (t, design.wiresSeconds);
        x += design.crack * crackBand.band (n) * std::exp (-t / kSnareCrackSeconds);
        // Softclip then crusher; no tape.
        s.left[(size_t) i] = (float) crusher.process (softClip (x, design.drive));
    }

    addRoom (s, design.verb, 1.0, design.stereo);
    return s;
}

//==============================================================================
Sound renderModal (const ModalDesign& design, uint64_t seed)
{
    Sound s (framesFor (design.length));
    Noise noise (seed);
    // Sine modes use the phase vector and square modes use the oscillators, one entry per mode
    // either way.
    std::vector<double> phase (design.modes.size(), 0.0);
    std::vector<Osc> squares (design.modes.size());
    Svf strikeBand, body;
    strikeBand.set (design.strikeHz, 1.0);
    if (design.bandHz > 0.0)
        body.set (design.bandHz, design.bandQ);
    Crusher crusher (design.bits, design.rateDivide);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        const double bend = 1.0 + design.pitchDrop * std::exp (-t / kStrikeBendSeconds);
        // Phase modulation shared by all sine modes at baseHz × fmRatio, with depth fm decaying
        // over fmDecaySeconds; square modes ignore it.
        const double modulation = design.fm * decay (t, design.fmDecaySeconds)
                                  * std::sin (kTwoPi * design.baseHz * design.fmRatio * t);
        double x = 0.0;
        for (size_t m = 0; m < design.modes.size(); ++m)
        {
            const Mode& mode = design.modes[m];
            // Every mode shares the same strike bend, so the whole set settles together.
            const double hz = design.baseHz * mode.ratio * bend;
            const double v = design.squareModes ? squares[m].pulse (hz)
                                              : std::sin (kTwoPi * phase[m] + modulation);
            phase[m] += hz / kRate;
            // Keeps the phase within [0, 1).
            phase[m] -= std::floor (phase[m]);
            x += mode.gain * v * decay (t, mode.decaySeconds);
        }
        // The optional band-pass shapes only the modes; the strike noise is added afterwards,
        // unfiltered by it.
        if (design.bandHz > 0.0)
            x = body.band (x);
        x += design.strike * strikeBand.band (noise.next()) * std::exp (-t / design.strikeDecaySeconds);
        s.left[(size_t) i] = (float) crusher.process (softClip (x, design.drive));
    }

    // Room size 1.1 here, against 1.0 for snares and noise hits.
    addRoom (s, design.verb, 1.1, design.stereo);
    return s;
}

//==============================================================================
Sound renderBlip (const BlipDesign& design, uint64_t seed)
{
    Sound s (framesFor (design.length));
    Noise noise (seed);
    Osc osc, modulator;
    Svf low;
    low.set (design.lowPassHz, 0.7);
    Crusher crusher (design.bits, design.rateDivide);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        double hz = design.endHz + (design.startHz - design.endHz) * std::exp (-t / design.sweepSeconds);
        // FM changes the frequency itself: fmIndex 0.5 swings the pitch ±50% at the start, fading
        // with the amplitude decay. The modulator runs at the unmodulated pitch × fmRatio.
        if (design.fmIndex > 0.0)
            hz *= 1.0 + design.fmIndex * modulator.sine (hz * design.fmRatio) * decay (t, design.decaySeconds);
        // Remaps the blip's wave codes to waveValue's: 0 gives sine, 1 square, 3 triangle, and any
        // other value (2 included) saw.
        const double x = waveValue (osc, design.wave == 3 ? 5 : (design.wave == 0 ? 2 : design.wave == 1 ? 1 : 0), hz, t)
                         * decay (t, design.decaySeconds) * attackRamp (t, 0.0005);
        s.left[(size_t) i] = (float) crusher.process (softClip (low.low (x), design.drive));
    }
    return s;
}

//==============================================================================
Sound renderTone (const ToneDesign& design, uint64_t seed)
{
    // Allocates the right channel only when stereo is asked for.
    Sound s (framesFor (design.length), design.stereo);
    Noise noise (seed);

    // Each partial is one oscillator with its own modulator, note, fixed cent offset and channel.
    struct Partial { Osc osc, modulator; double note, cents; bool right; };
    std::vector<Partial> partials;
    const int channels = design.stereo ? 2 : 1;
    // Partial count is channels × intervals × voices, e.g. 2 × 4 × 3 = 24.
    for (int c = 0; c < channels; ++c)
        for (double interval : design.intervals)
            for (int v = 0; v < design.voices; ++v)
            {
                // Voices spread evenly from -1 to 1: three voices give -1, 0, 1; a single voice
                // sits at 0.
                const double spread = design.voices > 1 ? (2.0 * v / (design.voices - 1) - 1.0) : 0.0;
                partials.push_back ({ Osc (noise.unit()), Osc(), design.rootNote + interval,
                                      design.detuneCents * spread * (c == 0 ? 1.0 : -0.8), c == 1 });
            }

    Osc sub;
    Svf filterL, filterR, growl;
    // Divide 1: only the word length is reduced; the rate is kept.
    Crusher crusher (design.bits, 1), crusherRight (design.bits, 1);
    const double noteEnd = design.length - design.releaseSeconds;
    // A chord saturates note by note (below) and leaves the output clipper at drive 1; a single
    // note saturates only at the output, with design.drive.
    const bool chord = design.intervals.size() > 1;
    const double outputDrive = chord ? 1.0 : design.drive;
    // Divides by the square root of the partials per channel: 4 intervals × 3 voices gives 1/√12 ≈
    // 0.29.
    const double perChannel = 1.0 / std::sqrt ((double) (design.intervals.size() * (size_t) design.voices));

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        // A pitch bend falling with bendSeconds, plus vibrato that fades in.
        const double pitchCents = design.bendCents * std::exp (-t / design.bendSeconds)
                                  + design.vibratoCents * std::sin (kTwoPi * design.vibratoHz * t) * std::min (1.0, t / kVibratoFadeInSeconds);
        const double fmEnv = design.fmIndex * decay (t, design.fmDecaySeconds);

        double left = 0.0, right = 0.0;
        for (auto& p : partials)
        {
            const double hz = midiHz (p.note + (p.cents + pitchCents) / 100.0);
            double v;
            if (design.fmIndex > 0.0)
            {
                // The phase is read before the call, which only advances the carrier; the carrier
                // is then phase-modulated at hz × fmRatio with a decaying depth. This path ignores
                // design.wave.
                const double ph = p.osc.phase;
                p.osc.sine (hz);
                v = std::sin (kTwoPi * ph + fmEnv * p.modulator.sine (hz * design.fmRatio));
            }
            else
            {
                v = waveValue (p.osc, design.wave, hz, t);
            }
            // Chords saturate note by note, so their notes never intermodulate into mud.
            if (chord)
                v = softClip (v, design.drive);
            (p.right ? right : left) += v;
        }
        left *= perChannel;
        right *= perChannel;

        if (design.sub > 0.0)
        {
            // A pure sine under the root: weight without moving the note an octave down.
            const double subValue = design.sub * sub.sine (midiHz (design.rootNote + pitchCents / 100.0));
            left += subValue;
            right += subValue;
        }
        if (design.noise > 0.0)
        {
            // The same noise value goes into both channels.
            const double n = noise.next() * design.noise;
            left += n;
            right += n;
        }

        // Cutoff envelope: 900 Hz with 2 octaves starts at 3600 Hz and falls towards 900 Hz with
        // filterDecaySeconds.
        const double cutoff = design.cutoffHz * std::pow (2.0, design.envelopeOctaves * std::exp (-t / design.filterDecaySeconds));
        // Coefficients are reset every frame so the cutoff can follow the envelope.
        filterL.set (cutoff, design.resonance);
        filterR.set (cutoff, design.resonance);
        left = filterL.low (left);
        right = filterR.low (right);

        if (design.formant > 0.0)
        {
            // A band-pass swept between 600 and 1600 Hz at 3 Hz; it hears only the left channel
            // and adds the same growl to both.
            growl.set (600.0 + 1000.0 * (0.5 + 0.5 * std::sin (kTwoPi * 3.0 * t)), 4.0);
            const double g = growl.band (left);
            left += design.formant * 2.5 * g;
            right += design.formant * 2.5 * g;
        }

        // Envelope: linear attack, then hold, then a decay towards sustain, then a release after
        // noteEnd; with sustain 0.3 the level falls from 1 towards 0.3.
        double amp = attackRamp (t, design.attackSeconds);
        const double afterHold = t - design.attackSeconds - design.holdSeconds;
        if (afterHold > 0.0)
            amp *= design.sustain + (1.0 - design.sustain) * decay (afterHold, design.decaySeconds);
        if (t > noteEnd)
            amp *= decay (t - noteEnd, design.releaseSeconds);

        // Each channel has its own crusher, so their held values never mix.
        s.left[(size_t) i] = (float) crusher.process (softClip (left * amp, outputDrive));
        if (design.stereo)
            s.right[(size_t) i] = (float) crusherRight.process (softClip (right * amp, outputDrive));
    }

    // The echo runs before the room, so its repeats are reverberated too.
    addEcho (s, design.echo, design.echoSeconds, 0.55, design.stereo);
    addRoom (s, design.verb, 1.2, design.stereo);
    return s;
}

//==============================================================================
Sound renderVoice (const VoiceDesign& design, uint64_t seed)
{
    // Built mono; addRoom widens it at the end when design.stereo is set.
    Sound s (framesFor (design.length));
    Noise noise (seed);
    std::vector<Osc> sources;
    // One saw source per interval. intervals must not be empty, because the breath gate below
    // reads sources[0].
    for (size_t n = 0; n < design.intervals.size(); ++n)
        sources.emplace_back (noise.unit());

    constexpr size_t kFormants = 5;
    std::array<Svf, kFormants> formants, breathFormants;
    OnePole soften, chest, aspiration;
    soften.set (kVoiceSoftenHz);
    // The chest low-pass sits at 1.5 times the root's frequency.
    chest.set (1.5 * midiHz (design.rootNote));
    aspiration.set (kVoiceSoftenHz);
    const double noteHz = midiHz (design.rootNote);

    for (int i = 0; i < s.size(); ++i)
    {
        const double t = timeOf (i);
        // The vowel position runs from the first to the last vowel while the note holds. With 3
        // vowels, length 1.0 and release 0.2, t = 0.4 gives 0.5 × 2 = 1.0, which is the middle
        // vowel. vowels must not be empty, and the 0.01 floor avoids dividing by zero.
        const double position = std::clamp (t / std::max (design.length - design.releaseSeconds, 0.01), 0.0, 1.0)
                                * (double) (design.vowels.size() - 1);
        // Both indices are clamped, so during the release the last vowel holds with blend 0.
        const size_t from = std::min ((size_t) position, design.vowels.size() - 1);
        const size_t to = std::min (from + 1, design.vowels.size() - 1);
        const double blend = position - (double) from;

        // Vibrato fades in over 0.4 s; the glide starts glideCents away and settles with a 120 ms
        // time constant.
        const double cents = design.vibratoCents * std::sin (kTwoPi * design.vibratoHz * t) * std::min (1.0, t / 0.4)
                             + design.glideCents * std::exp (-t / 0.12);
        double source = 0.0;
        for (size_t n = 0; n < sources.size(); ++n)
            source += sources[n].saw (midiHz (design.rootNote + design.intervals[n] + cents / 100.0 + 0.04 * (double) n));
        // Normalised by the square root of the source count, then softened.
        source = soften.low (source / std::sqrt ((double) sources.size()));

        // Breath rides on the glottal cycle: louder while the folds stand open.
        const double open = sources[0].phase < 0.5 ? 1.0 : 1.0 - 0.6 * design.voiced;
        const double breath = aspiration.low (noise.next()) * design.breath * open;

        double voiced = kVoiceChest * chest.low (source);
        double unvoiced = 0.0;
        for (size_t f = 0; f < kFormants; ++f)
        {
            const Vowel& a = design.vowels[from];
            const Vowel& b = design.vowels[to];
            // The formant frequency is interpolated linearly between the two vowels.
            double hz = a.hz[f] * (1.0 - blend) + b.hz[f] * blend;
            // A solo singer tunes the lower formants onto the note's harmonics, so each vowel reads clearly.
            if (sources.size() == 1 && f < kTunedFormants)
                hz = noteHz * std::max (1.0, std::round (hz / noteHz));
            const double width = a.widthHz[f] * (1.0 - blend) + b.widthHz[f] * blend;
            // Gain is interpolated in dB and then converted, e.g. -6 dB gives about 0.5.
            const double gain = std::pow (10.0, (a.gainDb[f] * (1.0 - blend) + b.gainDb[f] * blend) / 20.0);
            // Q is centre over width; the breath bank uses half that Q, so its formants are twice
            // as wide.
            formants[f].set (hz, hz / width);
            breathFormants[f].set (hz, hz / (2.0 * width));
            voiced += gain * formants[f].band (source);
            unvoiced += gain * breathFormants[f].band (breath);
        }

        const double amp = attackRamp (t, design.attackSeconds)
                           * (t > design.length - design.releaseSeconds ? decay (t - (design.length - design.releaseSeconds), design.releaseSeconds) : 1.0);
        // Only the voiced part is scaled by design.voiced; the breath keeps its own level.
        s.left[(size_t) i] = (float) ((design.voiced * voiced + unvoiced) * amp);
    }

    addRoom (s, design.verb, 1.3, design.stereo);
    return s;
}

//==============================================================================
Sound renderTexture (const TextureDesign& design, uint64_t seed)
{
    using Kind = TextureDesign::Kind;
    Sound s (framesFor (design.length), design.stereo);
    const int channels = design.stereo ? 2 : 1;

    for (int c = 0; c < channels; ++c)
    {
        // Each channel has its own noise seed (offset by 7919) and rebuilds every oscillator and
        // filter, so the channels share only the design.
        Noise noise (seed + 7919u * (uint64_t) c);
        auto& out = c == 0 ? s.left : s.right;
        // The right channel's LFO runs a quarter cycle ahead.
        const double lfoPhase = 0.25 * c;

        std::vector<Osc> oscs;
        // Three oscillators per interval: the drone picks the interval with n / 3 and the detune
        // with n % 3.
        for (size_t n = 0; n < design.intervals.size() * 3; ++n)
            oscs.emplace_back (noise.unit());
        // Not every kind uses every slot: metalDrone uses 6 filters; noiseBed uses 5 metals, hum 8
        // and crash all 12.
        std::array<Svf, 8> filters;
        std::array<Osc, 12> metals;
        Svf tone, tone2;
        OnePole smooth;
        smooth.set (30.0);
        // Current knock level for noiseBed, kept across frames.
        double held = 0.0;

        for (int i = 0; i < s.size(); ++i)
        {
            const double t = timeOf (i);
            // Progress through the sound, from 0 at the start to 1 at the end.
            const double u = t / design.length;
            const double lfo = 0.5 + 0.5 * std::sin (kTwoPi * (design.rateHz * t + lfoPhase));
            double x = 0.0;

            switch (design.kind)
            {
                case Kind::drone:
                {
                    for (size_t n = 0; n < oscs.size(); ++n)
                    {
                        // Detunes of -0.09, 0 and +0.09 semitone, and the right channel sits a
                        // further 0.02 above.
                        const double detune = ((double) (n % 3) - 1.0) * 0.09 + 0.02 * c;
                        x += oscs[n].saw (midiHz (design.rootNote + design.intervals[n / 3] + detune));
                    }
                    x /= std::sqrt ((double) oscs.size());
                    // The LFO sweeps the cutoff between lowHz and highHz.
                    tone.set (design.lowHz + (design.highHz - design.lowHz) * lfo, design.q);
                    x = tone.low (x);
                    break;
                }
                case Kind::noiseBed:
                {
                    tone.set (design.lowHz + (design.highHz - design.lowHz) * lfo * 0.3, 0.7);
                    x = tone.low (noise.next()) * 0.6;
                    // Distant machine knocks, a few per second, ringing in the hall.
                    if (noise.unit() < design.amount / kRate)
                        held = 0.5 + 0.5 * noise.unit();
                    held *= 0.9993;
                    double clank = 0.0;
                    for (size_t m = 0; m < 5; ++m)
                        clank += metals[m].sine (180.0 * (1.0 + 1.71 * (double) m + 0.13 * (double) (m * m)));
                    x += 0.25 * held * clank;
                    break;
                }
                case Kind::wind:
                {
                    const double gust = 0.6 + 0.4 * std::sin (kTwoPi * (design.rateHz * 2.3 * t + 0.4 * c));
                    // The band centre moves geometrically between lowHz and highHz, while the
                    // gusts run at 2.3 times the LFO rate.
                    tone.set (design.lowHz * std::pow (design.highHz / design.lowHz, lfo), design.q);
                    x = tone.band (noise.next()) * gust;
                    break;
                }
                case Kind::crackle:
                {
                    tone.set (design.highHz, 0.7);
                    tone2.set (design.lowHz, 0.7);
                    const double hiss = 0.08 * tone.high (noise.next());
                    double pop = 0.0;
                    // About rateHz pops a second, each of random sign and size, high-passed at
                    // lowHz.
                    if (noise.unit() < design.rateHz / kRate)
                        pop = noise.next() * (0.3 + 0.7 * noise.unit());
                    // Also adds a low rumble from noise through the 30 Hz one-pole.
                    x = hiss * design.amount + tone2.high (pop) * 1.5 + 0.05 * smooth.low (noise.next());
                    break;
                }
                case Kind::metalDrone:
                {
                    const double n = noise.next();
                    for (size_t f = 0; f < 6; ++f)
                    {
                        // Six inharmonic resonances at 1, 2.58, 5.0 and more times the root.
                        const double hz = midiHz (design.rootNote) * (1.0 + 1.58 * (double) f + 0.21 * (double) (f * f));
                        // Q 220 makes very narrow bands whose centres drift by ±0.4% at slow,
                        // different rates.
                        filters[f].set (hz * (1.0 + 0.004 * std::sin (kTwoPi * (0.07 * (double) (f + 1) * t))), 220.0);
                        x += filters[f].band (n) * (0.6 + 0.4 * std::sin (kTwoPi * (design.rateHz * (double) (f + 1) * t + (double) f)));
                    }
                    // Makeup gain for the narrow bands' low output.
                    x *= 4.0;
                    break;
                }
                case Kind::hum:
                {
                    const double base = midiHz (design.rootNote);
                    for (size_t h = 0; h < 8; ++h)
                        x += metals[h].sine (base * (double) (h + 1)) / (1.0 + (double) h) * (h % 2 == 0 ? 1.0 : 0.5);
                    tone.set (design.highHz, 0.7);
                    x = 0.6 * x + 0.15 * tone.low (noise.next()) * (0.7 + 0.3 * lfo);
                    x *= 0.85 + 0.15 * std::sin (kTwoPi * design.rateHz * t);
                    break;
                }
                case Kind::riser:
                {
                    // The pitch follows u², so the rise speeds up towards the end; halfway it has
                    // covered a quarter of the octaves.
                    const double hz = design.lowHz * std::pow (design.highHz / design.lowHz, u * u);
                    tone.set (hz, design.q);
                    x = tone.band (noise.next()) * (0.2 + 0.8 * u);
                    if (design.amount > 0.0)
                        x += design.amount * 0.3 * oscs[0].saw (midiHz (design.rootNote + 24.0 * u)) * u;
                    break;
                }
                case Kind::downlifter:
                {
                    // The pitch follows √u, so most of the fall happens early.
                    const double hz = design.highHz * std::pow (design.lowHz / design.highHz, std::sqrt (u));
                    tone.set (hz, design.q);
                    x = tone.band (noise.next()) * (1.0 - u);
                    break;
                }
                case Kind::crash:
                {
                    double metal = 0.0;
                    for (size_t m = 0; m < metals.size(); ++m)
                        metal += metals[m].pulse (design.lowHz * 0.18 * (1.0 + 0.618 * (double) m + 0.0173 * (double) (m * m * m)));
                    tone.set (design.lowHz, 0.7);
                    tone2.set (design.highHz, 0.7);
                    // Metal and noise are high-passed at lowHz and low-passed at highHz, then
                    // decay over releaseSeconds.
                    x = tone2.low (tone.high (0.35 * metal / 12.0 + noise.next())) * decay (t, design.releaseSeconds);
                    break;
                }
                case Kind::sweep:
                {
                    tone.set (design.lowHz * std::pow (design.highHz / design.lowHz, u), design.q);
                    // Two saws 0.1 semitone apart under a cutoff rising geometrically from lowHz
                    // to highHz.
                    x = tone.low (oscs[0].saw (midiHz (design.rootNote)) + 0.5 * oscs[1].saw (midiHz (design.rootNote + 0.1)));
                    break;
                }
                case Kind::siren:
                {
                    // The note swings between the root and root + amount semitones.
                    const double note = design.rootNote + design.amount * (0.5 + 0.5 * std::sin (kTwoPi * design.rateHz * t));
                    tone.set (design.highHz, 0.9);
                    x = tone.low (oscs[0].pulse (midiHz (note)));
                    break;
                }
                case Kind::tapeStop:
                {
                    // Speed falls quadratically: halfway through, pitch and cutoff factor are at
                    // 0.25. Only the first intervals.size() oscillators are used.
                    const double speed = (1.0 - u) * (1.0 - u);
                    for (size_t n = 0; n < design.intervals.size(); ++n)
                        x += oscs[n].saw (midiHz (design.rootNote + design.intervals[n]) * speed);
                    tone.set (design.highHz * (0.2 + 0.8 * speed), 0.8);
                    x = tone.low (x) * (1.0 - u * u);
                    break;
                }
                case Kind::subDrop:
                {
                    // Starts two octaves up (×4) and falls towards the root, with a time constant
                    // of a quarter of the length.
                    const double hz = midiHz (design.rootNote) * std::pow (2.0, 2.0 * std::exp (-t / (design.length * 0.25)));
                    x = oscs[0].sine (hz) + 0.15 * std::tanh (3.0 * oscs[1].sine (hz));
                    break;
                }
                case Kind::impact:
                {
                    // Starts at four times the root and settles with a 50 ms time constant.
                    const double hz = midiHz (design.rootNote) * (1.0 + 3.0 * std::exp (-t / 0.05));
                    tone.set (design.highHz, 0.7);
                    x = oscs[0].sine (hz) * decay (t, design.releaseSeconds) + 0.6 * tone.low (noise.next()) * decay (t, 0.4);
                    x = std::tanh (1.5 * x);
                    break;
                }
            }

            double env = attackRamp (t, design.attackSeconds);
            // A linear fade over the release for every kind except crash and impact, which end
            // through their own decays; the max guards frames past the length.
            if (t > design.length - design.releaseSeconds && design.kind != Kind::crash && design.kind != Kind::impact)
                env *= std::max (0.0, (design.length - t) / design.releaseSeconds);
            out[(size_t) i] = (float) (x * env);
        }
    }

    // Reversed before the echo and room are added, so the effects trail after the reversed sound.
    if (design.reversed)
    {
        std::reverse (s.left.begin(), s.left.end());
        std::reverse (s.right.begin(), s.right.end());
    }
    // The echo time and feedback are fixed for textures.
    addEcho (s, design.echo, 0.357, 0.6, design.stereo);
    addRoom (s, design.verb, 1.4, design.stereo);
    return s;
}

//==============================================================================
Sound renderLoop (const LoopDesign& design, uint64_t seed)
{
    // One step is a sixteenth note: at 120 bpm it lasts 0.125 s and the bar 2 s.
    const double stepSeconds = 60.0 / design.bpm / 4.0;
    Sound bar (framesFor (16.0 * stepSeconds));

    // Each instrument is rendered once, with its own seed offset, and reused for every hit; fields
    // not named keep their design defaults.
    const Sound kick = renderKick ({ .length = 0.45, .startHz = 160.0, .endHz = 50.0, .decaySeconds = 0.35 }, seed + 1);
    const Sound hat = renderHat ({ .length = 0.2, .decaySeconds = 0.035, .tail = 0.04, .tailSeconds = 0.18 }, seed + 2);
    const Sound open = renderHat ({ .length = 0.4, .decaySeconds = 0.3 }, seed + 3);
    const Sound clap = renderClap ({ .length = 0.3 }, seed + 4);
    const Sound perc = renderMembrane ({ .length = 0.3, .startHz = design.percHz * 1.3, .endHz = design.percHz, .sweepSeconds = 0.01,
                                         .decaySeconds = 0.22, .overtone = 0.3, .click = 0.2, .slap = 0.3 }, seed + 5);
    const Sound metal = renderModal ({ .length = 0.35, .baseHz = 610.0,
                                       .modes = { { 1.0, 1.0, 0.25 }, { 2.76, 0.5, 0.15 }, { 5.4, 0.3, 0.08 } } }, seed + 6);
    const Sound chord = renderTone ({ .length = 0.5, .rootNote = 53.0, .intervals = { 0.0, 3.0, 7.0, 10.0 }, .decaySeconds = 0.25,
                                      .cutoffHz = 900.0, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.1 }, seed + 7);

    // A lane pairs a step pattern with its one-shot and mix gain.
    struct Lane { const char* steps; const Sound* sound; double gain; };
    const Lane lanes[] = { { design.kick, &kick, 1.0 }, { design.hat, &hat, 0.35 }, { design.openHat, &open, 0.3 },
                           { design.clap, &clap, 0.45 }, { design.perc, &perc, 0.5 }, { design.metal, &metal, 0.3 },
                           { design.chord, &chord, 0.4 } };

    for (const auto& lane : lanes)
    {
        // A null pattern means the lane is silent.
        if (lane.steps == nullptr)
            continue;
        // Reads at most 16 steps and stops at a shorter string's end, leaving the remaining steps
        // silent.
        for (int step = 0; step < 16 && lane.steps[step] != '\0'; ++step)
        {
            const char c = lane.steps[step];
            // 'X' is full velocity, 'x' 0.7 and 'g' 0.3; any other character is a rest.
            const double velocity = c == 'X' ? 1.0 : c == 'x' ? 0.7 : c == 'g' ? 0.3 : 0.0;
            if (velocity <= 0.0)
                continue;
            // Swing delays every odd step: a swing of 0.2 at 120 bpm moves it 25 ms later.
            const double swingDelay = (step % 2 == 1) ? design.swing * stepSeconds : 0.0;
            // A late final step wraps to the bar's start, and addWrapped wraps long tails, so the
            // bar loops seamlessly.
            addWrapped (bar, *lane.sound, framesFor (step * stepSeconds + swingDelay) % bar.size(), lane.gain * velocity);
        }
    }
    return bar;
}

//==============================================================================
void finish (Sound& s, double targetLufs)
{
    const int n = s.size();
    // Fade-in of 0.5 ms, capped at a quarter of the sound.
    const int fadeIn = std::min (framesFor (kFadeInSeconds), n / 4);
    // Fade-out of 80 ms, capped at a tenth of the sound plus one frame.
    const int fadeOut = std::min (framesFor (kFadeOutSeconds), n / 10 + 1);

    auto shape = [&] (std::vector<float>& channel)
    {
        // A fresh DC filter per channel, so the right channel starts from no state left by the
        // left.
        OnePole dc;
        dc.set (kDcCornerHz);
        for (int i = 0; i < n; ++i)
        {
            double x = dc.high (channel[(size_t) i]);
            if (i < fadeIn)
                x *= (double) i / fadeIn;
            const int fromEnd = n - 1 - i;
            // A raised-cosine fade: the last frame (fromEnd 0) is silenced and the fade approaches
            // 1 at its start.
            if (fromEnd < fadeOut)
                x *= 0.5 - 0.5 * std::cos (kPi * (double) fromEnd / fadeOut);
            channel[(size_t) i] = (float) x;
        }
    };
    shape (s.left);
    if (s.stereo())
        shape (s.right);

    double peak = 0.0;
    // The peak is taken after shaping, because the DC removal and fades change it.
    for (float v : s.left)  peak = std::max (peak, (double) std::abs (v));
    for (float v : s.right) peak = std::max (peak, (double) std::abs (v));
    // A silent sound is left unscaled, which avoids dividing by a zero peak.
    if (peak <= 0.0)
        return;

    const double measured = loudness::loudestMomentary (s.left, s.right, kRate);
    // Gain towards the target, capped by the peak: measured -20 with target -14 asks for about
    // 1.995, but with a peak of 0.6 the cap 0.891 / 0.6 ≈ 1.49 wins and the sound ends quieter
    // than the target.
    const double gain = std::min (std::pow (10.0, (targetLufs - measured) / 20.0), kPeak / peak);
    for (float& v : s.left)  v = (float) (v * gain);
    for (float& v : s.right) v = (float) (v * gain);
}

} // namespace gen
