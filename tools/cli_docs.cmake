# docs/cli.md from quillmark-report's declarations of its options.
#   cmake -DTOOL=<quillmark-report> -DDOC=<docs/cli.md> [-DCHECK=ON] -P cli_docs.cmake
# Writes DOC, or with CHECK fails when DOC differs from what the tool prints.
execute_process(COMMAND ${TOOL} --help-markdown OUTPUT_VARIABLE made RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help-markdown ended with status ${status}")
endif()
if(CHECK)
  file(READ ${DOC} kept)
  if(NOT kept STREQUAL made)
    message(FATAL_ERROR "${DOC} differs from the options the tool declares: "
                        "write it anew with `cmake --build build --target cli-docs`")
  endif()
else()
  file(WRITE ${DOC} "${made}")
endif()
