/*
 * Checks that a freshly constructed DisplayState gives each published field its start value rather
 * than leftover memory. The object is built with placement new over bytes filled with 0xA5, so any
 * field the constructor skips would read as that pattern instead of the expected value.
 */
#include "processor/ProcessorRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace vemla;

TEST (DisplayState, NewSnapshotShowsTheStartValues)
{
    // Build over garbage so a field without a start value would show.
    alignas (DisplayState) unsigned char storage[sizeof (DisplayState)];
    std::memset (storage, 0xA5, sizeof (storage));
    const auto* state = new (storage) DisplayState;

    EXPECT_EQ (state->key.load(), 43);
    EXPECT_EQ (state->bpm.load(), 126.0);
    EXPECT_EQ (state->sectionCount.load(), 0);
    EXPECT_EQ (state->planLength.load(), 1);
    EXPECT_EQ (state->settingsKey.load(), -1);
    EXPECT_EQ (state->nextStyle.load(), -1);
    EXPECT_EQ (state->load.load(), 0.0f);
    EXPECT_FALSE (state->playing.load());

    for (int t = 0; t < DisplayState::tracks; ++t)
    {
        EXPECT_EQ (state->stepMasks[t].load(), 0u);
        EXPECT_EQ (state->stepCounts[t].load(), 0);
        EXPECT_FALSE (state->enabled[t].load());
        EXPECT_EQ (state->activity[t].load(), 0.0f);
    }
    for (int s = 0; s < DisplayState::maxSections; ++s)
    {
        EXPECT_EQ (state->sectionTypes[s].load(), 0);
        EXPECT_EQ (state->sectionStarts[s].load(), 0);
    }
    for (int l = 0; l < DisplayState::lanes; ++l)
    {
        EXPECT_EQ (state->laneLevels[l].load(), 0.0f);
        EXPECT_EQ (state->laneSteps[l].load(), 0);
        EXPECT_EQ (state->laneRotations[l].load(), 0);
    }
    // Placement new needs this explicit destructor call. The storage is a stack array and is not
    // freed.
    state->~DisplayState();
}
