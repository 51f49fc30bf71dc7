include_guard(GLOBAL)

# The developer's web site: shown by the About window and named in the AppStream metainfo.
set(RADIXEL_SITE_URL "https://radixel.example/" CACHE STRING
    "Web address opened by the link in the About window (https only)")
set(RADIXEL_SITE_NAME "Radixel" CACHE STRING
    "Name of the developer's web site shown on the link in the About window")

include(${CMAKE_CURRENT_LIST_DIR}/RadixelSiteUrl.cmake)
radixel_check_site_url("${RADIXEL_SITE_URL}")

# The name goes into a C++ string as it stands.
if(RADIXEL_SITE_NAME STREQUAL "" OR RADIXEL_SITE_NAME MATCHES "[\"\n]"
   OR RADIXEL_SITE_NAME MATCHES "\\\\")
    message(FATAL_ERROR "RADIXEL_SITE_NAME must be a non-empty name without quotes or backslashes")
endif()
