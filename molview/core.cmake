# The molecule model, the SD record index, the record readers, the element table and the
# chemistry (implicit hydrogens, formula). No Qt.
add_library(molview_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/molmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fieldparse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chemistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mol2dcore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/molreaders.cpp
)
target_include_directories(molview_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_features(molview_core PUBLIC cxx_std_20)
