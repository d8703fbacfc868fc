# A source file `git add`ed in a `git worktree` must reach the build without a manual configure.
# Makes a tiny project that takes its sources the way the instrument does, checks it out as a
# worktree, configures it, stages a new file there and builds: the build must re-configure and
# compile the new file.
#   cmake -DSOURCES_MODULE=<repo>/cmake/VemlaSources.cmake -DWORK=<scratch dir> -P NewSourceInWorktree.cmake

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${out}")
    endif()
endfunction()

set(repo ${WORK}/repo)
set(tree ${WORK}/tree)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${repo}/cmake ${repo}/src)
file(COPY ${SOURCES_MODULE} DESTINATION ${repo}/cmake)

file(WRITE ${repo}/CMakeLists.txt [[
cmake_minimum_required(VERSION 3.22)
project(WorktreeProbe LANGUAGES C)
include(cmake/VemlaSources.cmake)
vemla_known_files(PROBE_SOURCES src *.c)
add_library(probe STATIC ${PROBE_SOURCES})
]])
file(WRITE ${repo}/src/first.c "int first (void) { return 1; }\n")

set(git git -c user.name=probe -c user.email=probe@localhost -c init.defaultBranch=main)
run(${git} init -q ${repo})
run(${git} -C ${repo} add -A)
run(${git} -C ${repo} commit -q -m "First source")
run(${git} -C ${repo} worktree add -q -b probe ${tree})

run(${CMAKE_COMMAND} -S ${tree} -B ${tree}/build -G Ninja)
run(${CMAKE_COMMAND} --build ${tree}/build)

file(WRITE ${tree}/src/second.c "int second (void) { return 2; }\n")
run(${git} -C ${tree} add src/second.c)
run(${CMAKE_COMMAND} --build ${tree}/build)

file(GLOB_RECURSE objects ${tree}/build/*second.c.o)
if(NOT objects)
    message(FATAL_ERROR "src/second.c was staged in the worktree but not built")
endif()
file(REMOVE_RECURSE ${WORK})
