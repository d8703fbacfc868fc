#pragma once

#include "editor/MidiFileActions.h"
#include "editor/TrackMenus.h"
#include "rack/RackTestSupport.h"

#include <gtest/gtest.h>

namespace vemla::menuTest
{
    /** A processor with its rack in a temporary home, and the panel's menu actions on it,
        recording every status report and strip refresh. */
    struct MenuTest : public ::testing::Test
    {
        rackTest::TemporaryHome home;
        VemlaProcessor processor;
        juce::StringArray statuses;
        int refreshes = 0;
        std::unique_ptr<juce::FileChooser> chooser;

        TrackMenus menus { processor, processor.rack(), chooser,
                           [this] (const juce::String& s) { statuses.add (s); },
                           [this] { ++refreshes; } };

        MidiFileActions midiFiles { processor, chooser, [this] (const juce::String& s) { statuses.add (s); } };

        HostRack& rack() { return processor.rack(); }

        juce::AudioPluginInstance& instrument (int track) { return *rack().getSlot (track, false).instance; }

        /** Loads a fixture into a position without mapping anything. */
        void load (const juce::String& bundle, int track, bool position)
        {
            ASSERT_EQ (rack().loadPluginIntoSlot (track, rackTest::describe (bundle), {}, position), "");
        }

        juce::String lastStatus() const { return statuses.isEmpty() ? juce::String() : statuses[statuses.size() - 1]; }

        static juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
    };
}
