# Included after project() by the web preset (CMAKE_PROJECT_INCLUDE): Debian's
# Emscripten tools are node scripts that need the JavaScript modules Debian
# keeps in /usr/share/nodejs (acorn, for the optimiser a release link runs),
# whichever node runs them. Every compile and link gets the path through its
# launcher, so that neither the preset nor a script building the pages sets
# anything, and a build folder configured before this picks it up.
set(node_path /usr/share/nodejs)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
endforeach()
