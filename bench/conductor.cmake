# Cost of composing: one bar in steady playing, and regenerating a long song after a jump.
vemla_known_files(VEMLA_CONDUCTOR_BENCH_SOURCES bench ConductorBench.cpp)
if(VEMLA_CONDUCTOR_BENCH_SOURCES)
    vemla_add_plain_benchmark(vemla_conductor_bench ${VEMLA_CONDUCTOR_BENCH_SOURCES})
endif()
