/*
 * Loads the built VST3 bundle through the framework's hosting and checks, one test per aspect, the
 * plug-in's description, buses and MIDI, program name, rendering, and how it saves and restores
 * its state. Before each test the fixture finds the one plug-in type in the bundle and creates it
 * at 48 kHz with 512-sample blocks; a failed find or load ends that test in SetUp. States are
 * compared as raw bytes taken through stateOf, and withEditedPluginXml lets a test change the
 * plug-in's XML inside a saved state before loading it back. Parameters are found by their shown
 * name, and the host-side bypass switch is left out wherever only the plug-in's own state counts.
 */
#include "HostedState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

// These warnings are silenced only around the two SDK headers that declare the component and unit
// interfaces.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wzero-as-null-pointer-constant", "-Wnon-virtual-dtor")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

using vemla::test::stateOf;
using vemla::test::withEditedPluginXml;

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
            // Exactly one type is expected: zero means the bundle did not load or scan, and more
            // would make found[0] an arbitrary pick.
            ASSERT_EQ (found.size(), 1) << "no plug-in in " << VEMLA_VST3_BUNDLE;
            // Copied out because found owns its descriptions and goes away at the end of SetUp.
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
        // Matched on the shown name cut to 64 characters, so a parameter of the plug-in's own
        // called "Bypass" would be skipped as well.
        return p.getName (64) == "Bypass";
    }

    /** The names in the plug-in's first program list, read through the VST3 unit interface as
        Steinberg's validator reads them. The framework's hosting shows no program list for a
        plug-in with a single program, so it cannot be asked. */
    juce::StringArray programNamesOf (juce::AudioPluginInstance& plugin)
    {
        // getExtensions calls visitVST3Client only for an instance hosted as VST3; otherwise
        // component stays null and the function returns an empty list below.
        struct ComponentFinder : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } finder;
        plugin.getExtensions (finder);

        // Queries the component for IUnitInfo; the pointer is null when the component is null or
        // does not implement that interface.
        Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units (finder.component);
        if (units == nullptr || units->getProgramListCount() < 1)
            return {};

        Steinberg::Vst::ProgramListInfo list {};
        // Only list 0 is read, and a failed call gives no names rather than a partial list.
        if (units->getProgramListInfo (0, list) != Steinberg::kResultOk)
            return {};

        juce::StringArray names;
        for (Steinberg::int32 program = 0; program < list.programCount; ++program)
        {
            // Zeroed, and the result of getProgramName is not checked, so a name the plug-in
            // leaves unwritten reads as an empty string.
            Steinberg::Vst::String128 name {};
            units->getProgramName (list.id, program, name);
            // String128 holds 128 UTF-16 units ending in zero; the cast only retypes the SDK's
            // char16 as the framework's UTF-16 unit.
            names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
        return names;
    }

    // Returns the first parameter whose shown name, cut to 64 characters, matches exactly, or null
    // when none does.
    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (64) == name)
                return p;

        return nullptr;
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
    // An instrument: no input bus at all, and one output bus named "Output" laid out as stereo.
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

TEST_F (HostedVemla, NamesItsOneProgramAfterTheInstrument)
{
    const auto names = programNamesOf (*instance);
    ASSERT_EQ (names.size(), 1);
    EXPECT_EQ (names[0], "VEMLA DEMO");
}

TEST_F (HostedVemla, RendersFiniteBlocks)
{
    // Each processBlock below comes after prepareToPlay, and releaseResources pairs with it at the
    // end.
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 16; ++block)
    {
        // Silence goes in each block, so every one of the 2 × 512 samples checked is the plug-in's
        // own output, and each must be neither NaN nor infinite.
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

    // A default below 0.5 is moved to 0.75 and one at or above to 0.25, so each value asked for is
    // at least 0.25 from its default; a default of 0.5 goes to 0.25.
    for (auto* p : params)
        if (! isWrapperBypass (*p))
            p->setValueNotifyingHost (p->getDefaultValue() < 0.5f ? 0.75f : 0.25f);

    // The plug-in snaps choices and steps to legal values, so its own saved state is the
    // reference, not the values the host asked for.
    auto saved = stateOf (*instance);
    ASSERT_GT (saved.getSize(), 0u);

    // The bypass switch is reset too, so everything goes back to defaults.
    for (auto* p : params)
        p->setValueNotifyingHost (p->getDefaultValue());
    // Without this check the restore below could pass without restoring anything, if the edited
    // values matched the defaults.
    ASSERT_NE (stateOf (*instance), saved) << "the defaults must differ from the saved state";

    // The restored state must give back the saved bytes exactly, and every parameter of the
    // plug-in's own must end more than 0.01 from its default.
    instance->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (stateOf (*instance), saved);

    for (auto* p : params)
        if (! isWrapperBypass (*p))
            EXPECT_GT (std::abs (p->getValue() - p->getDefaultValue()), 0.01f) << p->getName (64);
}

TEST_F (HostedVemla, IgnoresAStateThatIsNotItsOwn)
{
    auto before = stateOf (*instance);
    // sizeof counts the terminating zero, so that byte is sent as well.
    const char garbage[] = "not a VEMLA state at all";
    instance->setStateInformation (garbage, (int) sizeof (garbage));
    // The rejected load must leave the state byte for byte as it was.
    EXPECT_EQ (stateOf (*instance), before);
}

TEST_F (HostedVemla, AParameterTheStateLacksKeepsItsValueAndIsSavedWithIt)
{
    auto* tempo = parameterNamed (*instance, "TEMPO");
    auto* kaos = parameterNamed (*instance, "KAOS");
    ASSERT_NE (tempo, nullptr);
    ASSERT_NE (kaos, nullptr);

    tempo->setValueNotifyingHost (0.2f);
    kaos->setValueNotifyingHost (0.3f);
    // The state holding TEMPO at 0.2 and KAOS at 0.3, with the first PARAM child whose id is
    // "tempo" taken out.
    const auto withoutTempo = withEditedPluginXml (stateOf (*instance), [] (juce::XmlElement& xml)
    {
        for (auto* child : xml.getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == "tempo")
            {
                // true deletes the element, and the break is needed because the iteration would
                // otherwise step on from the deleted child.
                xml.removeChildElement (child, true);
                break;
            }
    });
    ASSERT_GT (withoutTempo.getSize(), 0u);

    // Both values now differ from the saved ones: loading must bring KAOS back near 0.3, while
    // TEMPO, missing from the state, must keep what it has.
    tempo->setValueNotifyingHost (0.7f);
    kaos->setValueNotifyingHost (0.6f);
    // Read back rather than taken as 0.7, since the plug-in may snap the value.
    const float tempoBefore = tempo->getValue();
    instance->setStateInformation (withoutTempo.getData(), (int) withoutTempo.getSize());

    EXPECT_FLOAT_EQ (tempo->getValue(), tempoBefore);
    EXPECT_NEAR (kaos->getValue(), 0.3f, 0.01f);

    // Saved again, the kept value is in the state like every other.
    juce::String savedTempo;
    // The returned state is thrown away; the lambda only reads tempo's value attribute out of the
    // XML.
    withEditedPluginXml (stateOf (*instance), [&savedTempo] (juce::XmlElement& xml)
    {
        for (auto* child : xml.getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == "tempo")
                savedTempo = child->getStringAttribute ("value", "<none>");
    });
    ASSERT_TRUE (savedTempo.isNotEmpty());
    EXPECT_NE (savedTempo, "<none>");
}
