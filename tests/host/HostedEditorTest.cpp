/*
 * Loads the built VST3 into a JUCE host and shows its editor in a borderless window at the screen
 * origin. Meanwhile a separate thread calls processBlock at real-time pace and advances a fake
 * play head. Screens are grabbed three times: while stopped, once playback has visibly started,
 * and about 2.5 s later. The test checks that the waiting text gives way to a coloured section
 * name, that the pattern area changes and that the playhead columns move. If anything fails, all
 * three screens are kept as PNG files in the temp folder.
 */
#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include "editor/Palette.h"
#include "editor/PixelChecks.h"
#include "support/IgnoreXErrors.h"
#include "support/MessageLoop.h"
#include "support/ScreenGrab.h"

#include <atomic>

// The real VEMLA-DEMO.vst3 with its editor open on an X display while a play head drives
// it. The plug-in's editor is a native window of its own, so the test reads the screen.
namespace
{
    /** A host transport that plays from the song start at 126 BPM. */
    class PlayingHead : public juce::AudioPlayHead
    {
    public:
        // The play head's position is derived from the sample count. For example, 48000 samples is
        // 1 s, which at 126 BPM is 2.1 quarter notes.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            // Both fields are atomics because the audio thread advances position while the test
            // thread flips playing, and the plug-in reads them through this method.
            const auto samples = position.load();
            info.setIsPlaying (playing.load());
            info.setBpm (bpm);
            info.setPpqPosition ((double) samples / rate * bpm / 60.0);
            info.setTimeInSamples (samples);
            info.setTimeInSeconds ((double) samples / rate);
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            return info;
        }

        // The same rate and block size are given to createInstanceFromDescription and
        // prepareToPlay, so the plug-in and the play head agree on time.
        static constexpr double rate = 48000.0;
        static constexpr double bpm = 126.0;
        std::atomic<juce::int64> position { 0 };
        std::atomic<bool> playing { false };
    };

    /** Runs the plug-in's blocks at the pace of real time, as a host's audio thread does. */
    class AudioThread : public juce::Thread
    {
    public:
        AudioThread (juce::AudioPluginInstance& p, PlayingHead& h) : juce::Thread ("host audio"), plugin (p), head (h) {}

        void run() override
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            juce::int64 rendered = 0;

            while (! threadShouldExit())
            {
                // Computes how many samples real time calls for and renders whole blocks until
                // caught up. For example, after 100 ms, due is 4800, so nine blocks (4608 samples)
                // are rendered and the rest waits for the next pass.
                const auto due = (juce::int64) ((juce::Time::getMillisecondCounterHiRes() - start) * PlayingHead::rate / 1000.0);
                while (rendered + blockSize <= due)
                {
                    buffer.clear();
                    midi.clear();
                    plugin.processBlock (buffer, midi);
                    rendered += blockSize;
                    // The position advances only while playing, so the stopped screen stays at the
                    // song start.
                    if (head.playing)
                        head.position += blockSize;
                }
                // Sleeps briefly so the loop does not spin between blocks.
                sleep (2);
            }
        }

        static constexpr int blockSize = 512;
        juce::AudioPluginInstance& plugin;
        PlayingHead& head;
    };

    // Without DISPLAY there is no screen to grab, so the test skips.
    bool hasDisplay()   { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

    /** The whole X screen, grabbed the way a user would take a screenshot, once it passes the
        check (a busy machine paints late). */
    template <typename Check>
    juce::Image grabScreen (const juce::String& name, Check&& check)
    {
        // The timestamp keeps repeated grabs apart. Only the image is needed, so the file is
        // deleted straight after.
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("vemla-hosted-" + name + "-" + juce::String (juce::Time::currentTimeMillis()) + ".png");
        auto image = vemla::test::grabScreenWhen (file, check);
        file.deleteFile();
        return image;
    }

    void keep (const juce::Image& image, const juce::String& name)
    {
        // Kept files use a fixed name per grab and replace any from an earlier run. ADD_FAILURE
        // reports the path in the test output.
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vemla-hosted-" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        ADD_FAILURE() << "screen written to " << file.getFullPathName();
    }

    /** The columns of the arrangement strip's section row drawn in the playhead's colour. */
    juce::Array<int> playheadColumns (const juce::Image& image, juce::Point<int> origin)
    {
        juce::Array<int> columns;
        // Scans row 121 from x = 20 to 1239. Alpha is forced to 1 so that only the RGB values are
        // compared with the palette's text colour.
        for (int x = 20; x < 1240; ++x)
            if (image.getPixelAt (origin.x + x, origin.y + 121).withAlpha (1.0f) == vemla::palette::text)
                columns.add (x);
        return columns;
    }

    // Panel geometry, in the editor's coordinates.
    const juce::Rectangle<int> patternsArea { 140, 162, 508, 276 };
    // The name area is where the waiting text in dim, or the section name in one of
    // sectionColours, is expected.
    const juce::Rectangle<int> sectionNameArea { 806, 14, 274, 38 };
    const auto dim = vemla::palette::dim;
    const juce::Colour sectionColours[] { vemla::palette::sand, vemla::palette::cyan, vemla::palette::accent, vemla::palette::line };
}

