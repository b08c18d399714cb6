# The script runner's fault check on its own, on a recorded event log EVENTS.
include(${CMAKE_CURRENT_LIST_DIR}/FaultFree.cmake)
require_no_fault(${EVENTS} recorded)
message("no fault line")
