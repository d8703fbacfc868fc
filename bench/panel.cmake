# The panel's timer tick with its repaint, and a full paint while the song plays.
vemla_known_files(VEMLA_PANEL_BENCH_SOURCES bench PanelTickBench.cpp)
if(VEMLA_PANEL_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_panel_bench ${VEMLA_PANEL_BENCH_SOURCES} ${PROJECT_SOURCE_DIR}/bench/JuceBenchmarkMain.cpp)
    target_include_directories(vemla_panel_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/editor)
endif()
