#pragma once

#include "voices/SampleData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <map>
#include <memory>

namespace vemla
{

/** The data block of an embedded resource by its identifier (the file name with "." as "_"),
    or null with size 0 when the identifier is null, empty or unknown. */
const char* findEmbeddedResource (const char* identifier, int& size);

/** The original file name of an embedded resource, or null when the identifier is unknown. */
const char* embeddedResourceFileName (const char* identifier);

/** Decodes one in-memory audio file into a SampleData, keeping at most the first two
    channels and the first 12 seconds; null when no format reads it or it has fewer than 2 frames. */
std::unique_ptr<SampleData> decodeSampleData (juce::AudioFormatManager& formats, const void* data,
                                              size_t size, int rootNote);

/** The process-wide library of embedded samples.

    Indexes the embedded FLAC files once (loops excluded) and decodes every indexed sample
    right then, on the thread that first asks for the bank, so no sample is ever decoded
    while music plays and every instance in the process shares the one copy. Nothing is
    freed while the process runs, so the pointers it hands out never dangle; after
    construction nothing changes, and every call may come from any thread.
*/
class SampleBank
{
public:
    /** The bank, built on first use. */
    static SampleBank& instance();

    /** The decoded sample of an indexed name, or null when the name is unknown or could not be decoded. */
    const SampleData* loadSample (const juce::String& name) const;

    /** The bytes the decoded samples take. */
    size_t decodedBytes() const noexcept { return bytes; }

    /** The indexed names whose first character is the key, in the bank's order. */
    juce::StringArray listByKey (juce::juce_wchar key) const;

    /** Every indexed name, in natural order. */
    const juce::StringArray& getSampleNames() const noexcept   { return names; }

    ~SampleBank();

private:
    SampleBank();

    juce::AudioFormatManager formats;
    juce::StringArray names;
    std::map<juce::String, juce::String> resourceByName;
    std::map<juce::String, std::unique_ptr<SampleData>> decoded;
    size_t bytes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleBank)
};

/** The pitch class 0..11 that a sample's name ends in (for example "S01_Dub_Fm7_Dry" gives 5), or -1. */
int rootNoteFromName (const juce::String& name);

/** The text shown for a sample: its words after the prefix, separated by spaces. */
juce::String sampleDisplayName (const juce::String& name);

/** The sample names offered for a track 0..5 (KICK, HAT, CLICK, PERC, BAS, STAB); none for others. */
juce::StringArray listTrackSamples (int track);

/** Hands a sample to the audio thread: the release store publishes the decoded values with the pointer. */
inline void publishSample (std::atomic<const SampleData*>& slot, const SampleData* sample) noexcept
{
    slot.store (sample, std::memory_order_release);
}

/** Takes the sample the message thread published last, with its decoded values visible. */
inline const SampleData* acquireSample (const std::atomic<const SampleData*>& slot) noexcept
{
    return slot.load (std::memory_order_acquire);
}

} // namespace vemla
