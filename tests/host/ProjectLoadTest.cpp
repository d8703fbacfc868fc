/*
 * Loads the built VST3 as a DAW does, with HOME and XDG_CONFIG_HOME pointed at a temporary folder,
 * and gives it projects whose saved rack lists fixture synth and effect slots, some of them
 * damaged. One instance's state is captured and its RACK element replaced through
 * withEditedPluginXml. Each fresh instance then gets setStateInformation followed at once by
 * prepareToPlay, a few blocks and a second prepare at another rate. It is polled until its own
 * saved state holds the expected number of plug-ins. HangWatch labels each stage with the load
 * number, so a hang names where it stuck.
 */
#include "HostedState.h"
#include "support/HangWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
    // EXPECT rather than ASSERT lets SetUp go on. On failure it returns an empty description, and
    // creating an instance from it then fails.
    juce::PluginDescription describe (juce::VST3PluginFormat& format, const juce::String& bundle)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle);
        EXPECT_FALSE (found.isEmpty()) << bundle;
        return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
    }

    /** Loads the built VEMLA-DEMO.vst3 as a DAW does and hands it projects whose rack holds
        the fixture plug-ins. The user's folders point into a temporary folder, so the rack's
        favourites never touch the real account. */
    class ProjectLoad : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The TemporaryFile only supplies a unique path. The directory is made here and
            // removed recursively in TearDown.
            home = temporary.getFile();
            home.createDirectory();
            // A variable is saved only if it was set, so TearDown can unset the ones that were
            // absent.
            for (auto* name : { "HOME", "XDG_CONFIG_HOME" })
                if (auto* value = std::getenv (name))
                    previousFolders.set (name, value);
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

            vemla = describe (format, VEMLA_VST3_BUNDLE);
            synth = describe (format, VEMLA_FIXTURE_SYNTH_BUNDLE);
            effect = describe (format, VEMLA_FIXTURE_EFFECT_BUNDLE);
        }

        void TearDown() override
        {
            for (auto* name : { "HOME", "XDG_CONFIG_HOME" })
            {
                if (previousFolders.containsKey (name))
                    setenv (name, previousFolders[name].toRawUTF8(), 1);
                else
                    unsetenv (name);
            }
            home.deleteRecursively();
        }

        std::unique_ptr<juce::AudioPluginInstance> createVemla()
        {
            juce::String error;
            // The instance is created at 48000 Hz and 512 samples. prepareToPlay is still called
            // separately.
            auto instance = format.createInstanceFromDescription (vemla, 48000.0, 512, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        /** One rack entry as the instrument writes it into its state. */
        static juce::XmlElement* slotElement (int lane, bool fx, const juce::PluginDescription& description)
        {
            // Each slot stores its lane, an effect flag, and the plug-in's description XML as a
            // string. Instrument slots write "k 0.2 0.8" for macro k, and effect slots write "-1 0
            // 1".
            auto* slot = new juce::XmlElement ("SLOT");
            slot->setAttribute ("lane", lane);
            slot->setAttribute ("fx", fx ? 1 : 0);
            slot->setAttribute ("desc", description.createXml()->toString());
            for (int k = 0; k < 4; ++k)
                slot->setAttribute ("m" + juce::String (k), fx ? "-1 0 1" : juce::String (k) + " 0.2 0.8");
            return slot;
        }

        /** A project of the instrument whose rack is `rack`, in the bytes a host stores. */
        static juce::MemoryBlock projectWithRack (juce::AudioPluginInstance& instance, const juce::XmlElement& rack)
        {
            // Any existing RACK is deleted before the copy is added, so the project holds exactly
            // one.
            return vemla::test::withEditedPluginXml (vemla::test::stateOf (instance), [&rack] (juce::XmlElement& xml)
            {
                xml.deleteAllChildElementsWithTagName ("RACK");
                xml.addChildElement (new juce::XmlElement (rack));
            });
        }

        /** How many plug-ins the instrument's saved rack holds. */
        static int hostedPluginsInState (juce::AudioPluginInstance& instance)
        {
            // held stays -1 if the state has no plug-in XML, because edit is then never called. It
            // becomes 0 when there is no RACK.
            int held = -1;
            vemla::test::withEditedPluginXml (vemla::test::stateOf (instance), [&held] (juce::XmlElement& xml)
            {
                auto* rack = xml.getChildByName ("RACK");
                held = rack != nullptr ? rack->getNumChildElements() : 0;
            });
            return held;
        }

        juce::TemporaryFile temporary;
        juce::File home;
        juce::StringPairArray previousFolders;
        juce::VST3PluginFormat format;
        juce::PluginDescription vemla, synth, effect;
    };
}

