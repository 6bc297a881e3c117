# Each layer library sees only the folders below it: its sources and headers are compiled
# against an include root of its own that holds links to just those folders, so an include
# that reaches up or sideways ("io/..." from the core) fails to build.
#   zanver_layer(TARGET FOLDER...)   the folders TARGET may include from, its own among them
function(zanver_layer target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} RESULT linked SYMBOLIC)
      if(NOT linked EQUAL 0)
        # A system without symbolic links: the whole tree, without the check.
        message(WARNING "zanver_layer: cannot link ${folder} (${linked}); layers not checked")
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        return()
      endif()
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()
