# The plug-in state: writing, reading back and refusing what is hostile.
vemla_add_juce_test(vemla_state_tests PluginStateTest.cpp)
