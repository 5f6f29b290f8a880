# A library shows its own headers and no others: each header it names is linked into a folder of the
# build tree that belongs to that library alone, as <prefix>/<header>, and that folder is the library's
# public include path. A target that includes "history/history_store.h" must therefore link the history,
# and nothing reaches a header of a library it does not link through the project's root.
function(trainer_public_headers target prefix)
    set(folder ${CMAKE_BINARY_DIR}/include/${target})
    foreach(header ${ARGN})
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE source)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE name)
        set(link ${folder}/${prefix}/${name})
        cmake_path(GET link PARENT_PATH parent)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${source} ${link} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${folder})
endfunction()
