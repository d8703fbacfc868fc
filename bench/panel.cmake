# The panel's timer tick with its repaint, and a full paint while the song plays.
vemla_known_files(VEMLA_PANEL_BENCH_SOURCES bench PanelTickBench.cpp)
if(VEMLA_PANEL_BENCH_SOURCES)
    vemla_add_juce_benchmark(vemla_panel_bench ${VEMLA_PANEL_BENCH_SOURCES} JUCE_MAIN)
endif()
