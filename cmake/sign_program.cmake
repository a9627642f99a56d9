# Signs one program in place (cmake -P, from touch_sign_program): osslsigncode
# writes a signed copy beside it, which then replaces the program. A failure
# fails the build and leaves the program as the linker wrote it.
#   OSSLSIGNCODE PKCS12 PASSWORD_FILE TIMESTAMP_URL DESCRIPTION PROGRAM
set(_signed "${PROGRAM}.signed")
file(REMOVE "${_signed}")
set(_timestamp "")
if(TIMESTAMP_URL)
  set(_timestamp -ts "${TIMESTAMP_URL}")
endif()
execute_process(
  COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "${PKCS12}" -readpass "${PASSWORD_FILE}" -h sha256
    -n "${DESCRIPTION}" ${_timestamp} -in "${PROGRAM}" -out "${_signed}"
  RESULT_VARIABLE _result
  OUTPUT_QUIET)
if(NOT _result EQUAL 0)
  file(REMOVE "${_signed}")
  message(FATAL_ERROR "osslsigncode could not sign ${PROGRAM}")
endif()
file(RENAME "${_signed}" "${PROGRAM}")
