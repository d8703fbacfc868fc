# Render cost of each voice per second of audio at 48 kHz.
vemla_known_files(VEMLA_VOICES_BENCH_SOURCES bench VoicesBench.cpp)
if(VEMLA_VOICES_BENCH_SOURCES AND TARGET vemla_voices_dsp)
    vemla_add_plain_benchmark(vemla_voices_bench ${VEMLA_VOICES_BENCH_SOURCES})
    target_link_libraries(vemla_voices_bench PRIVATE vemla_voices_dsp)
endif()
