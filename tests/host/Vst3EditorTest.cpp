#include "support/IgnoreXErrors.h"
#include "support/MessageLoop.h"
#include "support/ScreenGrab.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <iostream>
#include <malloc.h>

#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define VEMLA_SANITIZER_HEAP 1
 #endif
#endif
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define VEMLA_SANITIZER_HEAP 1
#endif
#if VEMLA_SANITIZER_HEAP
// Both runtimes export it (<sanitizer/allocator_interface.h> with clang); GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
    /** The real plug-in binary's editor, opened through the framework's VST3 hosting in a
        window of its own on the (virtual) screen. */
    class HostedVemlaEditor : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display: run under xvfb-run";

            vemla::test::ignoreXErrors();

            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, VEMLA_VST3_BUNDLE);
            ASSERT_EQ (found.size(), 1) << "no plug-in in " << VEMLA_VST3_BUNDLE;

            juce::String error;
            instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
            ASSERT_NE (instance, nullptr) << error;
        }

        void TearDown() override
        {
            instance.reset();
            vemla::test::runMessageLoopFor (20);
        }

        /** Opens the editor in a borderless window at the screen's top left corner. */
        std::unique_ptr<juce::AudioProcessorEditor> openOnScreen()
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            if (editor != nullptr)
            {
                editor->setTopLeftPosition (0, 0);
                editor->addToDesktop (0);
                editor->setVisible (true);
            }
            return editor;
        }

        juce::VST3PluginFormat format;
        std::unique_ptr<juce::AudioPluginInstance> instance;
    };

    /** Bytes the program holds on the heap. Under the address or thread sanitizer every
        allocation comes from the sanitizer's own heap, which mallinfo2() does not see (it reads
        0 there), so the sanitizer's own count is asked instead. */
    size_t bytesInUse()
    {
       #if VEMLA_SANITIZER_HEAP
        return __sanitizer_get_current_allocated_bytes();
       #else
        return mallinfo2().uordblks;
       #endif
    }
}

TEST_F (HostedVemlaEditor, OpensAtItsFixedSizeAndPaintsTheInstrument)
{
    auto editor = openOnScreen();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1260);
    EXPECT_EQ (editor->getHeight(), 820);

    // The plug-in's own window, not the host's black frame: the dark theme and the selected
    // DIRIGENT tab in dark orange.
    auto painted = [] (const juce::Image& screen)
    {
        return screen.getPixelAt (5, 5).getARGB() == 0xFF121314u
            && screen.getPixelAt (29, 478).getARGB() == 0xFFC96A16u;
    };
    const auto screen = vemla::test::grabScreenWhen (juce::File::getCurrentWorkingDirectory().getChildFile ("vst3-editor.png"), painted);
    ASSERT_TRUE (screen.isValid()) << "could not grab the screen (imagemagick's import)";

    EXPECT_EQ (screen.getPixelAt (5, 5).getARGB(), 0xFF121314u);
    EXPECT_EQ (screen.getPixelAt (29, 478).getARGB(), 0xFFC96A16u);
}

TEST_F (HostedVemlaEditor, OpeningAndClosingTwentyTimesLeaksNothing)
{
    // The first openings fill the framework's font, glyph and image caches for good.
    for (int round = 0; round < 3; ++round)
    {
        openOnScreen().reset();
        vemla::test::runMessageLoopFor (50);
    }

    // What one open editor holds: the measure of a leak.
    const auto closed = bytesInUse();
    auto open = openOnScreen();
    vemla::test::runMessageLoopFor (50);
    const auto oneEditor = (long long) bytesInUse() - (long long) closed;
    open.reset();
    vemla::test::runMessageLoopFor (50);
    ASSERT_GT (oneEditor, 100 * 1024) << "an open editor should hold its panel";

    const auto before = bytesInUse();
    for (int round = 0; round < 20; ++round)
    {
        auto editor = openOnScreen();
        ASSERT_NE (editor, nullptr) << round;
        vemla::test::runMessageLoopFor (40);
        editor.reset();
        vemla::test::runMessageLoopFor (10);
    }
    vemla::test::runMessageLoopFor (50);

    const auto grown = (long long) bytesInUse() - (long long) before;
    std::cout << "one open editor holds " << oneEditor << " bytes; 20 openings grew the heap by " << grown << "\n";
    EXPECT_LT (grown, oneEditor / 2) << "bytes in use grew by " << grown << " over 20 openings; one editor holds " << oneEditor;
}
