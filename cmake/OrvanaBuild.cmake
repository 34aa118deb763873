# How the project's targets are compiled: precompiled headers, unity batches and the optimisation
# level of test code (docs/architecture.md, "The build").

# The heavy headers nearly every file of a layer parses: the standard library, Qt's core, widget and
# network classes, QCoro and the JSON library. Each target kind precompiles them once.
set(ORVANA_PCH_CORE
  <algorithm> <chrono> <cmath> <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QObject> <QPointer> <QString> <QStringList>
  <QTimer> <QUrl> <QVariant>
  <nlohmann/json.hpp>)
set(ORVANA_PCH_NETWORK <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QTcpServer> <QTcpSocket>)
set(ORVANA_PCH_QCORO <QCoroTask>)
set(ORVANA_PCH_WIDGETS
  <QAbstractButton> <QApplication> <QBoxLayout> <QColor> <QEvent> <QFont> <QFontMetrics> <QFrame>
  <QHBoxLayout> <QLabel> <QLineEdit> <QPainter> <QPainterPath> <QPushButton> <QScrollArea>
  <QToolButton> <QVBoxLayout> <QWidget>)
set(ORVANA_PCH_TEST <QSignalSpy> <QTest>)

option(ORVANA_PCH "Precompile the heavy headers of each target kind" ON)
# Unity batches: several sources of a target compiled as one file, so that the headers they share
# are parsed once (a file's names in an anonymous namespace must not clash with its batch's).
option(ORVANA_UNITY_BUILD "Compile the app library and the tools in unity batches" ON)
set(ORVANA_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
# Test code (the tests' own files, not the library they test) compiles without optimisation: most
# of a test file's compile time was its own code at -O2.
set(ORVANA_TEST_CODE_OPTIONS -O0 CACHE STRING "Compile options of test code, after the build type's")

# orvana_pch(target headers...): precompiles the headers for the target.
function(orvana_pch target)
  if(ORVANA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# orvana_pch_reuse(target from): the target uses the headers precompiled for another one (same
# compile options and definitions that matter to them).
function(orvana_pch_reuse target from)
  if(ORVANA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
    # A test program's moc file is included by its source: the generated collection file is empty
    # and would only pay for loading the headers.
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

function(orvana_unity target)
  if(ORVANA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVANA_UNITY_BATCH})
    # GCC takes a type of an included source's anonymous namespace, held in a coroutine's frame,
    # for one of another file's.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

function(orvana_test_code target)
  target_compile_options(${target} PRIVATE ${ORVANA_TEST_CODE_OPTIONS})
endfunction()

# moc follows every #include it finds on its include path, only to learn macros. The compiler's own
# folders (the standard library's headers) made up most of that work, for the same output (every
# moc input of the tree was compared). AutoMOC calls moc through a wrapper that leaves them out.
get_target_property(ORVANA_QT_MOC Qt6::moc IMPORTED_LOCATION)
set(ORVANA_MOC_WRAPPER ${CMAKE_BINARY_DIR}/moc-without-system-headers)
file(CONFIGURE OUTPUT ${ORVANA_MOC_WRAPPER} @ONLY CONTENT [=[#!/bin/sh
# Written by cmake/OrvanaBuild.cmake: moc without the compiler's own include folders.
for arg do
  shift
  case $arg in
    -I/usr/include|-I/usr/local/include|-I/usr/include/c++/*|-I/usr/include/x86_64-linux-gnu|-I/usr/include/*-linux-gnu/c++/*|-I/usr/lib/gcc/*) ;;
    *) set -- "$@" "$arg" ;;
  esac
done
exec "@ORVANA_QT_MOC@" "$@"
]=])
file(CHMOD ${ORVANA_MOC_WRAPPER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# orvana_moc_without_system_headers(dir): every AutoMOC target below dir uses the wrapper.
function(orvana_moc_without_system_headers dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${ORVANA_MOC_WRAPPER})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    orvana_moc_without_system_headers(${subdir})
  endforeach()
endfunction()
