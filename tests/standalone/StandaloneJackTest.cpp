#include "JackMeter.h"
#include "JackServer.h"
#include "VirtualScreen.h"
#include "processor/ParameterIds.h"
#include "processor/VemlaProcessor.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    using vemla::test::ChildProgram;
    using vemla::test::JackMeter;
    using vemla::test::JackServer;
    using vemla::test::VirtualScreen;

    // A cold start of the standalone program on a busy machine takes a few seconds.
    constexpr int startTimeoutMilliseconds = 60000;

    /** A JACK server of the test's own, and for the tests that ask, the standalone program on a
        screen of its own and a meter on the server; everything in a folder of the test's own. */
    class StandaloneJack : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (folder.createDirectory());
            server = std::make_unique<JackServer> (juce::File (VEMLA_JACKD), folder);
            ASSERT_TRUE (server->waitUntilReady (20000)) << server->logText();
        }

        void TearDown() override
        {
            // Clients first: the server goes last.
            meter.reset();
            standalone.reset();
            screen.reset();
            server.reset();
            folder.deleteRecursively();
        }

        /** The settings the framework's standalone shell reads at start, in the home folder it is
            given: JACK's "system" ports as the output device, and a state in which SPELA is on. */
        void writeStandaloneSettings (const juce::File& home)
        {
            juce::PropertiesFile settings (home.getChildFile (".config/VEMLA-DEMO.settings"), {});

            juce::XmlElement setup ("DEVICESETUP");
            setup.setAttribute ("deviceType", "JACK");
            setup.setAttribute ("audioOutputDeviceName", "system");
            settings.setValue ("audioSetup", &setup);

            vemla::VemlaProcessor processor;
            processor.parameterState().getParameter (vemla::ParameterIds::spela)->setValueNotifyingHost (1.0f);
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            settings.setValue ("filterState", state.toBase64Encoding());

            ASSERT_TRUE (settings.save());
        }

        void startStandalone()
        {
            const auto home = folder.getChildFile ("home");
            ASSERT_TRUE (home.createDirectory());
            writeStandaloneSettings (home);

            screen = std::make_unique<VirtualScreen> (juce::File (VEMLA_XVFB), juce::File (VEMLA_XSETTINGSD), folder);
            ASSERT_TRUE (screen->getDisplay().isNotEmpty()) << screen->logText();

            juce::StringPairArray environment;
            environment.set ("HOME", home.getFullPathName());
            environment.set ("DISPLAY", screen->getDisplay());
            standalone = std::make_unique<ChildProgram> (juce::StringArray { VEMLA_STANDALONE_PROGRAM },
                                                         environment, folder.getChildFile ("standalone.log"));
            ASSERT_TRUE (standalone->hasStarted());
        }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vemla-standalone-jack-" + juce::String (getpid()));
        std::unique_ptr<JackServer> server;
        std::unique_ptr<VirtualScreen> screen;
        std::unique_ptr<ChildProgram> standalone;
        std::unique_ptr<JackMeter> meter;
    };
}

TEST_F (StandaloneJack, DeviceSettingsOfferJackBesideAlsaAndFindTheServer)
{
    juce::AudioDeviceManager devices;
    juce::StringArray typeNames;
    juce::AudioIODeviceType* jack = nullptr;

    for (auto* type : devices.getAvailableDeviceTypes())
    {
        typeNames.add (type->getTypeName());
        if (type->getTypeName() == "JACK")
            jack = type;
    }

    EXPECT_TRUE (typeNames.contains ("ALSA")) << typeNames.joinIntoString (", ").toStdString();
    ASSERT_NE (jack, nullptr) << typeNames.joinIntoString (", ").toStdString();

    jack->scanForDevices();
    EXPECT_TRUE (jack->getDeviceNames (false).contains ("system"));
}

TEST_F (StandaloneJack, TheStandaloneProgramPlaysIntoJack)
{
    startStandalone();
    meter = std::make_unique<JackMeter>();
    ASSERT_TRUE (meter->isOpen());

    ASSERT_TRUE (meter->waitForPort ("VEMLA-DEMO:out_2", startTimeoutMilliseconds))
        << "the program made no JACK ports\n" << standalone->logText();

    // It opened the device it was set to: its outputs feed the server's playback ports.
    for (const juce::String channel : { "1", "2" })
        EXPECT_TRUE (meter->waitForConnection ("VEMLA-DEMO:out_" + channel, "system:playback_" + channel, 10000))
            << "out_" << channel << " feeds: "
            << meter->connectionsOf ("VEMLA-DEMO:out_" + channel).joinIntoString (", ");

    ASSERT_TRUE (meter->listenTo ("VEMLA-DEMO:out_1", 0));
    ASSERT_TRUE (meter->listenTo ("VEMLA-DEMO:out_2", 1));

    EXPECT_TRUE (meter->waitForLevelAbove (0.01f, 20000))
        << "peak " << meter->getPeak() << " over " << meter->getFramesMeasured() << " frames\n"
        << standalone->logText();
    EXPECT_TRUE (standalone->isRunning());
}

// The framework opens libjack only when the JACK device list is asked for, so a machine
// without JACK installed still starts either deliverable.
TEST (StandaloneWithoutJack, NeitherDeliverableLinksLibjack)
{
    for (const juce::String binary : { VEMLA_STANDALONE_PROGRAM, VEMLA_VST3_BINARY })
    {
        juce::ChildProcess readelf;
        ASSERT_TRUE (readelf.start (juce::StringArray { "readelf", "--dynamic", binary }));
        const auto dynamicSection = readelf.readAllProcessOutput();

        EXPECT_TRUE (dynamicSection.contains ("(NEEDED)")) << binary;
        EXPECT_FALSE (dynamicSection.contains ("libjack")) << binary;
    }
}
