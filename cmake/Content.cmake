# The game's content, made by its own tools from tools/: song files (MIDI, tile data, audio), the
# content server's catalogue and text table, posters, and the built-in sounds. Everything lands where
# the game looks by default: cdn/ (served by `muvra-content serve --root cdn`) and assets/. The text
# files of cdn/ are committed and a test checks that they match their sources; the rest is generated.
# Outputs depend on their sources only, not on the tool's binary, so a code change does not re-render
# the audio; `cmake --build --preset debug --target content-clean` forces a fresh build.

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
  COMMAND muvra-content catalogue --built ${MUVRA_CONTENT_WORK}
  COMMAND ${CMAKE_COMMAND} -E touch ${MUVRA_CONTENT_WORK}/catalogue.stamp
  DEPENDS ${MUVRA_CONTENT_WORK}/songs.csv ${CMAKE_SOURCE_DIR}/tools/catalogue.json
          ${CMAKE_SOURCE_DIR}/tools/text/LocalizationData.json ${CMAKE_SOURCE_DIR}/app/muvra-content/ContentSources.cpp
          ${CMAKE_SOURCE_DIR}/app/muvra-content/CatalogueCommand.cpp
          ${CMAKE_SOURCE_DIR}/src/content/catalogue/StoreCsvWriter.cpp
  COMMENT "Catalogue, version record and text table into cdn/; built-in songs into assets/"
  VERBATIM)

add_custom_command(
  OUTPUT ${MUVRA_CONTENT_WORK}/posters.stamp
  COMMAND muvra-content posters
  COMMAND ${CMAKE_COMMAND} -E touch ${MUVRA_CONTENT_WORK}/posters.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/catalogue.json ${muvra_song_sources}
          ${CMAKE_SOURCE_DIR}/app/muvra-content/PostersCommand.cpp
  COMMENT "Posters and vinyl images"
  VERBATIM)

add_custom_command(
  OUTPUT ${MUVRA_CONTENT_WORK}/sounds.stamp
  COMMAND muvra-content sounds
  COMMAND ${CMAKE_COMMAND} -E touch ${MUVRA_CONTENT_WORK}/sounds.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/app/muvra-content/SoundsCommand.cpp
  COMMENT "Sound effects, menu music and background MIDI"
  VERBATIM)

add_custom_target(content ALL
  DEPENDS ${MUVRA_CONTENT_WORK}/catalogue.stamp ${MUVRA_CONTENT_WORK}/posters.stamp
          ${MUVRA_CONTENT_WORK}/sounds.stamp)
add_custom_target(content-clean
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MUVRA_CONTENT_WORK})

add_test(NAME content_catalogue_matches_sources COMMAND muvra-content catalogue --check)
