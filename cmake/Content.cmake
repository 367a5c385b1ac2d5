# The game's content, made by its own tools from tools/: song files (MIDI, tile data, audio), the
# content server's catalogue and text table, posters, and the built-in sounds. Everything lands where
# the game looks by default: cdn/ (served by `muvra-content serve --root cdn`) and assets/. The text
# files of cdn/ are committed: the build never rewrites them (a person runs `muvra-content catalogue`
# and commits), and a test fails while they differ from their sources. The rest is generated.
# Outputs depend on their sources only, not on the tool's binary, so a code change does not re-render
# the audio; `cmake --build --preset debug --target content-clean` forces a fresh build.

option(MUVRA_CONTENT "Make the game's content as part of every build" ON)
find_program(MUVRA_FLUIDSYNTH fluidsynth)
find_program(MUVRA_OGGENC oggenc)
set(muvra_content_all ALL)
if(NOT MUVRA_CONTENT)
  set(muvra_content_all "")
elseif(NOT MUVRA_FLUIDSYNTH OR NOT MUVRA_OGGENC)
  message(WARNING "fluidsynth or oggenc missing (scripts/bootstrap installs them): the content is not made "
                  "by the normal build, and the content tests will fail until it is")
  set(muvra_content_all "")
endif()

set(MUVRA_CONTENT_WORK ${CMAKE_BINARY_DIR}/content)
file(READ ${CMAKE_SOURCE_DIR}/tools/catalogue.json muvra_catalogue_json)
string(JSON MUVRA_SONG_VERSION GET ${muvra_catalogue_json} songVersion)

file(GLOB muvra_song_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/songs/*.song)
file(GLOB muvra_preparation_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/content/midi/*.cpp ${CMAKE_SOURCE_DIR}/src/content/midi/*.h
  ${CMAKE_SOURCE_DIR}/app/muvra-content/BuildCommand.cpp ${CMAKE_SOURCE_DIR}/app/muvra-content/PrepareSong.cpp
  ${CMAKE_SOURCE_DIR}/app/muvra-content/BuildAudio.cpp ${CMAKE_SOURCE_DIR}/src/platform/midi/MidiFileWriter.cpp)

add_custom_command(
  OUTPUT ${MUVRA_CONTENT_WORK}/songs.csv
  COMMAND muvra-content build --out ${MUVRA_CONTENT_WORK} --version ${MUVRA_SONG_VERSION}
  DEPENDS ${muvra_song_sources} ${muvra_preparation_sources} ${CMAKE_SOURCE_DIR}/tools/catalogue.json
  COMMENT "Songs: MIDI, tile data and audio"
  VERBATIM)

add_custom_command(
  OUTPUT ${MUVRA_CONTENT_WORK}/catalogue.stamp
  COMMAND muvra-content catalogue --built ${MUVRA_CONTENT_WORK} --songs-only
  COMMAND ${CMAKE_COMMAND} -E touch ${MUVRA_CONTENT_WORK}/catalogue.stamp
  DEPENDS ${MUVRA_CONTENT_WORK}/songs.csv ${CMAKE_SOURCE_DIR}/tools/catalogue.json
          ${CMAKE_SOURCE_DIR}/app/muvra-content/ContentSources.cpp
          ${CMAKE_SOURCE_DIR}/app/muvra-content/CatalogueCommand.cpp
  COMMENT "Downloadable songs into cdn/songs/, built-in songs into assets/"
  VERBATIM)

add_custom_command(
  OUTPUT ${MUVRA_CONTENT_WORK}/posters.stamp
  COMMAND muvra-content posters
  COMMAND ${CMAKE_COMMAND} -E touch ${MUVRA_CONTENT_WORK}/posters.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/catalogue.json ${muvra_song_sources}
          ${CMAKE_SOURCE_DIR}/app/muvra-content/PostersCommand.cpp
          ${CMAKE_SOURCE_DIR}/src/content/posters/PosterArt.cpp
  COMMENT "Posters and vinyl images"
  VERBATIM)

add_custom_command(
  OUTPUT ${MUVRA_CONTENT_WORK}/sounds.stamp
  COMMAND muvra-content sounds
  COMMAND ${CMAKE_COMMAND} -E touch ${MUVRA_CONTENT_WORK}/sounds.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/app/muvra-content/SoundsCommand.cpp
  COMMENT "Sound effects, menu music and background MIDI"
  VERBATIM)

add_custom_target(content ${muvra_content_all}
  DEPENDS ${MUVRA_CONTENT_WORK}/catalogue.stamp ${MUVRA_CONTENT_WORK}/posters.stamp
          ${MUVRA_CONTENT_WORK}/sounds.stamp)
add_custom_target(content-clean
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MUVRA_CONTENT_WORK})

add_test(NAME content_catalogue_matches_sources COMMAND muvra-content catalogue --check)
set_tests_properties(content_catalogue_matches_sources PROPERTIES LABELS "fast;content")
