# The plug-in state: writing, reading back and refusing what is hostile.
vemla_add_juce_test(vemla_state_tests PluginStateTest.cpp)

# The processor's state: save, load into a new instance, the deferred rack, hostile states.
# The rack is made of the fixture plug-ins the rack tests build.
vemla_add_juce_test(vemla_processor_state_tests ProcessorStateTest.cpp)
target_link_libraries(vemla_processor_state_tests PRIVATE vemla_rack_test_support)
add_dependencies(vemla_processor_state_tests VemlaFixtureSynth_VST3 VemlaFixtureEffect_VST3 VemlaFixtureMonoEffect_VST3)
target_compile_definitions(vemla_processor_state_tests PRIVATE
    VEMLA_FIXTURE_SYNTH_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VemlaFixtureSynth_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    VEMLA_FIXTURE_EFFECT_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VemlaFixtureEffect_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    VEMLA_FIXTURE_MONO_EFFECT_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VemlaFixtureMonoEffect_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
