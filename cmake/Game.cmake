# The game and service folders. Each compiles on its own (an object library), and all of them
# make one library, `game`, since the folders call each other both ways.
set(SALON_GAME_FOLDERS foundation salon idle_arcade interaction screens monetisation publisher_sdk
    cross_promo assets localization privacy logging core)
set(_game_objects "")
foreach(folder ${SALON_GAME_FOLDERS})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(_src)
    add_library(game_${folder} OBJECT ${_src})
    target_include_directories(game_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(game_${folder} PUBLIC engine platform)
    salon_warnings(game_${folder})
    list(APPEND _game_objects $<TARGET_OBJECTS:game_${folder}>)
  endif()
endforeach()
add_library(game STATIC ${_game_objects} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC engine platform)
