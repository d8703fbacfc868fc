/*
 * Checks panel controls by calling each button's onClick directly, so no message-loop wait is
 * needed, and reads the result back from the processor's idea index, the status line or the rack.
 * The idea test depends on its order: new idea sets the starting index, similar moves one ahead,
 * and the arrows then step back and forward from there.
 */
#include "editor/menus/PanelTestSupport.h"

#include "rack/RackTestSupport.h"

#include <gtest/gtest.h>

// The controls of the panel whose actions no other test clicks through the panel itself.
namespace vemla
{
using PanelWalk = menuTest::PanelTest;

TEST_F (PanelWalk, SimilarSparkAndTheArrowsWorkThroughTheIdeas)
{
    // Starts from a fresh idea, so later indexes are checked relative to this one.
    access.newIdeaButton().onClick();
    const int first = processor.currentIdeaIndex();

    access.similarButton().onClick();
    EXPECT_EQ (processor.currentIdeaIndex(), first + 1);
    EXPECT_EQ (panel.getStatus(), processor.describeCurrentIdea());

    access.prevIdeaButton().onClick();
    EXPECT_EQ (processor.currentIdeaIndex(), first);
    access.nextIdeaButton().onClick();
    EXPECT_EQ (processor.currentIdeaIndex(), first + 1);

    access.sparkButton().onClick();
    EXPECT_TRUE (panel.getStatus().startsWith ("GNISTA")) << panel.getStatus();
}

TEST_F (PanelWalk, NewLanesAndUnpinReportInTheStatusLine)
{
    access.newLanesButton().onClick();
    EXPECT_TRUE (panel.getStatus().startsWith ("Nya banor:")) << panel.getStatus();

    access.unpinButton().onClick();
    EXPECT_TRUE (panel.getStatus().isNotEmpty());
}

TEST_F (PanelWalk, ShowOpensTheInstrumentsWindow)
{
    auto& rack = processor.rack();
    ASSERT_EQ (rack.loadPluginIntoSlot (4, rackTest::describe (rackTest::synthBundle()), {}, false), "");
    panel.refreshTrackStrips();
    ASSERT_TRUE (access.showButton (4).isEnabled());

    access.showButton (4).onClick();
    EXPECT_NE (rack.getSlot (4, false).window, nullptr);
    // Closes the window so that it does not outlive the test.
    rack.closePluginWindow (4, false);
}
}
