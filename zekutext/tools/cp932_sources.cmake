# zekutext_compile_cp932_copies(): for compilers that cannot take code page 932 as their execution
# character set (all but GCC). Every source of every target below the calling directory that would
# be compiled for CP932 is replaced by a copy in the build folder whose narrow literals the
# cp932_literals tool has spelled as CP932 escapes; the headers are copied the same way into a mirror
# of the source tree, which the copies find first (-iquote), so their literals are CP932 too.
# Sources marked with -fexec-charset=UTF-8 stay as they are, and so do their includes.
# Call it once, after every subdirectory has been added. The tool's own folder is left out.

set(_zekutext_tools_dir ${CMAKE_CURRENT_LIST_DIR})

function(_zekutext_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        if(subdir STREQUAL _zekutext_tools_dir)
            continue()
        endif()
        _zekutext_targets_below(${subdir} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_zekutext_cp932_copy original copy)
    add_custom_command(OUTPUT ${copy}
        COMMAND cp932_literals ${original} ${copy}
        DEPENDS ${original} cp932_literals
        COMMENT "Spelling the literals of ${original} in CP932"
        VERBATIM)
endfunction()

function(zekutext_compile_cp932_copies)
    set(root ${CMAKE_CURRENT_SOURCE_DIR})
    set(mirror ${CMAKE_CURRENT_BINARY_DIR}/cp932)
    set(copies)

    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.h)
    foreach(header ${headers})
        _zekutext_cp932_copy(${root}/${header} ${mirror}/${header})
        list(APPEND copies ${mirror}/${header})
    endforeach()

    _zekutext_targets_below(${root} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(compiled)
        set(converted FALSE)
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
            get_source_file_property(options ${path} DIRECTORY ${dir} COMPILE_OPTIONS)
            cmake_path(IS_PREFIX root ${path} NORMALIZE inside)
            if(NOT path MATCHES "\\.cpp$" OR NOT inside OR source MATCHES "\\$<" OR options MATCHES "-fexec-charset=UTF-8")
                list(APPEND compiled ${source})
                continue()
            endif()
            cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${root} OUTPUT_VARIABLE relative)
            set(copy ${mirror}/${relative})
            if(NOT copy IN_LIST copies)
                _zekutext_cp932_copy(${path} ${copy})
                list(APPEND copies ${copy})
            endif()
            set_source_files_properties(${copy} DIRECTORY ${dir} PROPERTIES
                GENERATED TRUE SKIP_AUTOGEN TRUE COMPILE_OPTIONS "-iquote;${mirror}")
            list(APPEND compiled ${copy})
            set(converted TRUE)
        endforeach()
        if(converted)
            set_property(TARGET ${target} PROPERTY SOURCES ${compiled})
            add_dependencies(${target} zekutext_cp932_copies)
        endif()
    endforeach()

    add_custom_target(zekutext_cp932_copies DEPENDS ${copies})
endfunction()
