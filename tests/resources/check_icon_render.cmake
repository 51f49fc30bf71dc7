# The PNGs kept in the repository must show the current SVG: each is rendered afresh and
# compared pixel by pixel, with a little room for renderer versions.
#   cmake -DICONS=<resources/icons> -DAPP_ID=<id> -DICON_SIZES=16,32,... -DWORK=<dir>
#         -P check_icon_render.cmake
foreach(var ICONS APP_ID ICON_SIZES WORK)
    if(NOT ${var})
        message(FATAL_ERROR "${var} not given")
    endif()
endforeach()
find_program(RSVG NAMES rsvg-convert REQUIRED)
find_program(COMPARE NAMES compare REQUIRED)
file(MAKE_DIRECTORY ${WORK})
set(id ${APP_ID})
string(REPLACE "," ";" sizes "${ICON_SIZES}")
set(stale)
foreach(size IN LISTS sizes)
    set(kept ${ICONS}/hicolor/${size}x${size}/apps/${id}.png)
    set(fresh ${WORK}/${id}-${size}.png)
    execute_process(COMMAND ${RSVG} --width ${size} --height ${size} --format png
                            ${ICONS}/hicolor/scalable/apps/${id}.svg --output ${fresh}
                    COMMAND_ERROR_IS_FATAL ANY)
    # AE: the number of pixels that differ by more than the fuzz; compare prints it on stderr.
    execute_process(COMMAND ${COMPARE} -metric AE -fuzz 3% ${kept} ${fresh} null:
                    RESULT_VARIABLE status ERROR_VARIABLE differing)
    if(NOT status EQUAL 0 AND NOT status EQUAL 1)
        message(FATAL_ERROR "compare failed on ${kept}: ${differing}")
    endif()
    math(EXPR allowed "${size} * ${size} / 100")
    if(differing GREATER allowed)
        list(APPEND stale "${size} px (${differing} pixels differ)")
    endif()
endforeach()
if(stale)
    message(FATAL_ERROR "Icons out of date with the SVG, run scripts/render-icons.sh: ${stale}")
endif()