// The plug-in restores its rack on its own message thread while the host prepares it on
// the host's thread, as when a DAW opens a project: whatever the timing, both finish, and
// the rack comes back with what the project holds.
TEST_F (ProjectLoad, RestoringAHostedSynthThenPreparingAtOnceNeverHangs)
{
    struct Project
    {
        const char* name;
        std::function<void (juce::XmlElement& rack)> fill;
        // The number of SLOT children the restored instance is expected to save back.
        int pluginsHeld;
    };

    const Project projects[] = {
        { "synth on KICK, effect on HAT", [&] (juce::XmlElement& rack)
          {
              rack.addChildElement (slotElement (0, false, synth));
              rack.addChildElement (slotElement (1, true, effect));
          }, 2 },
        { "synth whose saved state is damaged", [&] (juce::XmlElement& rack)
          {
              auto* slot = slotElement (0, false, synth);
              // The state attribute is not valid base64, yet both slots are still expected back.
              slot->setAttribute ("state", "77.not really base64");
              rack.addChildElement (slot);
              rack.addChildElement (slotElement (1, true, effect));
          }, 2 },
        { "damaged entries around the synth", [&] (juce::XmlElement& rack)
          {
              auto* broken = slotElement (0, false, synth);
              // A truncated description, lane 9 beyond the six tracks and a second lane-0 synth
              // surround the good entries. Only two plug-ins are expected to survive.
              broken->setAttribute ("desc", "<PLUGIN name=");
              rack.addChildElement (broken);
              rack.addChildElement (slotElement (9, false, synth));
              rack.addChildElement (slotElement (0, false, synth));
              rack.addChildElement (slotElement (1, true, effect));
          }, 2 },
        { "synths on every track", [&] (juce::XmlElement& rack)
          {
              // One synth on each of the six tracks, all six expected back.
              for (int track = 0; track < 6; ++track)
                  rack.addChildElement (slotElement (track, false, synth));
          }, 6 },
    };

    // This instance only supplies a base state to edit. It is never prepared.
    auto first = createVemla();
    ASSERT_NE (first, nullptr);

    // Four projects × 12 rounds gives 48 loads. The load counter runs across projects, so each
    // HangWatch gets a distinct number.
    constexpr int loadsPerProject = 12;
    int load = 0;

    for (const auto& project : projects)
    {
        SCOPED_TRACE (project.name);
        juce::XmlElement rack ("RACK");
        project.fill (rack);
        const auto bytes = projectWithRack (*first, rack);
        ASSERT_GT (bytes.getSize(), 0u);

        for (int round = 0; round < loadsPerProject; ++round, ++load)
        {
            auto instance = createVemla();
            ASSERT_NE (instance, nullptr);

            vemla::test::HangWatch watch (load, 30);
            watch.at ("setStateInformation");
            // prepareToPlay follows with no wait, which is the overlap with the rack's restore
            // that the test aims at.
            instance->setStateInformation (bytes.getData(), (int) bytes.getSize());
            watch.at ("prepareToPlay");
            instance->prepareToPlay (48000.0, 512);

            watch.at ("processBlock");
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            // Eight blocks of 512 samples each.
            for (int block = 0; block < 8; ++block)
            {
                buffer.clear();
                instance->processBlock (buffer, midi);
            }

            // A second prepare while the rack may still be loading, as a host does when
            // it changes its rate.
            watch.at ("second prepareToPlay");
            instance->releaseResources();
            instance->prepareToPlay (44100.0, 256);

            watch.at ("getStateInformation");
            int held = -1;
            // Polls up to 200 times, 10 ms apart (about 2 s), because the rack comes back
            // asynchronously. held keeps the last count read.
            for (int wait = 0; wait < 200 && (held = hostedPluginsInState (*instance)) != project.pluginsHeld; ++wait)
                juce::Thread::sleep (10);
            EXPECT_EQ (held, project.pluginsHeld) << "load " << load;

            watch.at ("releaseResources");
            instance->releaseResources();
            watch.at ("destroying the instance");
            // Destruction stays under the watch, so a hang while tearing down is reported too.
            instance.reset();
        }
    }
}
