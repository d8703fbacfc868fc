# The plug-in state reader and writer in processor/, shared by the instrument and the state
# fuzzer (its own project): the one place that lists them.
set(VEMLA_STATE_FILES
    PluginState.cpp
    StateContainer.cpp
    PatternText.cpp
    LearnedStyle.cpp)
