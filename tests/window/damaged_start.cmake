# The windowed game on SDL's dummy driver over a damaged copy of the assets (or
# a damaged store): what a player is told on stderr, the exit code, and the
# run's log kept in the data folder.
#   cmake -DGAME=... -DASSETS=... -DWORK=... -DCASE=package|scene|store -P damaged_start.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
file(COPY "${ASSETS}/" DESTINATION "${WORK}/assets")

# Cut a file to its first bytes, as a broken copy or a full disk leaves it.
function(cut file bytes)
  file(READ "${file}" head LIMIT ${bytes})
  file(WRITE "${file}" "${head}")
endfunction()

if(CASE STREQUAL "package")
  cut("${WORK}/assets/packages/UIQuillor/items/Apple02.json" 40)
  set(want_rc 1)
  set(want_err "tailwag: the game could not start:.*items/Apple02.json: item 'Apple02': invalid JSON")
elseif(CASE STREQUAL "scene")
  cut("${WORK}/assets/scenes/Main.json" 30)
  set(want_rc 1)
  set(want_err "tailwag: the game could not start:.*scenes/Main.json: not valid JSON")
elseif(CASE STREQUAL "store")
  file(WRITE "${WORK}/data/prefs.json" "{\"TiLiNum\": 5")
  set(want_rc 0)
  set(want_err "tailwag: [^\n]*prefs.json[^\n]*aside")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()

execute_process(COMMAND "${GAME}" --assets "${WORK}/assets" --data-dir "${WORK}/data" --quit-after 1
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT rc EQUAL want_rc)
  message(FATAL_ERROR "exit code ${rc}, expected ${want_rc}; stderr:\n${err}")
endif()
if(NOT err MATCHES "${want_err}")
  message(FATAL_ERROR "stderr does not match '${want_err}':\n${err}")
endif()
if(NOT EXISTS "${WORK}/data/last-run.log")
  message(FATAL_ERROR "no last-run.log in the data folder")
endif()
file(READ "${WORK}/data/last-run.log" log)
if(NOT log MATCHES "desktop: no graphics card|desktop: first frame|error: ")
  message(FATAL_ERROR "last-run.log holds nothing of the run:\n${log}")
endif()
if(want_rc EQUAL 1 AND NOT log MATCHES "error: ")
  message(FATAL_ERROR "last-run.log does not say what went wrong:\n${log}")
endif()
