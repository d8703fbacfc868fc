#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <csignal>

#if defined (__SANITIZE_ADDRESS__)
 #include <sanitizer/lsan_interface.h>
#endif

// The test thread becomes the message thread, as it is for a plug-in's editor.
int main (int argc, char** argv)
{
    // As a host does, the tests ignore SIGPIPE. A plug-in module's framework copy, shutting
    // down with its last instance, closes the reading end of its message socket before the
    // writing end, so a message another thread posts in between would end the whole process.
    std::signal (SIGPIPE, SIG_IGN);

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

   #if defined (__SANITIZE_ADDRESS__)
    // The leak check runs while the hosted plug-ins' libraries are still loaded. The
    // framework unloads them when it shuts down, and the check at exit would then walk their
    // thread-local blocks, which glibc leaves stale: now and then the checker itself crashes.
    __lsan_do_leak_check();
   #endif

    return result;
}
