# Renders a Markdown file to a page of the site's style with cmark:
#   cmake -DCMARK=... -DIN=doc.md -DTEMPLATE=doc.html.in -DOUT=doc.html -P markdown.cmake
# The page's title is the document's first heading.
execute_process(COMMAND ${CMARK} --to html ${IN} OUTPUT_VARIABLE BODY COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${IN} heading LIMIT_COUNT 1 REGEX "^# ")
string(REGEX REPLACE "^# " "" TITLE "${heading}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
