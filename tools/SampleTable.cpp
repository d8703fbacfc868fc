/*
 * Lists every sample of the bank as a name paired with a callable that turns a uint64_t seed into
 * a gen::Sound, and gives each name family a loudness target. Small wrappers put each design
 * struct, filled in with designated initializers, into a lambda that calls the matching render
 * function. Shared tables of note numbers, chord intervals, vowel formants and mode sets feed
 * those designs. The generator in tools/SampleGenerator.cpp walks sampleRecipes() in order and
 * rejects empty, non-alphanumeric or repeated names. It renders each sample with a seed hashed
 * from its name alone, passes the result and familyLoudness (name) to gen::finish, and writes a
 * FLAC file, so reordering the list leaves every seed unchanged.
 */
#include "tools/SampleTable.h"

#include <string>

namespace gen
{
namespace
{

// Tuning of the keyed samples: bass notes sit in the octave from C2, stabs and vocals
// from C3, leads from C4, so a sample plays at its own pitch on its track's home note.
constexpr double kF1 = 29.0, kC2 = 36.0, kF2 = 41.0, kG2 = 43.0;
// Note numbers are doubles in MIDI numbering, where 60 is C4 and each step is one semitone. kF1,
// kF2, kF3 and kF4 = 29, 41, 53 and 65 sit an octave apart, and a keyed name's trailing letter
// matches its root, as B11_Deep_Pulse_G does on kG2. Tone, voice and texture designs take these
// directly as rootNote, while kick endHz and modal baseHz take Hz, so those recipes wrap the note
// in midiHz. Some recipes give raw numbers instead, such as rootNote 33.0 or midiHz (77), and T11
// uses the fractional 31.35, which a double allows.
constexpr double kC3 = 48.0, kD3 = 50.0, kF3 = 53.0, kAb3 = 56.0, kBb3 = 58.0;
// These cover the lead octave used by L01–L11: kF4 = 65 lies 5 semitones over kC4, and kC5 = 72
// closes the octave. kDb4, kEb4, kAb4 and kBb4 serve the leads whose names end in Db, Eb, Ab and
// Bb. kC5 also roots the X11 siren and the L11 whistle.
constexpr double kC4 = 60.0, kDb4 = 61.0, kEb4 = 63.0, kF4 = 65.0, kG4 = 67.0, kAb4 = 68.0, kBb4 = 70.0, kC5 = 72.0;

// The chord shapes are semitone offsets above a design's rootNote. kMinor on kF3 = 53 gives 53, 56
// and 60, an F minor triad. S04, S08, S13 and X13 use it.
const std::vector<double> kMinor { 0.0, 3.0, 7.0 };
// kMinor7 adds the minor seventh at 10 semitones, so on kF3 the notes are 53, 56, 60 and 63 (F,
// Ab, C, Eb). S03 roots it on kBb3 = 58 for 58, 61, 65 and 68, and S06 on kD3. Most other stabs
// and the T07 and T10 textures use it on kF3.
const std::vector<double> kMinor7 { 0.0, 3.0, 7.0, 10.0 };
// kMinor9 reaches past the octave: 14 = 12 + 2 is the ninth, so on kF3 the top note is 67, a G.
// Only S16_Chord_Stab_Tech_Fm9 uses it.
const std::vector<double> kMinor9 { 0.0, 3.0, 7.0, 10.0, 14.0 };
// kMinorOctave trades the seventh for the root an octave up at 12, so on kF3 it spans 53 to 65.
// The rave stabs S05 and S11 use it.
const std::vector<double> kMinorOctave { 0.0, 3.0, 7.0, 12.0 };
// kFifths stacks root and fifth in two octaves, 0 and 7, then 12 and 19 = 12 + 7. On kF3 it gives
// 53, 60, 65 and 72, with no third, so the chord is neither major nor minor. Only S09 uses it.
const std::vector<double> kFifths { 0.0, 7.0, 12.0, 19.0 };

// Vowels by their five formants: centres, levels (over the voice's own falling spectrum), bandwidths.
const Vowel kAh { { 730.0, 1090.0, 2440.0, 3400.0, 4200.0 }, { 0.0, 2.0, 1.0, -7.0, -14.0 }, { 70.0, 70.0, 90.0, 140.0, 180.0 } };
// kOh keeps its first two formants close together at 480 and 820 Hz. It drops the upper three to
// -15, -22 and -30 dB, where kAh goes no lower than -14 dB at its fifth, so little of its level
// lies above 2 kHz. As in every vowel here, the nth entry of each list describes the same formant,
// so an edit to one formant touches all three lists at the same index.
const Vowel kOh { { 480.0, 820.0, 2600.0, 3300.0, 4200.0 }, { 0.0, -3.0, -15.0, -22.0, -30.0 }, { 60.0, 70.0, 110.0, 150.0, 200.0 } };
const Vowel kEe { { 270.0, 2290.0, 3010.0, 3600.0, 4500.0 }, { 0.0, 2.0, 4.0, 0.0, -10.0 }, { 50.0, 90.0, 100.0, 150.0, 180.0 } };
// kOo has the lowest first pair of formants, 300 and 870 Hz, and falls as steeply as kOh. Its
// fourth and fifth formants match kOh's exactly in centre, level and bandwidth (3300 Hz, -22 dB,
// 150 Hz and 4200 Hz, -30 dB, 200 Hz). Any difference between the two vowels, such as the measures
// header's shapeDistanceDb compares, therefore comes from the first three formants.
const Vowel kOo { { 300.0, 870.0, 2240.0, 3300.0, 4200.0 }, { 0.0, -6.0, -12.0, -22.0, -30.0 }, { 50.0, 70.0, 100.0, 150.0, 200.0 } };
// kEh lies between kAh and kEe, with a first formant at 530 Hz and a second at 1840 Hz, and its
// levels step down 2 dB at a time to the third. Only V05_Hey_Shout uses it, ahead of kEe in its
// vowel list. Every centre in the five vowels stays under 5 kHz, the top of the range that
// clearFormantCount in the measures header searches.
const Vowel kEh { { 530.0, 1840.0, 2480.0, 3500.0, 4500.0 }, { 0.0, -2.0, -4.0, -12.0, -18.0 }, { 60.0, 90.0, 100.0, 150.0, 180.0 } };

// A church bell's partials relative to its hum tone: hum, prime, minor tierce, quint, nominal.
std::vector<Mode> bellModes (double scale)
{
    // Each Mode lists a ratio to baseHz, then a level, then a third entry in the place where
    // barModes puts its decaySeconds. scale multiplies only that third entry. bellModes (0.8) for
    // F06 gives the hum 3.2 s and the last partial 0.48 s, while F12 uses scale 1.0 and keeps the
    // hum's 4.0 s inside its 5.0 s length. The 2.4 ratio over the prime at 2.0 is 1.2, close to a
    // minor third's 1.189.
    return { { 1.0, 0.8, 4.0 * scale }, { 2.0, 1.0, 3.0 * scale }, { 2.4, 0.6, 2.2 * scale },
             { 3.0, 0.45, 1.8 * scale }, { 4.0, 0.5, 1.4 * scale }, { 5.33, 0.25, 0.9 * scale }, { 6.67, 0.15, 0.6 * scale } };
}

// A free steel bar: the anvil and pipe family.
std::vector<Mode> barModes (double decaySeconds)
{
    // The ratios 1, 2.76, 5.40 and 8.93 are the overtone ratios of a free-free beam, so the
    // partials are inharmonic. Each higher mode's third entry shrinks to 0.7, 0.4 and then 0.25 of
    // decaySeconds, so barModes (0.9) for P17 gives 0.9, 0.63, 0.36 and 0.225. P17, F01–F03, F07
    // and F14 share the set and differ only in baseHz and decaySeconds. F09 writes out the same
    // first four ratios by hand and adds a fifth at 13.3.
    return { { 1.0, 1.0, decaySeconds }, { 2.76, 0.6, decaySeconds * 0.7 },
             { 5.40, 0.35, decaySeconds * 0.4 }, { 8.93, 0.2, decaySeconds * 0.25 } };
}

// Each helper copies its design into the lambda's capture and returns a callable of one uint64_t
// seed. The generator calls it as recipe.render with seedFromName (recipe.name). Because the
// capture is by value, the design built as a temporary in sampleRecipes' braced list lives on
// inside the callable after the list is built. kick hands its design to renderKick for K01–K29.
auto kick (KickDesign design)           { return [design] (uint64_t seed) { return renderKick (design, seed); }; }
// membrane serves the toms, congas, bongos, djembes, timbales, tabla and P26. Its design carries
// the same startHz, endHz and sweepSeconds fields that the kick recipes fill in.
auto membrane (MembraneDesign design)   { return [design] (uint64_t seed) { return renderMembrane (design, seed); }; }
// clap serves only the C-series claps. C09's finger snap goes through noiseHit instead.
auto clap (ClapDesign design)           { return [design] (uint64_t seed) { return renderClap (design, seed); }; }
// snare builds C03, C04, C07, C10, C13, C15 and C17 from a tuned body, set by bodyHz and
// bodySeconds (plus bodyRatio in C07), and from wires with their own level and seconds.
auto snare (SnareDesign design)         { return [design] (uint64_t seed) { return renderSnare (design, seed); }; }
// hat covers H01–H24 only. The crashes X03, X04 and X09 are textures of kind crash, not hats.
auto hat (HatDesign design)             { return [design] (uint64_t seed) { return renderHat (design, seed); }; }
// noiseHit serves the shakers, cabasa, tambourine, guiro, chain, sparks, C09's snap and X12. The
// bursts, burstGapSeconds and burstDecaySeconds fields are set only where a recipe needs repeated
// hits, as in P34, F08, F16 and C09.
auto noiseHit (NoiseHitDesign design)   { return [design] (uint64_t seed) { return renderNoiseHit (design, seed); }; }
// modal takes a baseHz and a mode list, either written inline or taken from bellModes or barModes.
// It builds the rims, wood, cowbells, bells, bars, plates and the S17 marimba. P04 and P05 add fm
// fields on one or two modes.
auto modal (ModalDesign design)         { return [design] (uint64_t seed) { return renderModal (design, seed); }; }
// blip serves P09, P10, P24, P35, P36, P45 and X10. P09, P10 and P35 set startHz equal to endHz,
// while the others fall, as P24 does from 3000 to 200 Hz over sweepSeconds 0.03.
auto blip (BlipDesign design)           { return [design] (uint64_t seed) { return renderBlip (design, seed); }; }
// tone carries every B and L recipe and every S recipe except the modal S17. Its rootNote is a
// note number, not Hz, and its intervals take chord offsets from the tables above.
auto tone (ToneDesign design)           { return [design] (uint64_t seed) { return renderTone (design, seed); }; }
// voice builds V01–V08 and T12 from the vowel tables. V06 and V08 set voiced to 0.0 and breath to
// 1.0, while the rest keep voiced at its default.
auto voice (VoiceDesign design)         { return [design] (uint64_t seed) { return renderVoice (design, seed); }; }
// texture picks its behaviour through kind, written with the alias K declared below. It serves
// T01–T11 and the X-series risers, crashes, downlifter, impact, sweeps, siren, tape stop and sub
// drop.
auto texture (TextureDesign design)     { return [design] (uint64_t seed) { return renderTexture (design, seed); }; }
// loop turns a bpm and step patterns into the one bar its section heading names. Every pattern in
// the list has 16 characters. Loop names start with Lp, which familyLoudness has to test before
// the single L.
auto loop (LoopDesign design)           { return [design] (uint64_t seed) { return renderLoop (design, seed); }; }

using K = TextureDesign::Kind;

} // namespace

// The list is built afresh on each call, in the order the generator walks it. That order decides
// which bad name is reported first, but not any seed. Names must be non-empty, use only ASCII
// letters, digits and underscore, and be unique, or the generator stops before writing any further
// sample. That check runs before the prefix filter, so one bad name anywhere blocks even a
// filtered run.
std::vector<SampleRecipe> sampleRecipes()
{
    // Design fields use C++20 designated initializers, which must appear in the order the design
    // struct declares them. A field left out takes its default member initializer or, lacking one,
    // a value-initialized zero or empty value; K19, for example, sets no drive. A name's leading
    // letters choose its loudness in familyLoudness, and keyed names end in their root's letter,
    // as _F does for kicks ending at midiHz (kF1) and for basses on kF2.
    return {
        // ------------------------------------------------------------ kicks
        { "K01_909_Punch", kick ({ .length = 0.5, .startHz = 170, .endHz = 52, .holdSeconds = 0.08, .decaySeconds = 0.4, .click = 0.35 }) },
        { "K02_Deep_Long", kick ({ .length = 1.2, .startHz = 130, .endHz = 44, .holdSeconds = 0.1, .decaySeconds = 0.9, .click = 0.15 }) },
        { "K03_Distorted", kick ({ .length = 0.6, .startHz = 180, .endHz = 55, .decaySeconds = 0.45, .click = 0.3, .drive = 4.0 }) },
        { "K04_Minimal_Tight", kick ({ .length = 0.3, .startHz = 170, .endHz = 58, .sweepSeconds = 0.006, .holdSeconds = 0.05, .decaySeconds = 0.2, .click = 0.4, .clickHz = 5000 }) },
        { "K05_Lofi_12bit", kick ({ .length = 0.5, .startHz = 170, .endHz = 52, .holdSeconds = 0.08, .decaySeconds = 0.4, .click = 0.3, .bits = 12, .rateDivide = 2 }) },
        { "K06_Industrial_Crushed", kick ({ .length = 0.7, .startHz = 220, .endHz = 50, .sweepSeconds = 0.01, .decaySeconds = 0.5, .click = 0.5, .drive = 3.0, .bits = 8, .rateDivide = 3 }) },
        { "K07_Hard_Clipped", kick ({ .length = 0.6, .startHz = 200, .endHz = 54, .holdSeconds = 0.08, .decaySeconds = 0.4, .click = 0.4, .drive = 1.5, .clip = 1.0 }) },
        { "K08_Soft_Round", kick ({ .length = 0.6, .startHz = 120, .endHz = 50, .sweepSeconds = 0.012, .punch = 1.2, .holdSeconds = 0.08, .decaySeconds = 0.45, .click = 0.05 }) },
        { "K09_Sub_Boom_F", kick ({ .length = 1.6, .startHz = 110, .endHz = midiHz (kF1), .sweepSeconds = 0.012, .holdSeconds = 0.12, .decaySeconds = 1.3, .click = 0.1 }) },
        { "K10_Click_Short", kick ({ .length = 0.22, .startHz = 200, .endHz = 65, .sweepSeconds = 0.005, .punch = 1.4, .punchSeconds = 0.004, .holdSeconds = 0.03, .decaySeconds = 0.12, .click = 0.7, .clickHz = 6000 }) },
        { "K11_Angvalt", kick ({ .length = 0.9, .startHz = 220, .endHz = 48, .sweepSeconds = 0.01, .decaySeconds = 0.6, .click = 0.5, .drive = 4.0, .clip = 0.5, .rumble = 0.5 }) },
        { "K12_Rumble_Tail", kick ({ .length = 1.8, .startHz = 160, .endHz = 48, .decaySeconds = 0.5, .click = 0.25, .rumble = 0.9 }) },
        { "K13_Stampen", kick ({ .length = 0.7, .startHz = 200, .endHz = 52, .holdSeconds = 0.08, .decaySeconds = 0.45, .click = 0.4, .drive = 3.0, .clip = 0.3 }) },
        { "K14_Rost_Kick_F", kick ({ .length = 0.8, .startHz = 170, .endHz = midiHz (kF1), .decaySeconds = 0.55, .click = 0.35, .drive = 1.8, .bits = 10 }) },
        { "K15_Hardgroove_909", kick ({ .length = 0.45, .startHz = 180, .endHz = 54, .holdSeconds = 0.06, .decaySeconds = 0.35, .click = 0.45, .tape = 0.3 }) },
        { "K16_Anghammare", kick ({ .length = 0.8, .startHz = 240, .endHz = 50, .sweepSeconds = 0.01, .decaySeconds = 0.5, .overtone = 0.3, .overtoneRatio = 2.3, .click = 0.6, .drive = 4.0, .clip = 0.6 }) },
        { "K17_Bunker_Long_F", kick ({ .length = 1.6, .startHz = 140, .endHz = midiHz (kF1), .holdSeconds = 0.1, .decaySeconds = 1.2, .click = 0.2, .rumble = 0.4 }) },
        { "K18_Tunga_Vals", kick ({ .length = 0.8, .startHz = 200, .endHz = 50, .decaySeconds = 0.55, .click = 0.4, .drive = 2.5, .rumble = 0.3 }) },
        { "K19_Tech_House", kick ({ .length = 0.5, .startHz = 160, .endHz = 55, .holdSeconds = 0.07, .decaySeconds = 0.38, .click = 0.3 }) },
        { "K20_808_Long", kick ({ .length = 1.8, .startHz = 110, .endHz = 47, .sweepSeconds = 0.012, .holdSeconds = 0.08, .decaySeconds = 1.5, .click = 0.08 }) },
        { "K21_Tribal_Tom_Kick", kick ({ .length = 0.7, .startHz = 200, .endHz = 70, .sweepSeconds = 0.015, .holdSeconds = 0.04, .decaySeconds = 0.45, .overtone = 0.4, .click = 0.2, .slap = 0.4, .slapHz = 900 }) },
        { "K22_Grund_Techno_F", kick ({ .length = 0.7, .startHz = 160, .endHz = midiHz (kF1), .decaySeconds = 0.5, .click = 0.3 }) },
        { "K23_Peak_Punch", kick ({ .length = 0.5, .startHz = 190, .endHz = 55, .punch = 1.5, .holdSeconds = 0.07, .decaySeconds = 0.38, .click = 0.5, .clickHz = 4500 }) },
        { "K24_Berlin_Deep_F", kick ({ .length = 1.0, .startHz = 140, .endHz = midiHz (kF1), .holdSeconds = 0.09, .decaySeconds = 0.75, .click = 0.2, .rumble = 0.2 }) },
        { "K25_Hardgroove_Tight", kick ({ .length = 0.35, .startHz = 190, .endHz = 57, .sweepSeconds = 0.006, .holdSeconds = 0.05, .decaySeconds = 0.25, .click = 0.5 }) },
        { "K26_Rund_Minimal", kick ({ .length = 0.45, .startHz = 140, .endHz = 54, .sweepSeconds = 0.01, .holdSeconds = 0.06, .decaySeconds = 0.35, .click = 0.12 }) },
        { "K27_909_Classic", kick ({ .length = 0.55, .startHz = 180, .endHz = 53, .holdSeconds = 0.07, .decaySeconds = 0.42, .click = 0.4, .clickHz = 3500 }) },
        { "K28_Tape_Warm", kick ({ .length = 0.6, .startHz = 150, .endHz = 50, .sweepSeconds = 0.01, .holdSeconds = 0.07, .decaySeconds = 0.45, .click = 0.2, .tape = 0.6 }) },
        { "K29_Stad_Kick_F", kick ({ .length = 0.8, .startHz = 180, .endHz = midiHz (kF1), .decaySeconds = 0.55, .overtone = 0.25, .overtoneRatio = 4.7, .click = 0.45 }) },

        // ------------------------------------------------------------ hats
        { "H01_Closed", hat ({ .length = 0.25, .decaySeconds = 0.045, .tail = 0.04, .tailSeconds = 0.22 }) },
        { "H02_Closed_Short", hat ({ .length = 0.18, .decaySeconds = 0.025, .tail = 0.03, .tailSeconds = 0.15 }) },
        { "H03_Open", hat ({ .length = 0.6, .decaySeconds = 0.4 }) },
        { "H04_Ride", hat ({ .length = 2.0, .decaySeconds = 1.5, .metal = 0.7, .noise = 0.3, .pitch = 1.2, .highPassHz = 5000, .bandHz = 8000, .bandQ = 0.6, .bell = 0.5, .bellHz = 640, .bellDecaySeconds = 1.6 }) },
        { "H05_Closed_12bit", hat ({ .length = 0.25, .decaySeconds = 0.045, .tail = 0.04, .tailSeconds = 0.22, .bits = 12, .rateDivide = 2 }) },
        { "H06_Industrial_6bit", hat ({ .length = 0.25, .decaySeconds = 0.06, .tail = 0.05, .tailSeconds = 0.2, .metal = 0.8, .noise = 0.2, .drive = 3.0, .bits = 6, .rateDivide = 3 }) },
        { "H07_Ride_Pitched_Verb", hat ({ .length = 2.5, .decaySeconds = 1.4, .metal = 0.7, .noise = 0.3, .pitch = 1.35, .highPassHz = 4500, .bandHz = 7500, .bell = 0.8, .bellHz = 720, .bellDecaySeconds = 1.8, .verb = 0.35, .stereo = true }) },
        { "H08_Open_Long_Metal", hat ({ .length = 1.2, .decaySeconds = 0.9, .metal = 0.9, .noise = 0.1, .pitch = 0.9, .bell = 0.3, .bellHz = 1100 }) },
        { "H09_Hard_Closed_Dist", hat ({ .length = 0.25, .decaySeconds = 0.05, .tail = 0.05, .tailSeconds = 0.2, .metal = 0.7, .noise = 0.3, .drive = 4.0 }) },
        { "H10_Open_Trash", hat ({ .length = 0.7, .decaySeconds = 0.45, .metal = 0.5, .noise = 0.5, .pitch = 1.1, .drive = 5.0, .bits = 8 }) },
        { "H11_Ride_Crunch", hat ({ .length = 1.6, .decaySeconds = 1.1, .metal = 0.7, .noise = 0.3, .pitch = 1.15, .highPassHz = 5000, .bandHz = 8500, .bell = 0.4, .bellHz = 600, .drive = 3.0 }) },
        { "H12_Hat_Tape_909", hat ({ .length = 0.25, .decaySeconds = 0.05, .tail = 0.04, .tailSeconds = 0.22, .tape = 0.6 }) },
        { "H13_Hat_Shuffle_Fat", hat ({ .length = 0.3, .decaySeconds = 0.08, .attackSeconds = 0.004, .tail = 0.06, .tailSeconds = 0.25, .metal = 0.4, .noise = 0.6, .highPassHz = 5500, .bandHz = 8000, .drive = 2.0 }) },
        { "H14_Hat_Closed_Crisp", hat ({ .length = 0.2, .decaySeconds = 0.032, .tail = 0.03, .tailSeconds = 0.18, .highPassHz = 8500, .bandHz = 12000 }) },
        { "H15_Hat_Open_House", hat ({ .length = 0.7, .decaySeconds = 0.38, .attackSeconds = 0.002, .pitch = 1.05 }) },
        { "H16_Ride_Bell", hat ({ .length = 2.0, .decaySeconds = 1.0, .metal = 0.5, .noise = 0.2, .pitch = 1.3, .bell = 1.2, .bellHz = 820, .bellDecaySeconds = 2.0 }) },
        { "H17_Closed_Clean", hat ({ .length = 0.22, .decaySeconds = 0.04, .tail = 0.04, .tailSeconds = 0.2, .metal = 0.5, .noise = 0.5 }) },
        { "H18_Closed_Tight", hat ({ .length = 0.18, .decaySeconds = 0.018, .tail = 0.03, .tailSeconds = 0.14 }) },
        { "H19_Open_Clean", hat ({ .length = 0.6, .decaySeconds = 0.35, .metal = 0.5, .noise = 0.5 }) },
        { "H20_Open_Sizzle", hat ({ .length = 1.2, .decaySeconds = 0.8, .metal = 0.3, .noise = 0.7, .highPassHz = 9000, .bandHz = 13000 }) },
        { "H21_Hat_Pedal", hat ({ .length = 0.25, .decaySeconds = 0.05, .attackSeconds = 0.006, .tail = 0.04, .tailSeconds = 0.2, .highPassHz = 6000, .bandHz = 8000 }) },
        { "H22_Closed_Dusty", hat ({ .length = 0.22, .decaySeconds = 0.045, .tail = 0.04, .tailSeconds = 0.2, .tape = 0.8, .bits = 10 }) },
        { "H23_Smideshat", hat ({ .length = 0.3, .decaySeconds = 0.06, .tail = 0.05, .tailSeconds = 0.25, .metal = 0.9, .noise = 0.1, .pitch = 1.4, .bell = 0.2, .bellHz = 2300, .bellDecaySeconds = 0.15 }) },
        { "H24_Smide_Open", hat ({ .length = 0.9, .decaySeconds = 0.55, .metal = 0.9, .noise = 0.1, .pitch = 1.4, .bell = 0.4, .bellHz = 2300, .bellDecaySeconds = 0.8 }) },

        // ------------------------------------------------------------ claps, snares, rims
        { "C01_Clap_909", clap ({ .length = 0.5, .tailSeconds = 0.2, .bandHz = 1150 }) },
        { "C02_Clap_Wide", clap ({ .length = 0.8, .burstGapsSeconds = { 0.012, 0.010, 0.013 }, .tailSeconds = 0.22, .bandHz = 1050, .verb = 0.3, .stereo = true }) },
        { "C03_Snare_Tight", snare ({ .length = 0.3, .bodyHz = 230, .bodySeconds = 0.12, .wires = 0.75, .wiresSeconds = 0.14, .crack = 0.35 }) },
        { "C04_Snare_Noise", snare ({ .length = 0.45, .bodyHz = 200, .bodySeconds = 0.15, .wires = 0.8, .wiresSeconds = 0.3 }) },
        { "C05_Rim", modal ({ .length = 0.2, .baseHz = 480, .modes = { { 1.0, 1.0, 0.03 }, { 3.55, 0.8, 0.02 }, { 5.3, 0.3, 0.01 } }, .strike = 0.6, .strikeHz = 4500 }) },
        { "C06_Clap_Dry", clap ({ .length = 0.3, .burstGapsSeconds = { 0.009, 0.010 }, .burstDecaySeconds = 0.0025, .tailSeconds = 0.09, .bandHz = 1300, .room = 0.1 }) },
        { "C07_Snare_808", snare ({ .length = 0.4, .bodyHz = 238, .bodyRatio = 2.0, .bodySeconds = 0.2, .wires = 0.65, .wiresSeconds = 0.2 }) },
        { "C08_Clap_Verb", clap ({ .length = 1.4, .tailSeconds = 0.18, .verb = 0.6, .stereo = true }) },
        { "C09_Snap_Finger", noiseHit ({ .length = 0.25, .decaySeconds = 0.04, .bursts = 2, .burstGapSeconds = 0.004, .burstDecaySeconds = 0.002, .bandHz = 2600, .bandQ = 2.0, .highPassHz = 1000 }) },
        { "C10_Snare_Crushed", snare ({ .length = 0.35, .bodyHz = 200, .bodySeconds = 0.15, .wires = 0.5, .wiresSeconds = 0.18, .drive = 3.0, .bits = 7, .rateDivide = 3 }) },
        { "C11_Clap_Layered", clap ({ .length = 0.6, .burstGapsSeconds = { 0.009, 0.008, 0.011, 0.010 }, .tailSeconds = 0.22, .bandHz = 1400, .tone = 0.2, .toneHz = 180 }) },
        { "C12_Rim_Short", modal ({ .length = 0.12, .baseHz = 520, .modes = { { 1.0, 1.0, 0.015 }, { 3.3, 0.9, 0.012 } }, .strike = 0.7 }) },
        { "C13_Snare_Roomy", snare ({ .length = 1.2, .bodyHz = 190, .bodySeconds = 0.2, .wires = 0.75, .wiresSeconds = 0.25, .verb = 0.5, .stereo = true }) },
        { "C14_Clap_Tape", clap ({ .length = 0.5, .burstGapsSeconds = { 0.012, 0.011, 0.013 }, .tailSeconds = 0.19, .bandHz = 1000, .lowPassHz = 4500, .drive = 1.8 }) },
        { "C15_Snare_Industrial", snare ({ .length = 0.5, .bodyHz = 160, .bodySeconds = 0.25, .wires = 0.6, .wiresSeconds = 0.3, .drive = 4.0, .verb = 0.2 }) },
        { "C16_Clap_Small", clap ({ .length = 0.25, .burstGapsSeconds = { 0.008, 0.009 }, .burstDecaySeconds = 0.0025, .tailSeconds = 0.08, .bandHz = 1800, .room = 0.1 }) },
        { "C17_Snare_Ghost", snare ({ .length = 0.2, .bodyHz = 260, .bodySeconds = 0.08, .wires = 0.65, .wiresSeconds = 0.1, .crack = 0.2 }) },
        { "C18_Clap_Metal", clap ({ .length = 0.5, .tailSeconds = 0.16, .bandHz = 1500, .jingle = 0.5 }) },
        { "C19_Rim_909", modal ({ .length = 0.15, .baseHz = 500, .modes = { { 1.0, 1.0, 0.02 }, { 3.4, 0.9, 0.018 }, { 7.1, 0.3, 0.008 } }, .strike = 0.8, .strikeHz = 5000 }) },

        // ------------------------------------------------------------ percussion
        { "P01_Tom_Low", membrane ({ .length = 0.7, .startHz = 140, .endHz = 80, .sweepSeconds = 0.06, .decaySeconds = 0.45, .overtone = 0.2, .overtoneRatio = 1.6, .click = 0.25 }) },
        { "P02_Tom_Mid", membrane ({ .length = 0.6, .startHz = 200, .endHz = 120, .sweepSeconds = 0.05, .decaySeconds = 0.38, .overtone = 0.2, .overtoneRatio = 1.6, .click = 0.25 }) },
        { "P03_Tom_High", membrane ({ .length = 0.5, .startHz = 280, .endHz = 170, .sweepSeconds = 0.04, .decaySeconds = 0.3, .overtone = 0.2, .overtoneRatio = 1.6, .click = 0.25 }) },
        { "P04_Metal_FM", modal ({ .length = 0.6, .baseHz = 420, .modes = { { 1.0, 1.0, 0.35 } }, .strike = 0.2, .fm = 3.5, .fmRatio = 1.41, .fmDecaySeconds = 0.2 }) },
        { "P05_Bell_FM", modal ({ .length = 1.5, .baseHz = 880, .modes = { { 1.0, 1.0, 1.2 }, { 2.0, 0.3, 0.6 } }, .strike = 0.1, .fm = 2.5, .fmRatio = 3.5, .fmDecaySeconds = 0.4 }) },
        { "P06_Wood", modal ({ .length = 0.25, .baseHz = 560, .modes = { { 1.0, 1.0, 0.07 }, { 2.4, 0.5, 0.04 }, { 3.9, 0.25, 0.02 } }, .strike = 0.4, .strikeHz = 2500 }) },
        { "P07_Woodblock_6bit", modal ({ .length = 0.3, .baseHz = 780, .modes = { { 1.0, 1.0, 0.08 }, { 2.6, 0.4, 0.03 } }, .strike = 0.3, .bits = 6, .rateDivide = 2 }) },
        { "P08_Shaker", noiseHit ({ .length = 0.2, .attackSeconds = 0.03, .decaySeconds = 0.08, .bandHz = 7000, .bandQ = 0.8, .highPassHz = 4000 }) },
        { "P09_Blip", blip ({ .length = 0.2, .startHz = 1400, .endHz = 1400, .decaySeconds = 0.09 }) },
        { "P10_Blip_Low", blip ({ .length = 0.25, .startHz = 500, .endHz = 500, .decaySeconds = 0.12 }) },
        { "P11_Conga_Low", membrane ({ .length = 0.5, .startHz = 230, .endHz = 190, .sweepSeconds = 0.015, .decaySeconds = 0.3, .overtone = 0.35, .overtoneRatio = 1.56, .click = 0.15, .slap = 0.15, .slapHz = 1500 }) },
        { "P12_Conga_High", membrane ({ .length = 0.4, .startHz = 340, .endHz = 290, .sweepSeconds = 0.012, .decaySeconds = 0.25, .overtone = 0.35, .overtoneRatio = 1.56, .click = 0.2, .slap = 0.2 }) },
        { "P13_Cowbell_Dark", modal ({ .length = 0.5, .baseHz = 380, .modes = { { 1.0, 1.0, 0.25 }, { 1.48, 0.9, 0.2 } }, .squareModes = true, .bandHz = 700, .bandQ = 1.5, .strike = 0.1 }) },
        { "P14_Clave", modal ({ .length = 0.2, .baseHz = 2500, .modes = { { 1.0, 1.0, 0.05 }, { 2.1, 0.15, 0.02 } }, .strike = 0.2 }) },
        { "P15_Metal_Hit", modal ({ .length = 0.8, .baseHz = 330, .modes = { { 1.0, 1.0, 0.5 }, { 2.32, 0.7, 0.35 }, { 4.25, 0.5, 0.2 }, { 6.63, 0.35, 0.12 }, { 9.38, 0.2, 0.08 } }, .strike = 0.5, .strikeHz = 4000, .drive = 1.5 }) },
        { "P16_Shaker_Long", noiseHit ({ .length = 0.45, .attackSeconds = 0.12, .decaySeconds = 0.2, .bandHz = 6500, .bandQ = 0.7, .highPassHz = 3500 }) },
        { "P17_Metal_Pipe", modal ({ .length = 1.2, .baseHz = 520, .modes = barModes (0.9), .strike = 0.3 }) },
        { "P18_Anvil", modal ({ .length = 1.2, .baseHz = 1150, .modes = { { 1.0, 1.0, 0.9 }, { 1.93, 0.7, 0.7 }, { 2.87, 0.5, 0.5 }, { 4.21, 0.35, 0.3 } }, .strike = 0.7, .strikeHz = 5000, .drive = 1.3 }) },
        { "P19_Bongo_High", membrane ({ .length = 0.3, .startHz = 460, .endHz = 400, .sweepSeconds = 0.01, .decaySeconds = 0.16, .overtone = 0.3, .overtoneRatio = 1.6, .click = 0.2, .slap = 0.1 }) },
        { "P20_Hammer_Clank", modal ({ .length = 0.6, .baseHz = 240, .modes = { { 1.0, 1.0, 0.3 }, { 2.61, 0.9, 0.25 }, { 4.9, 0.7, 0.15 }, { 7.3, 0.4, 0.1 } }, .strike = 1.0, .strikeHz = 2500, .strikeDecaySeconds = 0.01, .drive = 2.5 }) },
        { "P21_Bongo_Low", membrane ({ .length = 0.35, .startHz = 330, .endHz = 290, .sweepSeconds = 0.01, .decaySeconds = 0.2, .overtone = 0.3, .overtoneRatio = 1.6, .click = 0.2, .slap = 0.1 }) },
        { "P22_Rim_Crack", modal ({ .length = 0.25, .baseHz = 450, .modes = { { 1.0, 1.0, 0.04 }, { 3.7, 1.0, 0.03 }, { 6.9, 0.4, 0.015 } }, .strike = 1.0, .strikeHz = 3500, .strikeDecaySeconds = 0.006, .drive = 2.5 }) },
        { "P23_Cabasa", noiseHit ({ .length = 0.18, .attackSeconds = 0.01, .decaySeconds = 0.07, .bandHz = 9000, .bandQ = 0.6, .highPassHz = 6000 }) },
        { "P24_Zap", blip ({ .length = 0.25, .startHz = 3000, .endHz = 200, .sweepSeconds = 0.03, .decaySeconds = 0.15, .wave = 1 }) },
        { "P25_Conga_Slap", membrane ({ .length = 0.3, .startHz = 380, .endHz = 330, .sweepSeconds = 0.01, .decaySeconds = 0.14, .overtone = 0.3, .overtoneRatio = 1.56, .click = 0.3, .slap = 0.8, .slapHz = 2000 }) },
        { "P26_Tom_Electro", membrane ({ .length = 0.6, .startHz = 400, .endHz = 110, .sweepSeconds = 0.08, .decaySeconds = 0.4, .click = 0.1, .slap = 0.15, .slapHz = 3000 }) },
        { "P27_Conga_Mute", membrane ({ .length = 0.15, .startHz = 300, .endHz = 280, .sweepSeconds = 0.01, .decaySeconds = 0.05, .overtone = 0.2, .click = 0.3, .slap = 0.3 }) },
        { "P28_Triangle", modal ({ .length = 1.5, .baseHz = 1800, .modes = { { 1.0, 1.0, 1.2 }, { 2.9, 0.4, 0.8 }, { 4.7, 0.2, 0.5 } }, .strike = 0.1, .strikeHz = 6000 }) },
        { "P29_Djembe_Tone", membrane ({ .length = 0.5, .startHz = 260, .endHz = 200, .sweepSeconds = 0.02, .decaySeconds = 0.32, .overtone = 0.3, .click = 0.2, .slap = 0.2 }) },
        { "P30_Djembe_Slap", membrane ({ .length = 0.35, .startHz = 420, .endHz = 330, .sweepSeconds = 0.01, .decaySeconds = 0.12, .overtone = 0.3, .click = 0.3, .slap = 1.0, .slapHz = 2400 }) },
        { "P31_Timbale_High", membrane ({ .length = 0.5, .startHz = 560, .endHz = 520, .sweepSeconds = 0.01, .decaySeconds = 0.3, .overtone = 0.5, .overtoneRatio = 2.1, .click = 0.4, .slap = 0.3, .slapHz = 3500 }) },
        { "P32_Timbale_Low", membrane ({ .length = 0.6, .startHz = 420, .endHz = 380, .sweepSeconds = 0.01, .decaySeconds = 0.35, .overtone = 0.5, .overtoneRatio = 2.1, .click = 0.4, .slap = 0.3, .slapHz = 3000 }) },
        { "P33_Tambourine", noiseHit ({ .length = 0.35, .decaySeconds = 0.16, .bandHz = 8000, .bandQ = 0.8, .highPassHz = 5000, .jingle = 0.8 }) },
        { "P34_Guiro", noiseHit ({ .length = 0.3, .decaySeconds = 0.025, .bursts = 9, .burstGapSeconds = 0.022, .burstDecaySeconds = 0.005, .bandHz = 3500, .bandQ = 2.0 }) },
        { "P35_Blip_Square", blip ({ .length = 0.2, .startHz = 900, .endHz = 900, .decaySeconds = 0.08, .wave = 1 }) },
        { "P36_Laser_Drop", blip ({ .length = 0.5, .startHz = 2500, .endHz = 120, .sweepSeconds = 0.12, .decaySeconds = 0.35, .wave = 2, .lowPassHz = 5000 }) },
        { "P37_Snap_Metal", modal ({ .length = 0.3, .baseHz = 1900, .modes = { { 1.0, 1.0, 0.06 }, { 1.7, 0.7, 0.05 }, { 2.9, 0.4, 0.04 } }, .strike = 0.8, .strikeHz = 6000 }) },
        { "P38_Agogo_High", modal ({ .length = 0.6, .baseHz = 950, .modes = { { 1.0, 1.0, 0.35 }, { 2.44, 0.35, 0.2 }, { 3.8, 0.15, 0.1 } }, .strike = 0.15 }) },
        { "P39_Agogo_Low", modal ({ .length = 0.7, .baseHz = 690, .modes = { { 1.0, 1.0, 0.4 }, { 2.44, 0.35, 0.22 }, { 3.8, 0.15, 0.1 } }, .strike = 0.15 }) },
        { "P40_Tabla_Dry", membrane ({ .length = 0.4, .startHz = 520, .endHz = 420, .sweepSeconds = 0.025, .decaySeconds = 0.25, .overtone = 0.5, .overtoneRatio = 2.0, .click = 0.3, .slap = 0.1 }) },
        { "P41_Woodblock_Tribal", modal ({ .length = 0.3, .baseHz = 640, .modes = { { 1.0, 1.0, 0.09 }, { 2.5, 0.5, 0.04 } }, .strike = 0.35, .strikeHz = 2000, .verb = 0.15 }) },
        { "P42_Bottle", modal ({ .length = 0.5, .baseHz = 920, .modes = { { 1.0, 1.0, 0.3 }, { 2.0, 0.15, 0.1 } }, .strike = 0.2 }) },
        { "P43_Plate_Hit", modal ({ .length = 1.2, .baseHz = 270, .modes = { { 1.0, 1.0, 0.8 }, { 1.59, 0.8, 0.7 }, { 2.14, 0.7, 0.6 }, { 2.65, 0.6, 0.5 }, { 3.6, 0.4, 0.35 }, { 4.15, 0.3, 0.3 } }, .strike = 0.4 }) },
        { "P44_Glass_Tick", modal ({ .length = 0.25, .baseHz = 3200, .modes = { { 1.0, 1.0, 0.05 }, { 2.3, 0.5, 0.03 } }, .strike = 0.3, .strikeHz = 8000 }) },
        { "P45_Noise_Chirp", blip ({ .length = 0.15, .startHz = 4000, .endHz = 800, .sweepSeconds = 0.02, .decaySeconds = 0.06, .fmRatio = 3.3, .fmIndex = 2.0 }) },
        { "P46_Cowbell_808", modal ({ .length = 0.45, .baseHz = 540, .modes = { { 1.0, 1.0, 0.18 }, { 1.4815, 0.85, 0.15 } }, .squareModes = true, .bandHz = 900, .bandQ = 1.2, .strike = 0.0 }) },
        { "P47_Clave_Clean", modal ({ .length = 0.2, .baseHz = 2450, .modes = { { 1.0, 1.0, 0.06 } }, .strike = 0.1 }) },
        { "P48_Hammarknack", modal ({ .length = 0.35, .baseHz = 880, .modes = { { 1.0, 1.0, 0.12 }, { 2.76, 0.7, 0.09 }, { 5.4, 0.4, 0.05 } }, .strike = 0.9, .strikeHz = 3000, .strikeDecaySeconds = 0.005, .drive = 2.0 }) },

        // ------------------------------------------------------------ bass notes
        { "B01_Sub_Roll_F", tone ({ .length = 1.0, .rootNote = kF2, .wave = 2, .decaySeconds = 0.6, .sustain = 0.3, .releaseSeconds = 0.15, .cutoffHz = 400, .envelopeOctaves = 1.0, .drive = 1.5 }) },
        { "B02_Offbeat_F", tone ({ .length = 0.5, .rootNote = kF2, .decaySeconds = 0.2, .releaseSeconds = 0.05, .cutoffHz = 300, .envelopeOctaves = 3.0, .filterDecaySeconds = 0.08, .resonance = 1.2 }) },
        { "B03_Acid_Squelch_F", tone ({ .length = 0.6, .rootNote = kF2, .decaySeconds = 0.35, .sustain = 0.4, .releaseSeconds = 0.08, .cutoffHz = 250, .envelopeOctaves = 4.0, .filterDecaySeconds = 0.15, .resonance = 7.0, .drive = 2.0 }) },
        { "B04_Acid_Soft_F", tone ({ .length = 0.7, .rootNote = kF2, .wave = 1, .decaySeconds = 0.5, .sustain = 0.3, .cutoffHz = 300, .envelopeOctaves = 2.5, .filterDecaySeconds = 0.2, .resonance = 4.0 }) },
        { "B05_Reese_Dist_F", tone ({ .length = 1.2, .rootNote = kF2, .voices = 2, .detuneCents = 14, .sub = 0.3, .decaySeconds = 1.0, .sustain = 0.6, .releaseSeconds = 0.2, .cutoffHz = 700, .envelopeOctaves = 0.8, .filterDecaySeconds = 0.3, .drive = 3.0 }) },
        { "B06_FM_Bass_F", tone ({ .length = 0.6, .rootNote = kF2, .decaySeconds = 0.4, .sustain = 0.2, .cutoffHz = 3000, .envelopeOctaves = 0.0, .fmRatio = 1.0, .fmIndex = 3.0, .fmDecaySeconds = 0.15 }) },
        { "B07_Rumble_Tone_F", tone ({ .length = 1.5, .rootNote = kF2, .wave = 2, .decaySeconds = 1.2, .sustain = 0.5, .releaseSeconds = 0.3, .cutoffHz = 200, .envelopeOctaves = 1.0, .drive = 2.5 }) },
        { "B08_Saw_Stab_Bass_F", tone ({ .length = 0.4, .rootNote = kF2, .voices = 3, .detuneCents = 10, .decaySeconds = 0.18, .releaseSeconds = 0.06, .cutoffHz = 600, .envelopeOctaves = 3.0, .filterDecaySeconds = 0.06, .resonance = 1.0 }) },
        { "B09_Pluck_Bass_F", tone ({ .length = 0.5, .rootNote = kF2, .decaySeconds = 0.25, .cutoffHz = 200, .envelopeOctaves = 4.0, .filterDecaySeconds = 0.05, .resonance = 1.5 }) },
        { "B10_Square_Sub_F", tone ({ .length = 0.9, .rootNote = kF2, .wave = 1, .decaySeconds = 0.7, .sustain = 0.5, .cutoffHz = 350, .envelopeOctaves = 1.0, .resonance = 0.7 }) },
        { "B11_Deep_Pulse_G", tone ({ .length = 0.8, .rootNote = kG2, .wave = 4, .decaySeconds = 0.5, .sustain = 0.4, .cutoffHz = 400, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.1 }) },
        { "B12_Round_Low_C", tone ({ .length = 1.0, .rootNote = kC2, .wave = 2, .decaySeconds = 0.8, .sustain = 0.5, .cutoffHz = 600, .drive = 1.8 }) },
        { "B13_Growl_Bass_F", tone ({ .length = 0.9, .rootNote = kF2, .voices = 2, .detuneCents = 8, .decaySeconds = 0.8, .sustain = 0.6, .cutoffHz = 900, .envelopeOctaves = 1.0, .resonance = 2.0, .drive = 2.5, .formant = 0.6 }) },
        { "B14_Dist_Saw_Bass_F", tone ({ .length = 0.6, .rootNote = kF2, .voices = 2, .detuneCents = 6, .decaySeconds = 0.4, .sustain = 0.4, .cutoffHz = 800, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.1, .resonance = 1.0, .drive = 5.0 }) },
        { "B15_Grind_FM_Bass_F", tone ({ .length = 0.7, .rootNote = kF2, .decaySeconds = 0.5, .sustain = 0.5, .cutoffHz = 2500, .envelopeOctaves = 0.0, .fmRatio = 2.0, .fmIndex = 5.0, .fmDecaySeconds = 0.4, .drive = 4.0 }) },
        { "B16_Hoover_Bass_F", tone ({ .length = 1.0, .rootNote = kF2, .wave = 4, .voices = 3, .detuneCents = 25, .decaySeconds = 0.8, .sustain = 0.6, .cutoffHz = 1500, .bendCents = -300, .bendSeconds = 0.02, .drive = 2.0 }) },
        { "B17_Organ_Bass_F", tone ({ .length = 0.7, .rootNote = kF2, .wave = 3, .decaySeconds = 0.5, .sustain = 0.6, .cutoffHz = 2000, .envelopeOctaves = 0.5 }) },
        { "B18_Tech_Pluck_F", tone ({ .length = 0.35, .rootNote = kF2, .wave = 1, .decaySeconds = 0.15, .cutoffHz = 300, .envelopeOctaves = 3.5, .filterDecaySeconds = 0.04, .resonance = 2.0 }) },
        { "B19_Rubber_Bass_F", tone ({ .length = 0.6, .rootNote = kF2, .wave = 2, .decaySeconds = 0.4, .sustain = 0.3, .cutoffHz = 2000, .envelopeOctaves = 0.0, .bendCents = 500, .bendSeconds = 0.015, .drive = 1.8 }) },
        { "B20_Sub_Sine_F", tone ({ .length = 1.2, .rootNote = kF2, .wave = 2, .decaySeconds = 1.0, .sustain = 0.7, .cutoffHz = 2000, .envelopeOctaves = 0.0 }) },
        { "B21_Techno_Bas_F", tone ({ .length = 0.6, .rootNote = kF2, .sub = 0.4, .decaySeconds = 0.3, .sustain = 0.3, .cutoffHz = 350, .envelopeOctaves = 2.5, .filterDecaySeconds = 0.1, .resonance = 1.5, .drive = 1.5 }) },
        { "B22_Offbeat_Ren_F", tone ({ .length = 0.4, .rootNote = kF2, .decaySeconds = 0.15, .cutoffHz = 500, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.06, .resonance = 0.9 }) },

        // ------------------------------------------------------------ chord stabs
        { "S01_Dub_Fm7_Dry", tone ({ .length = 0.8, .rootNote = kF3, .intervals = kMinor7, .voices = 2, .detuneCents = 8, .decaySeconds = 0.25, .cutoffHz = 700, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.06, .resonance = 1.2 }) },
        { "S02_Dub_Fm7_Echo", tone ({ .length = 2.5, .rootNote = kF3, .intervals = kMinor7, .voices = 2, .detuneCents = 8, .decaySeconds = 0.6, .releaseSeconds = 0.5, .holdSeconds = 0.0, .cutoffHz = 700, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.06, .resonance = 1.2, .echo = 0.55, .stereo = true }) },
        { "S03_Dub_Bbm7_Echo", tone ({ .length = 2.5, .rootNote = kBb3, .intervals = kMinor7, .voices = 2, .detuneCents = 8, .decaySeconds = 0.6, .releaseSeconds = 0.5, .cutoffHz = 650, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.06, .resonance = 1.2, .echo = 0.55, .stereo = true }) },
        { "S04_Organ_Fm", tone ({ .length = 0.8, .rootNote = kF3, .intervals = kMinor, .wave = 3, .decaySeconds = 0.4, .sustain = 0.5, .cutoffHz = 3000, .envelopeOctaves = 0.0 }) },
        { "S05_Rave_Stab_Fm", tone ({ .length = 0.8, .rootNote = kF3, .intervals = kMinorOctave, .voices = 3, .detuneCents = 15, .decaySeconds = 0.35, .sustain = 0.2, .cutoffHz = 1500, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.1, .drive = 1.5 }) },
        { "S06_Crushed_Noise_Chord", tone ({ .length = 0.6, .rootNote = kD3, .intervals = kMinor7, .decaySeconds = 0.3, .cutoffHz = 1500, .envelopeOctaves = 1.5, .drive = 3.0, .noise = 0.3, .bits = 6 }) },
        { "S07_Detroit_Strings_Fm", tone ({ .length = 1.6, .rootNote = kF3, .intervals = kMinor7, .voices = 3, .detuneCents = 12, .attackSeconds = 0.08, .decaySeconds = 1.0, .sustain = 0.6, .releaseSeconds = 0.4, .cutoffHz = 2500, .envelopeOctaves = 0.0, .verb = 0.3, .stereo = true }) },
        { "S08_Minor_Ring_Fm", tone ({ .length = 1.2, .rootNote = kF3, .intervals = kMinor, .decaySeconds = 0.8, .cutoffHz = 5000, .envelopeOctaves = 0.0, .fmRatio = 2.5, .fmIndex = 1.2, .fmDecaySeconds = 0.8 }) },
        { "S09_Fifths_Stab_F", tone ({ .length = 0.7, .rootNote = kF3, .intervals = kFifths, .voices = 2, .detuneCents = 7, .decaySeconds = 0.3, .cutoffHz = 900, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.08 }) },
        { "S10_Skew_Detuned_Fm", tone ({ .length = 0.8, .rootNote = kF3, .intervals = kMinor7, .voices = 3, .detuneCents = 35, .decaySeconds = 0.35, .cutoffHz = 1200, .envelopeOctaves = 1.5, .vibratoHz = 6.0, .vibratoCents = 20.0 }) },
        { "S11_Rave_Stab_Dist_Fm", tone ({ .length = 0.7, .rootNote = kF3, .intervals = kMinorOctave, .voices = 3, .detuneCents = 20, .decaySeconds = 0.3, .cutoffHz = 2000, .envelopeOctaves = 1.5, .drive = 5.0 }) },
        { "S12_Industrial_Stab_Fm", tone ({ .length = 0.7, .rootNote = kF3, .intervals = kMinor7, .wave = 1, .decaySeconds = 0.3, .cutoffHz = 1200, .envelopeOctaves = 1.5, .drive = 4.0, .noise = 0.05, .bits = 8 }) },
        { "S13_Hoover_Stab_Fm", tone ({ .length = 1.0, .rootNote = kF3, .intervals = kMinor, .wave = 4, .voices = 3, .detuneCents = 20, .decaySeconds = 0.5, .sustain = 0.3, .cutoffHz = 2500, .bendCents = -300, .bendSeconds = 0.02, .drive = 2.0 }) },
        { "S14_Dub_Stab_Dirty_Fm", tone ({ .length = 1.8, .rootNote = kF3, .intervals = kMinor7, .voices = 2, .detuneCents = 10, .decaySeconds = 0.6, .releaseSeconds = 0.4, .cutoffHz = 800, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.05, .resonance = 1.5, .drive = 3.0, .echo = 0.45 }) },
        { "S15_Organ_Stab_House_Fm", tone ({ .length = 0.6, .rootNote = kF3, .intervals = kMinor7, .wave = 3, .decaySeconds = 0.25, .sustain = 0.3, .cutoffHz = 2500, .envelopeOctaves = 0.0 }) },
        { "S16_Chord_Stab_Tech_Fm9", tone ({ .length = 0.8, .rootNote = kF3, .intervals = kMinor9, .voices = 2, .detuneCents = 9, .decaySeconds = 0.3, .cutoffHz = 900, .envelopeOctaves = 2.0, .filterDecaySeconds = 0.07, .resonance = 1.3 }) },
        { "S17_Marimba_F", modal ({ .length = 1.0, .baseHz = midiHz (kF3), .modes = { { 1.0, 1.0, 0.6 }, { 4.0, 0.35, 0.2 }, { 9.9, 0.1, 0.06 } }, .strike = 0.2, .strikeHz = 2000 }) },

        // ------------------------------------------------------------ foundry and metal
        { "F01_Stad_F", modal ({ .length = 2.0, .baseHz = midiHz (77), .modes = barModes (1.5), .strike = 0.8, .strikeHz = 4000 }) },
        { "F02_Stad_Ab", modal ({ .length = 2.0, .baseHz = midiHz (80), .modes = barModes (1.4), .strike = 0.8, .strikeHz = 4500 }) },
        { "F03_Stad_C", modal ({ .length = 2.0, .baseHz = midiHz (72), .modes = barModes (1.6), .strike = 0.8, .strikeHz = 3500 }) },
        { "F04_Platslag", modal ({ .length = 2.0, .baseHz = 190, .modes = { { 1.0, 1.0, 1.2 }, { 1.59, 0.9, 1.0 }, { 2.14, 0.8, 0.9 }, { 2.65, 0.7, 0.7 }, { 3.6, 0.5, 0.5 }, { 4.15, 0.4, 0.4 }, { 5.4, 0.3, 0.3 } }, .strike = 0.6, .drive = 1.5 }) },
        { "F05_Hammare_Stal", modal ({ .length = 1.2, .baseHz = 410, .modes = { { 1.0, 1.0, 0.5 }, { 2.4, 0.8, 0.4 }, { 3.9, 0.6, 0.3 }, { 5.6, 0.5, 0.2 }, { 7.7, 0.3, 0.1 } }, .strike = 1.2, .strikeHz = 3000, .strikeDecaySeconds = 0.008, .drive = 2.5 }) },
        { "F06_Klocka_Bb", modal ({ .length = 4.0, .baseHz = midiHz (kBb3), .modes = bellModes (0.8), .strike = 0.3, .strikeHz = 2500 }) },
        { "F07_Ror_Lang", modal ({ .length = 3.0, .baseHz = 300, .modes = barModes (2.5), .strike = 0.3, .verb = 0.3 }) },
        { "F08_Kedja", noiseHit ({ .length = 0.6, .decaySeconds = 0.05, .bursts = 7, .burstGapSeconds = 0.045, .burstDecaySeconds = 0.012, .bandHz = 5000, .bandQ = 2.0, .highPassHz = 2000, .jingle = 0.6 }) },
        { "F09_Balk", modal ({ .length = 2.0, .baseHz = 95, .modes = { { 1.0, 1.0, 1.5 }, { 2.76, 0.8, 1.0 }, { 5.4, 0.5, 0.5 }, { 8.93, 0.3, 0.3 }, { 13.3, 0.2, 0.2 } }, .strike = 0.8, .strikeHz = 2000, .drive = 1.5 }) },
        { "F10_Gjutform", modal ({ .length = 1.0, .baseHz = 150, .modes = { { 1.0, 1.0, 0.3 }, { 1.7, 0.7, 0.2 }, { 2.9, 0.5, 0.5 }, { 4.3, 0.3, 0.4 } }, .strike = 1.0, .strikeHz = 800, .strikeDecaySeconds = 0.02, .drive = 2.0 }) },
        { "F11_Tank_Bom", modal ({ .length = 2.5, .baseHz = 62, .modes = { { 1.0, 1.0, 1.8 }, { 1.51, 0.6, 1.2 }, { 2.3, 0.4, 0.8 }, { 3.7, 0.2, 0.5 } }, .strike = 0.5, .strikeHz = 500, .verb = 0.3 }) },
        { "F12_Gjutklocka_F", modal ({ .length = 5.0, .baseHz = midiHz (kF3), .modes = bellModes (1.0), .strike = 0.3, .strikeHz = 2000 }) },
        { "F13_Press", modal ({ .length = 0.8, .baseHz = 70, .modes = { { 1.0, 1.0, 0.3 }, { 3.1, 0.5, 0.15 } }, .strike = 1.2, .strikeHz = 1200, .strikeDecaySeconds = 0.03, .pitchDrop = 0.5, .drive = 4.0 }) },
        { "F14_Rorslag_Kort", modal ({ .length = 0.5, .baseHz = 640, .modes = barModes (0.3), .strike = 0.6 }) },
        { "F15_Skrot", modal ({ .length = 0.9, .baseHz = 230, .modes = { { 1.0, 1.0, 0.4 }, { 1.37, 0.8, 0.3 }, { 2.21, 0.7, 0.35 }, { 3.03, 0.5, 0.2 }, { 3.88, 0.5, 0.25 }, { 5.17, 0.4, 0.15 }, { 6.61, 0.3, 0.1 }, { 8.4, 0.2, 0.08 } }, .strike = 1.0, .drive = 3.0, .bits = 10 }) },
        { "F16_Gnista", noiseHit ({ .length = 0.4, .decaySeconds = 0.03, .bursts = 6, .burstGapSeconds = 0.03, .burstDecaySeconds = 0.003, .bandHz = 8000, .bandQ = 1.0, .highPassHz = 4000 }) },

        // ------------------------------------------------------------ textures and drones
        { "T01_Drone_Dark", texture ({ .kind = K::drone, .length = 12.0, .rootNote = 33.0, .intervals = { 0.0, 7.0, 12.0 }, .lowHz = 150, .highHz = 600, .q = 0.9, .attackSeconds = 2.0, .releaseSeconds = 3.0, .rateHz = 0.05 }) },
        { "T02_Fabrikshall", texture ({ .kind = K::noiseBed, .length = 10.0, .lowHz = 200, .highHz = 1200, .amount = 1.5, .attackSeconds = 1.0, .releaseSeconds = 2.5, .rateHz = 0.07, .verb = 0.6 }) },
        { "T03_Wind_Tunnel", texture ({ .kind = K::wind, .length = 10.0, .lowHz = 250, .highHz = 2500, .q = 2.0, .attackSeconds = 1.5, .releaseSeconds = 2.5, .rateHz = 0.11, .stereo = true }) },
        { "T04_Drone_F", texture ({ .kind = K::drone, .length = 12.0, .rootNote = kF2, .intervals = { 0.0, 7.0, 12.0, -12.0 }, .lowHz = 200, .highHz = 900, .q = 1.2, .attackSeconds = 2.0, .releaseSeconds = 3.0, .rateHz = 0.07 }) },
        { "T05_Rumble_Low", texture ({ .kind = K::wind, .length = 8.0, .lowHz = 40, .highHz = 160, .q = 0.7, .attackSeconds = 1.0, .releaseSeconds = 2.0, .rateHz = 0.05 }) },
        { "T06_Vinyl_Crackle", texture ({ .kind = K::crackle, .length = 8.0, .lowHz = 300, .highHz = 3000, .amount = 1.0, .attackSeconds = 0.2, .releaseSeconds = 0.5, .rateHz = 25.0 }) },
        { "T07_Pad_Fm", texture ({ .kind = K::drone, .length = 12.0, .rootNote = kF3, .intervals = kMinor7, .lowHz = 500, .highHz = 1800, .q = 0.8, .attackSeconds = 3.0, .releaseSeconds = 4.0, .rateHz = 0.06, .verb = 0.3, .stereo = true }) },
        { "T08_Metal_Drone", texture ({ .kind = K::metalDrone, .length = 10.0, .rootNote = 40.0, .attackSeconds = 2.0, .releaseSeconds = 3.0, .rateHz = 0.05, .verb = 0.2 }) },
        { "T09_Rain_Noise", texture ({ .kind = K::crackle, .length = 10.0, .lowHz = 1000, .highHz = 2000, .amount = 3.0, .attackSeconds = 1.0, .releaseSeconds = 2.0, .rateHz = 400.0, .stereo = true }) },
        { "T10_Dub_Chord_Wash_Fm", texture ({ .kind = K::drone, .length = 12.0, .rootNote = kF3, .intervals = kMinor7, .lowHz = 400, .highHz = 1400, .attackSeconds = 1.0, .releaseSeconds = 4.0, .rateHz = 0.09, .verb = 0.4, .echo = 0.5, .stereo = true }) },
        { "T11_Hum_Machine", texture ({ .kind = K::hum, .length = 8.0, .rootNote = 31.35, .highHz = 2500, .attackSeconds = 0.5, .releaseSeconds = 1.5, .rateHz = 0.3 }) },
        { "T12_Choir_Air", voice ({ .length = 10.0, .rootNote = kD3, .intervals = { 0.0, 7.0, 12.0, 15.0 }, .vowels = { kAh, kOh, kAh }, .breath = 0.2, .attackSeconds = 2.0, .releaseSeconds = 3.0, .vibratoHz = 4.5, .vibratoCents = 12.0, .verb = 0.4, .stereo = true }) },

        // ------------------------------------------------------------ vocal sounds
        { "V01_Ah_F", voice ({ .length = 1.4, .rootNote = kF3, .vowels = { kAh } }) },
        { "V02_Oh_F", voice ({ .length = 1.4, .rootNote = kF3, .vowels = { kOh } }) },
        { "V03_Ee_Ab", voice ({ .length = 1.2, .rootNote = kAb3, .vowels = { kEe } }) },
        { "V04_Oo_C", voice ({ .length = 1.4, .rootNote = kC3, .vowels = { kOo } }) },
        { "V05_Hey_Shout", voice ({ .length = 0.6, .rootNote = 57.0, .vowels = { kEh, kEe }, .breath = 0.25, .attackSeconds = 0.01, .releaseSeconds = 0.2, .vibratoHz = 0.0, .vibratoCents = 0.0, .glideCents = 200.0, .verb = 0.2 }) },
        { "V06_Breath", voice ({ .length = 1.0, .rootNote = kF3, .vowels = { kAh, kOh }, .breath = 1.0, .voiced = 0.0, .attackSeconds = 0.2, .releaseSeconds = 0.5 }) },
        { "V07_Choir_Fm", voice ({ .length = 3.0, .rootNote = kF3, .intervals = { 0.0, 3.0, 7.0, 12.0 }, .vowels = { kAh, kOh }, .breath = 0.1, .attackSeconds = 0.4, .releaseSeconds = 1.0, .vibratoHz = 5.0, .vibratoCents = 20.0, .verb = 0.4, .stereo = true }) },
        { "V08_Whisper", voice ({ .length = 1.2, .rootNote = kF3, .vowels = { kEe, kAh, kOo }, .breath = 1.0, .voiced = 0.0, .attackSeconds = 0.05, .releaseSeconds = 0.3 }) },

        // ------------------------------------------------------------ risers, crashes and effects
        { "X01_Riser_Noise", texture ({ .kind = K::riser, .length = 4.0, .lowHz = 200, .highHz = 9000, .q = 1.5, .amount = 0.0, .attackSeconds = 0.0, .releaseSeconds = 0.1 }) },
        { "X02_Riser_Long", texture ({ .kind = K::riser, .length = 8.0, .rootNote = kF2, .lowHz = 150, .highHz = 10000, .q = 2.0, .amount = 1.0, .attackSeconds = 0.0, .releaseSeconds = 0.1, .verb = 0.3, .stereo = true }) },
        { "X03_Crash", texture ({ .kind = K::crash, .length = 4.0, .lowHz = 4000, .highHz = 14000, .attackSeconds = 0.0, .releaseSeconds = 2.5, .stereo = true }) },
        { "X04_Crash_Dark", texture ({ .kind = K::crash, .length = 4.0, .lowHz = 1500, .highHz = 6000, .attackSeconds = 0.0, .releaseSeconds = 2.2, .stereo = true }) },
        { "X05_Downlifter", texture ({ .kind = K::downlifter, .length = 3.0, .lowHz = 150, .highHz = 8000, .q = 1.5, .attackSeconds = 0.0, .releaseSeconds = 0.1 }) },
        { "X06_Impact_Boom", texture ({ .kind = K::impact, .length = 3.0, .rootNote = 28.0, .highHz = 2000, .attackSeconds = 0.0, .releaseSeconds = 1.5, .verb = 0.4, .stereo = true }) },
        { "X07_Sweep_Up", texture ({ .kind = K::sweep, .length = 3.0, .rootNote = kF2, .lowHz = 150, .highHz = 8000, .q = 4.0, .attackSeconds = 0.1, .releaseSeconds = 0.2 }) },
        { "X08_Sweep_Down", texture ({ .kind = K::sweep, .length = 3.0, .rootNote = kF2, .lowHz = 8000, .highHz = 150, .q = 4.0, .attackSeconds = 0.1, .releaseSeconds = 0.2 }) },
        { "X09_Reverse_Crash", texture ({ .kind = K::crash, .length = 3.0, .lowHz = 3000, .highHz = 12000, .attackSeconds = 0.0, .releaseSeconds = 2.0, .stereo = true, .reversed = true }) },
        { "X10_Zap_Laser", blip ({ .length = 0.4, .startHz = 5000, .endHz = 100, .sweepSeconds = 0.08, .decaySeconds = 0.3, .wave = 2, .lowPassHz = 8000 }) },
        { "X11_Siren_Dub", texture ({ .kind = K::siren, .length = 3.0, .rootNote = kC5, .highHz = 4000, .amount = 12.0, .attackSeconds = 0.05, .releaseSeconds = 0.3, .rateHz = 2.0, .echo = 0.5, .stereo = true }) },
        { "X12_Noise_Burst", noiseHit ({ .length = 0.5, .decaySeconds = 0.35, .bandHz = 3000, .bandQ = 0.3, .highPassHz = 100 }) },
        { "X13_Tape_Stop", texture ({ .kind = K::tapeStop, .length = 1.5, .rootNote = kF3, .intervals = kMinor, .highHz = 4000, .attackSeconds = 0.005, .releaseSeconds = 0.05 }) },
        { "X14_Sub_Drop", texture ({ .kind = K::subDrop, .length = 2.5, .rootNote = kF1, .attackSeconds = 0.01, .releaseSeconds = 0.3 }) },

        // ------------------------------------------------------------ leads
        { "L01_Saw_Lead_F", tone ({ .length = 1.5, .rootNote = kF4, .voices = 2, .detuneCents = 8, .attackSeconds = 0.01, .decaySeconds = 0.6, .sustain = 0.7, .releaseSeconds = 0.3, .cutoffHz = 2500, .envelopeOctaves = 1.0, .filterDecaySeconds = 0.2, .vibratoHz = 5.5, .vibratoCents = 10.0 }) },
        { "L02_Square_Lead_C", tone ({ .length = 1.5, .rootNote = kC4, .wave = 1, .attackSeconds = 0.01, .decaySeconds = 0.6, .sustain = 0.7, .releaseSeconds = 0.3, .cutoffHz = 2200, .envelopeOctaves = 1.0, .vibratoHz = 5.0, .vibratoCents = 10.0 }) },
        { "L03_Acid_Lead_F", tone ({ .length = 1.0, .rootNote = kF4, .decaySeconds = 0.4, .sustain = 0.4, .releaseSeconds = 0.2, .cutoffHz = 600, .envelopeOctaves = 3.0, .filterDecaySeconds = 0.2, .resonance = 6.0, .drive = 2.0 }) },
        { "L04_Sync_Lead_G", tone ({ .length = 1.4, .rootNote = kG4, .attackSeconds = 0.01, .decaySeconds = 0.6, .sustain = 0.6, .releaseSeconds = 0.3, .cutoffHz = 5000, .envelopeOctaves = 0.0, .fmRatio = 2.0, .fmIndex = 2.5, .fmDecaySeconds = 0.5 }) },
        { "L05_Pluck_Lead_Ab", tone ({ .length = 1.0, .rootNote = kAb4, .decaySeconds = 0.3, .releaseSeconds = 0.2, .cutoffHz = 800, .envelopeOctaves = 3.0, .filterDecaySeconds = 0.08, .echo = 0.3 }) },
        { "L06_Detroit_Lead_Eb", tone ({ .length = 1.5, .rootNote = kEb4, .wave = 1, .voices = 2, .detuneCents = 12, .attackSeconds = 0.02, .decaySeconds = 0.8, .sustain = 0.6, .releaseSeconds = 0.3, .cutoffHz = 1800, .envelopeOctaves = 0.5, .vibratoHz = 5.0, .vibratoCents = 12.0, .verb = 0.2 }) },
        { "L07_Sine_Lead_F", tone ({ .length = 1.5, .rootNote = kF4, .wave = 2, .attackSeconds = 0.02, .decaySeconds = 0.6, .sustain = 0.8, .releaseSeconds = 0.3, .cutoffHz = 4000, .envelopeOctaves = 0.0, .vibratoHz = 5.0, .vibratoCents = 15.0 }) },
        { "L08_Hoover_Lead_F", tone ({ .length = 1.5, .rootNote = kF4, .wave = 4, .voices = 3, .detuneCents = 20, .decaySeconds = 0.6, .sustain = 0.7, .releaseSeconds = 0.3, .cutoffHz = 4000, .envelopeOctaves = 0.0, .bendCents = -300, .bendSeconds = 0.02, .drive = 1.5 }) },
        { "L09_Organ_Lead_Bb", tone ({ .length = 1.5, .rootNote = kBb4, .wave = 3, .decaySeconds = 0.6, .sustain = 0.8, .releaseSeconds = 0.2, .cutoffHz = 4000, .envelopeOctaves = 0.0, .vibratoHz = 6.0, .vibratoCents = 8.0 }) },
        { "L10_FM_Lead_Db", tone ({ .length = 1.5, .rootNote = kDb4, .decaySeconds = 0.6, .sustain = 0.6, .releaseSeconds = 0.3, .cutoffHz = 5000, .envelopeOctaves = 0.0, .fmRatio = 1.0, .fmIndex = 2.5, .fmDecaySeconds = 0.6 }) },
        { "L11_Whistle_Lead_C", tone ({ .length = 1.5, .rootNote = kC5, .wave = 2, .attackSeconds = 0.05, .decaySeconds = 0.6, .sustain = 0.9, .releaseSeconds = 0.3, .cutoffHz = 3000, .envelopeOctaves = 0.0, .vibratoHz = 5.5, .vibratoCents = 25.0, .noise = 0.02 }) },

        // ------------------------------------------------------------ loops (one bar at the tempo in the name)
        { "Lp01_Perc_Swedish_130", loop ({ .bpm = 130, .kick = "X...X...X...X...", .perc = "..x..x.x..x...x.", .metal = "x.....x.....x...", .percHz = 320 }) },
        { "Lp02_Kick_Hat_128", loop ({ .bpm = 128, .kick = "X...X...X...X...", .hat = "xg.gxg.gxg.gxg.g", .openHat = "..x...x...x...x." }) },
        { "Lp03_Hat_Groove_126", loop ({ .bpm = 126, .hat = "xgxgXgxgxgxgXgxg", .openHat = "..x.......x....." }) },
        { "Lp04_Shaker_124", loop ({ .bpm = 124, .hat = "gxgxgxgxgxgxgxgx", .swing = 0.12 }) },
        { "Lp05_Perc_Tribal_122", loop ({ .bpm = 122, .kick = "X.....X...X.....", .perc = "x.xx.x.xx.x.x.xx", .swing = 0.08, .percHz = 240 }) },
        { "Lp06_Top_Loop_130", loop ({ .bpm = 130, .hat = "x.xxx.xxx.xxx.xx", .openHat = "..x...x...x...x.", .clap = "....X.......X..." }) },
        { "Lp07_Industrial_135", loop ({ .bpm = 135, .kick = "X..xX...X..xX...", .hat = "x.x.x.x.x.x.x.x.", .clap = "....X.......X...", .metal = "..x...x.x.....x." }) },
        { "Lp08_Rumble_128", loop ({ .bpm = 128, .kick = "X...X...X...X...", .openHat = "..x...x...x...x.", .perc = "...g...g...g...g", .percHz = 90 }) },
        { "Lp09_Dub_Chords_120", loop ({ .bpm = 120, .kick = "X.......X.......", .hat = "..x...x...x...x.", .clap = "....x.......x...", .chord = "...x.....x...x.." }) },
        { "Lp10_Break_Techno_132", loop ({ .bpm = 132, .kick = "X..X..X...X..X..", .hat = "xxxxxxxxxxxxxxxx", .clap = "....X.......X..g" }) },
        { "Lp11_Clap_Ride_126", loop ({ .bpm = 126, .openHat = "x.x.x.x.x.x.x.x.", .clap = "....X.......X..." }) },
        { "Lp12_Bongo_125", loop ({ .bpm = 125, .perc = "x.xg.xx.x.xg.x.x", .swing = 0.1, .percHz = 420 }) },
        { "Lp13_Metal_Loop_140", loop ({ .bpm = 140, .kick = "X...X...X...X...", .metal = "x.xx.x.xx.xx.x.x" }) },
        { "Lp14_Minimal_Click_124", loop ({ .bpm = 124, .kick = "X...X...X...X...", .hat = "..g...g...g...g.", .perc = ".x.....x..x....." }) },
        { "Lp15_Full_Groove_128", loop ({ .bpm = 128, .kick = "X...X...X...X...", .hat = "xgxgxgxgxgxgxgxg", .openHat = "..x...x...x...x.", .clap = "....X.......X...", .perc = "..x..x.....x..x.", .chord = "...x......x....." }) },
    };
}

// Returns the loudness target that the generator passes to gen::finish after rendering each
// sample, chosen by the name's leading letters. The table's field name, lufs, gives the unit.
// Loops at -14 get the highest target and P percussion the lowest at -27.
double familyLoudness (const char* name)
{
    // The kick leads; hats, claps and percussion sit under it; bass and stabs between.
    struct Level { const char* prefix; double lufs; };
    // Entries are tested top to bottom and the first match wins, so the two-letter Lp must stay
    // ahead of L. L01_Saw_Lead_F fails Lp at its second character '0' and lands on L for -16,
    // while Lp01_Perc_Swedish_130 stops at the first entry with -14. Moving L first would give
    // every loop -16. As static constexpr, the table is built at compile time rather than on each
    // call.
    static constexpr Level levels[] = {
        { "Lp", -14.0 }, { "K", -15.5 }, { "H", -17.0 }, { "C", -15.0 }, { "P", -27.0 }, { "B", -21.0 },
        { "S", -17.0 }, { "F", -24.0 }, { "T", -18.0 }, { "V", -16.0 }, { "X", -16.0 }, { "L", -16.0 },
    };
    // The copy into std::string lets rfind do the prefix test. name must point to a NUL-terminated
    // string, as every recipe name literal does.
    const std::string text (name);
    // rfind (prefix, 0) searches backward from position 0, so it can only match at 0, and it
    // returns 0 exactly when text starts with prefix. An H later in a name, as in
    // "K07_Hard_Clipped", yields npos for the H entry and is ignored.
    for (const auto& level : levels)
        if (text.rfind (level.prefix, 0) == 0)
            return level.lufs;
    // Names whose first letters match no entry fall back to -16, the same level as V, X and L.
    // That includes a name beginning with Z or a lowercase k, since the test is case-sensitive.
    // The generator's name check admits such names, so a new family gets this level until the
    // table lists its prefix.
    return -16.0;
}

} // namespace gen
