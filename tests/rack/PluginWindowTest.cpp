/*
 * Exercises HostRack's plug-in windows. showPluginWindow opens a fixed-size window around a loaded
 * slot's editor and reuses it when called again. A close press on the window is carried out later,
 * from the message loop, not inside the button callback. The remaining tests check that this
 * delayed close acts only on the window that asked: it leaves a window opened after a reload alone
 * and does nothing once the rack is destroyed. letPostedCallsRun pumps the message loop so posted
 * calls get their turn before the next check.
 */
#include <gtest/gtest.h>

#include "RackTestSupport.h"
#include "rack/PluginWindow.h"

using namespace vemla;
using namespace vemla::rackTest;

namespace
{
    // An empty state block, so plug-ins load with their own defaults.
    juce::MemoryBlock noState;

    // Pumps the message loop for 50 ms so asynchronously posted closes can run.
    void letPostedCallsRun() { runMessageLoopFor (50); }
}

TEST (PluginWindow, AnEmptySlotShowsNoWindow)
{
    HostRack rack;
    // Slot 0 holds no plug-in, so the call must leave window null rather than open an empty frame.
    rack.showPluginWindow (0, false);
    EXPECT_EQ (rack.getSlot (0, false).window, nullptr);
}

TEST (PluginWindow, ShowsThePluginsOwnEditorInAFixedWindow)
{
    TemporaryHome home;
    HostRack rack;
    // loadPluginIntoSlot returns an empty string on success, which is what every assertion on it
    // here expects.
    ASSERT_EQ (rack.loadPluginIntoSlot (2, describe (synthBundle()), noState, false), "");
    rack.showPluginWindow (2, false);

    auto* window = rack.getSlot (2, false).window.get();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    // The title is the plug-in's name, and the content is the plug-in's own editor rather than the
    // generic one, at the fixture's 320x180 size.
    EXPECT_EQ (window->getName(), "Vemla Fixture Synth");
    EXPECT_FALSE (window->isResizable());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xFF121314));
    EXPECT_NE (dynamic_cast<juce::AudioProcessorEditor*> (window->getContentComponent()), nullptr);
    EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (window->getContentComponent()), nullptr);
    EXPECT_EQ (window->getContentComponent()->getWidth(), 320);
    EXPECT_EQ (window->getContentComponent()->getHeight(), 180);

    // The window follows its content when the plug-in resizes its editor.
    window->getContentComponent()->setSize (400, 250);
    // Only lower bounds are checked on the window, since the frame may add decoration around the
    // 400x250 content.
    EXPECT_EQ (window->getContentComponent()->getWidth(), 400);
    EXPECT_GE (window->getWidth(), 400);
    EXPECT_GE (window->getHeight(), 250);

    // Showing again only raises the same window.
    rack.showPluginWindow (2, false);
    // Pointer equality proves no second window was created.
    EXPECT_EQ (rack.getSlot (2, false).window.get(), window);
}

TEST (PluginWindow, APluginWithoutEditorGetsTheGenericOne)
{
    TemporaryHome home;
    HostRack rack;
    // The last argument picks the effect position of the lane. This fixture has no editor of its
    // own, so the generic editor fills the window.
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (effectBundle()), noState, true), "");
    rack.showPluginWindow (1, true);

    auto* window = rack.getSlot (1, true).window.get();
    ASSERT_NE (window, nullptr);
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (window->getContentComponent()), nullptr);
}

TEST (PluginWindow, TheCloseButtonClosesLaterNotInItsOwnCallback)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    rack.showPluginWindow (0, false);

    // Right after the press the window still exists. It is cleared only once the loop runs, and
    // the plug-in instance survives the close.
    rack.getSlot (0, false).window->closeButtonPressed();
    EXPECT_NE (rack.getSlot (0, false).window, nullptr);

    letPostedCallsRun();
    EXPECT_EQ (rack.getSlot (0, false).window, nullptr);
    EXPECT_NE (rack.getSlot (0, false).instance, nullptr);
}

TEST (PluginWindow, ALoadBeforeThePostedCloseLeavesTheCloseNothingToDo)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    rack.showPluginWindow (0, false);
    rack.getSlot (0, false).window->closeButtonPressed();

    // Reloading drops the slot's window at once. When the queued close finally runs, it finds the
    // newer window opened just below and must leave it open.
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    EXPECT_EQ (rack.getSlot (0, false).window, nullptr);

    // A window opened meanwhile is not the one that asked to close.
    rack.showPluginWindow (0, false);
    letPostedCallsRun();
    EXPECT_NE (rack.getSlot (0, false).window, nullptr);
}

TEST (PluginWindow, APostedCloseAfterTheRackIsGoneDoesNothing)
{
    TemporaryHome home;
    {
        HostRack rack;
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
        // Both positions of lane 0 have windows when the rack is destroyed at the end of this
        // block, with one close still queued.
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (effectBundle()), noState, true), "");
        rack.showPluginWindow (0, false);
        rack.showPluginWindow (0, true);
        rack.getSlot (0, false).window->closeButtonPressed();
    }

    // The queued close runs after the rack is gone, and the test passes if nothing crashes.
    letPostedCallsRun();
    SUCCEED();
}
