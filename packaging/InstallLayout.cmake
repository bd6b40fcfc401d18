# Where an install puts each thing, as a Debian system keeps a game's: the
# intro among the games, its pictures among the games' data, the picture
# tool (a tool for anyone's pictures, not a game) among the ordinary
# programs. Every place is under the prefix unless given absolute.
include(GNUInstallDirs)
set(MORROWG1_INSTALL_GAMESDIR "games" CACHE STRING
  "Where the intro is installed, under the prefix unless absolute")
set(MORROWG1_INSTALL_PICTURESDIR "${CMAKE_INSTALL_DATAROOTDIR}/games/morrowg1" CACHE STRING
  "Where the intro's three pictures are installed, under the prefix unless absolute")

foreach(place IN ITEMS GAMESDIR PICTURESDIR)
  cmake_path(ABSOLUTE_PATH MORROWG1_INSTALL_${place} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
    NORMALIZE OUTPUT_VARIABLE MORROWG1_INSTALL_FULL_${place})
endforeach()

# morrowg1_path_from_program(PLACE VARIABLE): the installed PLACE relative to
# the installed intro's folder, so that a moved install still finds it.
function(morrowg1_path_from_program place variable)
  cmake_path(ABSOLUTE_PATH place BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE full)
  cmake_path(RELATIVE_PATH full BASE_DIRECTORY "${MORROWG1_INSTALL_FULL_GAMESDIR}"
    OUTPUT_VARIABLE relative)
  set(${variable} "${relative}" PARENT_SCOPE)
endfunction()

# What the package, its desktop entry and its manual pages say of it.
set(MORROWG1_SUMMARY "Re-creation of a 1993 PC intro in 80 x 25 colour text")
# The date of this version, for the manual pages and the AppStream release;
# the Debian changelog's entry says the same.
set(MORROWG1_RELEASE_DATE "2026-12-26")
# Reverse DNS, as AppStream names a component; its desktop entry takes it too.
set(MORROWG1_APP_ID "io.github.morrowg1.morrowg1")
