# MIDI export of the longest song (2048 bars), and learning a style back from such a file.
vemla_known_files(VEMLA_LEARN_BENCH_SOURCES bench LearnBench.cpp)
if(VEMLA_LEARN_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_learn_bench ${VEMLA_LEARN_BENCH_SOURCES})
endif()
