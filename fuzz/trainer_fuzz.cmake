# trainer_fuzz_target(NAME SOURCE... LIBS LIBRARY... [OPTIONS LIBFUZZER_FLAG...])
#
# A fuzz target beside the code it fuzzes, with its seed corpus in corpus/NAME/ beside it.
# With TRAINERS_FUZZ it is a libFuzzer program in <build>/fuzz/, listed for `./run fuzz` (which
# passes OPTIONS, such as -max_len=N or -dict=FILE, to it); without, it is linked to a driver that
# runs its inputs once. Either way the test NAME_seeds runs every seed once.
function(trainer_fuzz_target name)
    cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "" "LIBS;OPTIONS")
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    add_executable(${name} ${FUZZ_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${FUZZ_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz) # fuzz_check.h, input_random.h
    if(TRAINERS_FUZZ)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
        list(JOIN FUZZ_OPTIONS " " options)
        file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/${name}.target
            CONTENT "program=$<TARGET_FILE:${name}>\nseeds=${seeds}\noptions=${options}\n")
        add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 ${FUZZ_OPTIONS} ${seeds})
    else()
        target_link_libraries(${name} PRIVATE trainer_fuzz_replay)
        add_test(NAME ${name}_seeds COMMAND ${name} ${seeds})
    endif()
    set_tests_properties(${name}_seeds PROPERTIES LABELS fuzz)
    set_property(GLOBAL APPEND PROPERTY TRAINERS_FUZZ_TARGETS ${name}) # built by the target fuzz_checks
endfunction()

# Without libFuzzer, its main is this driver; built here, outside the folders with a charset of their own.
if(NOT TRAINERS_FUZZ)
    add_library(trainer_fuzz_replay STATIC ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
endif()
