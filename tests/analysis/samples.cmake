# Tests of the analysis: samples.
pitrova_add_test(test_analysis_sessionload SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sessionload.cpp
  LIBS pv_analysis pv_intake pv_kromsim pitrova_testsupport Qt6::Test)
# Every window over a database whose base tables declare other types.
pitrova_add_test(test_analysis_othertypes SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_othertypes_views.cpp
  LIBS pv_analysisui pitrova_simsessions pitrova_othertypes GUI)
