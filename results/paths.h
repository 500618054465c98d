// Path text as the user's files are named.
#pragma once

#include <string>

namespace results {

// The folder part of path with its trailing separator; empty when it has none.
std::string folderOf(const std::string& path);

// The extension of path's last name, its dot included (".csv"); empty when the name has none.
std::string extensionOf(const std::string& path);
// The same with ASCII letters in lower case: extensions that are matched in any case.
std::string lowerExtensionOf(const std::string& path);

// A path as the window opens it: relative to the working folder, "~" and "~/..." in the home
// folder, "." and ".." resolved, repeated and trailing separators dropped. Text only: the
// file need not exist and links are not followed.
std::string expandPath(const std::string& path);

// A folder of the system (/dev, /proc, /etc, /usr, ...), after "..", "~" and links are resolved:
// no place for the files Quillmark writes beside a table. /var/tmp, /dev/shm and /run/user are
// the user's.
bool isSystemFolder(const std::string& folder);

}  // namespace results
