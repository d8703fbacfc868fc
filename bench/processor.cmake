# The processor's real-time factor, the worst block after a jump back, and construction cost.
vemla_known_files(VEMLA_PROCESSOR_BENCH_SOURCES bench ProcessorBench.cpp)
if(VEMLA_PROCESSOR_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_processor_bench ${VEMLA_PROCESSOR_BENCH_SOURCES} JUCE_MAIN)
endif()
