# The product: 32-bit Windows, statically linked, loading on Windows XP SP3 and every later
# version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
# The win32 thread model: the posix one links a thread library that imports GetTickCount64,
# which XP's kernel32 lacks, so XP would refuse to start the program. The product runs no
# threads of its own.
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The headers declare nothing newer than XP, so a newer function can only be reached by looking
# it up at run time. Stack cookies and checked string functions come from the static libssp.
set(xp_compile_flags "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501 -fstack-protector-strong")
set(CMAKE_C_FLAGS_INIT "${xp_compile_flags}")
set(CMAKE_CXX_FLAGS_INIT "${xp_compile_flags}")
set(CMAKE_C_FLAGS_RELEASE_INIT "-O3 -DNDEBUG -D_FORTIFY_SOURCE=2")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O3 -DNDEBUG -D_FORTIFY_SOURCE=2")

# Headers marked for Windows XP (5.01), which older systems refuse and every later one accepts;
# relocations kept so that the loader can move the image (dynamic base); data never executed; no
# exception handler inside the image (C++ exceptions unwind by tables, not by SEH), so an
# overwritten handler record on the stack cannot point into it; no compatibility shims for
# terminal servers.
string(CONCAT xp_link_flags "-static -static-libgcc -static-libstdc++"
    " -Wl,--major-os-version,5,--minor-os-version,1"
    ",--major-subsystem-version,5,--minor-subsystem-version,1"
    ",--dynamicbase,--nxcompat,--no-seh,--tsaware")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${xp_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${xp_link_flags}")
