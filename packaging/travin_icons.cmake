# travin's icon as PNG files of the sizes that desktops look up (48 px at the
# least), rendered from travin.svg by rsvg-convert (Debian: librsvg2-bin):
# the window embeds them, because Qt's SVG image plugin may be missing, and
# the package installs them beside the SVG. travin-N.png is N by N pixels.
set(TRAVIN_ICON_SIZES 16 32 48 64 128 256)
set(TRAVIN_ICON_DIR ${PROJECT_BINARY_DIR}/packaging/icons)

# Adds the commands that render the icons; they run for the targets that
# list the files of out_var among their sources or resources.
function(travin_render_icons out_var)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/travin.svg)
  set(pngs)
  foreach(size ${TRAVIN_ICON_SIZES})
    set(png ${TRAVIN_ICON_DIR}/travin-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TRAVIN_ICON_DIR}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "travin's icon at ${size} px"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
