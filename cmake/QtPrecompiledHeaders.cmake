# Precompiled Qt headers for every target of the project, applied once from the top
# CMakeLists.txt after all folders are added, so a target added anywhere takes them
# without a line of its own.
#
# Parsing the Qt headers is most of the time of compiling a source of this project.
# Four small host targets each compile one header set once per build; every other
# target reuses the host whose Qt libraries match its own (core or widgets, and
# whether it is a test). A precompiled header is only valid where the macros it
# depends on are defined alike, so none of QtTest's own headers is in it (they
# depend on each test's folder); a test's <QtTest> brings the whole of QtCore,
# which the test hosts hold. GCC checks the match itself (-Winvalid-pch): a
# mismatch would cost speed, never correctness.

set(KAVRIN_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QByteArray>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QTimer> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QDir> <QtCore/QDateTime>
  <QtCore/QElapsedTimer> <QtCore/QRegularExpression> <QtCore/QCoreApplication> <QtCore/QVariant>
  <functional> <memory> <optional>)
set(KAVRIN_PCH_WIDGETS <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel>
  <QtWidgets/QPushButton> <QtWidgets/QLineEdit> <QtWidgets/QGroupBox> <QtWidgets/QPlainTextEdit>
  <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout> <QtWidgets/QMainWindow> <QtGui/QKeyEvent>)

# Every buildable target defined in `dir` and below.
function(kavrin_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kavrin_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The Qt modules `target` reaches through its links (Widgets, Test), into `out`.
function(kavrin_qt_reached target out)
  set(seen)
  set(todo ${target})
  set(reached)
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6?::(Widgets|Test)$")
      list(APPEND reached ${CMAKE_MATCH_1})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${current} LINK_LIBRARIES)
      if(own)
        list(APPEND links ${own})
      endif()
    endif()
    get_target_property(public ${current} INTERFACE_LINK_LIBRARIES)
    if(public)
      list(APPEND links ${public})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND todo ${link})
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(kavrin_precompile_qt_headers)
  set(source ${CMAKE_BINARY_DIR}/kavrin_pch_host.cpp)
  file(WRITE ${source} "// The host of a precompiled header set; it holds nothing of its own.\n")
  foreach(kind core widgets core_test widgets_test)
    set(host kavrin_pch_${kind})
    add_library(${host} STATIC ${source})
    set(headers ${KAVRIN_PCH_CORE})
    target_link_libraries(${host} PRIVATE Qt6::Core)
    if(kind MATCHES "^widgets")
      list(APPEND headers ${KAVRIN_PCH_WIDGETS})
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
    endif()
    # QtTest is not linked: its definitions name each test's own folder, and a
    # header set made with other values would not be used.
    if(kind MATCHES "_test$")
      list(APPEND headers <QtCore/QtCore>)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endforeach()

  kavrin_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$" OR target MATCHES "^kavrin_pch_")
      continue()
    endif()
    kavrin_qt_reached(${target} reached)
    set(kind core)
    if("Widgets" IN_LIST reached)
      set(kind widgets)
    endif()
    if("Test" IN_LIST reached)
      string(APPEND kind _test)
    endif()
    target_precompile_headers(${target} REUSE_FROM kavrin_pch_${kind})
    # A program's own moc sources are included by its .cpp files, which leaves
    # AUTOMOC's collected file empty: loading the headers (and their debug
    # information) into it would cost more than the file.
    if(type STREQUAL "EXECUTABLE")
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
