# Sources are the files git knows (committed or staged) in a folder. Several people work in
# one checkout at a time; this way one person's unfinished file never breaks another's
# build. To build a new file, `git add` it. Outside a git checkout every file counts.

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    # Ask git where the index is: in a `git worktree` .git is a file and the index lies elsewhere.
    execute_process(
        COMMAND ${GIT_EXECUTABLE} rev-parse --git-path index
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE VEMLA_GIT_INDEX
        RESULT_VARIABLE gitIndexResult
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(gitIndexResult EQUAL 0 AND VEMLA_GIT_INDEX)
        get_filename_component(VEMLA_GIT_INDEX ${VEMLA_GIT_INDEX} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
        set(VEMLA_USE_GIT_SOURCES ON)
        # Re-run configure whenever a file is staged or committed.
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEMLA_GIT_INDEX})
    endif()
endif()

# vemla_known_files(<out-var> <folder relative to the project> <glob pattern>...)
function(vemla_known_files out folder)
    set(result)
    if(VEMLA_USE_GIT_SOURCES)
        execute_process(
            COMMAND ${GIT_EXECUTABLE} ls-files --cached -- ${ARGN}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}
            OUTPUT_VARIABLE listed
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(listed)
            string(REPLACE "\n" ";" listed "${listed}")
            foreach(file ${listed})
                # Only direct children of the folder; a file git knows but that was deleted is skipped.
                if(NOT file MATCHES "/" AND EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${file})
                    list(APPEND result ${PROJECT_SOURCE_DIR}/${folder}/${file})
                endif()
            endforeach()
        endif()
    else()
        foreach(pattern ${ARGN})
            file(GLOB found ${PROJECT_SOURCE_DIR}/${folder}/${pattern})
            list(APPEND result ${found})
        endforeach()
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Adds <folder>/CMakeLists.txt when git knows it.
function(vemla_add_known_subdirectory folder)
    vemla_known_files(listed ${folder} CMakeLists.txt)
    if(listed)
        add_subdirectory(${PROJECT_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder})
    endif()
endfunction()
