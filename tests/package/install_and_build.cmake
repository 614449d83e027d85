# Installs the library from a build tree into a fresh prefix, then builds an
# example application against the installed package with find_package and
# runs it. The installed headers have to be the library's public list and
# need no other header, and the program has to print what EXPECT matches.
# With CORE_ONLY_DIR an outside program that includes only
# <wordmill/WordmillCore.h> and links only the core is built and run too.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=<library folder> -DEXAMPLE_DIR=...
#         -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... [-DCXX_LAUNCHER=...]
#         [-DBUILD_TYPE=...] [-DCXX_FLAGS=...] [-DLINKER_FLAGS=...]
#         [-DRUN_ENVIRONMENT=NAME=value] [-DCORE_ONLY_DIR=...]
#         -DPROGRAM=<target name> -DEXPECT=<regular expression> -P install_and_build.cmake

foreach(required BUILD_DIR SOURCE_DIR EXAMPLE_DIR WORK_DIR GENERATOR CXX_COMPILER PROGRAM EXPECT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "install_and_build: ${required} is not set")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "install_and_build: '${command}' failed (${result}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${prefix} ${build})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The installed headers are exactly the library's public list, and every
# library header one of them includes is installed too: an application never
# needs a header the package does not have.
file(STRINGS ${BUILD_DIR}/wordmill/installed-headers.txt expected_headers)
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include/wordmill ${prefix}/include/wordmill/*.h)
list(SORT expected_headers)
list(SORT installed_headers)
if(NOT expected_headers STREQUAL installed_headers)
    set(missing ${expected_headers})
    list(REMOVE_ITEM missing ${installed_headers})
    set(extra ${installed_headers})
    list(REMOVE_ITEM extra ${expected_headers})
    message(FATAL_ERROR "install_and_build: installed headers differ from the public list.\n"
                        "  not installed: ${missing}\n  unexpected: ${extra}")
endif()
foreach(header IN LISTS installed_headers)
    file(STRINGS ${prefix}/include/wordmill/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<wordmill/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE ".*<wordmill/([^>]+)>.*" "\\1" included "${line}")
        if(NOT EXISTS ${prefix}/include/wordmill/${included})
            message(FATAL_ERROR "install_and_build: ${header} includes <wordmill/${included}>, "
                                "which is not installed")
        endif()
    endforeach()
endforeach()
file(GLOB_RECURSE source_headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h)
list(LENGTH source_headers source_count)
list(LENGTH installed_headers installed_count)
message(STATUS "install_and_build: ${installed_count} of the library's ${source_count} headers "
               "installed:\n  ${installed_headers}")
# The command-line tool comes with the library and runs from the prefix.
if(EXISTS ${BUILD_DIR}/tools/wordmill)
    if(NOT EXISTS ${prefix}/bin/wordmill)
        message(FATAL_ERROR "install_and_build: the wordmill tool is not installed in bin/")
    endif()
    run(${prefix}/bin/wordmill --help)
endif()
file(GLOB include_entries RELATIVE ${prefix}/include ${prefix}/include/*)
if(NOT include_entries STREQUAL "wordmill")
    message(FATAL_ERROR "install_and_build: include/ holds ${include_entries}, not only wordmill/")
endif()

set(configure ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
if(BUILD_TYPE)
    list(APPEND configure -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
endif()
if(CXX_LAUNCHER)
    list(APPEND configure -DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_LAUNCHER})
endif()
run(${configure})
run(${CMAKE_COMMAND} --build ${build})

set(ENV{QT_QPA_PLATFORM} offscreen)
if(RUN_ENVIRONMENT MATCHES "^([^=]+)=(.*)$")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endif()
run(${build}/${PROGRAM} --print)
set(program_output "${output}")
if(CORE_ONLY_DIR)
    set(core_build ${WORK_DIR}/core-only)
    file(REMOVE_RECURSE ${core_build})
    string(REPLACE "-B;${build}" "-B;${core_build}" core_configure "${configure}")
    string(REPLACE "-S;${EXAMPLE_DIR}" "-S;${CORE_ONLY_DIR}" core_configure "${core_configure}")
    run(${core_configure})
    run(${CMAKE_COMMAND} --build ${core_build})
    run(${core_build}/core-only)
    if(NOT output MATCHES "Hello from the core \\| languages: 1")
        message(FATAL_ERROR "install_and_build: core-only printed\n${output}")
    endif()
endif()
set(output "${program_output}")
if(NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "install_and_build: ${PROGRAM} printed\n${output}\nexpected: ${EXPECT}")
endif()
message(STATUS "install_and_build: ${PROGRAM} built against ${prefix} and printed\n${output}")