TEST (HostedVemlaWhilePlaying, TheEditorFollowsTheMusic)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    vemla::test::ignoreXErrors();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VEMLA_VST3_BUNDLE);
    // The bundle must hold exactly one plug-in type.
    ASSERT_EQ (found.size(), 1);
    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], PlayingHead::rate, AudioThread::blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    PlayingHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (PlayingHead::rate, AudioThread::blockSize);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr);
        // The fixed 1260 × 820 size is what makes the geometry constants above line up.
        ASSERT_EQ (editor->getWidth(), 1260);
        ASSERT_EQ (editor->getHeight(), 820);

        // A borderless window at the screen's origin, so screen and editor coordinates match.
        juce::Component window;
        window.setOpaque (true);
        window.setBounds (0, 0, 1260, 820);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        // A default-constructed point is (0, 0), matching the window's position.
        const juce::Point<int> origin;

        AudioThread audio (*plugin, head);
        // The audio thread starts only once the editor is on screen.
        audio.startThread();

        const auto section = sectionNameArea + origin;
        // Any dim pixel in the name area means the waiting text is drawn.
        auto waiting = [&] (const juce::Image& screen) { return vemla::test::countPixels (screen, section, dim, 0) > 0; };
        auto sectionPixels = [&] (const juce::Image& screen)
        {
            int pixels = 0;
            for (auto colour : sectionColours)
                pixels += vemla::test::countPixels (screen, section, colour, 0);
            return pixels;
        };

        // The stopped grab waits until the waiting text appears. An invalid image means the screen
        // grab tool failed.
        const auto stopped = grabScreen ("stopped", waiting);
        ASSERT_TRUE (stopped.isValid()) << "import (imagemagick) could not grab the screen";

        head.playing = true;
        // After play starts, the grab waits until the dim text is gone and a section colour shows.
        const auto first = grabScreen ("first", [&] (const juce::Image& screen) { return ! waiting (screen) && sectionPixels (screen) > 0; });
        // A 4/4 bar at 126 BPM lasts 4 × 60 / 126 ≈ 1.9 s, so 2.5 s guarantees the display has
        // moved on.
        vemla::test::runMessageLoopFor (2500);   // more than a bar at 126 BPM
        const auto second = grabScreen ("second", [] (const juce::Image&) { return true; });

        // Stops rendering before the checks, waiting up to 2000 ms for the thread to end.
        audio.stopThread (2000);

        EXPECT_GT (vemla::test::countPixels (stopped, section, dim, 0), 0) << "stopped: VÄNTAR PÅ PLAY in dim";
        EXPECT_EQ (vemla::test::countPixels (first, section, dim, 0), 0) << "playing: no longer waiting";
        EXPECT_GT (sectionPixels (first), 0) << "playing: the section's name in its colour";

        // More than 100 differing pixels in the pattern area count as movement.
        EXPECT_GT (vemla::test::differingPixels (first, second, patternsArea + origin), 100) << "the step display moved on";

        const auto playheadBefore = playheadColumns (first, origin);
        const auto playheadAfter = playheadColumns (second, origin);
        EXPECT_FALSE (playheadBefore.isEmpty());
        EXPECT_FALSE (playheadAfter.isEmpty());
        // The playhead columns must be present in both screens and must differ between them.
        EXPECT_NE (playheadBefore, playheadAfter) << "the playhead moved";

        if (::testing::Test::HasFailure())
        {
            keep (stopped, "stopped");
            keep (first, "first");
            keep (second, "second");
        }

        // Detaches the editor and takes the window off the desktop while both are still alive. The
        // block's end then destroys the window before the editor.
        window.removeChildComponent (editor.get());
        window.removeFromDesktop();
    }

    // Runs after the editor is gone. Clearing the play head pointer before the test ends keeps the
    // plug-in from holding onto the local head.
    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
}
