# The package container, its file tree, the install script and the package writer:
# all portable.
target_sources(touch_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/package_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/install_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_writer.cpp)
