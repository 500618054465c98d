target_link_libraries(${name} PRIVATE molview_draw)
