#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace
{
    /** The real plug-in binary, loaded through the framework's VST3 hosting. */
    class HostedVemla : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, VEMLA_VST3_BUNDLE);
            ASSERT_EQ (found.size(), 1) << "no plug-in in " << VEMLA_VST3_BUNDLE;
            description = *found[0];

            juce::String error;
            instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
            ASSERT_NE (instance, nullptr) << error;
        }

        juce::VST3PluginFormat format;
        juce::PluginDescription description;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    // The VST3 wrapper adds a host-side bypass switch that is not part of the plug-in's state.
    bool isWrapperBypass (juce::AudioProcessorParameter& p)
    {
        return p.getName (64) == "Bypass";
    }

    juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    }
}

TEST_F (HostedVemla, DescribesItselfAsTheVemlaInstrument)
{
    EXPECT_EQ (description.name, "VEMLA-DEMO");
    EXPECT_EQ (description.manufacturerName, "torvik");
    EXPECT_EQ (description.version, "1.1.0");
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.pluginFormatName, "VST3");
}

TEST_F (HostedVemla, HasOneStereoOutputAndMidiBothWays)
{
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
}

TEST_F (HostedVemla, RendersFiniteBlocks)
{
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 16; ++block)
    {
        buffer.clear();
        midi.clear();
        instance->processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
    }
    instance->releaseResources();
}

TEST_F (HostedVemla, StateSurvivesARoundTrip)
{
    auto& params = instance->getParameters();
    ASSERT_GT (params.size(), 0);

    for (auto* p : params)
        if (! isWrapperBypass (*p))
            p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.75f : 0.25f);

    // The plug-in snaps choices and steps to legal values, so its own saved state is the
    // reference, not the values the host asked for.
    auto saved = stateOf (*instance);
    ASSERT_GT (saved.getSize(), 0u);

    for (auto* p : params)
        p->setValueNotifyingHost (p->getDefaultValue());
    ASSERT_NE (stateOf (*instance), saved) << "the defaults must differ from the saved state";

    instance->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (stateOf (*instance), saved);

    for (auto* p : params)
        if (! isWrapperBypass (*p))
            EXPECT_GT (std::abs (p->getValue() - p->getDefaultValue()), 0.01f) << p->getName (64);
}

TEST_F (HostedVemla, IgnoresAStateThatIsNotItsOwn)
{
    auto before = stateOf (*instance);
    const char garbage[] = "not a VEMLA state at all";
    instance->setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_EQ (stateOf (*instance), before);
}
