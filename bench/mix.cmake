# Real-time factor of the voice bank (voices, lanes, mixer and bus effects).
vemla_add_plain_benchmark(vemla_voice_bank_bench ${CMAKE_CURRENT_LIST_DIR}/VoiceBankBench.cpp)
target_link_libraries(vemla_voice_bank_bench PRIVATE vemla_mix)

# The same with the embedded samples, which need the plug-in's shared code to decode.
vemla_add_juce_benchmark(vemla_voice_bank_samples_bench ${CMAKE_CURRENT_LIST_DIR}/VoiceBankSamplesBench.cpp)
