# The processor's real-time factor, the worst block after a jump back, and construction cost.
vemla_known_files(VEMLA_PROCESSOR_BENCH_SOURCES bench ProcessorBench.cpp)
if(VEMLA_PROCESSOR_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_processor_bench ${VEMLA_PROCESSOR_BENCH_SOURCES} ${PROJECT_SOURCE_DIR}/bench/JuceBenchmarkMain.cpp)
    target_include_directories(vemla_processor_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
