// Prints, per family of the sample bank, the measures by which its sounds are judged:
//   VemlaSampleAnalyser <folder of .flac files> [--each]
// --each lists every measured file as well as the family's median.

#include "tools/Loudness.h"
#include "tools/SampleMeasures.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <map>

namespace
{

// The name without its extension drives every family test below.
struct Named
{
    juce::String name;
    measures::Signal signal;
};

// Returns false for a file that cannot be opened or has fewer than two frames, and keeps at most
// two channels.
bool readFlac (const juce::File& file, measures::Signal& out)
{
    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatReader> reader (flac.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->lengthInSamples < 2)
        return false;

    const int frames = (int) reader->lengthInSamples;
    const int channels = (int) juce::jmin (2u, reader->numChannels);
    juce::AudioBuffer<float> buffer (channels, frames);
    // Reads every frame from the start of the file, taking the reader's right channel only when
    // there are two.
    reader->read (&buffer, 0, frames, 0, true, channels > 1);
    out.rate = reader->sampleRate;
    out.left.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + frames);
    // An empty right channel marks the signal as mono; Loudness's weightedPower sees the size
    // mismatch and counts the left channel on both sides.
    if (channels > 1)
        out.right.assign (buffer.getReadPointer (1), buffer.getReadPointer (1) + frames);
    else
        out.right.clear();
    return true;
}

/** The MIDI note of a vowel sample: its key from the name, in the octave from C3. */
double vowelNoteHz (const juce::String& name)
{
    // Places the key's pitch class in the octave from MIDI 48 and returns the frequency in Hz; for
    // example "A" gives pitch class 9, note 57, and 440 · 2^(-12/12) = 220 Hz. Only these flat
    // spellings match.
    static const char* const names[] = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    const auto key = name.fromLastOccurrenceOf ("_", false, false);
    for (int pc = 0; pc < 12; ++pc)
        if (key == names[pc])
            return 440.0 * std::pow (2.0, (48.0 + pc - 69.0) / 12.0);
    // Zero marks an unrecognised key, and callers skip such files.
    return 0.0;
}

// "Lp" is the only two-letter family; every other name falls into the family of its first letter.
juce::String family (const juce::String& name)
{
    return name.startsWith ("Lp") ? juce::String ("Lp") : name.substring (0, 1);
}

// Claps and snares share the C prefix and are told apart by a word in the name; a C name with
// neither word enters no centroid list.
bool isClosedHat (const juce::String& n)   { return n.startsWith ("H") && ! n.contains ("Open") && ! n.contains ("Ride"); }
bool isClap (const juce::String& n)        { return n.startsWith ("C") && n.contains ("Clap"); }
bool isSnare (const juce::String& n)       { return n.startsWith ("C") && n.contains ("Snare"); }

