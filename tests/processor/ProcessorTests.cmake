# The playable instrument driven like a host drives it.
vemla_add_juce_test(vemla_processor_parameter_tests ${CMAKE_CURRENT_LIST_DIR}/ParameterLayoutTest.cpp)
vemla_add_juce_test(vemla_processor_block_tests
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorBlockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorPinsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorLanesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorMidiOutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorTrackSoundsTest.cpp)
# Replaces the global allocator to count allocations, so it stays in a binary of its own.
vemla_add_juce_test(vemla_processor_realtime_tests ${CMAKE_CURRENT_LIST_DIR}/ProcessorRealTimeTest.cpp)
target_link_libraries(vemla_processor_realtime_tests PRIVATE vemla_allocation_counter)
# The real VEMLA-DEMO.vst3 bundle, loaded and played the way a host does.
vemla_add_juce_test(vemla_processor_vst3_tests ${CMAKE_CURRENT_LIST_DIR}/Vst3MusicTest.cpp)
add_dependencies(vemla_processor_vst3_tests VemlaDemo_VST3)
target_compile_definitions(vemla_processor_vst3_tests PRIVATE
    VEMLA_VST3_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VemlaDemo_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
# The same music at the same song position through the real bundle, whatever the host did before.
vemla_add_juce_test(vemla_processor_determinism_tests ${CMAKE_CURRENT_LIST_DIR}/Vst3DeterminismTest.cpp)
add_dependencies(vemla_processor_determinism_tests VemlaDemo_VST3)
target_compile_definitions(vemla_processor_determinism_tests PRIVATE
    VEMLA_VST3_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VemlaDemo_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
