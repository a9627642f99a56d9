# Authenticode signing of every Windows program the product ships, on request:
# configure with -DSIGN_PKCS12=FILE (certificate and private key) and
# -DSIGN_PASSWORD_FILE=FILE (its password on the first line). osslsigncode reads
# the password from that file itself, so it is never on a command line, in the
# build files or in the build's output. Without the two nothing is signed.
set(SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file to Authenticode-sign every Windows program with; empty: no signing")
set(SIGN_PASSWORD_FILE "" CACHE FILEPATH "File whose first line is the password of SIGN_PKCS12")
set(SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server a release signature is stamped by; empty: none")

set(TOUCH_SIGNING OFF)
if(WIN32 AND (SIGN_PKCS12 OR SIGN_PASSWORD_FILE))
  if(NOT SIGN_PKCS12 OR NOT SIGN_PASSWORD_FILE)
    message(FATAL_ERROR "Signing needs both SIGN_PKCS12 and SIGN_PASSWORD_FILE")
  endif()
  foreach(_file ${SIGN_PKCS12} ${SIGN_PASSWORD_FILE})
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "Signing: ${_file} does not exist")
    endif()
  endforeach()
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
  set(TOUCH_SIGNING ON)
endif()

# touch_sign_program(TARGET "Description"): the target's program is signed in place
# as soon as it is linked, so that whatever uses it (the package, for the product's
# programs) takes the signed file.
function(touch_sign_program target description)
  if(NOT TOUCH_SIGNING)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${OSSLSIGNCODE} -DPKCS12=${SIGN_PKCS12}
      -DPASSWORD_FILE=${SIGN_PASSWORD_FILE} -DTIMESTAMP_URL=${SIGN_TIMESTAMP_URL}
      -DDESCRIPTION=${description} -DPROGRAM=$<TARGET_FILE:${target}>
      -P ${CMAKE_SOURCE_DIR}/cmake/sign_program.cmake
    COMMENT "Signing ${target}"
    VERBATIM)
endfunction()

# touch_shipped_program(TARGET "Description"): a program the product ships carries
# version information and, when the build is given a certificate, a signature.
function(touch_shipped_program target description)
  touch_version_info(${target} "${description}")
  touch_sign_program(${target} "${description}")
endfunction()
