# A script that held can still have hit a fault the game caught and logged: the frame went on, but
# something did not happen. Any such line in the event log fails the script, quoted in the failure.
function(require_no_fault events script)
  file(STRINGS ${events} faults REGEX "\"text\":\"fault in ")
  if(faults)
    list(LENGTH faults count)
    list(GET faults 0 first)
    message(FATAL_ERROR "script ${script} held, but its event log has ${count} fault line(s), the first: ${first}")
  endif()
endfunction()
