# Time to decode all indexed samples of the embedded bank, as a first visit of every sound would.
vemla_known_files(VEMLA_BANK_BENCH_SOURCES bench BankBench.cpp)
if(VEMLA_BANK_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_bank_bench ${VEMLA_BANK_BENCH_SOURCES})
endif()