void row (const char* what, const char* measure, double value, const char* unit, const char* target)
{
    std::printf ("| %-13s | %-40s | %8.2f %-3s | %-22s |\n", what, measure, value, unit, target);
}

} // namespace

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: VemlaSampleAnalyser <folder of .flac files> [--each]\n");
        return 2;
    }
    // Only the second argument is checked for the flag.
    const bool each = argc > 2 && juce::String (argv[2]) == "--each";

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.flac");
    // Sorting by name makes the output order repeatable, and so fixes which file wins for each
    // vowel.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });

    std::vector<Named> samples;
    for (const auto& file : files)
    {
        Named sample { file.getFileNameWithoutExtension(), {} };
        if (readFlac (file, sample.signal))
            samples.push_back (std::move (sample));
        else
            std::fprintf (stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
    }
    if (samples.empty())
    {
        std::fprintf (stderr, "no samples in %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // Each list collects one value per matching file and is later reduced to its median.
    std::vector<double> kickLow, kickCrest, hatTail, clapCentroid, clapHigh, snareCentroid;
    // Keyed by vowel, so when several files match, the one latest in sorted order overwrites the
    // earlier ones.
    std::map<juce::String, measures::Spectrum> vowels;
    std::map<juce::String, int> vowelFormants;
    if (each)
        std::printf ("%-28s %9s %9s %9s %9s %9s %9s\n", "sample", "<100Hz%", "crest dB", "-60dB s", "centr Hz", ">8kHz%", "LUFS");

    for (const auto& s : samples)
    {
        // Computed once per file and shared by every family test and by the --each line.
        const auto spectrum = measures::wholeFileSpectrum (s.signal);
        const auto& n = s.name;
        if (n.startsWith ("K"))
        {
            kickLow.push_back (100.0 * spectrum.share (0.0, 100.0));
            kickCrest.push_back (measures::attackCrestDb (s.signal));
        }
        if (isClosedHat (n))
            hatTail.push_back (measures::sixtyDbSeconds (s.signal));
        if (isClap (n))
        {
            clapCentroid.push_back (spectrum.centroidHz());
            clapHigh.push_back (100.0 * spectrum.share (8000.0, 1.0e9));
        }
        if (isSnare (n))
            snareCentroid.push_back (spectrum.centroidHz());
        // A vowel file needs a V prefix, the vowel between underscores and a recognised key after
        // the last underscore.
        for (const char* vowel : { "Ah", "Oh", "Ee", "Oo" })
            if (n.startsWith ("V") && n.contains (juce::String ("_") + vowel + "_") && vowelNoteHz (n) > 0.0)
            {
                vowels[vowel] = spectrum;
                vowelFormants[vowel] = measures::clearFormantCount (spectrum, vowelNoteHz (n));
            }

        // Prints every measure for every file, whatever its family, so the columns that do not
        // apply to a file are printed anyway.
        if (each)
            std::printf ("%-28s %9.1f %9.1f %9.3f %9.0f %9.1f %9.1f\n", n.toRawUTF8(), 100.0 * spectrum.share (0.0, 100.0),
                         measures::attackCrestDb (s.signal), measures::sixtyDbSeconds (s.signal), spectrum.centroidHz(),
                         100.0 * spectrum.share (8000.0, 1.0e9),
                         loudness::loudestMomentary (s.signal.left, s.signal.right, s.signal.rate));
    }

    std::printf ("\n| family        | measure (median over the family)         |    value     | target                 |\n");
    std::printf ("|---------------|------------------------------------------|--------------|------------------------|\n");
    // The target column is only printed text; nothing compares the value against it.
    row ("kicks", "energy below 100 Hz", measures::median (kickLow), "%", ">= 85 %");
    row ("kicks", "first 100 ms RMS under the peak", measures::median (kickCrest), "dB", "6-10 dB");
    row ("closed hats", "-60 dB length", measures::median (hatTail), "s", "0.08-0.3 s");
    row ("claps", "spectral centroid", measures::median (clapCentroid), "Hz", "1200-3000 Hz");
    row ("claps", "energy above 8 kHz", measures::median (clapHigh), "%", "<= 8 %");
    row ("snares", "spectral centroid", measures::median (snareCentroid), "Hz", "500-1500 Hz");
    // std::map iterates in key order, so the vowels print alphabetically.
    for (const auto& [vowel, count] : vowelFormants)
        row ((juce::String ("vowel ") + vowel).toRawUTF8(), "formant peaks >= 10 dB over the valleys", count, "", ">= 3");
    // A pair is shown only when both of its vowels were found.
    const char* pairs[][2] = { { "Ah", "Ee" }, { "Ah", "Oh" }, { "Ee", "Oh" } };
    for (const auto& pair : pairs)
        if (vowels.count (pair[0]) > 0 && vowels.count (pair[1]) > 0)
            row ((juce::String (pair[0]) + "/" + pair[1]).toRawUTF8(), "third-octave shapes, mean |difference|",
                 measures::shapeDistanceDb (vowels[pair[0]], vowels[pair[1]]), "dB", ">= 6 dB");

    // Levels: how loud each family's sounds are when struck, and how far their peaks reach.
    std::map<juce::String, std::vector<double>> loud, peaks;
    // loudestMomentary slides its 400 ms window in 10 ms hops; both lists gain one entry per file,
    // so they always have equal sizes.
    for (const auto& s : samples)
    {
        loud[family (s.name)].push_back (loudness::loudestMomentary (s.signal.left, s.signal.right, s.signal.rate));
        peaks[family (s.name)].push_back (measures::toDb (measures::peak (s.signal)));
    }
    std::printf ("\n| family | files | loudest 400 ms, LUFS: min / median / max | peak dBFS: min / max |\n");
    std::printf ("|--------|-------|------------------------------------------|----------------------|\n");
    // Families whose first letter is missing from this list are measured but never printed;
    // operator[] inserts an empty list for a family with no files.
    for (const char* f : { "K", "H", "C", "P", "B", "S", "F", "T", "V", "X", "L", "Lp" })
    {
        const auto& l = loud[f];
        const auto& p = peaks[f];
        // Skipping empty families keeps min_element and max_element from returning the end
        // iterator, which must not be dereferenced.
        if (l.empty())
            continue;
        std::printf ("| %-6s | %5d | %10.1f / %6.1f / %6.1f             | %7.1f / %6.1f      |\n", f, (int) l.size(),
                     *std::min_element (l.begin(), l.end()), measures::median (l), *std::max_element (l.begin(), l.end()),
                     *std::min_element (p.begin(), p.end()), *std::max_element (p.begin(), p.end()));
    }
    return 0;
}
