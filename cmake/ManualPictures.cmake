# The pictures of the owner's manual, taken from the program being built: the editor on its
# simulated instrument, without a display, saves each screen and dialog, and the about dialog's
# tool its states (as scripts/screenshots does for docs/screenshots).
#   cmake -DTOVIN=<Tovin> -DABOUT_SHOTS=<tovin_about_shots> -DOUT=<folder> -DSCRATCH=<folder>
#         -P ManualPictures.cmake
foreach(variable TOVIN ABOUT_SHOTS OUT SCRATCH)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ManualPictures.cmake needs -D${variable}=...")
  endif()
endforeach()

# A home of its own: the runs save a window placement and curve files, and must neither touch
# the user's nor meet an editor the user is running.
file(REMOVE_RECURSE "${SCRATCH}" "${OUT}")
file(MAKE_DIRECTORY "${SCRATCH}/runtime" "${OUT}")
file(CHMOD "${SCRATCH}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{HOME} "${SCRATCH}")
set(ENV{XDG_CONFIG_HOME} "${SCRATCH}/.config")
set(ENV{XDG_DATA_HOME} "${SCRATCH}/.local/share")
set(ENV{XDG_RUNTIME_DIR} "${SCRATCH}/runtime")
set(ENV{QT_QPA_PLATFORM} offscreen)
# A sanitizer build takes its pictures too; its findings are the test suite's to report.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
set(ENV{TSAN_OPTIONS} report_bugs=0)

foreach(run "${TOVIN};--simulate;--screenshots;${OUT}" "${ABOUT_SHOTS};${OUT}")
  execute_process(COMMAND ${run} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 180)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The manual's pictures: ${run} ended with ${result}\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
