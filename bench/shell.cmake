# Start-up reference (`bench/shell/run`): the product's shell serving a one-line page whose only
# script calls the backend at once, so the client's start is read against the shell's own floor.
tvr_add_page_shell(tvr-desktop-trivial ${CMAKE_CURRENT_LIST_DIR}/shell/trivial_page)
set_target_properties(tvr-desktop-trivial PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
