# The layers of src/, bottom up: the one table of them. Each folder of src/
# is one library; allowed_<folder> names the folders whose headers its files
# may include (its own among them), and src/CMakeLists.txt links each library
# to the ones it may use. cmake/check_layers.cmake reads this table and, run
# by every build, refuses an include against it; docs/HACKING.md tells the
# rules.

# base: the error type, the pending signal's look, ASCII case, the credits
# (headers only).
set(allowed_base base)
# text: formatting, the screen model and its kit, the help box, the text
# entry, settings-file lines, UTF-8.
set(allowed_text base text)
# files: the FileSystem interface, paths.
set(allowed_files base files)
# platform: the POSIX file system, the process's signals, mounts.
set(allowed_platform base files platform)
# terminal: the curses backend and its rescue from a crash.
set(allowed_terminal base text terminal)
# userfile: the user record's layout and its reader; users.tor.
set(allowed_userfile base files userfile)
# config: setup.dat, the inclusion rule, the setup editor.
set(allowed_config base text files config)
# script_settings: the display scripts' settings files and their editor.
set(allowed_script_settings base text files script_settings)
# settings: mervo.ini, its reader and its sections.
set(allowed_settings base text files settings)
# lists: the user list, the statistics, the top-10 tables, the nine files.
set(allowed_lists base text files userfile config lists)
# history: the board's history in SQLite, the period rules, the period lists.
set(allowed_history base text files userfile config lists settings history)
# web: the web page of the lists and its JSON copy.
set(allowed_web base text files userfile config lists settings history web)
# metrics: the board's figures for Prometheus, the [metrics] section.
set(allowed_metrics base text files userfile config lists settings history metrics)
# run: the driver, the error trap, the usage and closing screens.
set(allowed_run base text files userfile config script_settings lists settings history web metrics run)
# testing: the doubles, fixtures and builders that tests, fuzz targets and
# tools share (a scratch directory on the real disk among them, hence the OS
# headers). No production folder may include it; in the others only tests
# (*_test.cpp) may, and only they may include GoogleTest.
set(allowed_testing ${allowed_run} platform terminal testing)
# run/main.cpp, the program's main, wires the real file system and terminal in.
set(allowed_main ${allowed_run} platform terminal)

# The OS edge: only these folders (and run/main.cpp) may include the POSIX
# headers below (<csignal> and the other C++ headers stay free to all).
set(os_edge platform terminal testing)
set(os_headers "sys/|(unistd|fcntl|termios|dirent|poll|pwd|grp|signal|mntent|langinfo|pthread|limits|stdlib|time)\\.h")

# Outside libraries: the headers of each, and the one folder that wraps it.
set(libraries curses iconv sqlite)
set(curses_headers "curses\\.h|ncurses|ncursesw/|term\\.h")
set(curses_room terminal)
set(iconv_headers "iconv\\.h")
set(iconv_room web)
set(sqlite_headers "sqlite3")
set(sqlite_room history)
