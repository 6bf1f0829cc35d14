# travin's icon as PNG files of the sizes that desktops look up (48 px at the
# least), rendered from travin.svg by rsvg-convert (Debian: librsvg2-bin):
# the window embeds them, because Qt's SVG image plugin may be missing, and
# the package installs them beside the SVG. travin-N.png is N by N pixels.
set(TRAVIN_ICON_SIZES 16 32 48 64 128 256)
set(TRAVIN_ICON_DIR ${PROJECT_BINARY_DIR}/packaging/icons)

# travin.exe's icon holds the sizes that Windows looks up: the title bar's and
# the task bar's, Explorer's views and the installed programs' list.
set(TRAVIN_WINDOWS_ICON_SIZES 16 24 32 48 256)

# Adds the commands that render the icons, of TRAVIN_ICON_SIZES or of the
# sizes given after out_var; they run for the targets that list the files of
# out_var among their sources or resources. A build calls it once.
function(travin_render_icons out_var)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/travin.svg)
  set(sizes ${ARGN})
  if(NOT sizes)
    set(sizes ${TRAVIN_ICON_SIZES})
  endif()
  set(pngs)
  foreach(size ${sizes})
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

# travin.ico, the icon of travin.exe and of its MSI entry, in out_var: the
# PNG files of TRAVIN_WINDOWS_ICON_SIZES put together by icotool (Debian:
# icoutils). The largest stays PNG inside, as Windows reads it; the others
# are bitmaps, which every Windows reads.
function(travin_windows_icon out_var)
  find_program(ICOTOOL icotool REQUIRED)
  travin_render_icons(pngs ${TRAVIN_WINDOWS_ICON_SIZES})
  list(POP_BACK pngs largest)
  set(ico ${TRAVIN_ICON_DIR}/travin.ico)
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${ICOTOOL} --create --output ${ico} ${pngs} --raw=${largest}
    DEPENDS ${pngs} ${largest}
    COMMENT "travin's icon for Windows"
    VERBATIM)
  set(${out_var} ${ico} PARENT_SCOPE)
endfunction()
