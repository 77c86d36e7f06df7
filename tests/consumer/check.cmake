# Configures the consumer project in a folder of its own and compiles its source: Spanmark's
# CMakeLists must work under add_subdirectory, with spanmark_core's headers reachable.
# Linking is left out, so the check does not compile JUCE a second time.
foreach (step IN ITEMS configure compile)
    if (step STREQUAL "configure")
        set (command "${CMAKE_COMMAND}" -S "${CONSUMER_SOURCE}" -B "${CONSUMER_BINARY}" -G Ninja
            "-DSPANMARK_SOURCE_DIR=${SPANMARK_SOURCE}")
    else()
        set (command "${CMAKE_COMMAND}" --build "${CONSUMER_BINARY}" --target CMakeFiles/consumer.dir/main.cpp.o)
    endif()

    execute_process (COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

    if (NOT result EQUAL 0)
        message (FATAL_ERROR "The consumer project failed to ${step}:\n${output}")
    endif()
endforeach()
