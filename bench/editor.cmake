# The editor's opening time (construction to first full paint) and one full paint of the panel.
vemla_known_files(VEMLA_EDITOR_BENCH_SOURCES bench EditorBench.cpp)
if(VEMLA_EDITOR_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_editor_bench ${VEMLA_EDITOR_BENCH_SOURCES} JUCE_MAIN)
endif()
