# The game and service folders, in the one order of docs/ARCHITECTURE.md: a folder may use only
# folders before it. Each folder is its own static library, game_<folder>, that links the folders
# it declares and sees (as include root) only those folders and what they see: an include of any
# other folder is "file not found" and a call into one an undefined symbol. The test
# folder_order (cmake/CheckFolderOrder.cmake) also reads every header against this order.
set(SALON_FOLDER_ORDER engine platform logging core publisher_sdk privacy localization assets cross_promo
    foundation monetisation screens interaction idle_arcade salon app)
set_property(GLOBAL PROPERTY SALON_SEES_engine engine)
set_property(GLOBAL PROPERTY SALON_SEES_platform engine platform)

# salon_game_folder(FOLDER [DEPENDS folders...] [LIBS targets...])
function(salon_game_folder folder)
  cmake_parse_arguments(arg "" "" "DEPENDS;LIBS" ${ARGN})
  list(FIND SALON_FOLDER_ORDER ${folder} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${folder}/ has no place in SALON_FOLDER_ORDER (cmake/Game.cmake)")
  endif()
  set(sees ${folder})
  set(links "")
  foreach(dep ${arg_DEPENDS})
    list(FIND SALON_FOLDER_ORDER ${dep} dep_at)
    if(dep_at EQUAL -1 OR NOT dep_at LESS at)
      message(FATAL_ERROR "${folder}/ may not depend on ${dep}/: only folders before it in SALON_FOLDER_ORDER")
    endif()
    get_property(dep_sees GLOBAL PROPERTY SALON_SEES_${dep})
    if(NOT dep_sees)
      message(FATAL_ERROR "${folder}/ depends on ${dep}/, which is declared after it in cmake/Game.cmake")
    endif()
    list(APPEND sees ${dep_sees})
    if(dep STREQUAL "engine" OR dep STREQUAL "platform")
      list(APPEND links ${dep})
    else()
      list(APPEND links game_${dep})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY SALON_SEES_${folder} ${sees})
  set_property(GLOBAL APPEND PROPERTY SALON_GAME_FOLDERS ${folder})

  salon_include_view(view ${folder} ${sees})
  file(GLOB_RECURSE src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(game_${folder} STATIC ${src})
  target_include_directories(game_${folder} PUBLIC ${view})
  target_link_libraries(game_${folder} PUBLIC ${links} ${arg_LIBS})
  salon_warnings(game_${folder})
endfunction()

salon_game_folder(logging DEPENDS engine)
salon_game_folder(core DEPENDS engine logging LIBS OpenSSL::Crypto)
salon_game_folder(publisher_sdk DEPENDS engine platform logging core LIBS pugixml::pugixml)
salon_game_folder(foundation DEPENDS engine)
salon_game_folder(monetisation DEPENDS engine platform publisher_sdk foundation)
salon_game_folder(screens DEPENDS engine foundation)
salon_game_folder(idle_arcade DEPENDS engine foundation monetisation screens)
salon_game_folder(salon DEPENDS engine foundation monetisation screens idle_arcade)

# A folder of a later issue that exists on disk must be declared above before it builds.
get_property(SALON_GAME_FOLDERS GLOBAL PROPERTY SALON_GAME_FOLDERS)
foreach(folder ${SALON_FOLDER_ORDER})
  if(NOT folder MATCHES "^(engine|platform|app)$" AND IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}
     AND NOT folder IN_LIST SALON_GAME_FOLDERS)
    message(FATAL_ERROR "${folder}/ exists but is not declared with salon_game_folder() in cmake/Game.cmake")
  endif()
endforeach()
