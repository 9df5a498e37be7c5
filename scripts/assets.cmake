# zumro_assets: resource paths and the font lookup (scripts/assets).
#
# Two resource steps run at every build, into the build tree (the folder
# beside the executable, which fs_path falls back to):
#  - fonts/: the free stand-ins of the faces the game names, under their own
#    file names (see scripts/assets.h for which stands in for which);
#  - assets_index.json: the sound files of the project's audio folders, since
#    a phone package cannot list its folders.
add_library(zumro_assets STATIC ${CMAKE_CURRENT_LIST_DIR}/assets.cpp)
zumro_target(zumro_assets)
target_link_libraries(zumro_assets PUBLIC zumro_engine)

set(_font_outputs)
foreach(_font NotoKufiArabic-Bold.ttf NotoKufiArabic-Regular.ttf NotoSansArabic-Regular.ttf DejaVuSans.ttf)
  find_file(ZUMRO_FONT_${_font} ${_font}
    PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
  if(ZUMRO_FONT_${_font})
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/fonts/${_font}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZUMRO_FONT_${_font}} ${PROJECT_BINARY_DIR}/fonts/${_font}
      DEPENDS ${ZUMRO_FONT_${_font}})
    list(APPEND _font_outputs ${PROJECT_BINARY_DIR}/fonts/${_font})
  else()
    message(WARNING "font ${_font} not found (fonts-noto-core, fonts-dejavu-core)")
  endif()
endforeach()
add_custom_target(zumro_fonts ALL DEPENDS ${_font_outputs})

set(_index_script ${PROJECT_BINARY_DIR}/make_assets_index.cmake)
file(WRITE ${_index_script} [=[
# Lists the sound folders as {"audio": {"sfx": [...], ...}}; rewrites OUT only on change.
set(_json "{\"audio\":{")
set(_sep "")
foreach(_sub sfx music ambience vo)
  set(_names)
  if(IS_DIRECTORY ${SRC}/audio/${_sub})
    file(GLOB _files LIST_DIRECTORIES false RELATIVE ${SRC}/audio/${_sub} ${SRC}/audio/${_sub}/*)
    list(SORT _files)
    foreach(_f ${_files})
      string(REPLACE "\\" "\\\\" _f "${_f}")
      string(REPLACE "\"" "\\\"" _f "${_f}")
      list(APPEND _names "\"${_f}\"")
    endforeach()
  endif()
  list(JOIN _names "," _list)
  string(APPEND _json "${_sep}\"${_sub}\":[${_list}]")
  set(_sep ",")
endforeach()
string(APPEND _json "}}\n")
set(_old "")
if(EXISTS ${OUT})
  file(READ ${OUT} _old)
endif()
if(NOT _old STREQUAL _json)
  file(WRITE ${OUT} "${_json}")
endif()
]=])
add_custom_target(zumro_assets_index ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DOUT=${PROJECT_BINARY_DIR}/assets_index.json
          -P ${_index_script}
  BYPRODUCTS ${PROJECT_BINARY_DIR}/assets_index.json
  COMMENT "Listing the sound folders")
add_dependencies(zumro_assets zumro_fonts zumro_assets_index)
