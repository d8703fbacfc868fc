/*
 * Finds embedded audio resources by identifier and decodes them into SampleData. It also builds
 * the singleton bank, which indexes and decodes every non-loop FLAC once. Free functions then
 * derive a key, a display text and the per-track name lists from sample names. The constructor
 * fills names, resourceByName and decoded in that order, and no other shown code writes them.
 * Sample pointers reach the audio thread through the release and acquire pair in the header.
 */
#include "voices/SampleBank.h"

#include <VemlaSampleData.h>

#include <cstring>

namespace vemla
{
namespace
{

constexpr double kMaxSampleSeconds = 12.0;
constexpr double kHighestSampleRate = 768000.0;

bool isEmbeddedIdentifier (const char* identifier)
{
    // A linear scan comparing whole strings, so only an exact listed identifier counts.
    for (int i = 0; i < VemlaSampleData::namedResourceListSize; ++i)
        if (std::strcmp (identifier, VemlaSampleData::namedResourceList[i]) == 0)
            return true;
    return false;
}

} // namespace

const char* findEmbeddedResource (const char* identifier, int& size)
{
    size = 0;
    if (identifier == nullptr || *identifier == '\0')
        return nullptr;

    // The generated lookup matches on a hash only; insisting on a real identifier
    // keeps an unknown name that shares a hash from reaching some other sample.
    int found = 0;
    const char* data = VemlaSampleData::getNamedResource (identifier, found);
    if (data == nullptr || ! isEmbeddedIdentifier (identifier))
        return nullptr;

    size = found;
    return data;
}

const char* embeddedResourceFileName (const char* identifier)
{
    if (identifier == nullptr)
        return nullptr;

    // Identifiers and original file names share one index in the generated lists.
    for (int i = 0; i < VemlaSampleData::namedResourceListSize; ++i)
        if (std::strcmp (identifier, VemlaSampleData::namedResourceList[i]) == 0)
            return VemlaSampleData::originalFilenames[i];
    return nullptr;
}

std::unique_ptr<SampleData> decodeSampleData (juce::AudioFormatManager& formats, const void* data,
                                              size_t size, int rootNote)
{
    if (data == nullptr || size == 0)
        return nullptr;

    auto stream = std::make_unique<juce::MemoryInputStream> (data, size, false);
    std::unique_ptr<juce::AudioFormatReader> reader;
    // Each format gets the stream from position 0, and the loop stops at the first format that
    // yields a reader; the false argument leaves the stream with this function when a format
    // rejects it.
    for (int i = 0; i < formats.getNumKnownFormats() && reader == nullptr; ++i)
    {
        stream->setPosition (0);
        reader.reset (formats.getKnownFormat (i)->createReaderFor (stream.get(), false));
    }
    if (reader == nullptr)
        return nullptr;
    stream.release(); // the reader owns the stream now

    // A broken header could claim any rate; no real sample needs more than this.
    if (! (reader->sampleRate > 0.0 && reader->sampleRate <= kHighestSampleRate))
        return nullptr;

    // Length is capped at 12 seconds of the file's own rate, which is 576000 frames at 48 kHz,
    // while a 3-second file keeps its own length.
    const auto frames = std::min ((juce::int64) (reader->sampleRate * kMaxSampleSeconds), reader->lengthInSamples);
    if (frames < 2 || reader->numChannels < 1)
        return nullptr;

    // A file with more than two channels is read as stereo from its first two; a mono file fills
    // only channel0, and channel1 is not filled.
    const int channels = reader->numChannels > 1 ? 2 : 1;
    juce::AudioBuffer<float> buffer (channels, (int) frames);
    if (! reader->read (&buffer, 0, (int) frames, 0, true, channels > 1))
        return nullptr;

    auto sample = std::make_unique<SampleData>();
    auto copyChannel = [&] (int channel, std::vector<float>& into)
    {
        const float* values = buffer.getReadPointer (channel);
        // Each channel ends up with frames + 1 values, so a 1000-frame file gives 1001.
        into.assign (values, values + frames);
        into.push_back (0.0f); // lets the last frame interpolate toward silence
    };
    copyChannel (0, sample->channel0);
    if (channels > 1)
        copyChannel (1, sample->channel1);
    sample->sourceSampleRate = reader->sampleRate;
    sample->rootNote = rootNote;
    return sample;
}

//==============================================================================
SampleBank& SampleBank::instance()
{
    // A function-local static is built once even if several threads ask first; they wait for that
    // one construction.
    static SampleBank bank;
    return bank;
}

SampleBank::SampleBank()
{
    formats.registerBasicFormats();

    for (int i = 0; i < VemlaSampleData::namedResourceListSize; ++i)
    {
        const juce::String fileName = juce::String::fromUTF8 (VemlaSampleData::originalFilenames[i]);
        // Only FLAC files are indexed, and a sample's name is its file name without the extension.
        if (! fileName.endsWithIgnoreCase (".flac"))
            continue;

        const juce::String name = fileName.upToLastOccurrenceOf (".", false, false);
        if (name.startsWith ("Lp"))
            continue; // loops stay embedded but are never offered or loaded

        names.add (name);
        resourceByName[name] = VemlaSampleData::namedResourceList[i];
    }
    // Natural order puts "K2" before "K10", and listByKey returns names in this order.
    names.sortNatural();

    // Every sample now, so that a kit can change at any bar without waiting for a decode.
    for (const auto& [name, identifier] : resourceByName)
    {
        int size = 0;
        const char* data = findEmbeddedResource (identifier.toRawUTF8(), size);
        // A resource that is missing or fails to decode is skipped, so its name stays listed while
        // loadSample returns null for it.
        if (data == nullptr || size <= 0)
            continue;

        if (auto sample = decodeSampleData (formats, data, (size_t) size, rootNoteFromName (name)))
        {
            // Counts the stored values including the trailing zero: a 1000-frame stereo sample
            // adds 2002 × 4 = 8008 bytes.
            bytes += (sample->channel0.size() + sample->channel1.size()) * sizeof (float);
            decoded[name] = std::move (sample);
        }
    }
}

SampleBank::~SampleBank() = default;

const SampleData* SampleBank::loadSample (const juce::String& name) const
{
    const auto found = decoded.find (name);
    return found != decoded.end() ? found->second.get() : nullptr;
}

juce::StringArray SampleBank::listByKey (juce::juce_wchar key) const
{
    juce::StringArray result;
    // Compares only the first character, case-sensitively.
    for (const auto& name : names)
        if (name[0] == key)
            result.add (name);
    return result;
}

//==============================================================================
int rootNoteFromName (const juce::String& name)
{
    static const std::pair<const char*, int> noteNames[] = {
        { "C", 0 }, { "Db", 1 }, { "D", 2 }, { "Eb", 3 }, { "E", 4 }, { "F", 5 },
        { "Gb", 6 }, { "G", 7 }, { "Ab", 8 }, { "A", 9 }, { "Bb", 10 }, { "B", 11 }
    };
    static const char* const chordSuffixes[] = { "", "m", "m7", "m9", "7" };

    const auto tokens = juce::StringArray::fromTokens (name, "_", "");
    // A name without an underscore has no key token.
    if (tokens.size() < 2)
        return -1;

    // The first token is the prefix and number; the key is the last token that names a note.
    for (int t = tokens.size() - 1; t >= 1; --t)
    {
        const juce::String& token = tokens[t];
        for (const auto& [note, pitchClass] : noteNames)
        {
            if (! token.startsWith (note))
                continue;
            // The rest of the token must equal a suffix exactly, so "Dry" is rejected under D, and
            // "Dbm" fails under D ("bm" is no suffix) but passes under Db ("m" is one).
            const juce::String rest = token.substring ((int) std::strlen (note));
            for (const char* suffix : chordSuffixes)
                if (rest == suffix)
                    return pitchClass;
        }
    }
    return -1;
}

juce::String sampleDisplayName (const juce::String& name)
{
    if (! name.containsChar ('_'))
        return {};
    // "S01_Dub_Fm7_Dry" shows as "Dub Fm7 Dry", and a name with no underscore shows as empty text.
    return name.fromFirstOccurrenceOf ("_", false, false).replaceCharacter ('_', ' ');
}

juce::StringArray listTrackSamples (int track)
{
    const auto& bank = SampleBank::instance();

    // Matches substrings case-sensitively, so "Open" does not match "open".
    auto containsAny = [] (const juce::String& name, std::initializer_list<const char*> words)
    {
        for (const char* word : words)
            if (name.contains (word))
                return true;
        return false;
    };

    juce::StringArray result;
    switch (track)
    {
        case 0: return bank.listByKey ('K');
        case 1:
            for (const auto& name : bank.listByKey ('H'))
                if (! containsAny (name, { "Open", "Ride" }))
                    result.add (name);
            return result;
        case 2:
            // The C names come first, then the P names with rim, clave or wood in them; those P
            // names also appear again in track 3's list.
            result = bank.listByKey ('C');
            for (const auto& name : bank.listByKey ('P'))
                if (containsAny (name, { "Rim", "Clave", "Wood" }))
                    result.add (name);
            return result;
        case 3:
            result = bank.listByKey ('P');
            result.addArray (bank.listByKey ('F'));
            return result;
        case 4: return bank.listByKey ('B');
        case 5: return bank.listByKey ('S');
        default: return {};
    }
}

} // namespace vemla
