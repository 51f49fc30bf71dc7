include_guard(GLOBAL)

# The link in the About window hands this address to the user's browser, so only a
# secure web address with a host part is accepted. Quotes and backslashes would break
# the generated C++ string, blanks the address itself.
function(radixel_check_site_url url)
    if(NOT url MATCHES "^https://[^/?#:@]+(:[0-9]+)?([/?#].*)?$"
       OR url MATCHES "[ \t\"]" OR url MATCHES "\\\\")
        message(FATAL_ERROR "RADIXEL_SITE_URL must be an https:// address with a host, got '${url}'")
    endif()
endfunction()
