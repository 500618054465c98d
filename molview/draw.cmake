# Structure drawing against the abstract canvas (no Qt), then the QPainter canvas and the viewer widget.
set(MOLDRAW_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(molview_draw STATIC
  ${MOLDRAW_DIR}/molcanvas.h
  ${MOLDRAW_DIR}/pixround.h ${MOLDRAW_DIR}/pixround.cpp
  ${MOLDRAW_DIR}/reccanvas.h ${MOLDRAW_DIR}/reccanvas.cpp
  ${MOLDRAW_DIR}/drawsteps.h
  ${MOLDRAW_DIR}/molfit.cpp
  ${MOLDRAW_DIR}/molbonds.cpp
  ${MOLDRAW_DIR}/mollabels.cpp
  ${MOLDRAW_DIR}/molformline.cpp
  ${MOLDRAW_DIR}/molpaint.cpp
)
target_include_directories(molview_draw PUBLIC ${MOLDRAW_DIR})
target_link_libraries(molview_draw PUBLIC molview_core)

if(QM_GUI)
  add_library(molview_widget STATIC
    ${MOLDRAW_DIR}/qpaintercanvas.h ${MOLDRAW_DIR}/qpaintercanvas.cpp
    ${MOLDRAW_DIR}/MolDraw.h ${MOLDRAW_DIR}/MolDraw.cpp
  )
  target_include_directories(molview_widget PUBLIC ${MOLDRAW_DIR})
  target_link_libraries(molview_widget PUBLIC molview_draw Qt6::Widgets Qt6::Svg)
endif()
