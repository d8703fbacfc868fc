#pragma once

// The sound families of the generator. Each family renders one kind of sound from a
// small record of named settings; the sample table picks a family and its settings
// for every file of the bank.

#include "tools/SynthKit.h"

#include <vector>

namespace gen
{

/** Pitched membrane: toms, congas, bongos. A swept sine body, an overtone, a click and a slap. */
struct MembraneDesign
{
    double length = 0.6, startHz = 160.0, endHz = 50.0, sweepSeconds = 0.04, decaySeconds = 0.45;
    double overtone = 0.0, overtoneRatio = 1.5;
    double click = 0.4, clickHz = 3500.0, slap = 0.0, slapHz = 1800.0;
};

/** Kick drum: a clean sine body that falls in pitch, with a punch at its start and a separate
    short click on top. Only the kicks named for it are driven, clipped or crushed. */
struct KickDesign
{
    double length = 0.6, startHz = 150.0, endHz = 50.0, sweepSeconds = 0.008;
    double punch = 1.5, punchSeconds = 0.005;     // the first cycles this much louder, falling back fast
    double holdSeconds = 0.07, decaySeconds = 0.45;
    double overtone = 0.0, overtoneRatio = 1.5;
    double click = 0.25, clickHz = 4000.0, clickSeconds = 0.0015;
    double slap = 0.0, slapHz = 1800.0;
    double drive = 1.0, clip = 0.0, rumble = 0.0, tape = 0.0;
    int bits = 0, rateDivide = 1;
};

/** Metallic hats and rides: six square partials and noise through a high band. A closed hat
    falls fast and then rings on quietly in a tail, as the two plates of a real one do. */
struct HatDesign
{
    double length = 0.2, decaySeconds = 0.07, attackSeconds = 0.0;
    double tail = 0.0, tailSeconds = 0.25;
    double metal = 0.6, noise = 0.4, pitch = 1.0;
    double highPassHz = 7000.0, bandHz = 10000.0, bandQ = 0.8;
    double bell = 0.0, bellHz = 620.0, bellDecaySeconds = 1.0;
    double drive = 1.0, verb = 0.0, tape = 0.0;
    int bits = 0, rateDivide = 1;
    bool stereo = false;
};

/** Shaped noise bursts with an optional tone: claps, snares, shakers, guiros. */
struct NoiseHitDesign
{
    double length = 0.4, attackSeconds = 0.0, decaySeconds = 0.18;
    int bursts = 0;
    double burstGapSeconds = 0.011, burstDecaySeconds = 0.006;
    double bandHz = 1200.0, bandQ = 1.2, highPassHz = 200.0, lowPassHz = 16000.0;
    double tone = 0.0, toneHz = 190.0, toneHz2 = 330.0, toneDecaySeconds = 0.08;
    double drive = 1.0, verb = 0.0, jingle = 0.0;
    int bits = 0, rateDivide = 1;
    bool stereo = false;
};

/** Hand clap: a few band-passed bursts a little apart, as several hands never meet at once,
    then a short tail of the room. */
struct ClapDesign
{
    double length = 0.5;
    std::vector<double> burstGapsSeconds { 0.011, 0.009, 0.013 };
    double burstDecaySeconds = 0.003, tailSeconds = 0.18, tail = 0.55;
    double bandHz = 1200.0, bandQ = 1.3, upperHz = 2400.0, upper = 0.35, lowPassHz = 7000.0;
    double room = 0.25, roomSize = 0.5;
    double tone = 0.0, toneHz = 180.0, jingle = 0.0;
    double drive = 1.0, verb = 0.0;
    bool stereo = false;
};

/** Snare drum: a tuned body of two membrane modes with a pitch drop, the snare wires' noise
    and the stick's crack. */
struct SnareDesign
{
    double length = 0.4, bodyHz = 190.0, bodyRatio = 1.59, drop = 0.25, bodySeconds = 0.18;
    double wires = 0.5, wiresSeconds = 0.22, wiresLowHz = 1500.0, wiresHighHz = 8000.0;
    double crack = 0.3, crackHz = 3000.0;
    double drive = 1.0, verb = 0.0;
    int bits = 0, rateDivide = 1;
    bool stereo = false;
};

/** One resonant mode of a struck object, relative to the base frequency. */
struct Mode
{
    double ratio = 1.0, gain = 1.0, decaySeconds = 0.2;
};

/** Struck objects by their modes: woods, metals, bells, anvils, cowbells, rims. */
struct ModalDesign
{
    double length = 0.5, baseHz = 800.0;
    std::vector<Mode> modes { Mode {} };
    bool squareModes = false;
    double bandHz = 0.0, bandQ = 1.0;
    double strike = 0.3, strikeHz = 3000.0, strikeDecaySeconds = 0.004;
    double pitchDrop = 0.0, fm = 0.0, fmRatio = 1.4, fmDecaySeconds = 0.1;
    double drive = 1.0, verb = 0.0;
    int bits = 0, rateDivide = 1;
    bool stereo = false;
};

/** Short pitched electronic hits: blips, zaps, laser drops. */
struct BlipDesign
{
    double length = 0.25, startHz = 1200.0, endHz = 1200.0, sweepSeconds = 0.02, decaySeconds = 0.12;
    int wave = 0; // 0 sine, 1 square, 2 saw, 3 triangle
    double fmRatio = 0.0, fmIndex = 0.0, lowPassHz = 16000.0, drive = 1.0;
    int bits = 0, rateDivide = 1;
};

/** Subtractive voice for bass notes, chord stabs and leads. */
struct ToneDesign
{
    double length = 0.8, rootNote = 41.0;
    std::vector<double> intervals { 0.0 };
    int wave = 0;                      // 0 saw, 1 square, 2 sine, 3 organ, 4 pulse-width sweep
    int voices = 1; double detuneCents = 0.0;
    double sub = 0.0, attackSeconds = 0.002, decaySeconds = 0.6, sustain = 0.0, releaseSeconds = 0.1;
    double holdSeconds = 0.0;
    double cutoffHz = 1200.0, envelopeOctaves = 2.0, filterDecaySeconds = 0.2, resonance = 0.8;
    double fmRatio = 0.0, fmIndex = 0.0, fmDecaySeconds = 0.3;
    double vibratoHz = 0.0, vibratoCents = 0.0, bendCents = 0.0, bendSeconds = 0.05;
    double drive = 1.0, noise = 0.0, echo = 0.0, echoSeconds = 0.357, verb = 0.0;
    double formant = 0.0;              // growl: a band-pass sweep blended in
    int bits = 0;
    bool stereo = false;
};

/** One vowel: its five formants (centre in hertz, level in dB, bandwidth in hertz). */
struct Vowel
{
    std::array<double, 5> hz, gainDb, widthHz;
};

/** Sung or breathed vowels: a glottal pulse and breath noise through five parallel formants. */
struct VoiceDesign
{
    double length = 1.4, rootNote = 53.0;
    std::vector<double> intervals { 0.0 };
    std::vector<Vowel> vowels;
    double breath = 0.05, voiced = 1.0, attackSeconds = 0.06, releaseSeconds = 0.35;
    double vibratoHz = 5.0, vibratoCents = 18.0, glideCents = 0.0, verb = 0.0;
    bool stereo = false;
};

/** Long evolving sounds: drones, washes, risers, crashes, sweeps. */
struct TextureDesign
{
    enum class Kind { drone, noiseBed, wind, crackle, metalDrone, hum, riser, crash, downlifter,
                      sweep, siren, tapeStop, subDrop, impact };
    Kind kind = Kind::drone;
    double length = 8.0, rootNote = 29.0;
    std::vector<double> intervals { 0.0 };
    double lowHz = 200.0, highHz = 4000.0, q = 1.0, amount = 1.0;
    double attackSeconds = 1.0, releaseSeconds = 2.0, rateHz = 0.1;
    double verb = 0.0, echo = 0.0;
    bool stereo = false;
    bool reversed = false;
};

/** One-bar drum loop: step patterns for a few of the other families. */
struct LoopDesign
{
    double bpm = 128.0;
    const char* kick = nullptr;
    const char* hat = nullptr;
    const char* openHat = nullptr;
    const char* clap = nullptr;
    const char* perc = nullptr;
    const char* metal = nullptr;
    const char* chord = nullptr;
    double swing = 0.0;
    double percHz = 300.0;
};

Sound renderKick (const KickDesign&, uint64_t seed);
Sound renderMembrane (const MembraneDesign&, uint64_t seed);
Sound renderClap (const ClapDesign&, uint64_t seed);
Sound renderSnare (const SnareDesign&, uint64_t seed);
Sound renderHat (const HatDesign&, uint64_t seed);
Sound renderNoiseHit (const NoiseHitDesign&, uint64_t seed);
Sound renderModal (const ModalDesign&, uint64_t seed);
Sound renderBlip (const BlipDesign&, uint64_t seed);
Sound renderTone (const ToneDesign&, uint64_t seed);
Sound renderVoice (const VoiceDesign&, uint64_t seed);
Sound renderTexture (const TextureDesign&, uint64_t seed);
Sound renderLoop (const LoopDesign&, uint64_t seed);

/** Removes DC, fades the ends and sets the sound's loudness (its loudest 400 ms, LUFS) to
    its family's level, lowering it only where its peak would pass -1 dBFS. */
void finish (Sound&, double targetLufs);

} // namespace gen
