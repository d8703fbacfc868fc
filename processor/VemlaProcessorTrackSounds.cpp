#include "processor/VemlaProcessor.h"

#include "processor/KitTable.h"
#include "processor/ParameterIds.h"
#include "processor/TrackSoundSource.h"
#include "voices/SampleBank.h"

namespace vemla
{

namespace
{
int seedParameter (const juce::AudioProcessorValueTreeState& parameters)
{
    const auto* value = parameters.getRawParameterValue (ParameterIds::seed);
    return juce::jlimit (1, 9999, (int) value->load());
}

int kitRowNamed (const char* name)
{
    for (int row = 0; row < vemla::kitCount; ++row)
        if (std::strcmp (vemla::kitTable[row].name, name) == 0)
            return row;
    return -1;
}

// The kit sample a track takes from its own column of the kit.
const char* kitSampleFor (const vemla::KitRecord& kit, int track)
{
    switch (track)
    {
        case 0:  return kit.kick;
        case 1:  return kit.hat;
        case 2:  return kit.click;
        case 3:  return kit.perc;
        case 4:  return kit.bass;
        default: return kit.stab;
    }
}
} // namespace

void VemlaProcessor::setTrackSound (int track, const juce::String& source)
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return;

    trackSoundSources[track] = source;
    reloadTrackSounds();
}

juce::String VemlaProcessor::getTrackSoundSource (int track) const
{
    return juce::isPositiveAndBelow (track, trackCount) ? trackSoundSources[track] : juce::String();
}

juce::String VemlaProcessor::getTrackSoundLabel (int track) const
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return {};

    const auto& loaded = loadedSoundNames[track];
    if (loaded.isEmpty())
        return "SYNT";
    if (TrackSoundSource::isAcid (loaded))
        return TrackSoundSource::acidLabel (loaded);
    return vemla::sampleDisplayName (loaded);
}

void VemlaProcessor::randomiseTrackSound (int track)
{
    if (! juce::isPositiveAndBelow (track, trackCount))
        return;

    auto& random = juce::Random::getSystemRandom();
    const auto& source = trackSoundSources[track];

    if (TrackSoundSource::isAcid (source))
    {
        const auto pieces = TrackSoundSource::acidPieces (source);
        const int row = random.nextFloat() < 0.3f ? random.nextInt (10)
                                                  : (pieces.size() > 1 ? pieces[1].getIntValue() : 0);
        setTrackSound (track, TrackSoundSource::acidSource (row, random.nextInt (999) + 1));
        return;
    }

    auto candidates = vemla::listTrackSamples (track);
    candidates.removeString (loadedSoundNames[track]);
    if (! candidates.isEmpty())
        setTrackSound (track, candidates[random.nextInt (candidates.size())]);
}

int VemlaProcessor::resolveKitIndex() const
{
    const int kitChoice = (int) params.kit->load();
    if (kitChoice >= 1)
        return juce::jmin (kitChoice, vemla::kitCount) - 1;

    const auto settings = readConductorSettings();
    const int style = styleForAutomaticKit (settings.seed, settings.style,
                                            displayState.playing.load(), displayState.settingsKey.load(),
                                            displayState.style.load(), activeLearnedStyle.load() >= 0);

    if (style >= vemla::styleRowCount)
        return kitRowNamed ("Start Ren");

    const auto& list = vemla::styleKitLists[style];
    int names = 0;
    while (names < vemla::styleKitListSlots && list[names] != nullptr && list[names][0] != 0)
        ++names;
    if (names == 0)
        return 0;

    const int row = kitRowNamed (list[seedParameter (parameterTree) % names]);
    return row >= 0 ? row : 0;
}

juce::String VemlaProcessor::getCurrentKitName() const
{
    return juce::isPositiveAndBelow (loadedKit, vemla::kitCount) ? juce::String::fromUTF8 (vemla::kitTable[loadedKit].name)
                                                                : juce::String();
}

juce::String VemlaProcessor::getTrackName (int track)
{
    return juce::String::fromUTF8 (vemla::trackName (track));
}

void VemlaProcessor::reloadTrackSounds()
{
    auto& samples = vemla::SampleBank::instance();

    loadedKit = juce::jlimit (0, vemla::kitCount - 1, resolveKitIndex());
    const auto& kit = vemla::kitTable[loadedKit];

    for (int t = 0; t < trackCount; ++t)
    {
        const auto& source = trackSoundSources[t];

        if (TrackSoundSource::isBuiltInVoice (source))
        {
            vemla::publishSample (bank.sampleVoice (t).mainSample, nullptr);
            vemla::publishSample (bank.sampleVoice (t).altSample, nullptr);
            bank.mode[t].store (TrackSoundSource::builtInVoice, std::memory_order_release);
            loadedSoundNames[t] = {};
            continue;
        }

        if (TrackSoundSource::isAcid (source))
        {
            const auto choice = TrackSoundSource::parseAcid (source);
            auto& acid = bank.acidVoice (t);
            acid.patchRow.store (choice.row);
            acid.patchSeed.store (choice.seed);
            acid.patchPending.store (true);
            bank.mode[t].store (TrackSoundSource::acid, std::memory_order_release);
            loadedSoundNames[t] = source;
            continue;
        }

        // A sample by name, else the kit's sample; a track with neither plays its own voice.
        const juce::String kitSample = juce::String::fromUTF8 (kitSampleFor (kit, t));
        juce::String name = source.isEmpty() ? kitSample : source;
        auto main = samples.loadSample (name);
        if (main == nullptr)
        {
            name = kitSample;
            main = samples.loadSample (name);
        }

        const vemla::SampleData* alternate = nullptr;
        if (t == vemla::Track::hat)
            alternate = samples.loadSample (juce::String::fromUTF8 (kit.openHat));
        else if (t == vemla::Track::perc && source.isEmpty())
            alternate = samples.loadSample (juce::String::fromUTF8 (kit.secondPerc));

        vemla::publishSample (bank.sampleVoice (t).mainSample, main);
        vemla::publishSample (bank.sampleVoice (t).altSample, alternate);
        bank.mode[t].store (main != nullptr ? TrackSoundSource::sample : TrackSoundSource::builtInVoice,
                            std::memory_order_release);
        loadedSoundNames[t] = main != nullptr ? name : juce::String();
    }
}

void VemlaProcessor::followKit()
{
    if (resolveKitIndex() != loadedKit)
        reloadTrackSounds();
}

void VemlaProcessor::timerCallback()
{
    followKit();
    refreshStateCopies();
}

} // namespace vemla
