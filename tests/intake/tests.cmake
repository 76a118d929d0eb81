# Tests of tests/intake: pitrova_add_test(<name> SOURCES ${CMAKE_CURRENT_LIST_DIR}/<file>.cpp [GUI])
pitrova_add_test(test_intake_keylink SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_keylink.cpp LIBS pv_intake)
pitrova_add_test(test_intake_keydownload SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_keydownload.cpp LIBS pv_intake)
pitrova_add_test(test_intake_keyupload SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_keyupload.cpp LIBS pv_intake)
pitrova_add_test(test_intake_uodczytkrom SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_uodczytkrom.cpp LIBS pv_intakeui GUI)
pitrova_add_test(test_intake_uwgrajobrazek SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_uwgrajobrazek.cpp LIBS pv_intakeui GUI)
# Dump files, sample records, session list, header store, session import, logger simulator.
pitrova_add_test(test_intake_dumpfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dumpfile.cpp LIBS pv_intake)
pitrova_add_test(test_intake_samples SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_samples.cpp LIBS pv_intake)
pitrova_add_test(test_intake_sessionlist SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sessionlist.cpp LIBS pv_intake pv_kromsim pitrova_testsupport)
pitrova_add_test(test_intake_headerstore SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_headerstore.cpp LIBS pv_intake pitrova_testsupport)
pitrova_add_test(test_intake_sessionimport SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sessionimport.cpp ${CMAKE_CURRENT_LIST_DIR}/test_sessionimport_faults.cpp LIBS pv_intake pv_kromsim pitrova_testsupport)
# The import in a process of its own, killed part way by test_intake_sessionimport.
add_executable(intake_import_child ${CMAKE_CURRENT_LIST_DIR}/import_child.cpp)
set_target_properties(intake_import_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
target_link_libraries(intake_import_child PRIVATE pv_intake pitrova_testprocess)
add_dependencies(test_intake_sessionimport intake_import_child)
target_compile_definitions(test_intake_sessionimport PRIVATE IMPORT_CHILD="$<TARGET_FILE:intake_import_child>")
# Every writer against a database file removed under the program.
pitrova_add_test(test_intake_lostdatabasefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lostdatabasefile.cpp LIBS pv_intake pitrova_testsupport)
pitrova_add_test(test_intake_kromsim SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kromsim.cpp LIBS pv_kromsim)
# Intake windows: session check list, session header form, intake flow (end to end).
pitrova_add_test(test_intake_ulistazodczytu SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_ulistazodczytu.cpp LIBS pv_intakeui pv_kromsim pitrova_testsupport Qt6::Test GUI)
pitrova_add_test(test_intake_unaglowekRejestracji SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_unaglowekRejestracji.cpp LIBS pv_intakeui pitrova_testsupport Qt6::Test GUI)
pitrova_add_test(test_intake_intakeflow SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_intakeflow.cpp LIBS pv_intakeui pv_kromsim pitrova_testsupport Qt6::Test GUI)
# Screenshots of the check list and the header form (run by hand under Xvfb; not a test).
add_executable(intake_shots ${CMAKE_CURRENT_LIST_DIR}/intakeshots.cpp)
set_target_properties(intake_shots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
target_link_libraries(intake_shots PRIVATE pv_intakeui pv_kromsim pitrova_testsupport)
# The import into a database whose base tables declare other types.
pitrova_add_test(test_intake_othertypes SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_othertypes_import.cpp
  LIBS pv_intake pv_kromsim pitrova_othertypes pitrova_folderimport)
