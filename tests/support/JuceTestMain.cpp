#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <csignal>

// The test thread becomes the message thread, as it is for a plug-in's editor.
int main (int argc, char** argv)
{
    // As a host does, the tests ignore SIGPIPE. A plug-in module's framework copy, shutting
    // down with its last instance, closes the reading end of its message socket before the
    // writing end, so a message another thread posts in between would end the whole process.
    std::signal (SIGPIPE, SIG_IGN);

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
