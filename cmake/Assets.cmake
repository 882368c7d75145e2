# Copies the game's authored data (catalogue, enemy bases, font) into the asset folder beside the
# binary; the bakers in tools/ add the generated pictures and sounds there.
file(GLOB_RECURSE GRIDHOLD_DATA_ASSETS CONFIGURE_DEPENDS
     RELATIVE ${CMAKE_SOURCE_DIR}/assets/catalogue ${CMAKE_SOURCE_DIR}/assets/catalogue/*)
set(GRIDHOLD_COPIED_ASSETS)
foreach(asset ${GRIDHOLD_DATA_ASSETS})
  add_custom_command(OUTPUT ${GRIDHOLD_ASSET_DIR}/${asset}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/catalogue/${asset} ${GRIDHOLD_ASSET_DIR}/${asset}
                     DEPENDS ${CMAKE_SOURCE_DIR}/assets/catalogue/${asset})
  list(APPEND GRIDHOLD_COPIED_ASSETS ${GRIDHOLD_ASSET_DIR}/${asset})
endforeach()

# The UI font: DejaVu Sans Bold from Debian's fonts-dejavu-core (a permissive licence that allows shipping it).
set(GRIDHOLD_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(EXISTS ${GRIDHOLD_FONT_SOURCE})
  add_custom_command(OUTPUT ${GRIDHOLD_ASSET_DIR}/fonts/GameFont.ttf
                     COMMAND ${CMAKE_COMMAND} -E copy ${GRIDHOLD_FONT_SOURCE} ${GRIDHOLD_ASSET_DIR}/fonts/GameFont.ttf
                     DEPENDS ${GRIDHOLD_FONT_SOURCE})
  list(APPEND GRIDHOLD_COPIED_ASSETS ${GRIDHOLD_ASSET_DIR}/fonts/GameFont.ttf)
else()
  message(FATAL_ERROR "fonts-dejavu-core is missing: ${GRIDHOLD_FONT_SOURCE}")
endif()
add_custom_target(copy_assets ALL DEPENDS ${GRIDHOLD_COPIED_ASSETS})
add_dependencies(gridhold copy_assets)

# The bakers in tools/ are added after this file is read, so the game's dependency on their
# output is settled once the whole project has been configured.
function(gridhold_depend_on_bakers)
  foreach(baker bake_sprites bake_ui bake_sounds)
    if(TARGET ${baker})
      add_dependencies(gridhold ${baker})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gridhold_depend_on_bakers)
