# Data module, queries, base schema, schema upgrade (real Firebird files).
pitrova_add_test(test_shell_data_ubazy SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ubazy.cpp LIBS pv_data pitrova_testsupport SERVER)
pitrova_add_test(test_shell_data_schemaupgrade SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_schemaupgrade.cpp LIBS pv_data pitrova_testsupport)
pitrova_add_test(test_shell_data_fbbulk SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fbbulk.cpp LIBS pv_data pitrova_testsupport)
# The layer on a database whose base tables declare other types.
pitrova_add_test(test_shell_data_othertypes SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_othertypes.cpp LIBS pv_data pitrova_othertypes)
# Connections the engine loses; the server road stops and starts the CI's server.
pitrova_add_test(test_shell_data_lostconnection SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lostconnection.cpp
  LIBS pv_data pitrova_testsupport SERVER)
target_compile_definitions(test_shell_data_lostconnection PRIVATE PITROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
