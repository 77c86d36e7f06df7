# The JUCE modules Spanmark uses, compiled once into one static library that every other
# target links. JUCE's module targets are INTERFACE libraries whose sources would otherwise
# be compiled again into each consumer.

add_library (spanmark_juce STATIC)

target_link_libraries (spanmark_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_audio_basics
        juce::juce_graphics
        juce::juce_gui_basics
    PUBLIC
        juce::juce_recommended_config_flags)

# Debian's JUCE decodes images with the system libpng and libjpeg.
if (TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries (spanmark_juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions (spanmark_juce
    PUBLIC
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_XRANDR=0
        JUCE_USE_XINERAMA=0
        JUCE_USE_XCURSOR=0
        JUCE_MODAL_LOOPS_PERMITTED=1  # lets tests pump the message loop
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

# Re-export what the modules give their consumers, so that code linking spanmark_juce sees
# the same headers and settings the modules were compiled with.
target_include_directories (spanmark_juce INTERFACE $<TARGET_PROPERTY:spanmark_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions (spanmark_juce INTERFACE $<TARGET_PROPERTY:spanmark_juce,COMPILE_DEFINITIONS>)

set_target_properties (spanmark_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Warnings for Spanmark's own targets (JUCE's recommended set, as errors-free code must pass it).
add_library (spanmark_warnings INTERFACE)
target_link_libraries (spanmark_warnings INTERFACE juce::juce_recommended_warning_flags)
